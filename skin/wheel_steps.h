#pragma once

// Whole wheel steps from the angle deltas of wheel events. A mouse wheel turns in steps of 120;
// touchpads and fine wheels send smaller deltas, which add up here until they make a step.
class CWheelSteps {
public:
    static constexpr int kStep = 120;

    // The whole steps turned by now (positive: away from the user); the rest waits for more.
    int Take(int angleDelta) {
        m_rest += angleDelta;
        const int steps = m_rest / kStep;
        m_rest -= steps * kStep;
        return steps;
    }

private:
    int m_rest = 0;
};
