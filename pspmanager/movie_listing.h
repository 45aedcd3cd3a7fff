// The movies of one folder: each movie file with its thumbnail, paired by name.
#pragma once

#include "pspmanager/picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The box the lists show each thumbnail in.
constexpr int kThumbnailWidth = 80;
constexpr int kThumbnailHeight = 60;

struct MovieRow {
    std::string movieName;          // the movie file's real name in the folder
    std::string thumbnailName;      // its thumbnail's real name; empty when it has none
    uint64_t bytes = 0;             // movie and thumbnail together
    std::optional<Picture> picture; // the fitted thumbnail; nothing shows the default picture
};

// The thumbnail path of a movie path: only the file name's extension changes (".mp4" to
// ".thm", ".MP4" to ".THM"); empty when the name has neither extension.
std::string ThumbnailPathOf(const std::string& moviePath);

// Lists the movies in `folder` (ending in "/"), ordered by name. Only regular files with
// names that are not hidden count.
// A ".THM" or ".thm" file pairs with the movie of the same name ending ".MP4" or ".mp4"; a
// thumbnail without its movie is not listed. Any other name holding "mp4" or "MP4" is a movie,
// with the default picture when no thumbnail pairs with it. Each file is listed once. With
// `withPictures` the thumbnails are decoded into 80 x 60 pictures. A folder that cannot be
// read gives no rows.
std::vector<MovieRow> ListMovies(const std::string& folder, bool withPictures = true);

// The "File size(MB)" text: megabytes of 1,048,576 bytes with two decimals.
std::string SizeText(uint64_t bytes);
