// Copying and deleting single files so that a reader never meets a half-written file under
// its final name, and nothing is replaced that was there before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FileOpResult {
    bool ok = true;
    std::string reason; // why it failed, as the system words it; empty on success
};

// Called between chunks of a copy with the bytes copied so far; returning false stops the
// copy (which then fails with the reason "Cancelled").
using CopyProgress = std::function<bool(uint64_t copiedBytes)>;

// True for a regular file (symbolic links followed); FIFOs, devices and folders are not.
bool IsRegularFile(const std::string& path);

// Copies the regular file `source` to `target`, which must not exist yet: the data goes to a
// hidden temporary file (".part-XXXXXX") in the target's folder, is synced, and only then takes the
// final name (without replacing a file that appeared meanwhile). On any failure the temporary file
// is removed and `target` does not exist.
FileOpResult CopyFileSafely(const std::string& source, const std::string& target,
                            const CopyProgress& progress = {});

// Gives `from` the name `to` unless a file of that name exists; the failure's reason then is
// the system's wording of EEXIST (errno is EEXIST too).
FileOpResult RenameWithoutReplacing(const std::string& from, const std::string& to);

// Deletes a file for good (no trash); folders are refused.
FileOpResult DeleteFileForGood(const std::string& path);
