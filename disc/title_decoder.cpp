/*
 * Turns one title into decoded pictures with title times, stereo sound on m_audio's timeline, and
 * subtitles drawn onto the pictures. Seek opens libavformat's MPEG program stream demuxer over
 * CTitleStream's IO at a video object unit before the position. readPacket routes every packet by
 * stream id: video waits undecoded in m_videoPackets, sound goes straight to the timeline and
 * subtitles go to m_subtitles. NextPicture decodes pictures into m_pending and hands each one out
 * once its subtitles could have arrived; kMaxReadAhead bounds all reading ahead.
 */
#include "disc/title_decoder.h"

#include "disc/subtitle_overlay.h"
#include "disc/title_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Title times computed from 90 kHz time stamps are compared with this slack.
constexpr double kTimeTolerance = 1e-4;
// Within a cell, reading starts at a unit this long before the position, so that the
// pictures there have their reference pictures even after an open group of pictures.
constexpr double kSeekLeadSeconds = 0.5;
// These are the program stream start codes of video streams, which the MPEG demuxer gives as
// stream ids; kVideoStreamLast closes the range.
constexpr int kVideoStreamFirst = 0x1e0;
// Pictures read ahead while looking for sound or subtitles; a title whose sound lags further
// is played with silence there.
constexpr size_t kMaxReadAhead = 64;
// A picture waits in m_pending until reading has passed its time by this much, so that its
// subtitle can arrive.
constexpr double kSubtitleLeadSeconds = 1.0;
// A subtitle shows for some seconds after its packet: with a subtitle chosen, reading starts
// this much earlier, for subtitles only, so that one already showing at the position shows.
constexpr double kSubtitleLookBackSeconds = 10.0;
constexpr int64_t kSectorBytes = 2048;
constexpr int kVideoStreamLast = 0x1ef;

// The navigation files' subtitle colours (0x00YYCrCb) as the subtitle decoder's "palette"
// option, "rrggbb,rrggbb,...".
std::string paletteOption(const uint32_t (&palette)[16]) {
    // An all-zero table is taken as no palette, and the subtitle decoder is then opened without
    // the option.
    if (std::all_of(std::begin(palette), std::end(palette), [](uint32_t c) { return c == 0; }))
        return "";
    std::string option;
    for (uint32_t entry : palette) {
        // YCrCb is turned into RGB with BT.601 weights and Y unscaled: entry 0x00108080 has Y 16
        // and neutral Cr and Cb, which gives "101010".
        double y = (entry >> 16) & 0xff, cr = ((entry >> 8) & 0xff) - 128.0,
               cb = (entry & 0xff) - 128.0;
        auto channel = [](double value) { return std::clamp(static_cast<int>(value), 0, 255); };
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x%02x", channel(y + 1.402 * cr),
                      channel(y - 0.344 * cb - 0.714 * cr), channel(y + 1.772 * cb));
        option += (option.empty() ? "" : ",") + std::string(text);
    }
    return option;
}

// A frame or packet from `spares`, or a new one when none is left.
template <typename Item> Item* takeSpare(std::vector<Item*>& spares, Item* (*allocate)()) {
    if (spares.empty())
        return allocate();
    Item* item = spares.back();
    spares.pop_back();
    return item;
}

} // namespace

CTitleDecoder::CTitleDecoder() = default;

CTitleDecoder::~CTitleDecoder() {
    Close();
}

// Pending pictures and packets go back to the spares first, so the loops below free them too;
// stream ids are reset so that Open can run again.
void CTitleDecoder::Close() {
    clearPending();
    for (AVFrame*& frame : m_spareFrames)
        av_frame_free(&frame);
    m_spareFrames.clear();
    for (AVPacket*& packet : m_sparePackets)
        av_packet_free(&packet);
    m_sparePackets.clear();
    avformat_close_input(&m_format);
    m_stream.reset();
    av_packet_free(&m_packet);
    av_frame_free(&m_decoded);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audioDecoder);
    avcodec_free_context(&m_subtitleDecoder);
    swr_free(&m_resampler);
    m_subtitles.Clear();
    m_title = nullptr;
    m_audioId = m_subtitleId = 0;
}

