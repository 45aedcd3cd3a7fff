/*
 * Parses mkmedia's command line into a ClipOptions and holds its help text. parseClipOptions walks
 * argv once. An argument not starting with "--" names the output, "--subtitle-png" is a flag, and
 * every other option takes the next argument as its value. The small parsers below return false
 * instead of throwing, and the caller turns that into one error message naming the option and its
 * value. Options given twice keep the last value, except --tones and --languages, which append.
 */
#include "tools/mkmedia/clip_options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

// The defaults shown in parentheses repeat ClipOptions' initialisers and toneOf, so a change to
// either must be made here too.
const char* const kMkmediaHelp = R"(usage: mkmedia [options] OUTPUT

Writes a test clip whose pictures show their own frame index as a strip of black and white
cells, with a sine tone per audio stream. OUTPUT "-" writes to standard output.

  --format NAME          muxer (mpeg, dvd, avi, mp4, mov, 3gp, asf, flv, rm, yuv4mpegpipe,
                         wav, mp2, ac3, ...); default: from OUTPUT's extension
  --vcodec NAME          video encoder (mpeg2video, mpeg4, libx264, wmv2, flv, h263, rv10,
                         rv20, rawvideo, ...) or "none"; default: the muxer's
  --acodec NAME          audio encoder (mp2, ac3, aac, libmp3lame, wmav2, real_144, ...)
                         or "none"; default: the muxer's
  --size WxH             picture size (320x240)
  --pix-fmt NAME         the coded pictures' pixel format (yuvj422p ...; default 4:2:0)
  --rate R               frame rate, e.g. 25 or 30000/1001 (25)
  --aspect W:H           display aspect ratio (square pixels)
  --duration S           seconds of each stream (2)
  --vbitrate B           video bitrate in bit/s (encoder default)
  --abitrate B           audio bitrate in bit/s (encoder default)
  --gop N                picture group size (12)
  --audio-streams N      number of audio streams (1)
  --channels N           channels per audio stream (2)
  --sample-rate HZ       (44100)
  --tones F1,F2,...      tone of each audio stream in Hz (440, 880, 1320, ...)
  --languages L1,L2,...  language tag of each audio stream
  --audio-offset S       the audio starts S seconds after the picture; negative: before
  --first-index N        frame index drawn on the first picture (0)
  --border N             a white frame N pixels wide along the picture's edges (0)
  --title TEXT           title tag of the file
  --subtitle-png         write one PNG subtitle picture (transparent, with the index of
                         --first-index in white cells near the bottom) instead of a clip
  --help                 this text
)";

// Streams without an explicit tone get multiples of 440 Hz: stream 0 gets 440 and stream 2 gets
// 1320.
double ClipOptions::toneOf(int stream) const {
    if (stream < static_cast<int>(tones.size()))
        return tones[stream];
    return 440.0 * (stream + 1);
}

namespace {

// Empty parts are kept: "a,,b" gives "a", "", "b", "a," gives "a", "", and "" gives one empty
// part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> splitList(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The whole text must be consumed, so "12x", " 12" and "+12" all fail, while a minus sign is
// accepted for signed and floating types.
template <typename T> bool parseNumber(std::string_view text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "320x240" is accepted. "321x240" fails as odd, "8x8" fails as smaller than 16, and "320x240x1"
// fails with three parts.
bool parseSize(std::string_view text, int& width, int& height) {
    auto parts = splitList(text, 'x');
    return parts.size() == 2 && parseNumber(parts[0], width) && parseNumber(parts[1], height) &&
           width >= 16 && height >= 16 && width % 2 == 0 && height % 2 == 0;
}

// "30000/1001" gives {30000, 1001}, "25" gives {25, 1}, and "16:9" with ':' gives {16, 9}. "25/"
// fails on its empty second part, and zero or negative terms are refused.
bool parseRatio(std::string_view text, char separator, AVRational& ratio) {
    auto parts = splitList(text, separator);
    int num = 0, den = 1;
    if (parts.empty() || parts.size() > 2 || !parseNumber(parts[0], num) ||
        (parts.size() == 2 && !parseNumber(parts[1], den)))
        return false;
    if (num <= 0 || den <= 0)
        return false;
    ratio = AVRational{num, den};
    return true;
}

// Tones are appended, so a second --tones adds to the first. Any empty or non-positive part fails
// the whole option.
bool parseTones(std::string_view text, std::vector<double>& tones) {
    for (auto part : splitList(text, ',')) {
        double hz = 0;
        if (!parseNumber(part, hz) || hz <= 0)
            return false;
        tones.push_back(hz);
    }
    return true;
}

} // namespace

// "-" counts as the output, because only arguments starting with "--" are options. A value is
// taken from the next argument even when it starts with '-', so "--audio-offset -0.5" works.
std::optional<ClipOptions> parseClipOptions(int argc, char** argv, std::string& error) {
    ClipOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--subtitle-png") {
            o.subtitlePicture = true;
            continue;
        }
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (!o.output.empty()) {
                error = "more than one output named";
                return std::nullopt;
            }
            o.output = arg;
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg);
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--format")
            o.format = value;
        else if (arg == "--vcodec")
            o.videoCodec = value;
        else if (arg == "--acodec")
            o.audioCodec = value;
        else if (arg == "--pix-fmt")
            o.pixFmt = value;
        else if (arg == "--size")
            ok = parseSize(value, o.width, o.height);
        else if (arg == "--rate")
            ok = parseRatio(value, '/', o.frameRate);
        else if (arg == "--aspect")
            ok = parseRatio(value, ':', o.displayAspect);
        else if (arg == "--duration")
            ok = parseNumber(value, o.duration) && o.duration > 0;
        else if (arg == "--vbitrate")
            ok = parseNumber(value, o.videoBitrate) && o.videoBitrate > 0;
        else if (arg == "--abitrate")
            ok = parseNumber(value, o.audioBitrate) && o.audioBitrate > 0;
        else if (arg == "--gop")
            ok = parseNumber(value, o.gopSize) && o.gopSize > 0;
        else if (arg == "--audio-streams")
            ok = parseNumber(value, o.audioStreams) && o.audioStreams >= 0 && o.audioStreams <= 8;
        else if (arg == "--channels")
            ok = parseNumber(value, o.channels) && o.channels >= 1 && o.channels <= 8;
        else if (arg == "--sample-rate")
            ok = parseNumber(value, o.sampleRate) && o.sampleRate >= 4000;
        else if (arg == "--tones")
            ok = parseTones(value, o.tones);
        else if (arg == "--languages")
            for (auto part : splitList(value, ','))
                o.languages.emplace_back(part);
        else if (arg == "--audio-offset")
            ok = parseNumber(value, o.audioOffset);
        else if (arg == "--first-index")
            ok = parseNumber(value, o.firstIndex) && o.firstIndex >= 0;
        else if (arg == "--border")
            ok = parseNumber(value, o.border) && o.border >= 0;
        else if (arg == "--title")
            o.title = value;
        else {
            // Any "--" argument not matched above ends parsing at once.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        // Range checks sit in the same expressions as the parsing, so a number that parses but is
        // out of range gives the same "bad value" message.
        if (!ok) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    // Every option may be omitted except the output.
    if (o.output.empty()) {
        error = "no output named";
        return std::nullopt;
    }
    return o;
}
