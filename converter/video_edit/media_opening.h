// Opening media files so that no file can hold the program: anything but a regular file is
// refused before it is opened (a FIFO waits for a writer for ever, a device never ends), and
// opening and probing give up at a time limit.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

inline constexpr std::chrono::seconds kMediaOpenLimit{5};

// Why `path` must not be opened as media: "" when it is a regular file or does not exist (the
// library then says so itself).
std::string NotAMediaFile(const std::string& path);

// A time limit that the media library checks between its reads. The library keeps the
// callback for the life of the file, so it must outlive it; disarmed, it never interrupts.
class MediaOpenDeadline {
public:
    void Arm(std::chrono::milliseconds limit);
    void Disarm() { m_until = 0; }
    bool Passed() const;
    AVIOInterruptCB Callback() { return {&MediaOpenDeadline::Interrupt, this}; }

private:
    static int Interrupt(void* self);
    std::atomic<int64_t> m_until{0}; // steady-clock nanoseconds; 0 while disarmed
};

// Opens `path` and reads its stream information into a new `format` (which the caller closes,
// also after a failure) within `limit`. False, with `error` saying why, when it cannot.
bool OpenMediaFile(const std::string& path, AVFormatContext*& format, MediaOpenDeadline& deadline,
                   std::string& error, std::chrono::milliseconds limit = kMediaOpenLimit);