// audioTrack counts from 0 and subtitle counts from 1 (0: none). A value out of range leaves that
// stream id at 0, so its packets are ignored. The closing Seek(0) opens the demuxer.
bool CTitleDecoder::Open(const CDvdDisc& disc, int titleSetIndex, int titleIndex, int audioTrack,
                         int subtitle) {
    Close();
    const DvdTitle* title = disc.Title(titleSetIndex, titleIndex);
    if (!title || title->cells.empty())
        return false;
    m_reader = disc.Reader();
    m_title = title;
    if (audioTrack >= 0 && audioTrack < static_cast<int>(title->audio.size()))
        m_audioId = title->audio[static_cast<size_t>(audioTrack)].id;
    if (subtitle >= 1 && subtitle <= static_cast<int>(title->subtitles.size()))
        m_subtitleId = title->subtitles[static_cast<size_t>(subtitle - 1)].id;
    m_stream = std::make_unique<CTitleStream>(m_reader, *title);
    m_packet = av_packet_alloc();
    m_decoded = av_frame_alloc();
    return m_packet && m_decoded && Seek(0);
}

// Positions outside [0, length) fail. Pictures and sound are read from a unit half a second
// earlier; with a subtitle chosen, reading begins ten seconds earlier and uses only subtitle
// packets up to m_picturesFrom.
bool CTitleDecoder::Seek(double seconds) {
    if (!m_title || seconds < 0 || seconds >= m_title->length)
        return false;
    // Reading starts at the cell that holds the position: cells begin with a closed group of
    // pictures, so its pictures decode from there.
    size_t cell = 0;
    // This takes the last cell starting by the position: with cells at 0, 120 and 300 s, a
    // position of 150 s picks cell 1.
    for (size_t c = 0; c < m_title->cells.size(); ++c) {
        if (m_title->cells[c].start <= seconds + kTimeTolerance)
            cell = c;
    }
    uint32_t pictures = vobuBefore(cell, seconds - kSeekLeadSeconds);
    uint32_t first = m_subtitleId ? vobuBefore(cell, seconds - kSubtitleLookBackSeconds) : pictures;
    if (!openDemuxer(cell, first))
        return false;
    // Sectors follow one another within a cell.
    m_picturesFrom = static_cast<int64_t>(pictures - std::min(first, pictures)) * kSectorBytes;
    clearPending();
    for (AVCodecContext* decoder : {m_video, m_audioDecoder, m_subtitleDecoder}) {
        if (decoder)
            avcodec_flush_buffers(decoder);
    }
    m_subtitles.Clear();
    m_ended = m_drained = false;
    m_skipBefore = seconds;
    // The first stamps after the jump are taken as they are, not corrected toward the old
    // position.
    m_videoTimes.Reset();
    m_audioTimes.Reset();
    m_lastPosition = 0;
    m_readTime = 0;
    m_audio.Reset(std::llround(seconds * CAudioTimeline::kSampleRate));
    return true;
}

