#pragma once

#include "profiles/device_limits.h"
#include "profiles/ini_reader.h"
#include "profiles/source_item.h"
#include "runner/conversion_host.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The converter's state during the program's life: the queue's items and the values the
// queue, the pipelines and the runner share. The window (or the command line) owns it. Each
// item converting has a session of its own besides (its worker's), holding a copy of the item
// as its one item and the per-item values below; the queue copies its changes back.
struct ConversionSession {
    ConversionSession(ConversionHost& host, std::string toolDir)
        : host(host), toolDir(std::move(toolDir)) {}

    ConversionHost& host;
    std::string toolDir;   // the per-user tool folder, ends in "/"; holds "log.txt"
    std::string outputDir; // ends in "/"
    // Where programs named by commands are looked for before PATH (the tool folder first).
    std::vector<std::string> programFolders;
    std::vector<SourceItem> items;
    int currentItem = -1;
    bool converting = false;
    std::atomic<bool> cancelRequested = false; // read by an item's worker thread
    int64_t itemStartTick = 0; // MonotonicMilliseconds() when the current item started
    CIniReader ini;
    // The files of the output folder that the current item's steps make (or were making when
    // they stopped): only these are ever deleted.
    std::vector<std::string> createdFiles;
    // What the current item's source holds, read before its first step.
    SourceFacts source;
    // Reads back a file a step wrote, to check it against the device's limits; nothing when
    // it cannot be read. Unset: files are not checked.
    std::function<std::optional<OutputFacts>(const std::string&)> readOutput;

    SourceItem& CurrentItem() { return items.at(currentItem); }
    // Stores a change of the current item by redrawing its row.
    void RedrawCurrent() { host.RedrawItem(currentItem); }
};

int64_t MonotonicMilliseconds();
