/*
 * Releases a conversion's state. Each stream frees the library objects it holds, and Conversion
 * drops its output streams, then its input streams, then its shared packets and frame.
 */
#include "engine/conversion_state.h"

#include "engine/amr_nb_output.h"
#include "engine/encoder_thread.h"
#include "engine/filter_scaler.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

InputStream::~InputStream() {
    swr_free(&sample_converter);
}

OutputStream::OutputStream() = default;

OutputStream::~OutputStream() {
    encoder_thread.reset(); // before anything its encoder may still use goes
    if (pass_log)
        fclose(pass_log);
    // The second pass's log text is ours to free, however the conversion ended.
    if (encoder)
        av_freep(&encoder->stats_in);
    if (audio_fifo)
        av_audio_fifo_free(audio_fifo);
    av_frame_free(&work_picture);
    av_frame_free(&audio_frame);
    av_buffer_pool_uninit(&picture_pool);
    sws_freeContext(picture_resampler);
    swr_free(&audio_resampler);
    swr_free(&encoder_converter);
}

Conversion::~Conversion() {
    // The output streams go first, so their encoder threads stop before the input streams are
    // released.
    output_streams.clear();
    input_streams.clear();
    av_packet_free(&packet);
    av_packet_free(&encoded);
    av_frame_free(&decoded);
}

ConversionTotals& conversion_totals() {
    // One set of totals for the process, made on the first call and never reset here.
    static ConversionTotals totals;
    return totals;
}

} // namespace engine
