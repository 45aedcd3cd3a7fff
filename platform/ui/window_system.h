#pragma once

// What the window system under the programs can do, and the pump that long work calls.

// True when top-level windows can be made partly transparent (layered windows).
bool LayeredWindowsSupported();
// Tests force the answer either way.
void SetLayeredWindowsSupported(bool supported);

// Processes every pending event of this thread and returns; never waits for new ones.
void PumpMessages();
