/*
 * Turns a title range into one packet timeline for a caller that pulls packets: Open opens the
 * decoder, works out how many output frames the range holds and calls StartAt, which seeks and
 * primes two pictures, a shown one and the one after it. Next then picks the video or audio packet
 * that is behind in time. Video packets hand out the held decoded picture with its output frame
 * index as time stamp, while audio packets are 1024-frame pool blocks filled from the decoder's 48
 * kHz timeline. The audio length follows m_frameCount, so when the title ends early both streams
 * stop together.
 */
#include "disc/title_range.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
}

namespace {

// One audio packet carries at most 1024 stereo frames, so each pool block is 1024 × 4 = 4096 bytes
// plus the input padding.
constexpr int kAudioPacketFrames = 1024;
constexpr int kBytesPerAudioFrame = 4; // 16-bit stereo
// Audio time stamps count 48 kHz sample frames from the range's start.
constexpr AVRational kAudioTimeBase{1, CAudioTimeline::kSampleRate};

} // namespace

CTitleRange::CTitleRange() = default;

CTitleRange::~CTitleRange() {
    Close();
}

void CTitleRange::Close() {
    av_frame_free(&m_held);
    av_frame_free(&m_next);
    m_decoder.Close();
    m_shells.Clear();
    av_buffer_pool_uninit(&m_soundBlocks); // blocks still in packets return to nothing
    // A count of -1 marks a range that is not open.
    m_frameCount = -1;
    m_frameIndex = m_audioFrames = 0;
}

int CTitleRange::Open(const CDvdDisc& disc, const TitleRangeChoice& choice) {
    Close();
    m_choice = choice;
    if (!m_decoder.Open(disc, choice.titleSetIndex, choice.titleIndex, choice.audio,
                        choice.subtitle))
        return AVERROR(ENOENT);
    m_held = av_frame_alloc();
    m_next = av_frame_alloc();
    m_soundBlocks = av_buffer_pool_init(
        kAudioPacketFrames * kBytesPerAudioFrame + AV_INPUT_BUFFER_PADDING_SIZE, av_buffer_alloc);
    if (!m_held || !m_next || !m_soundBlocks)
        return AVERROR(ENOMEM);
    double length = m_decoder.Title().length;
    double end = choice.end > 0 ? std::min(choice.end, length) : length;
    // An end of 0 means the whole title, and a later end is cut to the title's length. For
    // example, start 10, end 70 at 30000/1001 gives 60 × 29.97 = 1798.2, which rounds to 1798
    // frames.
    m_frameCount = std::llround((end - choice.start) * av_q2d(choice.frameRate));
    // A start at or past the end leaves no frames, and Open fails.
    if (m_frameCount <= 0)
        return AVERROR_INVALIDDATA;
    return StartAt(0);
}

// Positions the decoder `offset` seconds into the range and takes the first picture.
int CTitleRange::StartAt(double offset) {
    // The first picture goes into m_held and a lookahead into m_next, which videoPacket uses to
    // decide when to move on.
    double position = m_choice.start + offset;
    if (!m_decoder.Seek(position) || !m_decoder.NextPicture(m_held, &m_heldTime))
        return m_decoder.ReadFailed() ? AVERROR(EIO) : AVERROR_INVALIDDATA;
    m_haveNext = m_decoder.NextPicture(m_next, &m_nextTime);
    // Offset 2 s at 29.97 fps gives frame index 60, so time stamps carry on from where the offset
    // falls.
    m_frameIndex = std::llround(offset * av_q2d(m_choice.frameRate));
    // The timeline frame of the range's start, for example start 10 s gives 480000. Audio time
    // stamps stay relative to it.
    m_audioOrigin = std::llround(m_choice.start * CAudioTimeline::kSampleRate);
    m_audioFrames = std::llround(offset * CAudioTimeline::kSampleRate);
    return 0;
}

int64_t CTitleRange::audioFrameCount() const {
    // With 1798 frames at 30000/1001, this gives 1798 × 1601.6 = 2879676.8, which rounds to
    // 2879677 sound frames.
    return av_rescale_q(m_frameCount, av_inv_q(m_choice.frameRate), kAudioTimeBase);
}

