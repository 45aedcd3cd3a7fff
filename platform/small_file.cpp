/*
 * Reads a whole regular file that is no larger than a limit into memory. Instead of partial data,
 * the result carries the reason it was not read. The descriptor is opened non-blocking and checked
 * with fstat before any read.
 */
#include "platform/small_file.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rounds the limit down to whole megabytes or kilobytes for the message, e.g. 1572864 bytes gives
// "1 MB".
std::string sizeText(size_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB"
                               : std::to_string(bytes >> 10) + " KB";
}

} // namespace

SmallFile ReadSmallFile(const std::string& path, size_t limit) {
    SmallFile file;
    // Non-blocking, so that opening a FIFO does not wait for a writer; fstat then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR counts as missing too, since a file in the middle of the path means the name
        // cannot exist.
        file.missing = errno == ENOENT || errno == ENOTDIR;
        file.error = std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        file.error = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        file.error = Translate("SmallFile", "not a regular file");
    else if (static_cast<size_t>(info.st_size) > limit)
        file.error =
            FormatText(Translate("SmallFile", "larger than %s").c_str(), sizeText(limit).c_str());
    else
        file.data.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // An empty file leaves data empty, so the loop is skipped and the read succeeds with no bytes.
    while (file.error.empty() && got < file.data.size()) {
        const ssize_t n = ::read(fd, file.data.data() + got, file.data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            file.error = std::strerror(errno);
        else if (n == 0)
            file.error = Translate("SmallFile", "the file became shorter while it was read");
        got += n > 0 ? static_cast<size_t>(n) : 0;
    }
    ::close(fd);
    if (!file.error.empty())
        file.data.clear();
    return file;
}
