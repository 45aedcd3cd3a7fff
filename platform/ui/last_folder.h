#pragma once

#include <QString>

// The folder the program's open and save dialogs used last, kept in the user's settings
// (the per-user registry store, "Software\<program>\LastFolder"), so that the next dialog, in
// this run or the next, starts there. Empty until a dialog has been used.
QString LastFolderUsed();
// Remembers the folder of a path a dialog returned: the path itself for a folder, its folder
// for a file. Empty paths (a cancelled dialog) change nothing.
void RememberFolderOf(const QString& chosen);
