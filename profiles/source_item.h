#pragma once

#include <string>

// What an item of the conversion queue is doing; the Progress column shows it.
enum ItemStatus : int {
    kStatusIdle = 0,
    kStatusConverting = 1, // a step with progress runs, or the first pass has completed
    kStatusExporting = 2,  // 3GP export steps
    kStatusChanging = 3,   // 3GP2: conversion to 3G2
    kStatusMuxingPmp = 5,  // PMP muxing steps
    kStatusFirstPass = 6,  // RealMedia first pass through the video control
    kStatusCanceled = 9,
    kStatusFailed = 10, // a step failed; SourceItem::failureReason says why
};

// One source file of the converter's queue: where it comes from, the range to convert, the
// names of its output and the figures the conversion writes into it.
struct SourceItem {
    std::string sourcePath;
    std::string outputName; // file name without folder and extension
    double beginSeconds = 0;
    double endSeconds = 0;
    std::string title; // same text as outputName
    bool checked = true;
    int fileNumber = 0; // number of the PSP movie name
    int finished = 0;
    int sizeKB = 0;
    double framesPerSecond = 0;
    double currentSeconds = 0;
    int status = kStatusIdle;
    std::string failureReason; // with kStatusFailed
    int needsIntermediate = 0; // RealMedia: converted in two passes
    std::string intermediatePath;
    int firstPassDone = 0;
    double firstPassPosition = 0;
    double firstPassPercent = 0;
    double firstPassRemaining = 0;
};
