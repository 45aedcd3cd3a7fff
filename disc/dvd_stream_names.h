// The names under which a DVD's audio tracks and subtitle streams are listed.
#pragma once

#include <cstdint>
#include <string>

// "English AC3 2ch": language, format and channels.
std::string AudioTrackName(uint16_t languageCode, int audioFormat, int channels);

// "English", or "Subtitle n" (1-based) when the stream names no language.
std::string SubtitleName(uint16_t languageCode, int number);

// The language of a two-letter ISO 639 code stored as two bytes ("en" -> "English"); the
// code itself when it is not a known one, empty when it is blank.
std::string LanguageName(uint16_t languageCode);
