#include "engine/encoder_feed.h"

#include "engine/encoder_thread.h"
#include "engine/packet_writer.h"
#include "engine/settings.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace engine {

namespace {

// Frames waiting for an encoder thread. The thread wakes once per eighth of them: with the
// loop and the sound encoder about as fast as each other on two cores, waking per half
// left the encoder idle while the loop filled half the queue. A deeper queue lets the loop run on
// while an encoder thread waits for a core (on two cores the ripper's run took 0.56-0.59 of one
// thread's time with these, 0.56-0.65 with 32 and 16). Pictures are held by reference:
// thirty-two of the ripper's size take under 4 MB.
constexpr int kQueuedAudioFrames = 128;
constexpr int kQueuedPictures = 32;

void add_to_totals(const OutputStream& ost, int64_t bytes) {
    if (ost.encoder->codec_type == AVMEDIA_TYPE_AUDIO)
        conversion_totals().audio_size += bytes;
    else
        conversion_totals().video_size += bytes;
}

// Writes the packets the encoder thread hands back; counts their bytes.
struct ThreadPacketWriter {
    OutputStream& ost;
    int64_t& bytes;
    void operator()(AVPacket* packet) const {
        int64_t size = write_encoded(ost, packet);
        add_to_totals(ost, size);
        bytes += size;
    }
};

} // namespace

bool wants_encoder_thread(const OutputStream& ost) {
    const AVCodecContext* encoder = ost.encoder;
    if (!encoder || !encoder->codec || encoder->thread_count <= 1 || ost.pass_log ||
        settings().do_vstats)
        return false;
    if (encoder->codec_type != AVMEDIA_TYPE_AUDIO && encoder->codec_type != AVMEDIA_TYPE_VIDEO)
        return false;
    // A sound encoder that takes any number of samples gets no thread (see
    // start_encoder_thread), so it must not hold a core.
    if (encoder->codec_type == AVMEDIA_TYPE_AUDIO &&
        (encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return false;
    // An encoder with frame threads of its own keeps them: they overlap whole pictures.
    return !(encoder->codec->capabilities &
             (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_OTHER_THREADS));
}

std::vector<bool> plan_encoder_threads(const std::vector<std::unique_ptr<OutputStream>>& streams,
                                       int threads) {
    std::vector<bool> plan(streams.size(), false);
    int cores_left = threads - 1; // the loop's own
    for (AVMediaType type : {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}) {
        for (size_t i = 0; i < streams.size() && cores_left > 0; i++) {
            const OutputStream& ost = *streams[i];
            if (ost.encoding_needed && ost.encoder && ost.encoder->codec_type == type &&
                wants_encoder_thread(ost)) {
                plan[i] = true;
                cores_left--;
            }
        }
    }
    return plan;
}

void start_encoder_thread(OutputStream& ost) {
    bool audio = ost.encoder->codec_type == AVMEDIA_TYPE_AUDIO;
    if (audio && (!ost.audio_frame || ost.encoder->frame_size <= 1))
        return;
    auto thread = std::make_unique<EncoderThread>(
        ost.encoder, audio ? kQueuedAudioFrames : kQueuedPictures, audio);
    // Without a thread the encoder works on the loop's thread, as with one thread asked for.
    if (thread->Start(ost.audio_frame))
        ost.encoder_thread = std::move(thread);
}

AVFrame* audio_frame_to_fill(OutputStream& ost) {
    if (!ost.encoder_thread)
        return ost.audio_frame;
    int64_t bytes = 0;
    return ost.encoder_thread->TakeFrame(ThreadPacketWriter{ost, bytes});
}

int64_t encode_and_write(Conversion& c, OutputStream& ost, AVFrame* frame, bool hand_over) {
    int64_t bytes = 0;
    if (!ost.encoder_thread) {
        if (avcodec_send_frame(ost.encoder, frame) >= 0)
            bytes = drain_encoder(ost, c.encoded);
        add_to_totals(ost, bytes);
        return bytes;
    }
    ThreadPacketWriter write{ost, bytes};
    EncoderThread& thread = *ost.encoder_thread;
    if (ost.encoder->codec_type == AVMEDIA_TYPE_AUDIO) {
        thread.Send(frame); // taken from audio_frame_to_fill
        thread.WriteReady(write);
        return bytes;
    }
    AVFrame* slot = thread.TakeFrame(write);
    if (!slot)
        return bytes;
    if (hand_over) {
        av_frame_move_ref(slot, frame);
    } else if (av_frame_ref(slot, frame) < 0) {
        thread.Unused(slot);
        return bytes;
    }
    thread.Send(slot);
    return bytes;
}

int64_t finish_encoding(Conversion& c, OutputStream& ost) {
    if (!ost.encoder_thread)
        return encode_and_write(c, ost, nullptr);
    int64_t bytes = 0;
    ost.encoder_thread->Finish(ThreadPacketWriter{ost, bytes});
    return bytes;
}

} // namespace engine
