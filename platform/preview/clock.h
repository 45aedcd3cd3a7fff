// The clock a preview paces its pictures by. The programs use the machine's steady clock;
// tests move a clock of their own.
#pragma once

#include <chrono>

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds from any fixed point; never goes back.
    virtual double Now() const = 0;
};

class SteadyClock final : public IClock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
