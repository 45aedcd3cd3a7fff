/*
 * Decodes the input's best video and audio streams, scales each picture with swscale into the
 * middle of a 320x240 frame between black bands, resamples the sound into a FIFO, and feeds MPEG-4
 * and AAC encoders whose packets are muxed into a PSP file. All state lives in one Floor, whose
 * destructor releases it on every return path. open_output must run before prepare, because the
 * resampler's layout and the sample frame's size come from the opened audio encoder. Control runs
 * from convert_floor's read loop through decode into encode_picture or encode_samples, and from
 * there into write_encoded.
 */
#include "bench/engine/floor_conversion.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace bench {

namespace {

// The frame's layout: a 14-row band, 212 rows of picture, then another 14-row band, so 14 + 212 +
// 14 = 240. In chroma every figure halves: 7 + 106 + 7 = 120.
constexpr int kWidth = 320, kHeight = 240, kPictureHeight = 212, kBand = 14;

// Every pointer starts null, and the destructor frees whichever were set, so a failure partway
// through setup leaves nothing behind.
struct Floor {
    AVFormatContext* in = nullptr;
    AVFormatContext* out = nullptr;
    int video_in = -1, audio_in = -1;
    AVCodecContext* video_dec = nullptr;
    AVCodecContext* audio_dec = nullptr;
    AVCodecContext* video_enc = nullptr;
    AVCodecContext* audio_enc = nullptr;
    AVStream* video_st = nullptr;
    AVStream* audio_st = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    AVPacket* encoded = nullptr;
    // video_pts counts pictures in the encoder's 1001/30000 time base, one tick each. audio_pts
    // counts samples at 1/48000.
    int64_t video_pts = 0, audio_pts = 0;
    int frames = 0;

    ~Floor() {
        avcodec_free_context(&video_dec);
        avcodec_free_context(&audio_dec);
        avcodec_free_context(&video_enc);
        avcodec_free_context(&audio_enc);
        sws_freeContext(sws);
        swr_free(&swr);
        if (fifo)
            av_audio_fifo_free(fifo);
        av_frame_free(&decoded);
        av_frame_free(&picture);
        av_frame_free(&samples);
        av_packet_free(&packet);
        av_packet_free(&encoded);
        if (out) {
            // The output's I/O handle was opened by avio_open, so it is closed here before the
            // format context is freed.
            avio_closep(&out->pb);
            avformat_free_context(out);
        }
        avformat_close_input(&in);
    }
};

// Returns null when avcodec_open2 fails, because avcodec_free_context clears the pointer. With
// thread_count 1, decoding stays on the calling thread.
AVCodecContext* open_decoder(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    decoder->thread_count = 1;
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        avcodec_free_context(&decoder);
    return decoder;
}

// The encoder settings the engine gives MPEG-4 with its defaults.
void set_video_encoder(AVCodecContext* enc, int kbps) {
    enc->width = kWidth;
    enc->height = kHeight;
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->time_base = {1001, 30000};
    enc->framerate = {30000, 1001};
    enc->sample_aspect_ratio = {1, 1};
    enc->bit_rate = kbps * 1000;
    enc->bit_rate_tolerance = 4000000;
    enc->gop_size = 12;
    enc->qmin = 2;
    enc->qmax = 31;
    // 118 is libavcodec's quantiser-to-lambda factor (FF_QP2LAMBDA), so these bound the macroblock
    // lambda to the same 2..31 quantiser range as qmin and qmax.
    enc->mb_lmin = 2 * 118;
    enc->mb_lmax = 31 * 118;
    enc->max_qdiff = 3;
    enc->qblur = 0.5f;
    enc->qcompress = 0.5f;
    enc->b_quant_factor = 1.25f;
    enc->i_quant_factor = -0.8f;
    enc->b_quant_offset = 1.25f;
    enc->ildct_cmp = 8;
    enc->nsse_weight = 8;
    enc->me_subpel_quality = 8;
    enc->thread_count = 1;
    // The codec headers go into extradata, where the mp4-family muxer reads them.
    enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

bool open_output(Floor& f, const std::string& output, int video_kbps, int audio_kbps) {
    if (avformat_alloc_output_context2(&f.out, nullptr, "psp", output.c_str()) < 0)
        return false;
    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    f.video_enc = avcodec_alloc_context3(mpeg4);
    f.audio_enc = avcodec_alloc_context3(aac);
    set_video_encoder(f.video_enc, video_kbps);
    f.audio_enc->sample_rate = 48000;
    f.audio_enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&f.audio_enc->ch_layout, 2);
    f.audio_enc->bit_rate = audio_kbps * 1000;
    f.audio_enc->time_base = {1, 48000};
    f.audio_enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(f.video_enc, mpeg4, nullptr) < 0 ||
        avcodec_open2(f.audio_enc, aac, nullptr) < 0)
        return false;
    // Video is created first and audio second, so they become stream indexes 0 and 1.
    f.video_st = avformat_new_stream(f.out, nullptr);
    f.audio_st = avformat_new_stream(f.out, nullptr);
    // These copies come after avcodec_open2, so the encoders' extradata is already filled in when
    // it reaches the streams.
    avcodec_parameters_from_context(f.video_st->codecpar, f.video_enc);
    avcodec_parameters_from_context(f.audio_st->codecpar, f.audio_enc);
    f.video_st->time_base = f.video_enc->time_base;
    f.audio_st->time_base = f.audio_enc->time_base;
    av_dict_set(&f.out->metadata, "title", "M4V10001", 0);
    // avformat_write_header may change a stream's time_base, which is why write_encoded rescales
    // every packet from the encoder's base to the stream's.
    return avio_open(&f.out->pb, output.c_str(), AVIO_FLAG_WRITE) >= 0 &&
           avformat_write_header(f.out, nullptr) >= 0;
}

