/*
 * Writes a movie and its thumbnail under hidden draft names and renames them onto free numbered
 * names only once they are complete, and removes the drafts of processes that are gone. Create
 * makes a uniquely named lock file with mkostemp, keeps its descriptor open under an flock and
 * writes the process id into it. The movie and picture paths are the lock path plus fixed
 * suffixes, so one lock name finds all three files. Publishing clears the published path, so
 * Discard, which the destructor also runs, deletes only what was never published.
 */
#include "ripper/movie_draft.h"

#include "platform/safe_file_ops.h"
#include "platform/translate.h"
#include "ripper/movie_numbers.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kPrefix = ".dravik-";
// ".dravik-" has 8 characters, plus 6 from mkostemp, so every lock file name is 14 characters long
// and its companions are longer.
constexpr size_t kLockNameLength = kPrefix.size() + 6; // mkstemp's six characters
constexpr const char* kMovieSuffix = "-movie";
constexpr const char* kPictureSuffix = "-picture";
constexpr int kLastNumber = 99999; // five digits
constexpr time_t kEmptyLockSeconds = 60;

std::string systemReason() {
    return std::strerror(errno);
}

// A lock file whose owner is gone: nobody holds it and its owner had written into it. An
// empty one may be a draft being made this moment (between its creation and its lock), so
// it goes only once it is old.
bool abandoned(const std::string& lockPath) {
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    // A non-blocking flock only succeeds when no open descriptor holds the lock. The file must
    // also be regular and either hold its owner's pid or have gone unchanged for more than 60
    // seconds. Closing the descriptor drops the lock taken here.
    bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 &&
                S_ISREG(info.st_mode) &&
                (info.st_size > 0 || ::time(nullptr) - info.st_mtime > kEmptyLockSeconds);
    ::close(fd);
    return gone;
}

std::vector<std::string> draftNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.starts_with(kPrefix))
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat counts a dangling symlink as present.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

CMovieDraft::~CMovieDraft() {
    Discard();
}

bool CMovieDraft::Create(const std::string& folder, std::string* reason) {
    // A second Create on the same object first removes the draft it already had.
    Discard();
    // `folder` must end in "/"; mkostemp replaces the six X's in place.
    std::string lock = folder + std::string(kPrefix) + "XXXXXX";
    int fd = ::mkostemp(lock.data(), O_CLOEXEC);
    if (fd < 0) {
        *reason = systemReason();
        return false;
    }
    // Locked before anything is written into it: see abandoned().
    std::string owner = std::to_string(::getpid()) + "\n";
    // If locking or writing the pid fails, the fresh lock file is unlinked, so a failed Create
    // leaves nothing behind.
    if (::flock(fd, LOCK_EX) != 0 ||
        ::write(fd, owner.data(), owner.size()) != static_cast<ssize_t>(owner.size())) {
        *reason = systemReason();
        ::close(fd);
        ::unlink(lock.c_str());
        return false;
    }
    m_lockFd = fd;
    m_folder = folder;
    m_lock = lock;
    m_movie = lock + kMovieSuffix;
    m_picture = lock + kPictureSuffix;
    return true;
}

int CMovieDraft::PublishMovie(int from, std::string* reason) {
    std::set<int> taken = TakenMovieNumbers(m_folder);
    // Each try starts from the next free number. For example, with {1, 2} taken and `from` 1, it
    // tries 3; if 3 turns out to exist, it is marked taken and 4 is tried. The search ends past
    // 99999.
    for (int number = FreeMovieNumber(taken, from); number <= kLastNumber;
         number = FreeMovieNumber(taken, number + 1)) {
        FileOpResult renamed =
            RenameWithoutReplacing(m_movie, MovieFileName(m_folder, number, "MP4"));
        if (renamed.ok) {
            m_movie.clear();
            return number;
        }
        // Any failure other than the name already existing ends the search with the rename's
        // reason.
        if (errno != EEXIST) {
            *reason = renamed.reason;
            return -1;
        }
        taken.insert(number); // written by someone else since the folder was read
    }
    *reason = Translate("CMovieDraft", "every movie number up to 99999 is taken in the folder");
    return -1;
}

bool CMovieDraft::PublishPicture(const std::string& thumbnailPath, std::string* reason) {
    FileOpResult renamed = RenameWithoutReplacing(m_picture, thumbnailPath);
    // An existing thumbnail counts as success. m_picture then stays set, so Discard later deletes
    // the unused draft picture.
    if (!renamed.ok && errno != EEXIST) {
        *reason = renamed.reason;
        return false;
    }
    if (renamed.ok)
        m_picture.clear();
    return true;
}

void CMovieDraft::Discard() {
    // No open lock means no draft, so calling Discard again does nothing.
    if (m_lockFd < 0)
        return;
    // The companions go before the lock file. If the process dies midway, the lock file is left
    // unheld and the next RemoveAbandonedDrafts clears the rest.
    for (const std::string* path : {&m_movie, &m_picture}) {
        if (!path->empty())
            ::unlink(path->c_str());
    }
    ::unlink(m_lock.c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
    m_lock.clear();
    m_movie.clear();
    m_picture.clear();
}

void RemoveAbandonedDrafts(const std::string& folder) {
    std::vector<std::string> names = draftNames(folder);
    for (const std::string& name : names) {
        std::string path = folder + name;
        // A 14-character name is a lock file. A longer one, such as ".dravik-abcdef-movie", is
        // kept as long as its 14-character lock file exists.
        if (name.size() == kLockNameLength) {
            if (!abandoned(path))
                continue;
            ::unlink((path + kMovieSuffix).c_str());
            ::unlink((path + kPictureSuffix).c_str());
            ::unlink(path.c_str());
        } else if (!exists(folder + name.substr(0, kLockNameLength))) {
            ::unlink(path.c_str()); // its lock file went first: a removal cut short
        }
    }
}
