/*
 * Reads one stream of a media file and hands out one frame per next() call. open() picks the
 * stream and sets up at most one helper: an MP3 parser that re-splits packets into whole frames,
 * or a bitstream filter that rewrites H.264 to start codes or adds MPEG-4 configuration. next()
 * pulls packets through readPacket and routes them through takeParsedFrame or filterPacket.
 * copyFrame puts an ADTS header on AAC frames that lack one. The destructor frees whatever open()
 * got as far as creating.
 */
#include "tools/pmp-mux/elementary_frames.h"

#include "tools/pmp-mux/adts_header.h"

// The buffer is zeroed and of the library's largest error-text size, so the result is always
// terminated.
std::string mediaErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Each of these library release calls accepts null pointers, so destruction also works after a
// failed or partial open.
ElementaryFrames::~ElementaryFrames() {
    av_bsf_free(&videoFilter_);
    av_parser_close(parser_);
    avcodec_free_context(&parserCodec_);
    av_packet_free(&packet_);
    avformat_close_input(&input_);
}

bool ElementaryFrames::open(const std::string& path, AVMediaType type, std::string& error) {
    int code = avformat_open_input(&input_, path.c_str(), nullptr, nullptr);
    if (code >= 0)
        code = avformat_find_stream_info(input_, nullptr);
    if (code < 0) {
        error = "cannot read " + path + ": " + mediaErrorText(code);
        return false;
    }
    // The library's pick among the streams of that type; its index selects stream_.
    int index = av_find_best_stream(input_, type, -1, -1, nullptr, 0);
    if (index < 0) {
        error = path + " has no " + av_get_media_type_string(type) + " stream";
        return false;
    }
    stream_ = input_->streams[index];
    packet_ = av_packet_alloc();
    if (stream_->codecpar->codec_id == AV_CODEC_ID_MP3) {
        // Some containers (AVI among them) cut MP3 into chunks that are not whole frames.
        parser_ = av_parser_init(AV_CODEC_ID_MP3);
        parserCodec_ = avcodec_alloc_context3(nullptr);
        if (!parser_ || !parserCodec_ || !packet_) {
            error = "out of memory";
            return false;
        }
    }
    // Reached for every codec, so the packet allocation is checked even when no parser was set up.
    if (!packet_) {
        error = "out of memory";
        return false;
    }
    return openVideoFilter(error);
}

bool ElementaryFrames::openVideoFilter(std::string& error) {
    const AVCodecParameters* codec = stream_->codecpar;
    const char* name = nullptr;
    // H.264 extradata starting with byte 1 is an avcC record, whose frames carry length prefixes;
    // extradata already in start-code form needs no filter.
    if (codec->codec_id == AV_CODEC_ID_H264 && codec->extradata_size > 0 &&
        codec->extradata[0] == 1)
        name = "h264_mp4toannexb"; // length-prefixed units, as in MP4
    else if (codec->codec_id == AV_CODEC_ID_MPEG4 && codec->extradata_size > 0)
        name = "dump_extra"; // the configuration, where the container kept it apart
    if (!name)
        return true;
    // The filter gets the stream's parameters and time base before init; the first step that fails
    // leaves code negative and skips the rest.
    int code = av_bsf_alloc(av_bsf_get_by_name(name), &videoFilter_);
    if (code >= 0)
        code = avcodec_parameters_copy(videoFilter_->par_in, codec);
    if (code >= 0) {
        videoFilter_->time_base_in = stream_->time_base;
        code = av_bsf_init(videoFilter_);
    }
    if (code < 0)
        error =
            std::string("cannot prepare the video of ") + input_->url + ": " + mediaErrorText(code);
    return code >= 0;
}

AVRational ElementaryFrames::guessedFrameRate() const {
    return av_guess_frame_rate(input_, stream_, nullptr);
}

bool ElementaryFrames::next(std::vector<uint8_t>& data, bool& key, std::string& error) {
    // Frames are taken from the parser's pending bytes first, and a packet is read only when none
    // is ready. With a parser, readPacket has already kept only this stream's bytes, so the loop
    // simply goes round. Without one, other streams' packets are skipped here.
    key = false;
    for (;;) {
        // Every frame the MP3 parser yields is reported as a key frame.
        if (parser_ && takeParsedFrame(data)) {
            key = true;
            return true;
        }
        if (ended_)
            return false;
        if (!readPacket(error))
            return false;
        if (parser_)
            continue;
        if (packet_->stream_index != stream_->index)
            continue;
        if (videoFilter_ && !filterPacket(error))
            return false;
        // The flag is read after filtering because the filter hands the packet back in packet_
        // with its flags.
        key = packet_->flags & AV_PKT_FLAG_KEY;
        copyFrame(packet_->data, packet_->size, data);
        return true;
    }
}

// Reads the next packet; at the end of the file leaves `ended_` set (and the parser drained).
bool ElementaryFrames::readPacket(std::string& error) {
    // pending_ points into packet_'s data, so this unref is only reached after takeParsedFrame has
    // used up those bytes.
    av_packet_unref(packet_);
    int code = av_read_frame(input_, packet_);
    if (code == AVERROR_EOF) {
        ended_ = true;
        pending_ = nullptr;
        pendingSize_ = 0;
        // With a parser this returns true so next() goes round once more into takeParsedFrame with
        // ended_ set. Without one it returns false with error still empty, which callers take as
        // the end.
        return parser_ != nullptr; // one more call flushes the parser
    }
    if (code < 0) {
        error = "cannot read " + std::string(input_->url) + ": " + mediaErrorText(code);
        return false;
    }
    if (parser_ && packet_->stream_index == stream_->index) {
        pending_ = packet_->data;
        pendingSize_ = packet_->size;
    }
    return true;
}

// Passes the packet through the video filter, which gives one packet back for each.
bool ElementaryFrames::filterPacket(std::string& error) {
    int code = av_bsf_send_packet(videoFilter_, packet_);
    if (code >= 0)
        code = av_bsf_receive_packet(videoFilter_, packet_);
    if (code < 0)
        error =
            std::string("cannot convert the video of ") + input_->url + ": " + mediaErrorText(code);
    return code >= 0;
}

// Feeds the parser from the pending packet (or flushes it at the end); true with a frame.
bool ElementaryFrames::takeParsedFrame(std::vector<uint8_t>& data) {
    // Once ended_ is set the parser gets null, zero-size input, which flushes its buffered frame;
    // a flush that yields nothing leaves through the ended_ check below.
    while (pendingSize_ > 0 || ended_) {
        uint8_t* out = nullptr;
        int outSize = 0;
        int used = av_parser_parse2(parser_, parserCodec_, &out, &outSize, pending_, pendingSize_,
                                    AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        // At the end pending_ is null and there is nothing to advance.
        if (pending_) {
            pending_ += used;
            pendingSize_ -= used;
        }
        if (outSize > 0) {
            copyFrame(out, outSize, data);
            return true;
        }
        if (ended_)
            return false;
    }
    return false;
}

void ElementaryFrames::copyFrame(const uint8_t* bytes, int size, std::vector<uint8_t>& data) const {
    const AVCodecParameters* codec = stream_->codecpar;
    // AAC that already starts with a sync word is copied as it is; raw AAC, as MP4 stores it, gets
    // a header sized for this payload.
    bool needsAdts = codec->codec_id == AV_CODEC_ID_AAC && !isAdtsFrame(bytes, size);
    data.clear();
    if (needsAdts)
        appendAdtsHeader(*codec, size, data);
    data.insert(data.end(), bytes, bytes + size);
}
