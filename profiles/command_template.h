#pragma once

#include "profiles/command_line.h"
#include "profiles/custom_settings.h"
#include "profiles/ini_reader.h"
#include "profiles/source_item.h"

#include <ctime>
#include <string>

// What a command template is filled with besides the item.
struct ExpansionContext {
    std::string outputDir; // ends in "/"
    int device = 1;        // device of the device bar
    int listPosition = -1; // selected entry of the profile list, 0-based
    std::tm now{};         // the moment of expansion, for $TIMESTAMP
    double frameRate = 0;  // the source's pictures per second, 0 when unknown
};

// PSP movie names switch from "M4V%05d" to "MAQ%05d" at this list position (the AVC profiles).
constexpr int kFirstAvcPspProfile = 16;

// Fills a command template of a list device. The template is split into words first (as a
// Windows command line is), then each word's variables are filled: a value taken from the item
// or the output folder stays inside its word whatever it contains, so a file name can neither
// add nor split arguments. Values the program makes itself (times, the setting tables) may
// hold several words or none. A blank $START or $LENGTH word takes the "-ss" or "-t" before it
// along, so "-ss $START" disappears for a two-pass item; no other word is ever dropped. An item
// whose length is unknown (its end not after its start) is converted whole: $LENGTH is blank.
// Each variable is filled once: text inserted for one variable is not searched for the others.
CommandArgs ExpandCommand(const std::string& commandTemplate, const SourceItem& item,
                          const ExpansionContext& context);

// Fills the command template of the custom-settings device: $START and $LENGTH carry their
// option names, and with "Profile setting" 0 the nine setting variables are filled as well.
CommandArgs FillCustomCommand(const std::string& commandTemplate, const SourceItem& item,
                              const ExpansionContext& context, const CustomSettings& settings);

// Reads "Command0" of the section "profile%d" (the "Profile setting" index) from the iPod
// profile file in the tool folder and fills it.
CommandArgs BuildCustomCommand(CIniReader& reader, const std::string& toolDir,
                               const SourceItem& item, const ExpansionContext& context,
                               const CustomSettings& settings);

// The length that reaches the range's end from its start as $START writes it (whole seconds),
// rounded up to a whole picture at `frameRate` (when known; then cut to the millisecond within
// that picture), else up to the millisecond: never shorter than the range. "HH:MM:SS", with
// ".mmm" when it is not a whole second.
std::string LengthText(const SourceItem& item, double frameRate);

// True when the item's range has a length (a source whose length could not be read has none).
bool HasKnownLength(const SourceItem& item);

// The PSP movie name without extension: "M4V%05d", or "MAQ%05d" for the AVC profiles.
std::string PspMovieName(int fileNumber, int listPosition);

// The local time now, for ExpansionContext::now.
std::tm LocalTimeNow();
