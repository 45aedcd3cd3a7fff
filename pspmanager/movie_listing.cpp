/*
 * Lists the movies of a folder by pairing .mp4/.MP4 files with their .thm/.THM thumbnails, giving
 * each pair's combined size and, on request, a decoded thumbnail. candidateNames collects the
 * matching regular files in sorted order. ListMovies walks them in that order and marks each name
 * it uses in Candidates, so a file ends up in one row at most. A thumbnail with no free movie
 * gives no row, and a movie with no thumbnail gives a row without a picture. The folder must end
 * in "/", because names are appended to it directly.
 */
#include "pspmanager/movie_listing.h"

#include "pspmanager/thumbnail_decoder.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unordered_map>

namespace {

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// Hidden names are files being written (a rip's drafts, a copy's temporary): never listed.
bool isCandidate(const std::string& name) {
    // The parts are matched anywhere in the name and in either spelling of case; ListMovies checks
    // the extensions later.
    if (name.starts_with("."))
        return false;
    return contains(name, "thm") || contains(name, "THM") || contains(name, "mp4") ||
           contains(name, "MP4");
}

// The text after the last "." of a file name, or empty.
std::string extensionOf(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}
std::string stemOf(const std::string& name) {
    // Without a dot, rfind gives npos and the whole name is kept.
    return name.substr(0, name.rfind('.'));
}

// The regular files of `folder` whose names may belong to a movie pair, sorted by name.
std::vector<std::string> candidateNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Hidden names are temporaries of copies and conversions still being written.
        if (name.starts_with('.') || !isCandidate(name))
            continue;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is listed as well.
        if (::stat((folder + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    // The sorted order decides the pairing. Byte order puts upper case first, e.g. a.MP4, a.THM,
    // a.mp4, a.thm.
    std::sort(names.begin(), names.end());
    return names;
}

uint64_t sizeOf(const std::string& path) {
    struct stat info {};
    // A file that cannot be examined counts as 0 bytes.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// The candidates still free to pair, by name.
class Candidates {
public:
    // Each name maps to its position in the sorted list, and that position decides which of two
    // names comes first.
    explicit Candidates(const std::vector<std::string>& names) : m_taken(names.size(), false) {
        for (size_t i = 0; i < names.size(); ++i)
            m_index.emplace(names[i], i);
    }
    bool Taken(size_t i) const { return m_taken[i]; }
    void Take(size_t i) { m_taken[i] = true; }
    // Takes the first free one of the two names (in listing order) and returns its name.
    std::optional<std::string> TakeFirstOf(const std::string& a, const std::string& b) {
        std::optional<size_t> best;
        const std::string* bestName = nullptr;
        for (const std::string* name : {&a, &b}) {
            auto found = m_index.find(*name);
            // A name missing from the folder, or already taken, is skipped; of two free names the
            // one with the lower index wins, whatever the argument order.
            if (found != m_index.end() && !m_taken[found->second] &&
                (!best || found->second < *best)) {
                best = found->second;
                bestName = name;
            }
        }
        if (!best)
            return std::nullopt;
        m_taken[*best] = true;
        return *bestName;
    }

private:
    std::unordered_map<std::string, size_t> m_index;
    std::vector<bool> m_taken;
};

} // namespace

// A dot before the last "/" belongs to a folder, so that path has no extension. Only an exact mp4
// or MP4 maps, keeping its case: "d/a.mp4" gives "d/a.thm", while "a.Mp4" gives "".
std::string ThumbnailPathOf(const std::string& moviePath) {
    size_t nameStart = moviePath.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = moviePath.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return "";
    std::string extension = moviePath.substr(dot + 1);
    if (extension == "mp4")
        return moviePath.substr(0, dot + 1) + "thm";
    if (extension == "MP4")
        return moviePath.substr(0, dot + 1) + "THM";
    return "";
}

std::vector<MovieRow> ListMovies(const std::string& folder, bool withPictures) {
    std::vector<std::string> names = candidateNames(folder);
    Candidates candidates(names);
    std::vector<MovieRow> rows;
    for (size_t i = 0; i < names.size(); ++i) {
        if (candidates.Taken(i))
            continue;
        candidates.Take(i);
        const std::string& name = names[i];
        const std::string extension = extensionOf(name);
        MovieRow row;
        if (extension == "THM" || extension == "thm") {
            // Example: with only a.THM and a.mp4 in the folder, a.THM sorts first, is visited
            // first and takes a.mp4 as its movie.
            std::optional<std::string> movie =
                candidates.TakeFirstOf(stemOf(name) + ".MP4", stemOf(name) + ".mp4");
            // No free movie of the same stem: the thumbnail gets no row.
            if (!movie)
                continue;
            row.movieName = *movie;
            row.thumbnailName = name;
        } else if (contains(name, "mp4") || contains(name, "MP4")) {
            row.movieName = name;
            std::string thumbnail = ThumbnailPathOf(name);
            // Empty when the extension is not exactly mp4 or MP4; the row then has no thumbnail.
            if (!thumbnail.empty()) {
                const std::string stem = stemOf(name);
                row.thumbnailName =
                    candidates.TakeFirstOf(thumbnail, stem + (extension == "MP4" ? ".thm" : ".THM"))
                        .value_or("");
            }
        } else {
            continue;
        }
        // The size counts the movie plus its thumbnail. A picture is decoded only when asked for,
        // fitted to the thumbnail box.
        row.bytes = sizeOf(folder + row.movieName);
        if (!row.thumbnailName.empty()) {
            row.bytes += sizeOf(folder + row.thumbnailName);
            if (withPictures)
                row.picture = LoadFittedThumbnail(kThumbnailWidth, kThumbnailHeight,
                                                  folder + row.thumbnailName);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SizeText(uint64_t bytes) {
    char text[32];
    // Two decimals of megabytes: 1572864 bytes give "1.50".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / 1048576.0);
    return text;
}
