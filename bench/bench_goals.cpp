/*
 * Checks each benchmark figure against its goal, prints one "figure:" line per call, and keeps any
 * failure for the exit status. AtMost and AtLeast both go through Record. Record marks a figure ok
 * or missed against its goal, but fails the run only past a limit. That limit is the goal when
 * goals are held; otherwise it is twice or half the goal. Failed and any figure past its limit set
 * the flag that ExitStatus reads.
 */
#include "bench/bench_goals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

constexpr double kGrossFactor = 2.0;

} // namespace

Goals::Goals() {
    const char* setting = std::getenv("DRAVIK_BENCH_GOALS");
    // Only the exact value "1" holds the goals; an unset or any other value keeps the gross
    // limits.
    m_holdGoals = setting && std::strcmp(setting, "1") == 0;
}

bool Goals::AtMost(const std::string& name, double value, double goal, const char* unit) {
    return Record(name, value, goal, unit, true);
}

bool Goals::AtLeast(const std::string& name, double value, double goal, const char* unit) {
    return Record(name, value, goal, unit, false);
}

void Goals::Failed(const std::string& what) {
    std::printf("failed: %s\n", what.c_str());
    m_failed = true;
}

bool Goals::Record(const std::string& name, double value, double goal, const char* unit,
                   bool atMost) {
    const bool reached = atMost ? value <= goal : value >= goal;
    // Not holding goals, an at-most goal of 0.60 gives a limit of 1.20, and an at-least goal of
    // 28.8 gives 14.4.
    const double limit = m_holdGoals ? goal : atMost ? goal * kGrossFactor : goal / kGrossFactor;
    const bool within = atMost ? value <= limit : value >= limit;
    // A figure without a unit prints "-", so that every line has the same fields.
    std::printf("figure: %s %.3f %s goal %s %.3f %s\n", name.c_str(), value, *unit ? unit : "-",
                atMost ? "<=" : ">=", goal, reached ? "ok" : "missed");
    if (!within) {
        std::printf("failed: %s %.3f %s is past the limit %.3f%s\n", name.c_str(), value, unit,
                    limit, m_holdGoals ? "" : " (twice the goal)");
        m_failed = true;
    }
    std::fflush(stdout);
    return within;
}

} // namespace bench
