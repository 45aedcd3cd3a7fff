#include "disc/audio_timeline.h"

#include <algorithm>
#include <cstring>

namespace {

// Blocks whose time stamp is this close to the end of the sound so far are joined to it.
constexpr int64_t kJoinTolerance = CAudioTimeline::kSampleRate / 50;

} // namespace

void CAudioTimeline::Reset(int64_t firstFrame) {
    m_first = firstFrame;
    m_head = 0;
    m_samples.clear();
}

void CAudioTimeline::Put(int64_t at, const int16_t* samples, int count) {
    int64_t end = End();
    if (at < end - kJoinTolerance) {
        int64_t overlap = std::min<int64_t>(end - at, count);
        samples += overlap * 2;
        count -= static_cast<int>(overlap);
        at = end;
    }
    at = std::max(at, end);
    if (at <= end + kJoinTolerance)
        at = end;
    // Sound is never held further ahead of what was taken than kMaxHeldFrames, whatever the
    // time stamps say.
    int64_t room = m_first + kMaxHeldFrames - at;
    count = static_cast<int>(std::min<int64_t>(count, std::max<int64_t>(room, 0)));
    if (count <= 0)
        return;
    m_samples.resize(m_samples.size() + static_cast<size_t>(at - end) * 2, 0);
    m_samples.insert(m_samples.end(), samples, samples + static_cast<size_t>(count) * 2);
}

void CAudioTimeline::Take(int64_t from, int count, int16_t* out) {
    std::memset(out, 0, static_cast<size_t>(count) * 2 * sizeof(int16_t));
    int64_t copyFrom = std::max(from, m_first);
    int64_t copyTo = std::min(from + count, End());
    const int16_t* held = m_samples.data() + m_head;
    if (copyTo > copyFrom)
        std::memcpy(out + (copyFrom - from) * 2, held + (copyFrom - m_first) * 2,
                    static_cast<size_t>(copyTo - copyFrom) * 2 * sizeof(int16_t));
    int64_t forget = std::min<int64_t>(std::max<int64_t>(from + count - m_first, 0),
                                       static_cast<int64_t>((m_samples.size() - m_head) / 2));
    m_head += static_cast<size_t>(forget) * 2;
    m_first += forget;
    // Spent samples are dropped once they outweigh the held ones, so each sample moves at
    // most once on average.
    if (m_head > m_samples.size() / 2) {
        m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    if (m_first < from + count)
        m_first = from + count; // nothing was held up to there
}
