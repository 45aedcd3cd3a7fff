#pragma once

#include "converter/tool_folder.h"
#include "runner/conversion_session.h"

// Points a session at the profile files pellox ships (seeded into the test's tool folder) and
// at the programs its build links beside it: the converter and the PMP muxer.
inline void UseShippedProfilesAndPrograms(ConversionSession& session) {
    session.toolDir = PrepareToolFolder(DRAVIK_BINARY_DIR "/share/pellox/app/");
    session.programFolders = {session.toolDir, DRAVIK_BINARY_DIR "/bin/"};
}
