/*
 * Decides, from a list of volumes, which of them are PSPs: a volume counts as one when its root
 * holds the PSP movie folder. The result has one drive-list entry per volume, plus a parallel list
 * naming each entry's movie folder.
 */
#include "pspmanager/psp_detection.h"

#include <sys/stat.h>

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string rootOf(const VolumeInfo& volume) {
    // The filesystem root already ends in "/"; any other mount point gets one, so "/media/x" gives
    // "/media/x/".
    return volume.mountPoint == "/" ? "/" : volume.mountPoint + "/";
}

} // namespace

PspScan ScanForPsp(const std::vector<VolumeInfo>& volumes) {
    PspScan scan;
    for (const VolumeInfo& volume : volumes) {
        const std::string root = rootOf(volume);
        const std::string movieFolder = root + kPspMovieFolder;
        if (isFolder(movieFolder)) {
            // A later match overwrites an earlier one, so the last PSP in volume order is
            // selected.
            scan.selected = static_cast<int>(scan.entries.size());
            scan.pspFolder = movieFolder;
            scan.entries.push_back(movieFolder);
            scan.pspFolders.push_back(movieFolder);
        } else {
            scan.entries.push_back(volume.label.empty() ? root : root + " (" + volume.label + ")");
            // An empty slot keeps pspFolders index-aligned with entries.
            scan.pspFolders.emplace_back();
        }
    }
    return scan;
}
