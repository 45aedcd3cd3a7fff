/*
 * Keeps owned subtitles in arrival order, trims each one to the next one's start, and frees them
 * as playback times pass their end.
 */
#include "disc/subtitle_queue.h"

#include <algorithm>

void CSubtitleQueue::Add(AVSubtitle& subtitle, double start, double end) {
    // The trim happens even for an empty subtitle, which is how that subtitle ends the one before.
    if (!m_queued.empty())
        m_queued.back().end = std::min(m_queued.back().end, start);
    if (subtitle.num_rects == 0) {
        avsubtitle_free(&subtitle);
        return;
    }
    if (m_queued.size() >= kMaxQueued)
        dropFront();
    m_queued.push_back({subtitle, start, end});
    // The caller's copy is emptied, so only the queue frees these rectangles.
    subtitle = AVSubtitle{};
}

const AVSubtitle* CSubtitleQueue::ShowingAt(double time) {
    while (!m_queued.empty() && m_queued.front().end <= time)
        dropFront();
    for (const Queued& queued : m_queued) {
        if (time >= queued.start && time < queued.end)
            return &queued.subtitle;
    }
    return nullptr;
}

void CSubtitleQueue::Clear() {
    while (!m_queued.empty())
        dropFront();
}

void CSubtitleQueue::dropFront() {
    avsubtitle_free(&m_queued.front().subtitle);
    m_queued.pop_front();
}
