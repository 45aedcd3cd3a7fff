#include "disc/dvd_stream_names.h"

#include <cctype>
#include <cstring>

namespace {

struct Language {
    const char* code;
    const char* name;
};

const Language kLanguages[] = {
    {"ar", "Arabic"},    {"cs", "Czech"},    {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},     {"en", "English"},  {"es", "Spanish"},    {"fi", "Finnish"},
    {"fr", "French"},    {"he", "Hebrew"},   {"hi", "Hindi"},      {"hu", "Hungarian"},
    {"it", "Italian"},   {"ja", "Japanese"}, {"ko", "Korean"},     {"nl", "Dutch"},
    {"no", "Norwegian"}, {"pl", "Polish"},   {"pt", "Portuguese"}, {"ru", "Russian"},
    {"sv", "Swedish"},   {"th", "Thai"},     {"tr", "Turkish"},    {"zh", "Chinese"},
};

const char* formatName(int audioFormat) {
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
        return "Audio";
    }
}

} // namespace

std::string LanguageName(uint16_t languageCode) {
    char code[3] = {static_cast<char>(languageCode >> 8), static_cast<char>(languageCode & 0xff),
                    '\0'};
    if (!std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return "";
    code[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
    code[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
    for (const Language& language : kLanguages) {
        if (std::strcmp(language.code, code) == 0)
            return language.name;
    }
    return code;
}

std::string AudioTrackName(uint16_t languageCode, int audioFormat, int channels) {
    std::string language = LanguageName(languageCode);
    if (language.empty())
        language = "Unknown";
    return language + " " + formatName(audioFormat) + " " + std::to_string(channels) + "ch";
}

std::string SubtitleName(uint16_t languageCode, int number) {
    std::string language = LanguageName(languageCode);
    return language.empty() ? "Subtitle " + std::to_string(number) : language;
}
