// The title times of one stream with the jumps of damaged time stamps taken out. A stamp
// further than a few seconds from where the stream was due to go on is a discontinuity: the
// stream goes on from where it was due, and later stamps keep the same correction until the
// next jump, so a single stray stamp and a lasting shift both leave the stream continuous.
#pragma once

#include <cmath>

class CTimeContinuity {
public:
    static constexpr double kMaxJumpSeconds = 5.0;

    // Forgets the stream's past, after a seek: the next stamp is taken as it is.
    void Reset() {
        m_known = false;
        m_correction = 0;
    }

    // The title time of a piece of `duration` seconds whose stamp reads `stamped`.
    double Continue(double stamped, double duration) {
        double time = stamped + m_correction;
        if (m_known && std::abs(time - m_due) > kMaxJumpSeconds) {
            m_correction += m_due - time;
            time = m_due;
        }
        m_known = true;
        m_due = time + duration;
        return time;
    }

    // The time of a piece without a stamp: where the stream was due, or `fallback` when
    // nothing came before it.
    double ContinueUnstamped(double fallback, double duration) {
        return Continue(m_known ? m_due : fallback, duration);
    }

private:
    bool m_known = false;
    double m_due = 0;
    double m_correction = 0;
};
