// The decoded subtitles of a title that are showing or still to show. Subtitles are read up
// to a second ahead of the pictures they belong to, so the next one often arrives while the
// one before still shows: each keeps its own time until the next one starts.
#pragma once

#include <cstddef>
#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
}

class CSubtitleQueue {
public:
    // Subtitles waiting beyond this are damage (real discs show one at a time): the oldest
    // gives way.
    static constexpr size_t kMaxQueued = 16;

    CSubtitleQueue() = default;
    ~CSubtitleQueue() { Clear(); }
    CSubtitleQueue(const CSubtitleQueue&) = delete;
    CSubtitleQueue& operator=(const CSubtitleQueue&) = delete;

    // Takes over `subtitle` (freed here) showing from `start` to `end`; the one before ends by
    // `start` at the latest. A subtitle without pictures only ends the one before.
    void Add(AVSubtitle& subtitle, double start, double end);

    // The subtitle showing at `time`, or null; forgets those that ended by then. Times must
    // not go back except after Clear().
    const AVSubtitle* ShowingAt(double time);

    void Clear();
    size_t Size() const { return m_queued.size(); }

private:
    struct Queued {
        AVSubtitle subtitle;
        double start;
        double end;
    };
    void dropFront();

    std::deque<Queued> m_queued;
};
