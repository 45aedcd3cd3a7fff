#include "ripper/title_row.h"

#include "platform/time_text.h"
#include "platform/translate.h"

namespace {

const std::vector<std::string> kNoChoices;

std::string chosenName(const std::vector<std::string>& names, int entry, const char* none) {
    if (entry < 0 || entry >= static_cast<int>(names.size()))
        return Translate("CTitleCatalogue", none);
    return names[static_cast<size_t>(entry)];
}

} // namespace

std::string TitleRow::CellText(RowColumn column) const {
    switch (column) {
    case kRangeColumn:
        return TimeText(start) + " <-> " + TimeText(end);
    case kAudioColumn:
        return chosenName(audioNames, audio, TRANSLATE_NOOP("CTitleCatalogue", "No Audio Track"));
    case kSubtitleColumn:
        return chosenName(subtitleNames, subtitle,
                          TRANSLATE_NOOP("CTitleCatalogue", "No Subtitle"));
    }
    return {};
}

const std::vector<std::string>& TitleRow::Choices(RowColumn column) const {
    return column == kAudioColumn      ? audioNames
           : column == kSubtitleColumn ? subtitleNames
                                       : kNoChoices;
}
