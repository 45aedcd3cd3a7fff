#pragma once

// One stream of the clip being written, as the interleaving loop sees it.
class Track {
public:
    virtual ~Track() = default;
    virtual void open() = 0;
    virtual bool finished() const = 0;
    // Time of the next frame on the file's timeline, in seconds.
    virtual double nextTime() const = 0;
    // Encodes the next frame, or drains the encoder after the last one.
    virtual void encodeNext() = 0;
};
