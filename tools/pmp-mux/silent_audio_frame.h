#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/codec_par.h>
}

// One coded frame of silence in the format of an audio stream, to fill the packets of a
// movie whose audio ends before its pictures. For MP3 it is `lastFrame` with its contents
// cleared (same header, so same size and bitrate); AAC is coded by the library's encoder and
// given an ADTS header. False with `error` set when no such frame can be made.
bool makeSilentAudioFrame(const AVCodecParameters& codec, const std::vector<uint8_t>& lastFrame,
                          std::vector<uint8_t>& frame, std::string& error);
