// The per-stream state of one conversion: built when the conversion starts, used by the
// loop, released at its end.
#pragma once

#include "engine/call_state.h"
#include "engine/deinterlacer.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

struct AVAudioFifo;
struct AVBufferPool;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

namespace engine {

struct AmrNbOutput;
class EncoderThread;
class FilterScaler;

struct InputFile {
    int eof_reached = 0;
    int read_error = 0; // the error that ended a registered input, 0 when it reached its end
    int ist_index = 0;
    int nb_streams = 0;
    OpenedInput* opened = nullptr;
};

struct InputStream {
    int file_index = 0;
    int index = 0;
    AVStream* stream = nullptr;
    AVCodecContext* decoder = nullptr;
    int discard = 1;
    int decoding_needed = 0;
    int rate_emulate = 0;
    int64_t start = 0; // wall clock when reading began (-re)
    unsigned frame = 0;
    int64_t next_pts = 0; // microseconds
    int64_t pts = 0;
    int is_start = 1;
    int last_sample_rate = 0;
    int last_channels = 0;
    AVRational frame_rate{0, 1};                // for advancing next_pts per picture
    int quality = 0;                            // of the last decoded picture
    std::unique_ptr<Deinterlacer> deinterlacer; // with -deinterlace
    // Decoded audio as 16-bit interleaved samples at the decoder's rate and channels.
    SwrContext* sample_converter = nullptr;
    int converter_format = -1;
    ~InputStream();
};

struct OutputStream {
    int file_index = 0;
    int index = 0;
    int source_index = 0;
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr; // owned by the output file's setup
    const OutputStreamSetup* setup = nullptr;
    int encoding_needed = 0;
    int frame_number = 0;
    double sync_ipts = 0;
    double discontinuity = 0; // seconds of picture time stamps skipped over as gaps
    int64_t sync_opts = 0;
    double mux_time = 0; // end of the last packet written, seconds
    int last_quality = 0;
    int last_picture_type = 0;
    int last_key = 0;
    uint64_t last_error[3] = {};

    // video
    int path_width = 0, path_height = 0; // the decoded size the picture path was chosen for
    int video_resample = 0;
    int video_crop = 0;
    int video_pad = 0;
    int top_band = 0, left_band = 0;
    int pad_top = 0, pad_bottom = 0, pad_left = 0, pad_right = 0;
    SwsContext* picture_resampler = nullptr;
    std::unique_ptr<FilterScaler> filter_scaler; // used in place of the resampler where it can
    int resampler_width = 0, resampler_height = 0, resampler_format = -1;
    AVBufferPool* picture_pool = nullptr; // pictures of the output size, recycled
    AVFrame* work_picture = nullptr;      // the picture handed to the encoder

    // audio
    int audio_resample = 0;
    SwrContext* audio_resampler = nullptr;
    AVAudioFifo* audio_fifo = nullptr;
    SwrContext* encoder_converter = nullptr; // 16-bit interleaved -> the encoder's format
    AVFrame* audio_frame = nullptr;
    std::unique_ptr<AmrNbOutput> amr_nb; // the AMR-NB encoder, which the library lacks

    FILE* pass_log = nullptr;
    // With threads asked for, the encoder works here; the loop only hands it frames.
    std::unique_ptr<EncoderThread> encoder_thread;
    OutputStream();
    ~OutputStream();
};

struct Conversion {
    std::vector<InputFile> input_files;
    std::vector<std::unique_ptr<InputStream>> input_streams;
    std::vector<std::unique_ptr<OutputStream>> output_streams;
    AVPacket* packet = nullptr;  // read from the inputs
    AVPacket* encoded = nullptr; // out of the encoders
    AVFrame* decoded = nullptr;  // out of the decoders
    ~Conversion();
};

// Byte totals and frame-rate counters of the running conversion.
struct ConversionTotals {
    int64_t video_size = 0;
    int64_t audio_size = 0;
    int64_t header_size = 0;
    int dup_frames = 0;
    int drop_frames = 0;
};

ConversionTotals& conversion_totals();

} // namespace engine
