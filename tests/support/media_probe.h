#pragma once

// Reading generated and converted media back, for tests: what a file holds (over libavformat),
// the frame indices mkmedia draws on its pictures, the tone of an audio stream, the MP4 atom
// tree and the size of a JPEG picture. Every function reports failure in its result and never
// throws or ends the process.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

enum class StreamKind { Video, Audio, Subtitle, Data, Other };

struct StreamInfo {
    int index = 0; // in the file
    int id = 0;    // the container's own stream id (e.g. 0x1e0, 0x80 in MPEG-PS)
    StreamKind kind = StreamKind::Other;
    std::string codec;    // libavcodec's name: "mpeg2video", "mp2", "aac", "h264" ...
    std::string codecTag; // the container's four-character code, when it has one
    int width = 0;
    int height = 0;
    double frameRate = 0;    // frames per second (average, else the stream's base rate)
    std::string pixelFormat; // the coded pictures' format ("yuv420p" ...), empty when unknown
    int profile = -99;       // the codec's profile and level as the stream states them,
    int level = -99;         // -99 when unknown
    double sampleAspect = 0; // pixel aspect ratio, 0 when unknown
    int sampleRate = 0;
    int channels = 0;
    double startTime = 0;   // seconds, first timestamp read
    double duration = 0;    // seconds, from the first timestamp to the end of the last packet
    int64_t frameCount = 0; // packets read by demuxing the whole file (pictures for video)
    int64_t peakBitsPerSecond = 0; // the most packet bits within any one second of decoding
    std::string language;          // "language" tag, empty when absent
    std::map<std::string, std::string> metadata;
};

struct MediaInfo {
    bool ok = false;
    std::string error;
    std::string container; // demuxer name, e.g. "mpeg", "avi", "mov,mp4,m4a,3gp,3g2,mj2"
    double duration = 0;   // seconds, as the container states it (0 when unknown)
    int64_t bitRate = 0;   // container bitrate in bit/s (0 when unknown)
    std::map<std::string, std::string> metadata; // container tags, e.g. "title"
    std::vector<StreamInfo> streams;

    int count(StreamKind kind) const;
    // The n-th stream of a kind (0 = first), or nullptr.
    const StreamInfo* stream(StreamKind kind, int n = 0) const;
};

// Opens `path`, reads its header and demuxes it to the end to count packets and time streams.
MediaInfo probeMedia(const std::string& path);

// The frame indices drawn on the first `count` pictures of the first video stream, decoded in
// presentation order, skipping pictures that start before `fromSeconds` (counted from the
// stream's first picture). An unreadable picture gives -1; the list is shorter when the stream
// ends early, and empty when the file cannot be decoded. Works on any picture the libraries
// decode, JPEG thumbnails included.
std::vector<int> readFrameIndices(const std::string& path, int count, double fromSeconds = 0);

struct ToneReading {
    bool ok = false;
    std::string error;
    double frequency = 0; // Hz, from positive zero crossings of the first channel
    double rms = 0;       // level of the first channel over the window, full scale = 1
    int sampleRate = 0;
};

// Estimates the tone of audio stream `audioOrdinal` (0 = first audio stream of the file) over
// `lengthSeconds` starting `fromSeconds` after the stream's first decoded sample (not seeking:
// the stream is decoded from its start). Fails when the stream gives less than half the window.
ToneReading estimateTone(const std::string& path, int audioOrdinal = 0, double fromSeconds = 0,
                         double lengthSeconds = 1.0);

// One box of an MP4 or QuickTime file.
struct Mp4Atom {
    std::string type;             // four characters: "ftyp", "moov", "uuid" ...
    uint64_t offset = 0;          // of the atom's header in the file
    uint64_t size = 0;            // whole atom, header included
    std::vector<uint8_t> payload; // contents after the header, for atoms that are not
                                  // containers and not "mdat" (at most 1 MiB kept)
    std::vector<Mp4Atom> children;
};

struct Mp4File {
    bool ok = false;
    std::string error;
    std::vector<Mp4Atom> atoms;

    // The first atom of `type` anywhere in the tree (depth first), or nullptr.
    const Mp4Atom* find(std::string_view type) const;
    // Every atom of `type`, depth first.
    std::vector<const Mp4Atom*> findAll(std::string_view type) const;
    // "ftyp"'s major brand ("MSNV", "isom" ...), empty without one.
    std::string majorBrand() const;
    // "ftyp"'s compatible brands.
    std::vector<std::string> compatibleBrands() const;
};

// Reads the atom tree of an MP4, MOV or 3GP file.
Mp4File readMp4Atoms(const std::string& path);

struct JpegSize {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    int components = 0;
};

// Reads a JPEG's header with libjpeg and decodes it fully, so a broken picture reports an
// error instead of a size.
JpegSize readJpegSize(const std::string& path);

// Where the picture lies in the first picture of a file's first video stream, for pictures
// drawn with a white frame along their edges (mkmedia --border): the extent of what is not
// black along the middle row and column.
struct ActivePicture {
    bool ok = false;
    std::string error;
    int frameWidth = 0;
    int frameHeight = 0;
    int left = 0, top = 0, width = 0, height = 0; // the picture, without the bands
    bool edgesWhite = false;                      // all four edges show the white frame
    double sampleAspect = 0;                      // the stream's stored pixel aspect, 0: none
    // The picture's shape as displayed: width x pixel aspect (1 when none) / height.
    double displayShape() const;
};

ActivePicture measureActivePicture(const std::string& path);

// Text name of a kind, for test messages.
const char* kindName(StreamKind kind);

} // namespace testsupport
