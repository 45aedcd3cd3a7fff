#include "disc/dvd_source.h"

#include "platform/placeholder.h"
#include "platform/registry.h"

#include <charconv>
#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace {

constexpr const char* kSelectionKey = "Software\\doru\\Param\\";
constexpr int kAudioPacketFrames = 1024;
const AVRational kFrameRates[5] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};

template <typename Number> Number readEntry(const CRegistry& registry, const char* name) {
    std::string text = registry.DefaultValue(std::string(kSelectionKey) + name).value_or("");
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void releaseWrappedFrame(void*, uint8_t* data) {
    auto* frame = reinterpret_cast<AVFrame*>(data);
    av_frame_free(&frame);
}

} // namespace

SourceSelection ReadSourceSelection(const CRegistry& registry) {
    SourceSelection selection;
    selection.path = registry.DefaultValue(std::string(kSelectionKey) + "path").value_or("");
    selection.audio = readEntry<int>(registry, "audio");
    selection.subtitle = readEntry<int>(registry, "subtitle");
    selection.titleIndex = readEntry<int>(registry, "title set");
    selection.titleSetIndex = readEntry<int>(registry, "title");
    selection.start = readEntry<double>(registry, "start");
    selection.end = readEntry<double>(registry, "end");
    selection.frameRateIndex = readEntry<int>(registry, "fps");
    return selection;
}

CDvdSource::CDvdSource(const CRegistry& registry) : m_registry(registry) {}

CDvdSource::~CDvdSource() {
    close();
}

int CDvdSource::open(AVFormatContext* context) {
    close();
    m_selection = ReadSourceSelection(m_registry);
    if (m_selection.frameRateIndex >= 0 && m_selection.frameRateIndex < 5)
        m_frameRate = kFrameRates[m_selection.frameRateIndex];
    if (!m_disc.Open(m_selection.path) ||
        !m_decoder.Open(m_disc, m_selection.titleSetIndex, m_selection.titleIndex,
                        m_selection.audio, m_selection.subtitle))
        return AVERROR(ENOENT);
    m_held = av_frame_alloc();
    m_next = av_frame_alloc();
    if (!m_held || !m_next)
        return AVERROR(ENOMEM);
    double length = m_decoder.Title().length;
    double end = m_selection.end > 0 ? std::min(m_selection.end, length) : length;
    m_frameCount = std::llround((end - m_selection.start) * av_q2d(m_frameRate));
    if (m_frameCount <= 0)
        return AVERROR_INVALIDDATA;
    int result = startAt(0);
    if (result < 0)
        return result;
    context->duration = av_rescale_q(m_frameCount, av_inv_q(m_frameRate), AV_TIME_BASE_Q);
    return addStreams(context);
}

// Positions the decoder `offset` seconds into the range and takes the first picture.
int CDvdSource::startAt(double offset) {
    double position = m_selection.start + offset;
    if (!m_decoder.Seek(position) || !m_decoder.NextPicture(m_held, &m_heldTime))
        return AVERROR_INVALIDDATA;
    m_haveNext = m_decoder.NextPicture(m_next, &m_nextTime);
    m_titleEnded = !m_haveNext;
    m_frameIndex = std::llround(offset * av_q2d(m_frameRate));
    m_audioOrigin = std::llround(m_selection.start * CAudioTimeline::kSampleRate);
    m_audioFrames = std::llround(offset * CAudioTimeline::kSampleRate);
    return 0;
}

int CDvdSource::addStreams(AVFormatContext* context) {
    AVStream* video = avformat_new_stream(context, nullptr);
    AVStream* audio = avformat_new_stream(context, nullptr);
    if (!video || !audio)
        return AVERROR(ENOMEM);
    m_videoStream = video->index;
    m_audioStream = audio->index;

    // Pictures travel as references to decoded frames: no copy of a picture.
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_WRAPPED_AVFRAME;
    video->codecpar->width = m_held->width;
    video->codecpar->height = m_held->height;
    video->codecpar->format = m_held->format;
    video->codecpar->sample_aspect_ratio = m_decoder.SampleAspect();
    video->sample_aspect_ratio = m_decoder.SampleAspect();
    video->time_base = av_inv_q(m_frameRate);
    video->avg_frame_rate = m_frameRate;
    video->r_frame_rate = m_frameRate;
    video->start_time = 0;
    video->duration = m_frameCount;

    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    audio->codecpar->format = AV_SAMPLE_FMT_S16;
    audio->codecpar->sample_rate = CAudioTimeline::kSampleRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->codecpar->ch_layout, &stereo);
    audio->codecpar->block_align = 4;
    audio->codecpar->bits_per_coded_sample = 16;
    audio->codecpar->bit_rate = CAudioTimeline::kSampleRate * 32;
    audio->time_base = {1, CAudioTimeline::kSampleRate};
    audio->start_time = 0;
    return 0;
}

