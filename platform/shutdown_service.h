// Powering the computer off when a queue of conversions has finished.
#pragma once

#include <memory>

class IShutdownService {
public:
    virtual ~IShutdownService() = default;
    // Asks the system to power off without waiting for it; false when the request could not
    // be sent.
    virtual bool PowerOff() = 0;
};

// The system's service: logind's PowerOff over the system D-Bus.
std::unique_ptr<IShutdownService> MakeSystemShutdownService();
