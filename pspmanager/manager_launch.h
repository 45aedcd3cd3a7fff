// Opening the movie manager: from the main window's button, or on its own from the command
// line ("dravik --manager [FOLDER]").
#pragma once

#include "platform/translate.h"

#include <string>

class QWidget;

inline constexpr const char* kManagerRefusedMessage = TRANSLATE_NOOP(
    "OpenPspMovieManager", "The PSP movie manager cannot open while movies are being converted.");

// Whether the manager may open now: never while the ripper's queue converts.
bool ManagerMayOpen(bool converting);

// The main window's "Manager" button: runs the manager modally over `owner` on the folder, or,
// while `converting`, tells the user why it does not open and returns false.
bool OpenPspMovieManager(QWidget* owner, const std::string& localFolder, bool converting);

// A program that shows only the manager (for "dravik --manager"); returns the exit status.
int RunPspMovieManagerProgram(int argc, char** argv, const std::string& localFolder);
