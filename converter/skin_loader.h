#pragma once

#include "platform/registry.h"
#include "platform/translate.h"

// Fills the skin table from the skin file that "SkinIni" names, once at start-up; without one,
// or when no such file exists, the built-in look. A skin file, or a picture it names, that
// cannot be loaded (a FIFO, a device, a file too large, a picture that does not decode) is told
// in the platform's message box, "SkinIni" is emptied so the next start does not try again,
// and the program carries on with the built-in look: false then.
bool LoadConverterSkin(const CRegistry& registry);

inline constexpr const char* kSkinFailureMessage =
    TRANSLATE_NOOP("LoadConverterSkin",
                   "Cannot initialise Ostrova skin, Ostrova will restart with original theme");
