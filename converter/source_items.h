#pragma once

#include "profiles/source_item.h"
#include "runner/conversion_session.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// A new item for a source file: the whole file's range, ticked, named after the file (the text
// between the last "/" and the last "."), two-pass when "rm" occurs in its extension.
SourceItem NewSourceItem(const std::string& path, double durationSeconds, int fileNumber);

// True when "rm" occurs at or after the path's last dot (".rm", ".rmvb", ".rmx").
bool IsRealMediaPath(const std::string& path);

// The number of a new item's PSP movie: drawn from the current second, 10000 .. 21000. Items
// added in the same second would draw the same number and share a movie name, so a number that
// `taken` reports in use is moved on to the next free one.
int DrawFileNumber(std::time_t now, const std::function<bool(int)>& taken);

// The number in the name of a RealMedia item's intermediate file: drawn as the movie numbers
// are, 10000 .. 50000, moved on past numbers that `taken` reports in use.
int DrawIntermediateNumber(std::time_t now, const std::function<bool(int)>& taken);

// A PSP movie number that no item of the session and no movie in its output folder has.
std::function<bool(int)> FileNumberTaken(const ConversionSession& session);

// `name`, or when an item of `items` already has it as its output name, the first free
// "NAME_2", "NAME_3", ...: two items never write the same file.
std::string UniqueOutputName(const std::string& name, const std::vector<SourceItem>& items);

// Appends a new item for `path` to the session's list: its number drawn from `now`, its
// output name kept apart from the other items'. Returns the new item.
SourceItem& AppendSourceItem(ConversionSession& session, const std::string& path,
                             double durationSeconds, std::time_t now);