// The last video object unit of `cell` that begins by `seconds`, found by reading the
// navigation packs of a few units; the cell's first sector when none does.
uint32_t CTitleDecoder::vobuBefore(size_t cell, double seconds) {
    // A binary search over the cell's unit sectors that takes unit times as rising with their
    // index: with units at 0, 0.5, 1.0 and 1.5 s, a time of 1.2 s finds the unit at 1.0. A
    // negative time, or an unreadable navigation pack, gives the cell's first sector.
    const std::vector<uint32_t>& units = m_title->cells[cell].vobuSectors;
    uint32_t found = m_title->cells[cell].firstSector;
    size_t low = 0, high = units.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        std::optional<double> time = m_stream->VobuTime(cell, units[middle]);
        if (!time)
            return m_title->cells[cell].firstSector;
        if (*time <= seconds) {
            found = units[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return found;
}

bool CTitleDecoder::openDemuxer(size_t cell, uint32_t sector) {
    // The demuxer reads through the stream's IO, so it is closed before the stream restarts.
    avformat_close_input(&m_format);
    if (!m_stream->Start(cell, sector))
        return false;
    m_format = avformat_alloc_context();
    if (!m_format)
        return false;
    m_format->pb = m_stream->Io();
    // The IO context belongs to the stream, so closing the demuxer leaves it in place; the format
    // is named rather than probed.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return avformat_open_input(&m_format, nullptr, av_find_input_format("mpeg"), nullptr) == 0;
}

// Each pass takes one step, in this order: hand out the oldest pending picture once no subtitle
// for it can still be unread, read on while that picture waits, decode a queued video packet,
// read, and finally drain the decoder once with a null packet.
bool CTitleDecoder::NextPicture(AVFrame* picture, double* time) {
    for (;;) {
        if (!m_pending.empty() && !subtitleMayBeUnread()) {
            PendingPicture next = m_pending.front();
            m_pending.pop_front();
            av_frame_unref(picture);
            av_frame_move_ref(picture, next.frame);
            m_spareFrames.push_back(next.frame);
            *time = next.time;
            const AVSubtitle* subtitle = m_subtitles.ShowingAt(next.time);
            // The subtitle is drawn only on a writable picture; a shared buffer is copied first,
            // and if that fails the picture goes out without the subtitle.
            if (subtitle && av_frame_make_writable(picture) == 0)
                DrawSubtitle(*subtitle, picture);
            return true;
        }
        if (!m_pending.empty())
            readOrEnd(); // the picture waits for its subtitle
        else if (!m_videoPackets.empty())
            decodeQueuedVideo();
        else if (!m_ended)
            readOrEnd();
        else if (!m_drained && m_video) {
            decodeVideo(nullptr);
            m_drained = true;
        } else
            return false;
    }
}

// Program streams carry a picture up to a second ahead of the subtitles shown with it.
bool CTitleDecoder::subtitleMayBeUnread() const {
    // A picture at 12.0 s waits while m_readTime is below 13.0 s, unless reading has ended or
    // kMaxReadAhead is reached.
    return m_subtitleId && !m_ended && !readAheadFull() &&
           m_readTime < m_pending.front().time + kSubtitleLeadSeconds;
}

bool CTitleDecoder::readAheadFull() const {
    // Undecoded video packets and waiting pictures count together against the bound.
    return m_videoPackets.size() + m_pending.size() >= kMaxReadAhead;
}

void CTitleDecoder::DecodeAudioUntil(int64_t frame) {
    // Reading stops at the title's end or when the read-ahead is full, which leaves the timeline
    // short of `frame`.
    while (m_audioId && !m_ended && m_audio.End() < frame && !readAheadFull())
        readOrEnd();
}

void CTitleDecoder::readOrEnd() {
    if (!readPacket())
        m_ended = true;
}

bool CTitleDecoder::readPacket() {
    if (!m_format || av_read_frame(m_format, m_packet) < 0)
        return false;
    // Packets cut from a larger one by the parser carry no position of their own.
    if (m_packet->pos < 0)
        m_packet->pos = m_lastPosition;
    m_lastPosition = m_packet->pos;
    if (m_packet->dts != AV_NOPTS_VALUE)
        m_readTime = m_stream->TitleTime(m_packet->pos, m_packet->dts);
    const AVStream& stream = *m_format->streams[m_packet->stream_index];
    if (m_packet->pos < m_picturesFrom && stream.id != m_subtitleId) {
        // Read for the subtitles only: the pictures and sound start further on.
    } else if (stream.id >= kVideoStreamFirst && stream.id <= kVideoStreamLast) {
        if (decoderFor(m_video, stream))
            queueVideoPacket();
    } else if (m_audioId && stream.id == m_audioId) {
        if (decoderFor(m_audioDecoder, stream))
            decodeAudio(m_packet);
    } else if (m_subtitleId && stream.id == m_subtitleId) {
        if (decoderFor(m_subtitleDecoder, stream))
            decodeSubtitle(m_packet);
    }
    av_packet_unref(m_packet);
    return true;
}

void CTitleDecoder::queueVideoPacket() {
    AVPacket* queued = takeSpare(m_sparePackets, av_packet_alloc);
    if (!queued)
        return;
    av_packet_move_ref(queued, m_packet);
    m_videoPackets.push_back(queued);
}

void CTitleDecoder::decodeQueuedVideo() {
    AVPacket* packet = m_videoPackets.front();
    m_videoPackets.pop_front();
    decodeVideo(packet);
    av_packet_unref(packet);
    m_sparePackets.push_back(packet);
}

// Opens the decoder on the stream's first packet. When no decoder is found or opening fails, it
// returns null and leaves `context` null, so the next packet tries again. A video stream without a
// codec id is taken as MPEG-2, and only subtitle decoders get the palette.
AVCodecContext* CTitleDecoder::decoderFor(AVCodecContext*& context, const AVStream& stream) {
    if (context)
        return context;
    AVCodecID id = stream.codecpar->codec_id;
    if (id == AV_CODEC_ID_NONE && stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        id = AV_CODEC_ID_MPEG2VIDEO;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec)
        return nullptr;
    context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    avcodec_parameters_to_context(context, stream.codecpar);
    context->pkt_timebase = stream.time_base;
    AVDictionary* options = nullptr;
    std::string palette = paletteOption(m_title->palette);
    if (codec->type == AVMEDIA_TYPE_SUBTITLE && !palette.empty())
        av_dict_set(&options, "palette", palette.c_str(), 0);
    int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        avcodec_free_context(&context);
    return context;
}

void CTitleDecoder::decodeVideo(const AVPacket* packet) {
    // With a null packet (draining), a refusal is ignored, so the remaining pictures are still
    // received.
    if (avcodec_send_packet(m_video, packet) < 0 && packet)
        return;
    for (;;) {
        AVFrame* frame = takeSpare(m_spareFrames, av_frame_alloc);
        if (!frame || avcodec_receive_frame(m_video, frame) < 0) {
            if (frame)
                m_spareFrames.push_back(frame);
            return;
        }
        if (m_video->framerate.num > 0 && m_video->framerate.den > 0)
            m_frameDuration = av_q2d(av_inv_q(m_video->framerate));
        m_width = frame->width;
        m_height = frame->height;
        m_streamAspect = frame->sample_aspect_ratio;
        double time = frame->best_effort_timestamp == AV_NOPTS_VALUE
                          ? m_videoTimes.ContinueUnstamped(m_skipBefore, m_frameDuration)
                          : m_videoTimes.Continue(
                                m_stream->TitleTime(frame->pkt_pos, frame->best_effort_timestamp),
                                m_frameDuration);
        // With the position at 10.0 s and 0.04 s pictures, a picture at 9.96 s ends at 10.0 and is
        // dropped, while one at 9.97 s is kept.
        if (time + m_frameDuration <= m_skipBefore + kTimeTolerance) {
            av_frame_unref(frame); // before the position asked for
            m_spareFrames.push_back(frame);
            continue;
        }
        m_pending.push_back({frame, time});
    }
}

void CTitleDecoder::decodeAudio(const AVPacket* packet) {
    if (avcodec_send_packet(m_audioDecoder, packet) < 0)
        return;
    while (avcodec_receive_frame(m_audioDecoder, m_decoded) == 0) {
        putAudio(*m_decoded);
        av_frame_unref(m_decoded);
    }
}

void CTitleDecoder::putAudio(const AVFrame& frame) {
    // The resampler is built from the first frame's layout, format and rate; a layout without a
    // channel order becomes the default layout for its channel count, with at least one channel.
    if (!m_resampler) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        AVChannelLayout input{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels == 0)
            av_channel_layout_default(&input, std::max(frame.ch_layout.nb_channels, 1));
        else
            av_channel_layout_copy(&input, &frame.ch_layout);
        int made = swr_alloc_set_opts2(
            &m_resampler, &stereo, AV_SAMPLE_FMT_S16, CAudioTimeline::kSampleRate, &input,
            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&input);
        if (made < 0 || swr_init(m_resampler) < 0) {
            swr_free(&m_resampler);
            return;
        }
    }
    int capacity = swr_get_out_samples(m_resampler, frame.nb_samples);
    if (capacity <= 0)
        return;
    if (m_resampled.size() < static_cast<size_t>(capacity) * 2)
        m_resampled.resize(static_cast<size_t>(capacity) * 2);
    auto* out = reinterpret_cast<uint8_t*>(m_resampled.data());
    int count = swr_convert(m_resampler, &out, capacity,
                            const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    if (count <= 0)
        return;
    double duration = static_cast<double>(count) / CAudioTimeline::kSampleRate;
    // A frame without a stamp continues from the timeline's end; stamped frames pass through the
    // continuity correction, and the time is rounded to a timeline frame index.
    double time =
        frame.best_effort_timestamp == AV_NOPTS_VALUE
            ? m_audioTimes.ContinueUnstamped(
                  static_cast<double>(m_audio.End()) / CAudioTimeline::kSampleRate, duration)
            : m_audioTimes.Continue(m_stream->TitleTime(frame.pkt_pos, frame.best_effort_timestamp),
                                    duration);
    m_audio.Put(std::llround(time * CAudioTimeline::kSampleRate), m_resampled.data(), count);
}

void CTitleDecoder::decodeSubtitle(const AVPacket* packet) {
    AVSubtitle subtitle{};
    int got = 0;
    if (avcodec_decode_subtitle2(m_subtitleDecoder, &subtitle, &got,
                                 const_cast<AVPacket*>(packet)) < 0 ||
        !got)
        return;
    // A packet without a stamp takes the time reading had reached.
    double time =
        packet->pts == AV_NOPTS_VALUE ? m_readTime : m_stream->TitleTime(packet->pos, packet->pts);
    double start = time + subtitle.start_display_time / 1000.0;
    // Display times are milliseconds after the packet: at 30.0 s, values of 0 and 4000 give 30.0
    // to 34.0 s. An open end lasts to the title's end unless the next subtitle cuts it short.
    double end = subtitle.end_display_time == UINT32_MAX
                     ? m_title->length
                     : time + subtitle.end_display_time / 1000.0;
    m_subtitles.Add(subtitle, start, end);
}

void CTitleDecoder::clearPending() {
    for (AVPacket* packet : m_videoPackets) {
        av_packet_unref(packet);
        m_sparePackets.push_back(packet);
    }
    m_videoPackets.clear();
    for (PendingPicture& pending : m_pending) {
        av_frame_unref(pending.frame);
        m_spareFrames.push_back(pending.frame);
    }
    m_pending.clear();
}

bool CTitleDecoder::ReadFailed() const {
    return m_stream && m_stream->ReadFailed();
}

AVRational CTitleDecoder::SampleAspect() const {
    bool wide = m_title && m_title->wide;
    // The title's own flag decides unless its aspect is unknown. In that case the stream's display
    // shape is compared with the midpoint of 4:3 and 16:9, about 1.556.
    if (m_title && !m_title->aspectKnown && m_streamAspect.num > 0 && m_streamAspect.den > 0) {
        // The sequence header's display shape; DVD-Video has only these two.
        double shape = av_q2d(m_streamAspect) * m_width / m_height;
        wide = shape > (4.0 / 3 + 16.0 / 9) / 2;
    }
    AVRational display = wide ? AVRational{16, 9} : AVRational{4, 3};
    AVRational sample{};
    // This is the pixel shape that gives that display shape: 16:9 at 720×480 is 7680/6480, reduced
    // to 32/27.
    av_reduce(&sample.num, &sample.den, static_cast<int64_t>(display.num) * m_height,
              static_cast<int64_t>(display.den) * m_width, 1 << 16);
    return sample;
}
