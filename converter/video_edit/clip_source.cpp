/*
 * Decodes a media file one packet at a time. Open requires a decodable video stream and adds the
 * best audio stream when the library can decode it, giving each decoder its stream's time base.
 * ReadNext reads a packet, routes it to the decoder of its stream, and Drain hands every frame to
 * the sink with a time from SecondsOf, counted from the file's start. SeekTo repositions and
 * flushes both decoders. packet_ and frame_ are reused, and each frame is unreferenced after the
 * sink call, so a sink that keeps one must take its own reference.
 */
#include "converter/video_edit/clip_source.h"

#include "converter/video_edit/library_error.h"
#include "converter/video_edit/media_opening.h"

#include <cmath>

// Each of these calls accepts null, so destruction also works after a failed or partial Open.
CClipSource::~CClipSource() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&audio_);
    avcodec_free_context(&video_);
    avformat_close_input(&input_);
}

bool CClipSource::OpenFile(const std::string& path, std::string& error) {
    // The path is kept even when opening fails.
    path_ = path;
    return OpenMediaFile(path, input_, deadline_, error);
}

bool CClipSource::Open(const std::string& path, std::string& error) {
    if (!OpenFile(path, error))
        return false;
    int videoIndex = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        error = path + " holds no video";
        return false;
    }
    if (!OpenDecoder(videoIndex, video_)) {
        error = "cannot decode the video of " + path + " (" +
                avcodec_get_name(input_->streams[videoIndex]->codecpar->codec_id) + ")";
        return false;
    }
    videoStream_ = input_->streams[videoIndex];
    // A sound track the library cannot decode is left out; the pictures still convert.
    int audioIndex = av_find_best_stream(input_, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    // A failed OpenDecoder frees the context and leaves audio_ null, so AudioDecoder reports no
    // sound.
    if (audioIndex >= 0 && OpenDecoder(audioIndex, audio_))
        audioStream_ = input_->streams[audioIndex];
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) {
        error = "out of memory";
        return false;
    }
    return true;
}

bool CClipSource::OpenDecoder(int streamIndex, AVCodecContext*& decoder) {
    const AVCodecParameters* parameters = input_->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    decoder = avcodec_alloc_context3(codec);
    if (!decoder || avcodec_parameters_to_context(decoder, parameters) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        return false;
    }
    // Tells the decoder which time base the packets' timestamps use.
    decoder->pkt_timebase = input_->streams[streamIndex]->time_base;
    return true;
}

double CClipSource::Duration() const {
    // The duration is in AV_TIME_BASE units (microseconds): 12,500,000 gives 12.5 s.
    return input_ && input_->duration > 0 ? double(input_->duration) / AV_TIME_BASE : 0;
}

AVRational CClipSource::VideoFrameRate() const {
    return av_guess_frame_rate(input_, const_cast<AVStream*>(videoStream_), nullptr);
}

void CClipSource::SeekTo(double seconds) {
    int64_t start = input_->start_time != AV_NOPTS_VALUE ? input_->start_time : 0;
    // The target is in AV_TIME_BASE units and shifted by the file's start: a start of 1.4 s and
    // seconds 3 give 4,400,000.
    int64_t target = start + static_cast<int64_t>(seconds * AV_TIME_BASE);
    // With a minimum of INT64_MIN and a maximum of the target, the seek lands at or before it. At
    // zero or below no seek is made; only the decoders are flushed.
    if (seconds > 0)
        avformat_seek_file(input_, -1, INT64_MIN, target, target, 0);
    avcodec_flush_buffers(video_);
    if (audio_)
        avcodec_flush_buffers(audio_);
    // Lets ReadNext read again after a seek back from the end.
    ended_ = false;
}

CClipSource::ReadResult CClipSource::ReadNext(IClipFrameSink& sink) {
    if (ended_)
        return ReadResult::End;
    // Any read error counts as the end of the file.
    if (av_read_frame(input_, packet_) < 0) {
        // The end, or a file that breaks off: drain what the decoders hold.
        ended_ = true;
        // A null packet puts each decoder into draining, so Drain receives every frame it still
        // holds; later calls return End until SeekTo.
        avcodec_send_packet(video_, nullptr);
        bool drained = Drain(video_, videoStream_, sink);
        if (audio_) {
            avcodec_send_packet(audio_, nullptr);
            // The audio drain runs even when the video drain was refused.
            drained = Drain(audio_, audioStream_, sink) && drained;
        }
        return drained ? ReadResult::End : ReadResult::Failed;
    }
    AVCodecContext* decoder = nullptr;
    const AVStream* stream = nullptr;
    // Packets of other streams get no decoder and are dropped, still reporting Frames.
    if (packet_->stream_index == videoStream_->index)
        decoder = video_, stream = videoStream_;
    else if (audioStream_ && packet_->stream_index == audioStream_->index)
        decoder = audio_, stream = audioStream_;
    bool accepted = true;
    // A damaged packet is skipped; the decoder picks up again at the next good one.
    if (decoder && avcodec_send_packet(decoder, packet_) >= 0)
        accepted = Drain(decoder, stream, sink);
    // Frees the packet's data so packet_ can take the next read.
    av_packet_unref(packet_);
    return accepted ? ReadResult::Frames : ReadResult::Failed;
}

bool CClipSource::Drain(AVCodecContext* decoder, const AVStream* stream, IClipFrameSink& sink) {
    // Stops on EAGAIN (more input needed), on the end of draining and on decoder errors alike.
    while (avcodec_receive_frame(decoder, frame_) >= 0) {
        double seconds = SecondsOf(frame_, stream);
        bool accepted = decoder == video_ ? sink.OnVideoFrame(frame_, seconds)
                                          : sink.OnAudioFrame(frame_, seconds);
        av_frame_unref(frame_);
        if (!accepted)
            return false;
    }
    return true;
}

double CClipSource::SecondsOf(const AVFrame* frame, const AVStream* stream) const {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        return NAN; // the writers place it after the frame before

    double fileStart =
        input_->start_time != AV_NOPTS_VALUE ? double(input_->start_time) / AV_TIME_BASE : 0;
    // E.g. pts 9000 in a 1/90000 time base is 0.1 s; with a file start of 0.05 s the frame is at
    // 0.05.
    return pts * av_q2d(stream->time_base) - fileStart;
}
