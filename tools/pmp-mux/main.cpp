// pmp-mux: joins a video stream and an audio stream into a PMP movie file.

#include "platform/version_notice.h"
#include "tools/pmp-mux/pmp_muxer.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Printed to stdout for --help, and to stderr with exit status 2 when the argument count is wrong.
const char* const kUsage =
    "usage: pmp-mux VIDEO AUDIO OUTPUT.pmp\n"
    "       pmp-mux --version\n"
    "Joins the first video stream of VIDEO (MPEG-4 Part 2 or H.264) and the first audio\n"
    "stream of AUDIO (MP3 or AAC, mono or stereo) into the PMP file OUTPUT.pmp, without\n"
    "coding them again. VIDEO and AUDIO may name the same file.\n";

} // namespace

int main(int argc, char** argv) {
    // Options are recognised only as the sole argument; any other single argument falls through to
    // the count check and the usage text.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(VersionNotice("pmp-mux").c_str(), stdout);
        return 0;
    }
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Library messages below error level are silenced, so muxPmp's own error text is what the user
    // sees, with exit status 1.
    av_log_set_level(AV_LOG_ERROR);
    std::string error;
    if (!muxPmp(argv[1], argv[2], argv[3], error)) {
        std::fprintf(stderr, "pmp-mux: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