bool CDvdSource::videoDone() const {
    return m_frameIndex >= m_frameCount;
}

bool CDvdSource::audioDone() const {
    int64_t total = av_rescale_q(m_frameCount, av_inv_q(m_frameRate),
                                 AVRational{1, CAudioTimeline::kSampleRate});
    return m_audioFrames >= total;
}

int CDvdSource::read_packet(AVPacket* packet) {
    bool videoLeft = !videoDone(), audioLeft = !audioDone();
    if (!videoLeft && !audioLeft)
        return AVERROR_EOF;
    // Whichever stream is behind in time goes next, so the two stay interleaved.
    bool videoFirst =
        videoLeft &&
        (!audioLeft || av_compare_ts(m_frameIndex, av_inv_q(m_frameRate), m_audioFrames,
                                     {1, CAudioTimeline::kSampleRate}) <= 0);
    return videoFirst ? videoPacket(packet) : audioPacket(packet);
}

int CDvdSource::videoPacket(AVPacket* packet) {
    // The picture showing at this output frame's time: the last one that started by then.
    double target = m_selection.start + m_frameIndex / av_q2d(m_frameRate);
    while (m_haveNext && m_nextTime <= target + 1e-4) {
        std::swap(m_held, m_next);
        m_heldTime = m_nextTime;
        m_haveNext = m_decoder.NextPicture(m_next, &m_nextTime);
    }
    if (!m_haveNext && target >= m_heldTime + 2 * m_decoder.FrameDuration()) {
        m_frameCount = m_frameIndex; // the title ended before the range did
        return audioDone() ? AVERROR_EOF : audioPacket(packet);
    }
    AVFrame* copy = av_frame_clone(m_held);
    if (!copy)
        return AVERROR(ENOMEM);
    copy->pts = m_frameIndex;
    copy->pkt_dts = m_frameIndex;
    packet->buf = av_buffer_create(reinterpret_cast<uint8_t*>(copy), sizeof(*copy),
                                   releaseWrappedFrame, nullptr, 0);
    if (!packet->buf) {
        av_frame_free(&copy);
        return AVERROR(ENOMEM);
    }
    packet->data = reinterpret_cast<uint8_t*>(copy);
    packet->size = sizeof(*copy);
    packet->stream_index = m_videoStream;
    packet->pts = packet->dts = m_frameIndex;
    packet->duration = 1;
    // The frame decoder only takes packets its caller vouches for.
    packet->flags |= AV_PKT_FLAG_KEY | AV_PKT_FLAG_TRUSTED;
    ++m_frameIndex;
    return 0;
}

int CDvdSource::audioPacket(AVPacket* packet) {
    int64_t total = av_rescale_q(m_frameCount, av_inv_q(m_frameRate),
                                 AVRational{1, CAudioTimeline::kSampleRate});
    int count = static_cast<int>(std::min<int64_t>(kAudioPacketFrames, total - m_audioFrames));
    if (count <= 0)
        return AVERROR_EOF;
    int result = av_new_packet(packet, count * 4);
    if (result < 0)
        return result;
    int64_t from = m_audioOrigin + m_audioFrames;
    m_decoder.DecodeAudioUntil(from + count);
    m_decoder.Audio().Take(from, count, reinterpret_cast<int16_t*>(packet->data));
    packet->stream_index = m_audioStream;
    packet->pts = packet->dts = m_audioFrames;
    packet->duration = count;
    packet->flags |= AV_PKT_FLAG_KEY;
    m_audioFrames += count;
    return 0;
}

int CDvdSource::seek(int64_t microseconds) {
    return startAt(static_cast<double>(microseconds) / AV_TIME_BASE);
}

void CDvdSource::close() {
    av_frame_free(&m_held);
    av_frame_free(&m_next);
    m_decoder.Close();
    m_disc.Close();
    m_frameCount = -1;
    m_frameIndex = m_audioFrames = 0;
}

void RegisterDvdSource() {
    static const CRegistry registry = CRegistry::CurrentUser();
    static CDvdSource source(registry);
    engine::register_source(PlaceholderPath(), &source);
}