void write_encoded(Floor& f, AVCodecContext* enc, AVStream* stream) {
    // Drains every packet the encoder has ready. The loop stops on EAGAIN when the encoder needs
    // more input, or on EOF after a flush.
    while (avcodec_receive_packet(enc, f.encoded) == 0) {
        f.encoded->stream_index = stream->index;
        av_packet_rescale_ts(f.encoded, enc->time_base, stream->time_base);
        av_interleaved_write_frame(f.out, f.encoded);
    }
}

void encode_picture(Floor& f, AVFrame* frame) {
    // The encoder may still hold a reference to the previous picture. If no writable buffer can be
    // had, this picture is skipped.
    if (av_frame_make_writable(f.picture) < 0)
        return;
    const int colour[3] = {16, 128, 128};
    for (int plane = 0; plane < 3; plane++) {
        int shift = plane ? 1 : 0;
        // The band's size in bytes for this plane. For example, luma with linesize 320 gives 14 *
        // 320 bytes, and chroma gives 7 * its own linesize.
        int band = (kBand >> shift) * f.picture->linesize[plane];
        int rows = kPictureHeight >> shift;
        memset(f.picture->data[plane], colour[plane], band);
        // The bottom band starts after the top band and the picture rows: row 226 in luma and row
        // 113 in chroma.
        memset(f.picture->data[plane] + band + rows * f.picture->linesize[plane], colour[plane],
               band);
    }
    // The scaled 320x212 picture is written starting just below the top band in each plane, so it
    // fills the rows between the two bands.
    uint8_t* dst[4] = {f.picture->data[0] + kBand * f.picture->linesize[0],
                       f.picture->data[1] + kBand / 2 * f.picture->linesize[1],
                       f.picture->data[2] + kBand / 2 * f.picture->linesize[2], nullptr};
    sws_scale(f.sws, frame->data, frame->linesize, 0, frame->height, dst, f.picture->linesize);
    f.picture->pts = f.video_pts++;
    if (avcodec_send_frame(f.video_enc, f.picture) >= 0)
        write_encoded(f, f.video_enc, f.video_st);
    // Counts every decoded picture, including one whose send to the encoder failed.
    f.frames++;
}

