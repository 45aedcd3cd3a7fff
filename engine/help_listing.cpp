// -h, -version, -L and -formats. Each prints its text and ends the call.
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/option_handlers.h"
#include "engine/option_table.h"

#include <map>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace engine {

namespace {

constexpr const char* kEngineName = "dravik-engine";
constexpr const char* kEngineVersion = "0.1.0";
// kCodecBuild appears in the banner and in -version; kFormatBuild appears only in -version.
constexpr int kCodecBuild = 4743;
constexpr int kFormatBuild = 4621;

// An option falls in a group when its flags, masked by mask, equal value. An option whose masked
// flags are kVideo | kExpert lands under Advanced Video, and one with none of kGrab, kVideo,
// kAudio or kExpert lands only under Main options.
struct HelpGroup {
    const char* heading;
    int mask;
    int value;
};

// show_help prints the groups in this order.
constexpr HelpGroup kHelpGroups[] = {
    {"Main options:\n", kVideo | kAudio | kExpert, 0},
    {"\nVideo options:\n", kGrab | kVideo | kAudio | kExpert, kVideo},
    {"\nAdvanced Video options:\n", kGrab | kVideo | kAudio | kExpert, kVideo | kExpert},
    {"\nAudio options:\n", kGrab | kVideo | kAudio | kExpert, kAudio},
    {"\nAdvanced Audio options:\n", kGrab | kVideo | kAudio | kExpert, kAudio | kExpert},
    {"\nAudio/Video grab options:\n", kGrab, kGrab},
    {"\nAdvanced options:\n", kGrab | kVideo | kAudio | kExpert, kExpert},
};

void print_banner() {
    message("%s version %s, build %d\n", kEngineName, kEngineVersion, kCodecBuild);
    message("  configuration: %s\n", avcodec_configuration());
}

void print_option_group(const HelpGroup& group) {
    bool first = true;
    // The heading is printed only once a matching option is found, so a group with no matching
    // options prints nothing.
    for (const OptionDef& option : option_table()) {
        if ((option.flags & group.mask) != group.value)
            continue;
        if (first) {
            output("%s", group.heading);
            first = false;
        }
        std::string left = option.name;
        if (option.flags & kHasArg) {
            left += ' ';
            left += option.arg_name ? option.arg_name : "";
        }
        // Text longer than 63 characters is cut. Shorter text is padded to 17 columns so the help
        // texts line up.
        if (left.size() > 63)
            left.resize(63);
        output("-%-17s  %s\n", left.c_str(), option.help);
    }
}

void list_formats() {
    // Keyed by name, so the listing comes out sorted and a demuxer and a muxer of the same name
    // share one line. The flags string gathers a 'D' for each demuxer and an 'E' for each muxer,
    // and the muxer's long name replaces the demuxer's.
    std::map<std::string, std::pair<const char*, std::string>> formats;
    void* iterator = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&iterator)) {
        auto& entry = formats[format->name];
        entry.first = format->long_name ? format->long_name : "";
        entry.second += 'D';
    }
    iterator = nullptr;
    while (const AVOutputFormat* format = av_muxer_iterate(&iterator)) {
        auto& entry = formats[format->name];
        entry.first = format->long_name ? format->long_name : "";
        entry.second += 'E';
    }
    message("File formats:\n");
    for (const auto& [name, entry] : formats) {
        const std::string& flags = entry.second;
        // Only the presence of each letter is printed, so a name with both prints "DE" and a muxer
        // alone prints " E".
        message(" %c%c %-15s %s\n", flags.find('D') != std::string::npos ? 'D' : ' ',
                flags.find('E') != std::string::npos ? 'E' : ' ', name.c_str(), entry.first);
    }
    message("\nImage formats (filename extensions, if any, follow):\n");
    message(" DE pgm pgmyuv ppm pam pgmpipe yuv png jpeg gif sgi\n");
}

void list_codecs() {
    message("\nCodecs:\n");
    void* iterator = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&iterator)) {
        // Every type other than video and audio, including data and attachments, is marked 'S'.
        char kind = codec->type == AVMEDIA_TYPE_VIDEO   ? 'V'
                    : codec->type == AVMEDIA_TYPE_AUDIO ? 'A'
                                                        : 'S';
        // Decoders and encoders come from the iteration as separate entries, so a codec with both
        // can appear on two lines.
        message(" %c%c%c %s\n", av_codec_is_decoder(codec) ? 'D' : ' ',
                av_codec_is_encoder(codec) ? 'E' : ' ', kind, codec->name);
    }
}

void list_protocols() {
    message("\nSupported file protocols:\n");
    void* iterator = nullptr;
    // Passing 0 makes the library list its input protocols.
    while (const char* name = avio_enum_protocols(&iterator, 0))
        message(" %s:", name);
    message("\n");
}

} // namespace

void show_license(const char*) {
    print_banner();
    message("%s is the transcoding engine of dravik.\n"
            "It is built on the FFmpeg libraries, used here under this licence:\n  %s\n",
            kEngineName, avutil_license());
    // Throws EngineExit, so the call returns ENGINE_RESULT_EXIT without converting; the argument
    // is unused.
    fail_exit();
}

void show_help(const char*) {
    print_banner();
    message("usage: %s [[infile options] -i infile]... {[outfile options] outfile}...\n"
            "Converts audio and video files.\n\n",
            kEngineName);
    for (const HelpGroup& group : kHelpGroups)
        print_option_group(group);
    fail_exit();
}

void show_version(const char*) {
    message("%s version %s\nlibavcodec   %d\nlibavformat  %d\n"
            "Licence: GPL-2.0-or-later (GNU General Public License, version 2 or any later "
            "version).\nThere is NO WARRANTY, to the extent permitted by law.\n",
            kEngineName, kEngineVersion, kCodecBuild, kFormatBuild);
    fail_exit();
}

void show_formats(const char*) {
    list_formats();
    list_codecs();
    list_protocols();
    message("\nFrame size, frame rate abbreviations:\n ntsc pal qntsc qpal sntsc spal film "
            "ntsc-film sqcif qcif cif 4cif\n");
    message("\nMotion estimation methods:\n zero(fastest) full(slowest) log phods "
            "epzs(default) x1\n");
    fail_exit();
}

} // namespace engine
