/*
 * Wraps one encoder and the output stream it fills. Create picks the codec and adds the stream,
 * the caller then sets the context's parameters, Open starts the encoder and copies its parameters
 * into the stream, and Send feeds each frame and writes every packet that comes out. The single
 * packet_ is reused for all packets.
 */
#include "converter/video_edit/encoder_stream.h"

#include "converter/video_edit/library_error.h"

CEncoderStream::~CEncoderStream() {
    av_packet_free(&packet_);
    avcodec_free_context(&context_);
}

bool CEncoderStream::Create(AVFormatContext* output, const char* name, AVMediaType type,
                            std::string& error) {
    output_ = output;
    if (name)
        codec_ = avcodec_find_encoder_by_name(name);
    else
        codec_ = avcodec_find_encoder(type == AVMEDIA_TYPE_VIDEO ? output->oformat->video_codec
                                                                 : output->oformat->audio_codec);
    if (!codec_) {
        error = std::string("the media library has no encoder ") + (name ? name : "for this file");
        return false;
    }
    // Only a result of 1 is accepted; 0 means the container cannot hold the codec and a negative
    // result that it does not know, and both are refused.
    if (avformat_query_codec(output->oformat, codec_->id, FF_COMPLIANCE_NORMAL) != 1) {
        error =
            std::string(codec_->name) + " cannot be stored in a " + output->oformat->name + " file";
        return false;
    }
    context_ = avcodec_alloc_context3(codec_);
    // The new stream belongs to the output context, not to this object.
    stream_ = avformat_new_stream(output, nullptr);
    packet_ = av_packet_alloc();
    if (!context_ || !stream_ || !packet_) {
        error = "out of memory";
        return false;
    }
    return true;
}

bool CEncoderStream::Open(std::string& error) {
    // Containers that want a global header get the codec's setup data in the stream parameters
    // instead of in every key packet.
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int code = avcodec_open2(context_, codec_, nullptr);
    if (code >= 0)
        code = avcodec_parameters_from_context(stream_->codecpar, context_);
    if (code < 0) {
        error =
            std::string("cannot start the ") + codec_->name + " encoder: " + LibraryErrorText(code);
        return false;
    }
    // The muxer may change the stream's time base when the header is written, which is why Send
    // rescales every packet.
    stream_->time_base = context_->time_base;
    return true;
}

bool CEncoderStream::Send(const AVFrame* frame, std::string& error) {
    int code = avcodec_send_frame(context_, frame);
    // One frame can yield no packet or several, so packets are received until the encoder asks for
    // more.
    while (code >= 0) {
        code = avcodec_receive_packet(context_, packet_);
        if (code < 0)
            break;
        av_packet_rescale_ts(packet_, context_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        // The write takes the packet's data and leaves packet_ blank for the next receive.
        code = av_interleaved_write_frame(output_, packet_);
        if (code < 0) {
            error = "cannot write " + std::string(output_->url) + ": " + LibraryErrorText(code);
            return false;
        }
    }
    // EAGAIN means the encoder wants more input and EOF that draining has finished; both are
    // success.
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
        return true;
    error = std::string("the ") + codec_->name + " encoder failed: " + LibraryErrorText(code);
    return false;
}
