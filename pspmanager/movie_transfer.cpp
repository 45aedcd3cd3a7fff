#include "pspmanager/movie_transfer.h"

#include <set>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The name with " (n)" before its extension; n = 1 keeps the name.
std::string numbered(const std::string& name, int n) {
    if (n == 1)
        return name;
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return stem + " (" + std::to_string(n) + ")" + extension;
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string failureLine(const char* verb, const std::string& path, const std::string& reason) {
    return std::string("Could not ") + verb + " \"" + nameOf(path) + "\": " + reason;
}

} // namespace

std::vector<PairCopy> PlanPairCopies(const std::string& from, const std::vector<MovieRow>& rows,
                                     const std::string& to) {
    std::vector<PairCopy> plan;
    std::set<std::string> sources;
    std::set<std::string> targets;
    auto free = [&](const std::string& target) {
        return target.empty() || (!targets.count(target) && !exists(target));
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
        for (int n = 1;; ++n) {
            copy.movieTarget = to + numbered(row.movieName, n);
            copy.thumbnailTarget = hasThumbnail ? to + numbered(row.thumbnailName, n) : "";
            if (free(copy.movieTarget) && free(copy.thumbnailTarget))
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
            if (!path->empty() && ::stat(path->c_str(), &info) == 0)
                bytes += static_cast<uint64_t>(info.st_size);
        }
    }
    return bytes;
}

std::vector<std::string> CopyPairs(const std::vector<PairCopy>& plan,
                                   const CopyProgress& progress) {
    std::vector<std::string> failures;
    uint64_t before = 0; // bytes of the files already done
    uint64_t current = 0;
    const CopyProgress fileProgress = [&](uint64_t copied) {
        current = copied;
        return !progress || progress(before + copied);
    };
    auto copyFile = [&](const std::string& source, const std::string& target) {
        current = 0;
        FileOpResult result = CopyFileSafely(source, target, fileProgress);
        before += current;
        return result;
    };
    for (const PairCopy& copy : plan) {
        FileOpResult movie = copyFile(copy.movieSource, copy.movieTarget);
        if (!movie.ok) {
            failures.push_back(failureLine("copy", copy.movieSource, movie.reason));
            continue;
        }
        if (copy.thumbnailSource.empty() || !IsRegularFile(copy.thumbnailSource))
            continue;
        FileOpResult thumbnail = copyFile(copy.thumbnailSource, copy.thumbnailTarget);
        if (!thumbnail.ok)
            failures.push_back(failureLine("copy", copy.thumbnailSource, thumbnail.reason));
    }
    return failures;
}

std::vector<std::string> DeletePairs(const std::string& folder, const std::vector<MovieRow>& rows) {
    std::vector<std::string> failures;
    std::set<std::string> done;
    for (const MovieRow& row : rows) {
        for (const std::string& name : {row.movieName, row.thumbnailName}) {
            const std::string path = folder + name;
            if (name.empty() || !done.insert(path).second)
                continue;
            if (name == row.thumbnailName && !exists(path))
                continue;
            FileOpResult result = DeleteFileForGood(path);
            if (!result.ok)
                failures.push_back(failureLine("delete", path, result.reason));
        }
    }
    return failures;
}
