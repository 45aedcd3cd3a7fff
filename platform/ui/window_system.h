#pragma once

// What the window system under the programs can do, and the pump that long work calls.

// True when top-level windows can be made partly transparent (layered windows).
bool LayeredWindowsSupported();
// Tests force the answer either way.
void SetLayeredWindowsSupported(bool supported);

// Names the program's windows after its menu entry (the desktop id, "org.dravik.Dravik"): the
// window class on X11 and the app id on Wayland, so that docks and task bars tie the windows
// to the entry. Called once the application exists, before the first window is shown.
void IdentifyToDesktop(const char* desktopId);

// Processes every pending event of this thread and returns; never waits for new ones.
void PumpMessages();
