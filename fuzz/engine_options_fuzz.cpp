// The engine's option parser over argument vectors: one argument per line of the input.
// Parsing opens inputs and creates outputs, so file names are mapped first: every "-i"
// argument reads a registered source with one picture stream (nothing to probe or decode),
// every output lands in a private folder under the name's own extension (so the format
// guessing still sees it).
#include "engine/engine.h"
#include "engine/engine_messages.h"
#include "engine/engine_source.h"
#include "engine/engine_test_hook.h"
#include "engine/option_table.h"
#include "fuzz/work_folder.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxArguments = 64;

// Every output sets up its muxer and encoders, some of them zeroing over half a megabyte, so
// a vector is cut before its third output: two are enough to carry options from one output
// to the next, and the limit on outputs has its own engine test.
constexpr size_t kMaxOutputs = 2;

constexpr char kInputPath[] = "fuzz-input";

// The picture stream of the ripper's DVD source: decoded NTSC pictures. It has no sound, so
// that an output takes a sound encoder only when no input came before it: some of those
// encoders zero half a megabyte when they are set up, which would halve the vectors tried.
// Nothing is read, parsing stops before the conversion.
class PictureInput : public engine::EngineSource {
public:
    int open(AVFormatContext* context) override {
        AVStream* video = avformat_new_stream(context, nullptr);
        if (!video)
            return AVERROR(ENOMEM);
        const AVRational rate{30000, 1001};
        video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        video->codecpar->codec_id = AV_CODEC_ID_WRAPPED_AVFRAME;
        video->codecpar->width = 720;
        video->codecpar->height = 480;
        video->codecpar->format = AV_PIX_FMT_YUV420P;
        video->time_base = av_inv_q(rate);
        video->avg_frame_rate = video->r_frame_rate = rate;
        return 0;
    }
    int read_packet(AVPacket*) override { return AVERROR_EOF; }
};

// "out" plus the given name's extension, kept to letters and digits.
std::string output_path(std::string_view name, size_t number) {
    std::string extension;
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        for (char c : name.substr(dot + 1).substr(0, 8)) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                extension += c;
        }
    }
    std::string file = "out" + std::to_string(number % 4);
    if (!extension.empty())
        file += "." + extension;
    return (fuzz_work_folder() / file).string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static PictureInput input;
    engine::register_source(kInputPath, &input);
    engine::discard_messages(); // thousands of vectors a second, none of them read
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whatever a vector still manages to write lands in the private folder. Moved to on the
    // first input, not at start-up: a fuzzer that starts workers keeps its own folder, where
    // the workers' logs go.
    static const bool moved = (fs::current_path(fuzz_work_folder("engine-options-fuzz")), true);
    (void)moved;
    std::vector<std::string> args{"dravik-engine"};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && args.size() <= kMaxArguments) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The parser sees C strings: an argument ends at its first NUL.
        args.emplace_back(line.substr(0, line.find('\0')));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    // Walk the vector as the parser does: an option's argument is left alone, except the
    // file name of "-i"; everything else not an option is an output.
    size_t outputs = 0;
    for (size_t i = 1; i < args.size(); i++) {
        if (args[i].size() < 2 || args[i][0] != '-') {
            if (outputs == kMaxOutputs) {
                args.resize(i);
                break;
            }
            args[i] = output_path(args[i], outputs++);
            continue;
        }
        const engine::OptionDef* option = engine::find_option(std::string_view(args[i]).substr(1));
        if (!option)
            break;
        if ((option->flags & engine::kHasArg) && i + 1 < args.size()) {
            if (args[i] == "-i")
                args[i + 1] = kInputPath;
            i++;
        }
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    engine::testing::parse_only(static_cast<int>(args.size()), argv.data());
    engine::testing::release_parsed();
    return 0;
}
