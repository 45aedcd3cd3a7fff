#pragma once

#include <cstdint>

// One stream of the clip being written, as the interleaving loop sees it: a position counted
// in frames (pictures or samples) from the stream's start time.
class Track {
public:
    Track(double startSeconds, double stepSeconds)
        : startSeconds_(startSeconds), stepSeconds_(stepSeconds) {}
    virtual ~Track() = default;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    virtual void open() = 0;
    // Encodes the next frame, or drains the encoder after the last one and sets flushed_.
    virtual void encodeNext() = 0;

    bool finished() const { return flushed_; }
    // Time of the next frame on the file's timeline, in seconds.
    double nextTime() const { return startSeconds_ + static_cast<double>(next_) * stepSeconds_; }

protected:
    int64_t next_ = 0;
    bool flushed_ = false;

private:
    double startSeconds_;
    double stepSeconds_;
};
