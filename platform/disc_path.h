// What a path given as a DVD-Video disc names (a disc folder, an image file or a drive), and
// the volume label written in a disc image's or drive's volume descriptors.
#pragma once

#include <string>

enum class DiscPathKind {
    Folder,  // a readable folder (the disc reader decides whether a disc is in it)
    Image,   // a readable regular file, taken for a disc image
    Device,  // a block device with a disc in it
    Missing, // nothing by that name
    Unreadable,
    NoMedium, // a drive (or a loop device) without a disc
    NotDvd,   // neither a file nor a folder nor a block device
};

struct DiscPathCheck {
    DiscPathKind kind = DiscPathKind::Missing;
    // What the disc reader opens: a folder ending in "/" (the one holding VIDEO_TS when the
    // path names VIDEO_TS itself), or the image or device path as given.
    std::string disc;
    std::string reason;   // why it cannot be read, for Unreadable
    bool videoTs = false; // for a folder: whether it holds VIDEO_TS or is VIDEO_TS
};

// Looks at `path` (an absolute local path) without reading any disc structure.
DiscPathCheck CheckDiscPath(const std::string& path);

// The volume identifier in the descriptors of a disc image or device: the UDF primary volume
// descriptor's, else the ISO 9660 one's (DVDs carry both); empty when there is neither.
std::string DescriptorLabel(const std::string& path);
