/*
 * Builds the listed names of audio tracks and subtitles. A two-byte language code must be two
 * letters; it is lowercased and looked up in a short table, and the code itself is used when it is
 * missing there. Audio names add a format word and a channel count, and subtitles without a
 * language get a numbered label.
 */
#include "disc/dvd_stream_names.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include <cctype>
#include <cstring>

namespace {

struct Language {
    const char* code;
    const char* name;
};

// TRANSLATE_NOOP only marks these names for collection; LanguageName translates them when it looks
// one up, and the order of the entries does not matter.
const Language kLanguages[] = {
    {"ar", TRANSLATE_NOOP("DvdStreamNames", "Arabic")},
    {"cs", TRANSLATE_NOOP("DvdStreamNames", "Czech")},
    {"da", TRANSLATE_NOOP("DvdStreamNames", "Danish")},
    {"de", TRANSLATE_NOOP("DvdStreamNames", "German")},
    {"el", TRANSLATE_NOOP("DvdStreamNames", "Greek")},
    {"en", TRANSLATE_NOOP("DvdStreamNames", "English")},
    {"es", TRANSLATE_NOOP("DvdStreamNames", "Spanish")},
    {"fi", TRANSLATE_NOOP("DvdStreamNames", "Finnish")},
    {"fr", TRANSLATE_NOOP("DvdStreamNames", "French")},
    {"he", TRANSLATE_NOOP("DvdStreamNames", "Hebrew")},
    {"hi", TRANSLATE_NOOP("DvdStreamNames", "Hindi")},
    {"hu", TRANSLATE_NOOP("DvdStreamNames", "Hungarian")},
    {"it", TRANSLATE_NOOP("DvdStreamNames", "Italian")},
    {"ja", TRANSLATE_NOOP("DvdStreamNames", "Japanese")},
    {"ko", TRANSLATE_NOOP("DvdStreamNames", "Korean")},
    {"nl", TRANSLATE_NOOP("DvdStreamNames", "Dutch")},
    {"no", TRANSLATE_NOOP("DvdStreamNames", "Norwegian")},
    {"pl", TRANSLATE_NOOP("DvdStreamNames", "Polish")},
    {"pt", TRANSLATE_NOOP("DvdStreamNames", "Portuguese")},
    {"ru", TRANSLATE_NOOP("DvdStreamNames", "Russian")},
    {"sv", TRANSLATE_NOOP("DvdStreamNames", "Swedish")},
    {"th", TRANSLATE_NOOP("DvdStreamNames", "Thai")},
    {"tr", TRANSLATE_NOOP("DvdStreamNames", "Turkish")},
    {"zh", TRANSLATE_NOOP("DvdStreamNames", "Chinese")},
};

// These are the same format codes that audioStreamId maps to stream ids. Only the fallback word is
// translated.
std::string formatName(int audioFormat) {
    switch (audioFormat) {
    case 0:
        return "AC3";
    case 2:
    case 3:
        return "MPEG";
    case 4:
        return "LPCM";
    case 6:
        return "DTS";
    default:
        return Translate("DvdStreamNames", "Audio");
    }
}

} // namespace

std::string LanguageName(uint16_t languageCode) {
    // The high byte is the first letter, so 0x656E gives "en".
    char code[3] = {static_cast<char>(languageCode >> 8), static_cast<char>(languageCode & 0xff),
                    '\0'};
    // Any byte that is not a letter, zeros included, makes the code blank, and callers then fall
    // back to their own label.
    if (!std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return "";
    // Lowercasing lets "EN" match the table's "en".
    code[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
    code[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
    for (const Language& language : kLanguages) {
        if (std::strcmp(language.code, code) == 0)
            return Translate("DvdStreamNames", language.name);
    }
    // An unlisted code such as "cy" is returned as it stands, lowercased.
    return code;
}

std::string AudioTrackName(uint16_t languageCode, int audioFormat, int channels) {
    std::string language = LanguageName(languageCode);
    if (language.empty())
        language = Translate("DvdStreamNames", "Unknown");
    // Language code "en", format 0 and channels 2 give "English AC3 2ch"; the count is shown
    // exactly as it is passed in.
    return language + " " + formatName(audioFormat) + " " + std::to_string(channels) + "ch";
}

std::string SubtitleName(uint16_t languageCode, int number) {
    std::string language = LanguageName(languageCode);
    // The number is shown as it is given, and the caller passes the stream's 1-based position.
    return language.empty() ? FormatText(Translate("DvdStreamNames", "Subtitle %d").c_str(), number)
                            : language;
}
