/*
 * Builds the version and licence texts from the build's version string and the licence name;
 * VersionNotice puts a name-and-version line above LicenceNotice's lines.
 */
#include "platform/version_notice.h"

std::string ProjectVersion() {
    return DRAVIK_PROJECT_VERSION;
}

std::string LicenceNotice() {
    return std::string("Copyright 2026 the dravik developers.\n"
                       "Licence: ") +
           kProjectLicence +
           " (GNU General Public License, version 2 or any later version).\n"
           "This is free software: you may change and share it under that licence.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string VersionNotice(const std::string& program) {
    return program + " " + ProjectVersion() + "\n" + LicenceNotice();
}
