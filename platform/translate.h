// User-visible texts of the code below the windows. Translate() looks a text up in the message
// catalogue that the window layer hooks in at start-up and returns the English source when no
// catalogue is installed (the command-line modes, the tests). A printf template is translated
// before it is filled, so that the catalogue holds the template and not one filled text.
#pragma once

#include <string>

using TranslateHook = std::string (*)(const char* context, const char* source);

// Installs the look-up; nullptr goes back to the English source texts. Safe from any thread.
void SetTranslateHook(TranslateHook hook);

std::string Translate(const char* context, const char* source);

// Marks a text held in a table for the catalogue; the code that shows it calls Translate().
#define TRANSLATE_NOOP(context, source) source
