// A clock that tests move by hand and a sound device that notes what it is asked, for the
// previews of both programs.
#pragma once

#include "platform/preview/clock.h"
#include "platform/preview/preview_sound.h"

#include <vector>

struct FakeClock : IClock {
    double now = 1000;
    double Now() const override { return now; }
};

struct RecordingSound : IPreviewSound {
    bool opens = true;
    bool open = false;
    bool paused = false;
    int queuedMs = 0; // what the device reports; tests set it
    int openCalls = 0;
    std::vector<size_t> blocks;
    int clears = 0;

    bool Open(int) override {
        ++openCalls;
        return open = opens;
    }
    void Close() override { open = false; }
    bool Queue(const int16_t*, size_t count) override {
        blocks.push_back(count);
        return true;
    }
    int QueuedMilliseconds() const override { return queuedMs; }
    void Clear() override { ++clears; }
    void Pause() override { paused = true; }
    void Resume() override { paused = false; }
};