bool CTitleRange::videoDone() const {
    return m_frameIndex >= m_frameCount;
}

bool CTitleRange::audioDone() const {
    return m_audioFrames >= audioFrameCount();
}

int CTitleRange::Next(AVPacket* packet) {
    bool videoLeft = !videoDone(), audioLeft = !audioDone();
    if (!videoLeft && !audioLeft)
        return AVERROR_EOF;
    // Whichever stream is behind in time goes next, so the two stay interleaved.
    bool videoFirst =
        videoLeft && (!audioLeft || av_compare_ts(m_frameIndex, av_inv_q(m_choice.frameRate),
                                                  m_audioFrames, kAudioTimeBase) <= 0);
    return videoFirst ? videoPacket(packet) : audioPacket(packet);
}

int CTitleRange::videoPacket(AVPacket* packet) {
    // The picture showing at this output frame's time: the last one that started by then.
    double target = m_choice.start + m_frameIndex / av_q2d(m_choice.frameRate);
    // A picture becomes the held one once it has started by the target time. The 0.1 ms slack
    // absorbs rounding. For example, with a target of 10.0334 and pictures at 10.00 and 10.04, the
    // 10.00 picture stays.
    while (m_haveNext && m_nextTime <= target + 1e-4) {
        std::swap(m_held, m_next);
        m_heldTime = m_nextTime;
        m_haveNext = m_decoder.NextPicture(m_next, &m_nextTime);
    }
    // With no picture left, the held one keeps being repeated until the target is two frame
    // durations past it. With 0.04 s pictures and the last at 69.96, the title ends for a target
    // of 70.04 or later.
    if (!m_haveNext && target >= m_heldTime + 2 * m_decoder.FrameDuration())
        return titleEnded(packet);
    m_held->pts = m_frameIndex;
    m_held->pkt_dts = m_frameIndex;
    // The packet's buffer comes from m_shells for the held picture, and a failure there reports
    // ENOMEM.
    packet->buf = m_shells.Wrap(m_held);
    if (!packet->buf)
        return AVERROR(ENOMEM);
    packet->data = packet->buf->data;
    packet->size = static_cast<int>(packet->buf->size);
    packet->stream_index = kVideoStream;
    packet->pts = packet->dts = m_frameIndex;
    packet->duration = 1;
    // The frame decoder only takes packets its caller vouches for.
    packet->flags |= AV_PKT_FLAG_KEY | AV_PKT_FLAG_TRUSTED;
    ++m_frameIndex;
    return 0;
}

// The title ended before the range did: at its end, or where the disc could not be read.
int CTitleRange::titleEnded(AVPacket* packet) {
    if (m_decoder.ReadFailed())
        return AVERROR(EIO);
    // The range is shortened to the pictures already delivered. Because audioFrameCount derives
    // from m_frameCount, the sound is cut to the same length.
    m_frameCount = m_frameIndex;
    return audioDone() ? AVERROR_EOF : audioPacket(packet);
}

int CTitleRange::audioPacket(AVPacket* packet) {
    // The last block may be shorter. For example, 700 frames left give a 2800-byte packet.
    int count =
        static_cast<int>(std::min<int64_t>(kAudioPacketFrames, audioFrameCount() - m_audioFrames));
    if (count <= 0)
        return AVERROR_EOF;
    packet->buf = av_buffer_pool_get(m_soundBlocks);
    if (!packet->buf)
        return AVERROR(ENOMEM);
    packet->data = packet->buf->data;
    packet->size = count * kBytesPerAudioFrame;
    // Only the padding past the used bytes is zeroed; the sound itself is written by Take.
    std::memset(packet->data + packet->size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    int64_t from = m_audioOrigin + m_audioFrames;
    // The decoder reads ahead until the timeline holds these frames, so Take finds them decoded.
    m_decoder.DecodeAudioUntil(from + count);
    m_decoder.Audio().Take(from, count, reinterpret_cast<int16_t*>(packet->data));
    packet->stream_index = kAudioStream;
    packet->pts = packet->dts = m_audioFrames;
    packet->duration = count;
    packet->flags |= AV_PKT_FLAG_KEY;
    m_audioFrames += count;
    return 0;
}
