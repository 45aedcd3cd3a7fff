#pragma once

#include <string>

// The player side of the video control, by dispatch number, as the source preview drives it.
// Run shows the loaded clip's first picture and then raises the clip-started event (4); the
// owner pauses there for a still, or lets it play by calling PlayStep when each picture is due.
class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;
    virtual double Duration(const std::string& path) const = 0; // 0x20
    virtual void Reset() = 0;                                   // 0x2C
    virtual void SetBitsPerPixel(int bits) = 0;                 // 0x0D
    virtual bool LoadRange(const std::string& path, double begin, double end,
                           bool forPlayback) = 0;                                      // 0x24
    virtual bool CompleteRange(const std::string& path, double begin, double end) = 0; // 0x23
    virtual bool Run() = 0;                                                            // 0x22
    virtual void Stop() = 0;                                                           // 0x2D
    virtual void Pause() = 0;                                                          // 0x30
    // Shows the pictures whose time has come; the milliseconds until the next one is due, or
    // -1 when paused, stopped or at the range's end.
    virtual int PlayStep() = 0;
};
