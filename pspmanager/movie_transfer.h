// Copying and deleting movie pairs: a movie always travels with its thumbnail.
#pragma once

#include "platform/safe_file_ops.h"
#include "pspmanager/movie_listing.h"

#include <string>
#include <vector>

// One movie and its thumbnail (when it has one) to copy, with the names they get.
struct PairCopy {
    std::string movieSource, movieTarget;
    std::string thumbnailSource, thumbnailTarget; // empty without a thumbnail
};

// Plans the copies of `rows` from folder `from` to folder `to` (both ending in "/"). Files
// keep their names unless the name is taken at the target (or by an earlier pair of the plan):
// a movie or thumbnail of that name in either case. Then movie and thumbnail move on together
// to the next free number ("M4V10003" to "M4V10004", so the PSP still shows them), or, for
// other names, to "NAME (2).EXT", "NAME (3).EXT", ... Nothing is overwritten. A file is taken
// once, however often it is named.
std::vector<PairCopy> PlanPairCopies(const std::string& from, const std::vector<MovieRow>& rows,
                                     const std::string& to);

// The bytes a plan copies: its source files' sizes together.
uint64_t PlanBytes(const std::vector<PairCopy>& plan);

// Copies the pairs; a thumbnail that has gone missing is skipped quietly, and a thumbnail
// whose movie failed is not copied. `progress` hears the bytes of the whole plan copied so far.
// Returns one line per failure, naming the file and why.
std::vector<std::string> CopyPairs(const std::vector<PairCopy>& plan,
                                   const CopyProgress& progress = {});

// Deletes the movies of `rows` in `folder` and their thumbnails, and nothing else. Returns
// one line per failure.
std::vector<std::string> DeletePairs(const std::string& folder, const std::vector<MovieRow>& rows);
