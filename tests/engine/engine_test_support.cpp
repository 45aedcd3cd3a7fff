/*
 * Helpers that drive the engine from tests and read back what it produced. CapturedMessages
 * installs its own message sink for its lifetime, appending error text and ordinary output to
 * separate strings, and restores the previous sink when destroyed, so nested captures must end in
 * reverse order. ArgVector owns the argument strings plus a null-terminated array of pointers into
 * them, which run_engine and parse_engine pass to engine_run or engine::testing::parse_only.
 * first_picture_pixel decodes a file with libavformat and libavcodec to sample one pixel of its
 * first picture.
 */
#include "tests/engine/engine_test_support.h"

#include "engine/engine.h"
#include "engine/engine_test_hook.h"
#include "tests/support/test_environment.h"

#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace enginetest {

CapturedMessages::CapturedMessages() {
    // The lambda captures this, which is why copying is deleted in the header: a copy would leave
    // the sink writing into the original.
    previous_ =
        engine::set_message_sink([this](engine::MessageStream stream, std::string_view text) {
            (stream == engine::MessageStream::Error ? errors_ : output_).append(text);
        });
}

CapturedMessages::~CapturedMessages() {
    engine::set_message_sink(std::move(previous_));
}

void CapturedMessages::clear() {
    errors_.clear();
    output_.clear();
}

ArgVector::ArgVector(std::initializer_list<std::string> args) : storage_(args) {
    build();
}

ArgVector::ArgVector(std::vector<std::string> args) : storage_(std::move(args)) {
    build();
}

void ArgVector::build() {
    // The program name goes first, so argc is one more than the given arguments; {"-x"} gives argc
    // 2.
    storage_.insert(storage_.begin(), "dravik-engine");
    // These pointers point into storage_'s strings, so storage_ must not grow or be reassigned
    // after build.
    for (std::string& arg : storage_)
        pointers_.push_back(arg.data());
    // The null entry follows the last argument but is not counted by argc, which reads
    // storage_.size().
    pointers_.push_back(nullptr);
}

int run_engine(std::initializer_list<std::string> args) {
    ArgVector vector(args);
    return engine_run(vector.argc(), vector.argv());
}

int run_engine(std::vector<std::string> args) {
    ArgVector vector(std::move(args));
    return engine_run(vector.argc(), vector.argv());
}

int parse_engine(std::initializer_list<std::string> args) {
    ArgVector vector(args);
    return engine::testing::parse_only(vector.argc(), vector.argv());
}

int parse_engine(std::vector<std::string> args) {
    ArgVector vector(std::move(args));
    return engine::testing::parse_only(vector.argc(), vector.argv());
}

std::string clip(const char* name) {
    return testsupport::mediaFile(name);
}

std::string output(const std::string& name) {
    return testsupport::homeFile(name);
}

// Each field stays -1 if the file cannot be opened, has no decodable video stream, yields no
// picture, or its first picture is not YUV420P.
Yuv first_picture_pixel(const std::string& path, int x, int y) {
    Yuv colour;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return colour;
    int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec =
        index >= 0 ? avcodec_find_decoder(input->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (codec && avcodec_parameters_to_context(decoder, input->streams[index]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) >= 0) {
        bool done = false;
        // Packets are fed until the first picture comes out; packets from other streams are only
        // released.
        while (!done && av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0)
                done = avcodec_receive_frame(decoder, frame) >= 0;
            av_packet_unref(packet);
        }
        // A decoder that holds pictures back gets one flush at end of file, so a short clip can
        // still give its first picture.
        if (!done && avcodec_send_packet(decoder, nullptr) >= 0)
            done = avcodec_receive_frame(decoder, frame) >= 0;
        if (done && frame->format == AV_PIX_FMT_YUV420P) {
            colour.y = frame->data[0][y * frame->linesize[0] + x];
            // The chroma planes are half size both ways in 4:2:0, so pixel (10, 7) reads chroma
            // sample (5, 3).
            colour.u = frame->data[1][y / 2 * frame->linesize[1] + x / 2];
            colour.v = frame->data[2][y / 2 * frame->linesize[2] + x / 2];
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return colour;
}

} // namespace enginetest
