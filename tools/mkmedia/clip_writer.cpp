/*
 * Writes a whole test clip: a muxer and one track per stream, fed in time order so the muxer
 * receives interleaved packets. writeClip builds a Clip, whose constructor creates the muxer and
 * adds the video track first, then each audio track. write() opens every encoder, opens the
 * output, writes the header, encodes one frame at a time from the track that is furthest behind,
 * and writes the trailer. On any MediaError the partly written file is removed and the error is
 * passed on.
 */
#include "tools/mkmedia/clip_writer.h"

#include "tools/mkmedia/audio_track.h"
#include "tools/mkmedia/encoded_stream.h"
#include "tools/mkmedia/video_track.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The output file is closed only for muxers that open one; AVFMT_NOFILE muxers never set pb.
struct MuxerDeleter {
    void operator()(AVFormatContext* muxer) const {
        if (muxer && !(muxer->oformat->flags & AVFMT_NOFILE))
            avio_closep(&muxer->pb);
        avformat_free_context(muxer);
    }
};
using Muxer = std::unique_ptr<AVFormatContext, MuxerDeleter>;

// "-" becomes "pipe:1", which is standard output. With no --format, the muxer is guessed from the
// name's extension, and max_delay is 0.7 s, i.e. 700000 µs.
Muxer createMuxer(const ClipOptions& o) {
    AVFormatContext* muxer = nullptr;
    const char* url = o.output == "-" ? "pipe:1" : o.output.c_str();
    const char* format = o.format.empty() ? nullptr : o.format.c_str();
    check(avformat_alloc_output_context2(&muxer, nullptr, format, url),
          "choosing a muxer for " + o.output);
    // Room for the program stream muxer to schedule packets ahead of their decoding time.
    muxer->max_delay = static_cast<int>(0.7 * AV_TIME_BASE);
    return Muxer(muxer);
}

// The encoder asked for, or the muxer's default; empty when the clip has no such stream.
std::string encoderName(const std::string& asked, AVCodecID muxerDefault) {
    if (asked == "none")
        return {};
    if (!asked.empty())
        return asked;
    if (muxerDefault == AV_CODEC_ID_NONE)
        return {};
    const AVCodec* codec = avcodec_find_encoder(muxerDefault);
    if (!codec)
        throw MediaError(std::string("no encoder for the muxer's ") +
                         avcodec_get_name(muxerDefault));
    return codec->name;
}

bool isProgramStream(std::string_view muxer) {
    return muxer == "mpeg" || muxer == "vob" || muxer == "dvd";
}

class Clip {
public:
    explicit Clip(const ClipOptions& o) : muxer_(createMuxer(o)) {
        // An offset of 0.5 starts the video at 0 and the audio at 0.5 s; an offset of -0.5 does
        // the reverse.
        double videoStart = std::max(0.0, -o.audioOffset);
        double audioStart = std::max(0.0, o.audioOffset);
        std::string video = encoderName(o.videoCodec, muxer_->oformat->video_codec);
        std::string audio = encoderName(o.audioCodec, muxer_->oformat->audio_codec);
        if (!video.empty())
            tracks_.push_back(std::make_unique<VideoTrack>(muxer_.get(), video, o, videoStart));
        if (!audio.empty())
            for (int i = 0; i < o.audioStreams; ++i)
                tracks_.push_back(
                    std::make_unique<AudioTrack>(muxer_.get(), audio, o, i, audioStart));
        if (tracks_.empty())
            throw MediaError("the clip has neither video nor audio");
        if (!o.title.empty())
            av_dict_set(&muxer_->metadata, "title", o.title.c_str(), 0);
    }

    // The encoders are opened first, because their stream parameters must be filled in before
    // avformat_write_header. The muxrate of 10080000 bit/s applies only to program streams.
    void write(const std::string& url) {
        for (auto& track : tracks_)
            track->open();
        if (!(muxer_->oformat->flags & AVFMT_NOFILE))
            check(avio_open(&muxer_->pb, url.c_str(), AVIO_FLAG_WRITE), "opening " + url);
        AVDictionary* options = nullptr;
        // The program stream muxer derives its rate from the streams' bitrates, which a fixed
        // quantiser leaves unknown; the disc's rate leaves room for any of the clips.
        if (isProgramStream(muxer_->oformat->name))
            av_dict_set(&options, "muxrate", "10080000", 0);
        int result = avformat_write_header(muxer_.get(), &options);
        av_dict_free(&options);
        check(result, "writing the header");
        while (encodeEarliest()) {
        }
        check(av_write_trailer(muxer_.get()), "writing the trailer");
    }

private:
    // Encodes the next frame of the stream that is furthest behind; false when all are done.
    bool encodeEarliest() {
        // The comparison is strict, so on a tie the earlier track wins: video goes before audio,
        // and lower-numbered audio streams go first.
        Track* earliest = nullptr;
        for (auto& track : tracks_)
            if (!track->finished() && (!earliest || track->nextTime() < earliest->nextTime()))
                earliest = track.get();
        if (earliest)
            earliest->encodeNext();
        return earliest != nullptr;
    }

    Muxer muxer_;
    std::vector<std::unique_ptr<Track>> tracks_;
};

} // namespace

// `clip` is destroyed on leaving the try block, which closes the file before std::remove. Standard
// output is never removed.
void writeClip(const ClipOptions& options) {
    std::string url = options.output == "-" ? "pipe:1" : options.output;
    try {
        Clip clip(options);
        clip.write(url);
    } catch (const MediaError&) {
        if (options.output != "-")
            std::remove(options.output.c_str());
        throw;
    }
}
