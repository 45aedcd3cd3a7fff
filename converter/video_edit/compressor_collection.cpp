/*
 * Builds the lists of video and audio compressors offered. Each fixed table pairs a name users
 * know with the library's encoder name, and available keeps, in table order, only the entries
 * whose encoder the linked library has. Name and Encoder index into the kept list, so indexes
 * count only encoders that are present.
 */
#include "converter/video_edit/compressor_collection.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

struct Known {
    const char* name;
    const char* encoder;
};

// The library names the Microsoft MPEG-4 V3 encoder "msmpeg4". Names that contain another
// entry's name come first, since callers pick the last entry containing a name ("PCM").
const Known kVideo[] = {
    {"Microsoft MPEG-4 Video Codec V2", "msmpeg4v2"},
    {"Microsoft MPEG-4 Video Codec V3", "msmpeg4"},
    {"MPEG-4 Part 2 Video", "mpeg4"},
    {"Xvid MPEG-4 Codec", "libxvid"},
    {"H.264 Video (x264)", "libx264"},
    {"Windows Media Video 8", "wmv2"},
    {"MPEG-1 Video", "mpeg1video"},
    {"Motion JPEG", "mjpeg"},
    {"Microsoft Video 1", "msvideo1"},
    {"Cinepak Codec by Radius", "cinepak"},
    {"Huffyuv Lossless Codec", "huffyuv"},
};

const Known kAudio[] = {
    {"MPEG Layer-3", "libmp3lame"},  {"MPEG Layer-2", "mp2"},
    {"Dolby AC-3", "ac3"},           {"IMA ADPCM", "adpcm_ima_wav"},
    {"Microsoft ADPCM", "adpcm_ms"}, {"CCITT A-Law", "pcm_alaw"},
    {"CCITT u-Law", "pcm_mulaw"},    {"PCM", "pcm_s16le"},
};

// Checked on each call of Video or Audio; the result depends on which encoders the library was
// built with.
template <size_t N> std::vector<CCompressorCollection::Entry> available(const Known (&known)[N]) {
    std::vector<CCompressorCollection::Entry> entries;
    for (const Known& k : known)
        if (avcodec_find_encoder_by_name(k.encoder))
            entries.push_back({k.name, k.encoder});
    return entries;
}

} // namespace

CCompressorCollection CCompressorCollection::Video() {
    CCompressorCollection collection;
    collection.entries_ = available(kVideo);
    return collection;
}

CCompressorCollection CCompressorCollection::Audio() {
    CCompressorCollection collection;
    collection.entries_ = available(kAudio);
    return collection;
}

std::string CCompressorCollection::Name(int index) const {
    return index >= 0 && index < Count() ? entries_[index].name : std::string();
}

const char* CCompressorCollection::Encoder(int index) const {
    // The pointer is into the entry's own string, valid while the collection lives unchanged.
    return index >= 0 && index < Count() ? entries_[index].encoder.c_str() : nullptr;
}
