// An output file created while parsing (a bare argument): the muxer context, and per
// stream the encoder set up from the settings in force when the name was reached.
#pragma once

#include <string>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;

namespace engine {

struct PictureGeometry {
    int crop_top = 0, crop_bottom = 0, crop_left = 0, crop_right = 0;
    int pad_top = 0, pad_bottom = 0, pad_left = 0, pad_right = 0;
    int pad_y = 16, pad_u = 128, pad_v = 128;
};

struct OutputStreamSetup {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr; // the encoder's context (type and id also for copies)
    bool copy = false;
    PictureGeometry geometry; // video only
};

struct CreatedOutput {
    std::string filename;
    AVFormatContext* context = nullptr;
    std::vector<OutputStreamSetup> streams;
    int mux_audio_bit_rate = 0; // the container's bitrate tags, bits per second
    int mux_video_bit_rate = 0;
    bool header_written = false;
    int write_error = 0; // the first error of the writer or the byte stream, an AVERROR code

    CreatedOutput() = default;
    CreatedOutput(const CreatedOutput&) = delete;
    CreatedOutput& operator=(const CreatedOutput&) = delete;
    ~CreatedOutput();
};

} // namespace engine
