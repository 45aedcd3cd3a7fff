// Volumes: the mounted filesystem that holds a path, its label and its free space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct VolumeInfo {
    std::string mountPoint; // "/" or "/media/user/DISC", never with a trailing "/"
    std::string device;     // the mount's source, for example "/dev/sr0"; may be a pseudo name
    std::string label;      // the filesystem label; empty when it has none
};

// Whether `path` is an absolute local path (the only kind a volume can be read for).
bool IsLocalAbsolutePath(const std::string& path);

// The volume that holds `path`; nothing when the path cannot be read (a drive without a disc,
// a missing folder, no permission).
std::optional<VolumeInfo> VolumeOfPath(const std::string& path);

// Bytes free for an unprivileged user on the volume holding `path`; nothing when unknown.
std::optional<uint64_t> FreeBytes(const std::string& path);

// The volume label with leading and trailing blanks removed, or "unknow" when nothing is left:
// the text that identifies a listed disc.
std::string DiscLabelText(const std::string& label);

// Mounted filesystems a user can unplug: those on a removable block device and those mounted
// under /media or /run/media, ordered by mount point, each with its label. The mounts are read
// from `mountinfo` (this process's mount table unless a test gives another).
std::vector<VolumeInfo> RemovableVolumes(const std::string& mountinfo = "/proc/self/mountinfo");

struct VolumeSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0; // all free blocks, the ones kept for the superuser included
};

// The size and free space of the volume holding `path`; nothing when unknown.
std::optional<VolumeSpace> SpaceOfVolume(const std::string& path);
