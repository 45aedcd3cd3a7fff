#include "platform/safe_file_ops.h"

#include "platform/translate.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kChunkBytes = 8 << 20;

FileOpResult failure(const std::string& reason) {
    return {false, reason};
}
FileOpResult systemFailure() {
    return failure(std::strerror(errno));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close itself succeeded (late write errors show here).
    bool close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Moves the data with the kernel's in-place copy where it can, else through a buffer.
FileOpResult copyData(int from, int to, uint64_t size, const CopyProgress& progress) {
    uint64_t copied = 0;
    bool kernelCopy = true;
    std::vector<char> buffer;
    while (copied < size) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kChunkBytes, size - copied));
        ssize_t moved = -1;
        if (kernelCopy) {
            moved = ::copy_file_range(from, nullptr, to, nullptr, want, 0);
            if (moved < 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            buffer.resize(kChunkBytes);
            moved = ::read(from, buffer.data(), want);
            for (ssize_t done = 0; moved > 0 && done < moved;) {
                ssize_t written = ::write(to, buffer.data() + done, moved - done);
                if (written < 0 && errno != EINTR)
                    return systemFailure();
                done += written > 0 ? written : 0;
            }
        }
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return systemFailure();
        if (moved == 0)
            return failure(Translate("SafeFileOps", "The file became shorter while it was copied"));
        // Start writing this chunk out now, so the sync at the end has little left to wait for.
        ::sync_file_range(to, static_cast<off_t>(copied), moved, SYNC_FILE_RANGE_WRITE);
        copied += static_cast<uint64_t>(moved);
        if (progress && !progress(copied))
            return failure(Translate("SafeFileOps", "Cancelled"));
    }
    return {};
}

void syncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

// Without the no-replace rename (an older kernel or filesystem), a hard link claims the name
// just as surely; only where links are not had either (FAT) is the name checked first.
FileOpResult RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return systemFailure();
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST)
        return systemFailure();
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return systemFailure();
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? FileOpResult{} : systemFailure();
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileOpResult CopyFileSafely(const std::string& source, const std::string& target,
                            const CopyProgress& progress) {
    // Non-blocking, so a FIFO under a movie's name cannot hold the window; fstat rejects it.
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (from.get() < 0)
        return systemFailure();
    struct stat info {};
    if (::fstat(from.get(), &info) != 0)
        return systemFailure();
    if (!S_ISREG(info.st_mode))
        return failure(Translate("SafeFileOps", "Not a regular file"));
    ::fcntl(from.get(), F_SETFL, 0);

    // Short and hidden: a final name of any allowed length still fits beside it, and listings
    // pass over it.
    std::string temporary = folderOf(target) + ".part-XXXXXX";
    FileDescriptor to(::mkostemp(temporary.data(), O_CLOEXEC));
    if (to.get() < 0)
        return systemFailure();
    ::fchmod(to.get(), info.st_mode & 0666);
    FileOpResult result =
        copyData(from.get(), to.get(), static_cast<uint64_t>(info.st_size), progress);
    if (result.ok && ::fsync(to.get()) != 0)
        result = systemFailure();
    if (!to.close() && result.ok)
        result = systemFailure();
    if (result.ok)
        result = RenameWithoutReplacing(temporary, target);
    if (!result.ok) {
        ::unlink(temporary.c_str());
        return result;
    }
    syncFolder(folderOf(target));
    return result;
}

FileOpResult DeleteFileForGood(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return systemFailure();
    if (S_ISDIR(info.st_mode))
        return failure(Translate("SafeFileOps", "It is a folder"));
    return ::unlink(path.c_str()) == 0 ? FileOpResult{} : systemFailure();
}