void encode_samples(Floor& f, AVFrame* frame) {
    if (frame) {
        uint8_t* converted[2] = {};
        // swr_get_out_samples gives an upper bound on the output. swr_convert then returns the
        // number actually produced, and only that many go into the FIFO.
        int count = swr_get_out_samples(f.swr, frame->nb_samples);
        av_samples_alloc(converted, nullptr, 2, count, AV_SAMPLE_FMT_FLTP, 0);
        count = swr_convert(f.swr, converted, count,
                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        av_audio_fifo_write(f.fifo, reinterpret_cast<void**>(converted), count);
        av_freep(&converted[0]);
    }
    // The encoder accepts only whole frames of frame_size samples, so the FIFO collects sound
    // until it holds one. A remainder smaller than a frame stays in the FIFO after the last call.
    int size = f.audio_enc->frame_size;
    while (av_audio_fifo_size(f.fifo) >= size) {
        av_frame_make_writable(f.samples);
        av_audio_fifo_read(f.fifo, reinterpret_cast<void**>(f.samples->data), size);
        f.samples->pts = f.audio_pts;
        f.audio_pts += size;
        if (avcodec_send_frame(f.audio_enc, f.samples) >= 0)
            write_encoded(f, f.audio_enc, f.audio_st);
    }
}

// A null packet puts the decoder into draining mode, and the loop then receives every frame it
// still holds. The decoder pointer alone chooses between picture and sound.
void decode(Floor& f, AVCodecContext* decoder, const AVPacket* packet) {
    if (avcodec_send_packet(decoder, packet) < 0)
        return;
    while (avcodec_receive_frame(decoder, f.decoded) == 0) {
        if (decoder == f.video_dec)
            encode_picture(f, f.decoded);
        else
            encode_samples(f, f.decoded);
        av_frame_unref(f.decoded);
    }
}

bool prepare(Floor& f, const std::string& input) {
    if (avformat_open_input(&f.in, input.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(f.in, nullptr) < 0)
        return false;
    f.video_in = av_find_best_stream(f.in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    f.audio_in = av_find_best_stream(f.in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // av_find_best_stream returns a negative error when the input has no stream of that type. Both
    // a video and an audio stream are required.
    if (f.video_in < 0 || f.audio_in < 0)
        return false;
    f.video_dec = open_decoder(f.in->streams[f.video_in]);
    f.audio_dec = open_decoder(f.in->streams[f.audio_in]);
    if (!f.video_dec || !f.audio_dec)
        return false;
    // Scales the decoder's full picture to the 320x212 area between the bands, converting it to
    // YUV420P with the bicubic filter.
    f.sws =
        sws_getContext(f.video_dec->width, f.video_dec->height, f.video_dec->pix_fmt, kWidth,
                       kPictureHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    swr_alloc_set_opts2(&f.swr, &f.audio_enc->ch_layout, AV_SAMPLE_FMT_FLTP, 48000,
                        &f.audio_dec->ch_layout, f.audio_dec->sample_fmt, f.audio_dec->sample_rate,
                        0, nullptr);
    if (!f.sws || !f.swr || swr_init(f.swr) < 0)
        return false;
    f.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 65536);
    f.decoded = av_frame_alloc();
    f.picture = av_frame_alloc();
    f.picture->format = AV_PIX_FMT_YUV420P;
    f.picture->width = kWidth;
    f.picture->height = kHeight;
    f.samples = av_frame_alloc();
    f.samples->format = AV_SAMPLE_FMT_FLTP;
    // Uses the opened AAC encoder's frame_size, so that each frame read from the FIFO matches what
    // avcodec_send_frame expects.
    f.samples->nb_samples = f.audio_enc->frame_size;
    f.samples->sample_rate = 48000;
    av_channel_layout_default(&f.samples->ch_layout, 2);
    f.packet = av_packet_alloc();
    f.encoded = av_packet_alloc();
    return av_frame_get_buffer(f.picture, 0) >= 0 && av_frame_get_buffer(f.samples, 0) >= 0;
}

} // namespace

int convert_floor(const std::string& input, const std::string& output, int video_kbps,
                  int audio_kbps) {
    Floor f;
    // open_output runs first because prepare reads audio_enc's channel layout and frame_size.
    if (!open_output(f, output, video_kbps, audio_kbps) || !prepare(f, input))
        return -1;
    // Packets from streams other than the two chosen ones are released without being decoded.
    while (av_read_frame(f.in, f.packet) >= 0) {
        if (f.packet->stream_index == f.video_in)
            decode(f, f.video_dec, f.packet);
        else if (f.packet->stream_index == f.audio_in)
            decode(f, f.audio_dec, f.packet);
        av_packet_unref(f.packet);
    }
    // Flushes the decoders first, so their last frames are still encoded, and only then flushes
    // the encoders, so their final packets reach the muxer before the trailer.
    decode(f, f.video_dec, nullptr);
    decode(f, f.audio_dec, nullptr);
    avcodec_send_frame(f.video_enc, nullptr);
    write_encoded(f, f.video_enc, f.video_st);
    avcodec_send_frame(f.audio_enc, nullptr);
    write_encoded(f, f.audio_enc, f.audio_st);
    av_write_trailer(f.out);
    return f.frames;
}

} // namespace bench
