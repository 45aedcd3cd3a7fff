/*
 * Writes a file through a uniquely named temporary beside it, flushed to disk and then renamed
 * over the target, so the target path changes only in one rename step.
 */
#include "platform/atomic_file.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        // write may take fewer bytes than asked; the loop drops what was written and retries with
        // the rest, and any negative return fails the whole write.
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0)
            return false;
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::string temporary = path + ".XXXXXX";
    // mkstemp replaces the six X's with a unique name and creates the file readable by its owner
    // only, hence the fchmod to 0644.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, 0644);
    bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    // close runs even when writing failed, so the descriptor is not left open, and a failing close
    // also counts as failure.
    written = ::close(fd) == 0 && written;
    // On any failure the temporary is removed and path keeps its old contents.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
