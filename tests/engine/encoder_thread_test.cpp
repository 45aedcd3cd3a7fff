// An encoder on a thread of its own against the same encoder on the caller's thread: the same
// packets in the same order, for sound (frames filled in place) and pictures (frames that
// take references); and an end in the middle of the stream that neither hangs nor leaks.
#include "engine/encoder_thread.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

using engine::EncoderThread;

namespace {

constexpr int kFrames = 120;

struct Written {
    int64_t pts;
    std::string data;
    bool operator==(const Written&) const = default;
};

AVCodecContext* openEncoder(AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    if (id == AV_CODEC_ID_AAC) {
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = 48000;
        encoder->bit_rate = 128000;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&encoder->ch_layout, &stereo);
        encoder->time_base = {1, 48000};
    } else {
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->width = 64;
        encoder->height = 48;
        encoder->time_base = {1001, 30000};
        encoder->bit_rate = 200000;
        encoder->gop_size = 12;
        encoder->max_b_frames = 2; // packets come out later than their frames
    }
    EXPECT_EQ(avcodec_open2(encoder, codec, nullptr), 0);
    return encoder;
}

// A frame shaped for `encoder`, with buffers.
AVFrame* makeFrame(const AVCodecContext* encoder) {
    AVFrame* frame = av_frame_alloc();
    if (encoder->codec_type == AVMEDIA_TYPE_AUDIO) {
        frame->format = encoder->sample_fmt;
        frame->sample_rate = encoder->sample_rate;
        frame->nb_samples = encoder->frame_size;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
    } else {
        frame->format = encoder->pix_fmt;
        frame->width = encoder->width;
        frame->height = encoder->height;
    }
    EXPECT_EQ(av_frame_get_buffer(frame, 0), 0);
    return frame;
}

// Frame n of a stream that changes from frame to frame.
void paint(AVFrame* frame, int n) {
    av_frame_make_writable(frame);
    if (frame->nb_samples > 0) {
        for (int c = 0; c < frame->ch_layout.nb_channels; c++) {
            auto* samples = reinterpret_cast<float*>(frame->extended_data[c]);
            for (int i = 0; i < frame->nb_samples; i++)
                samples[i] = static_cast<float>(((n * 37 + i * (c + 3)) % 200) - 100) / 400.0f;
        }
        frame->pts = static_cast<int64_t>(n) * frame->nb_samples;
        return;
    }
    for (int plane = 0; plane < 3; plane++) {
        int rows = plane ? frame->height / 2 : frame->height;
        for (int y = 0; y < rows; y++)
            memset(frame->data[plane] + y * frame->linesize[plane], (n * 5 + y * 3 + plane) & 0xff,
                   frame->linesize[plane]);
    }
    frame->pts = n;
}

std::vector<Written> encodeHere(AVCodecID id) {
    AVCodecContext* encoder = openEncoder(id);
    AVFrame* frame = makeFrame(encoder);
    AVPacket* packet = av_packet_alloc();
    std::vector<Written> written;
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            written.push_back({packet->pts, std::string(reinterpret_cast<char*>(packet->data),
                                                        static_cast<size_t>(packet->size))});
            av_packet_unref(packet);
        }
    };
    for (int n = 0; n < kFrames; n++) {
        paint(frame, n);
        EXPECT_EQ(avcodec_send_frame(encoder, frame), 0);
        drain();
    }
    avcodec_send_frame(encoder, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    return written;
}

struct Collect {
    std::vector<Written>* written;
    void operator()(AVPacket* packet) const {
        written->push_back({packet->pts, std::string(reinterpret_cast<char*>(packet->data),
                                                     static_cast<size_t>(packet->size))});
    }
};

// Sound is filled into the thread's own frames; pictures are handed over by reference, and
// the caller paints its one picture again at once.
std::vector<Written> encodeOnThread(AVCodecID id, int frames, bool finish) {
    AVCodecContext* encoder = openEncoder(id);
    bool sound = encoder->codec_type == AVMEDIA_TYPE_AUDIO;
    AVFrame* shape = makeFrame(encoder);
    std::vector<Written> written;
    {
        EncoderThread thread(encoder, 4, sound);
        EXPECT_TRUE(thread.Start(shape));
        Collect collect{&written};
        for (int n = 0; n < frames; n++) {
            AVFrame* frame = thread.TakeFrame(collect);
            EXPECT_NE(frame, nullptr);
            if (!frame)
                break;
            if (sound) {
                paint(frame, n);
            } else {
                paint(shape, n);
                EXPECT_EQ(av_frame_ref(frame, shape), 0);
            }
            thread.Send(frame);
        }
        if (finish)
            thread.Finish(collect);
    }
    av_frame_free(&shape);
    avcodec_free_context(&encoder);
    return written;
}

} // namespace

TEST(EncoderThread, WritesWhatTheEncoderWritesOnTheCallersThread) {
    for (AVCodecID id : {AV_CODEC_ID_AAC, AV_CODEC_ID_MPEG4}) {
        SCOPED_TRACE(avcodec_get_name(id));
        std::vector<Written> here = encodeHere(id);
        ASSERT_GE(here.size(), static_cast<size_t>(kFrames));
        EXPECT_TRUE(encodeOnThread(id, kFrames, true) == here);
    }
}

// Ending without Finish, as an engine that stops on a failure does: frames still queued,
// packets not taken.
TEST(EncoderThread, EndsInTheMiddleOfTheStream) {
    for (AVCodecID id : {AV_CODEC_ID_AAC, AV_CODEC_ID_MPEG4}) {
        SCOPED_TRACE(avcodec_get_name(id));
        std::vector<Written> written = encodeOnThread(id, kFrames / 2, false);
        EXPECT_LE(written.size(), static_cast<size_t>(kFrames / 2));
    }
}
