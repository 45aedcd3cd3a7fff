// A benchmark's figures held against their goals. Every figure is printed on a line of its
// own, which scripts/bench gathers into one table:
//
//   figure: NAME VALUE UNIT goal <= GOAL ok|missed
//
// The goals are what the programs must reach on a quiet machine. Run by the test suite, a
// benchmark fails only on a gross regression (a figure past twice its goal, or below half of
// a goal it must stay above), so that other work on a loaded machine cannot fail the suite
// while a loop that spins or stalls still does. With DRAVIK_BENCH_GOALS=1 in the environment
// (scripts/bench --check sets it) a missed goal fails the run.
#pragma once

#include <string>

namespace bench {

class Goals {
public:
    Goals();

    // Both return whether the figure is within the limit this run holds.
    bool AtMost(const std::string& name, double value, double goal, const char* unit);
    bool AtLeast(const std::string& name, double value, double goal, const char* unit);
    // Work that did not do what it measures fails the run whatever the goals.
    void Failed(const std::string& what);

    bool HoldsGoals() const { return m_holdGoals; }
    int ExitStatus() const { return m_failed ? 1 : 0; }

private:
    bool Record(const std::string& name, double value, double goal, const char* unit, bool atMost);

    bool m_holdGoals;
    bool m_failed = false;
};

} // namespace bench
