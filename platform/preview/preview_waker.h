// How a preview waits between pictures: it asks its window to call it back after a while and
// returns, so nothing spins while it waits. Windows answer with a timer, tests with a recorder.
#pragma once

class IPreviewWaker {
public:
    virtual ~IPreviewWaker() = default;
    // Asks for the preview's wake-up after `milliseconds`; a later call replaces the request.
    virtual void WakeAfter(int milliseconds) = 0;
    // Drops a pending wake-up.
    virtual void CancelWake() = 0;
};
