// The ripper as a windowed program: loads the skin, runs the main window modally and ends
// when it closes.
#pragma once

#include <string>

// Returns the exit status. `discFolder` names a disc to open at start (empty: none).
int RunRipperApp(int argc, char** argv, const std::string& discFolder);
