/*
 * Plans, sizes, copies and deletes movie and thumbnail pairs on disk. PlanPairCopies turns listed
 * rows into PairCopy records whose targets clash with nothing already in the target folder or
 * earlier in the plan. PlanBytes adds up the source sizes to give a total for progress. CopyPairs
 * then copies each movie before its thumbnail, using the targets exactly as planned, and turns
 * each failure into a translated line. DeletePairs works directly from rows and removes each named
 * file once.
 */
#include "pspmanager/movie_transfer.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sys/stat.h>

namespace {

// Every case variant a pair's stem is checked against at the target, so a clash in any of them
// makes the stem taken.
constexpr const char* kPairExtensions[] = {".MP4", ".mp4", ".THM", ".thm"};

bool exists(const std::string& path) {
    struct stat info {};
    // lstat rather than stat, so a dangling symbolic link still counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string stemOf(const std::string& name) {
    // With no dot, rfind gives npos and the whole name is the stem: "clip" stays "clip".
    return name.substr(0, name.rfind('.'));
}
std::string extensionOf(const std::string& name) {
    size_t dot = name.rfind('.');
    // The extension keeps its dot and its case, so "a.MP4" gives ".MP4"; a name without a dot
    // gives "".
    return dot == std::string::npos ? "" : name.substr(dot);
}

// "M4V10003", "MAQ10003": the numbered names the PSP shows.
bool isPspNumbered(const std::string& stem) {
    // Only the length and the five trailing digits are checked; the first three characters can be
    // anything.
    return stem.size() == 8 &&
           std::all_of(stem.begin() + 3, stem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The n-th name a pair may take at its target, its own first. A PSP movie takes the numbers
// after its own, so the PSP still shows it; other names get " (2)", " (3)", ...
std::string candidateStem(const std::string& stem, int n) {
    if (n == 1)
        return stem;
    // Numbered names count up from their own number: "M4V10003" with n = 3 gives 10003 + 2 =
    // "M4V10005". Past 99999 the number would need a sixth digit, so the " (n)" form is used
    // instead.
    if (isPspNumbered(stem)) {
        const int number = std::stoi(stem.substr(3)) + n - 1;
        if (number <= 99999) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%05d", number);
            return stem.substr(0, 3) + digits;
        }
    }
    return stem + " (" + std::to_string(n) + ")";
}

std::string nameOf(const std::string& path) {
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// `format` names the file with the first %s and the reason with the second.
std::string failureLine(const std::string& format, const std::string& path,
                        const std::string& reason) {
    return FormatText(format.c_str(), nameOf(path).c_str(), reason.c_str());
}

std::string copyFailure(const std::string& path, const std::string& reason) {
    return failureLine(Translate("MovieTransfer", "Could not copy \"%s\": %s"), path, reason);
}

} // namespace

std::vector<PairCopy> PlanPairCopies(const std::string& from, const std::vector<MovieRow>& rows,
                                     const std::string& to) {
    std::vector<PairCopy> plan;
    // Sources already planned: a file named by several rows, or shared by two rows as a thumbnail,
    // is copied only once.
    std::set<std::string> sources;
    // Targets claimed by earlier pairs of this plan. They do not exist on disk yet, so exists()
    // alone would not see them.
    std::set<std::string> targets;
    auto free = [&](const std::string& target) {
        // An empty target (no thumbnail) never blocks a name.
        return target.empty() || (!targets.count(target) && !exists(target));
    };
    // A stem is free when no movie or thumbnail of it is there in either case, so the copy can
    // never pair with a stranger's thumbnail.
    auto stemFree = [&](const std::string& stem) {
        return std::all_of(std::begin(kPairExtensions), std::end(kPairExtensions),
                           [&](const char* extension) { return free(to + stem + extension); });
    };
    for (const MovieRow& row : rows) {
        PairCopy copy;
        copy.movieSource = from + row.movieName;
        if (!sources.insert(copy.movieSource).second)
            continue;
        const bool hasThumbnail =
            !row.thumbnailName.empty() && sources.insert(from + row.thumbnailName).second;
        if (hasThumbnail)
            copy.thumbnailSource = from + row.thumbnailName;
        const std::string stem = stemOf(row.movieName);
        // Tries "NAME", then the second, third, ... candidate until the movie name, the thumbnail
        // name and all four extension variants of the stem are free. For example, "clip.mp4" next
        // to an existing "clip.THM" becomes "clip (2).mp4".
        for (int n = 1;; ++n) {
            const std::string target = candidateStem(stem, n);
            copy.movieTarget = to + target + extensionOf(row.movieName);
            copy.thumbnailTarget = hasThumbnail ? to + target + extensionOf(row.thumbnailName) : "";
            if (free(copy.movieTarget) && free(copy.thumbnailTarget) && stemFree(target))
                break;
        }
        targets.insert(copy.movieTarget);
        if (hasThumbnail)
            targets.insert(copy.thumbnailTarget);
        plan.push_back(std::move(copy));
    }
    return plan;
}

uint64_t PlanBytes(const std::vector<PairCopy>& plan) {
    uint64_t bytes = 0;
    for (const PairCopy& copy : plan) {
        for (const std::string* path : {&copy.movieSource, &copy.thumbnailSource}) {
            struct stat info {};
            // Missing or unreadable sources add nothing. stat follows links, so a link counts the
            // size of its target.
            if (!path->empty() && ::stat(path->c_str(), &info) == 0)
                bytes += static_cast<uint64_t>(info.st_size);
        }
    }
    return bytes;
}

std::vector<std::string> CopyPairs(const std::vector<PairCopy>& plan,
                                   const CopyProgress& progress) {
    std::vector<std::string> failures;
    // before plus the current file's count gives the plan-wide figure passed to progress. For
    // files of 100 and 50 bytes, 20 bytes into the second reports 120.
    uint64_t before = 0; // bytes of the files already done
    uint64_t current = 0;
    const CopyProgress fileProgress = [&](uint64_t copied) {
        current = copied;
        // Passes on the caller's answer, or true when there is no caller.
        return !progress || progress(before + copied);
    };
    auto copyFile = [&](const std::string& source, const std::string& target) {
        current = 0;
        FileOpResult result = CopyFileSafely(source, target, fileProgress);
        // Adds what the last callback reported, so a file that failed part way still counts its
        // copied bytes.
        before += current;
        return result;
    };
    for (const PairCopy& copy : plan) {
        FileOpResult movie = copyFile(copy.movieSource, copy.movieTarget);
        if (!movie.ok) {
            failures.push_back(copyFailure(copy.movieSource, movie.reason));
            continue;
        }
        // A thumbnail that vanished since planning is skipped without a failure line.
        if (copy.thumbnailSource.empty() || !IsRegularFile(copy.thumbnailSource))
            continue;
        FileOpResult thumbnail = copyFile(copy.thumbnailSource, copy.thumbnailTarget);
        if (!thumbnail.ok)
            failures.push_back(copyFailure(copy.thumbnailSource, thumbnail.reason));
    }
    return failures;
}

std::vector<std::string> DeletePairs(const std::string& folder, const std::vector<MovieRow>& rows) {
    std::vector<std::string> failures;
    std::set<std::string> done;
    for (const MovieRow& row : rows) {
        for (const std::string& name : {row.movieName, row.thumbnailName}) {
            const std::string path = folder + name;
            // Empty names (no thumbnail) and paths already deleted through an earlier row are
            // skipped.
            if (name.empty() || !done.insert(path).second)
                continue;
            // A missing thumbnail is passed over quietly, but a missing movie still reaches
            // DeleteFileForGood and is reported if that fails.
            if (name == row.thumbnailName && !exists(path))
                continue;
            FileOpResult result = DeleteFileForGood(path);
            if (!result.ok)
                failures.push_back(
                    failureLine(Translate("MovieTransfer", "Could not delete \"%s\": %s"), path,
                                result.reason));
        }
    }
    return failures;
}
