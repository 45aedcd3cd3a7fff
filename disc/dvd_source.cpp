/*
 * Turns the last selection into one engine input. open reads the disc, opens the title range and
 * creates two streams: wrapped decoded pictures and 16-bit 48 kHz stereo sound. Packets then come
 * either straight from the range or from the read-ahead thread, which pulls them from that same
 * range. Seek and close stop that thread before they touch the range.
 */
#include "disc/dvd_source.h"

#include "platform/placeholder.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace {

const AVRational kFrameRates[5] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};
// Decoded pictures waiting for the engine: enough to cover the uneven cost of pictures and
// of reading the disc, few enough to keep the pictures in memory small.
constexpr int kReadAheadPictures = 8;

TitleRangeChoice rangeChoice(const SourceSelection& selection) {
    TitleRangeChoice choice;
    choice.titleSetIndex = selection.titleSetIndex;
    choice.titleIndex = selection.titleIndex;
    choice.audio = selection.audio;
    choice.subtitle = selection.subtitle;
    choice.start = selection.start;
    choice.end = selection.end;
    // An index outside 0 to 4 leaves the frame rate that TitleRangeChoice starts with.
    if (selection.frameRateIndex >= 0 && selection.frameRateIndex < 5)
        choice.frameRate = kFrameRates[selection.frameRateIndex];
    return choice;
}

} // namespace

CDvdSource::CDvdSource() : m_readAhead(kReadAheadPictures, CTitleRange::kVideoStream) {}

CDvdSource::~CDvdSource() {
    close();
}

int CDvdSource::open(AVFormatContext* context) {
    close();
    if (!m_disc.Open(m_selection.path))
        return AVERROR(ENOENT);
    int result = m_range.Open(m_disc, rangeChoice(m_selection));
    if (result < 0)
        return result;
    // The frame count times one frame's length, in microseconds: 1500 frames at 25 per second give
    // 60 s, or 60,000,000.
    context->duration =
        av_rescale_q(m_range.FrameCount(), av_inv_q(m_range.FrameRate()), AV_TIME_BASE_Q);
    result = addStreams(context);
    // Reading ahead starts last because its thread calls m_range.Next, and addStreams still reads
    // the range's first picture and rates.
    return result < 0 ? result : startReadingAhead();
}

int CDvdSource::startReadingAhead() {
    // With a single thread, read_packet asks the range itself, so having no thread is a success
    // here.
    if (m_threads <= 1)
        return 0;
    return m_readAhead.Start([this](AVPacket* packet) { return m_range.Next(packet); })
               ? 0
               : AVERROR(EAGAIN);
}

int CDvdSource::addStreams(AVFormatContext* context) {
    AVStream* video = avformat_new_stream(context, nullptr);
    AVStream* audio = avformat_new_stream(context, nullptr);
    if (!video || !audio)
        return AVERROR(ENOMEM);
    // The range stamps its packets with these fixed indices, so the streams must be created in
    // exactly this order.
    if (video->index != CTitleRange::kVideoStream || audio->index != CTitleRange::kAudioStream)
        return AVERROR(EINVAL);

    // Pictures travel as references to decoded frames: no copy of a picture.
    const AVFrame& first = m_range.FirstPicture();
    AVRational frameRate = m_range.FrameRate();
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_WRAPPED_AVFRAME;
    video->codecpar->width = first.width;
    video->codecpar->height = first.height;
    video->codecpar->format = first.format;
    video->codecpar->sample_aspect_ratio = m_range.SampleAspect();
    video->sample_aspect_ratio = m_range.SampleAspect();
    video->time_base = av_inv_q(frameRate);
    video->avg_frame_rate = frameRate;
    video->r_frame_rate = frameRate;
    video->start_time = 0;
    video->duration = m_range.FrameCount();

    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    audio->codecpar->format = AV_SAMPLE_FMT_S16;
    audio->codecpar->sample_rate = CAudioTimeline::kSampleRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->codecpar->ch_layout, &stereo);
    // One frame holds two 16-bit samples, so it takes 4 bytes, and the rate is 48000 × 32 =
    // 1,536,000 bits per second.
    audio->codecpar->block_align = 4;
    audio->codecpar->bits_per_coded_sample = 16;
    audio->codecpar->bit_rate = CAudioTimeline::kSampleRate * 32;
    audio->time_base = {1, CAudioTimeline::kSampleRate};
    audio->start_time = 0;
    return 0;
}

int CDvdSource::read_packet(AVPacket* packet) {
    // The choice is made on each call, since seek and close can stop the thread between calls.
    return m_readAhead.Running() ? m_readAhead.Next(packet) : m_range.Next(packet);
}

int CDvdSource::seek(int64_t microseconds) {
    bool readingAhead = m_readAhead.Running();
    m_readAhead.Stop();
    int result = m_range.StartAt(static_cast<double>(microseconds) / AV_TIME_BASE);
    // The thread starts again only if it was running, so a source that runs on one thread stays on
    // one.
    return result < 0 || !readingAhead ? result : startReadingAhead();
}

void CDvdSource::close() {
    m_readAhead.Stop(); // before the range it reads goes
    m_range.Close();
    m_disc.Close();
}

void RegisterDvdSource() {
    // One source lives for the whole process; the engine is handed its address.
    static CDvdSource source;
    engine::register_source(PlaceholderPath(), &source);
}
