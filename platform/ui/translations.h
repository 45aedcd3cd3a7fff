#pragma once

#include <QString>

// Loads the message catalogues for the user's language (QLocale::system(), from LANG and
// LC_MESSAGES) from "translations/" in the program's data folder: the one both programs share
// ("common_<lang>.qm") and the program's own ("<program>_<lang>.qm"). Translate() of the code
// below the windows then answers from them too. English, the source language, needs no file;
// a missing catalogue leaves the texts in English. Returns whether a catalogue was loaded.
bool InstallTranslations(const QString& program);

// The same from a given folder and locale name ("de_DE"); for tests.
bool InstallTranslations(const QString& program, const QString& folder, const QString& locale);
