// Which sound goes with each preview picture: the 48 kHz timeline frames from where the
// previous picture's sound ended to the end of this picture. A picture carries at most two
// pictures' worth (a picture with a repeated field lasts one and a half), so after a jump in
// the pictures' times the sound between is skipped and the sound follows the picture.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

class CPictureSoundSpan {
public:
    struct Span {
        int64_t from = 0;
        int frames = 0;
    };

    explicit CPictureSoundSpan(int rate) : m_rate(rate) {}

    // Forgets the past after a positioning at `seconds`.
    void Reset(double seconds) { m_next = std::llround(seconds * m_rate); }

    // The sound of a picture at `time` lasting `duration` seconds.
    Span Next(double time, double duration) {
        const int64_t end = std::llround((time + duration) * m_rate);
        const int64_t most = std::llround(2 * duration * m_rate);
        m_next = std::max(m_next, end - most);
        Span span{m_next, static_cast<int>(std::max<int64_t>(end - m_next, 0))};
        m_next += span.frames;
        return span;
    }

private:
    int m_rate;
    int64_t m_next = 0;
};
