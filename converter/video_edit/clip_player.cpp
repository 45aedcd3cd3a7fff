/*
 * Plays the range of a clip into a picture sink, decoding through the clip source with itself as
 * the frame sink. DecodeNextPicture pulls packets until OnVideoFrame has stored a picture in
 * m_held, and ShowHeld scales that picture into a BGRA buffer fitted to the box and passes it on.
 * ShowFirstPicture seeks and shows the start picture; Advance takes both its clock start and the
 * range's beginning from that shown picture, then paces the later pictures against the clock.
 * Sound is resampled to 16-bit stereo and handed on only once Advance has started.
 */
#include "converter/video_edit/clip_player.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// A picture due within this much of now is shown now.
constexpr double kDueSlackSeconds = 0.005;
// The picture at the range's beginning may start up to half a frame before it.
constexpr double kStartSlackSeconds = 0.02;

// The size of a picture fitted into the box with its display shape.
void FitIntoBox(const AVFrame* frame, int boxWidth, int boxHeight, int& width, int& height) {
    // A missing or zero sample aspect counts as square pixels, and shape is the displayed width
    // over the height: a 720x576 frame with aspect 16:15 gives 720 * 16/15 / 576 = 1.333.
    double aspect = frame->sample_aspect_ratio.num > 0 ? av_q2d(frame->sample_aspect_ratio) : 1.0;
    double shape = frame->width * aspect / std::max(frame->height, 1);
    width = boxWidth;
    // The box's width is tried first; shape 1.333 in a 640x360 box gives a height of 480, which is
    // too tall, so the branch below uses height 360 and width 480.
    height = static_cast<int>(std::lround(boxWidth / shape));
    if (height > boxHeight) {
        height = boxHeight;
        width = static_cast<int>(std::lround(boxHeight * shape));
    }
    // At least one pixel each way, so the scaler is never asked for an empty picture.
    width = std::max(width, 1);
    height = std::max(height, 1);
}

} // namespace

// If m_held cannot be allocated, ShowFirstPicture returns false.
CClipPlayer::CClipPlayer(std::unique_ptr<CClipSource> clip, double begin, double end,
                         IVideoPictureSink& sink, int boxWidth, int boxHeight, const IClock& clock,
                         IVideoSoundSink* sound)
    : m_clip(std::move(clip)), m_begin(begin), m_end(end), m_sink(sink), m_boxWidth(boxWidth),
      m_boxHeight(boxHeight), m_clock(clock), m_held(av_frame_alloc()), m_sound(sound) {}

CClipPlayer::~CClipPlayer() {
    swr_free(&m_resampler);
    sws_freeContext(m_scaler);
    av_frame_free(&m_held);
}

bool CClipPlayer::OnVideoFrame(const AVFrame* frame, double seconds) {
    // Only one decoded picture is kept: a newer one replaces a held one that was never shown. A
    // failed reference makes the clip source report Failed.
    av_frame_unref(m_held);
    if (av_frame_ref(m_held, frame) < 0)
        return false;
    m_holding = true;
    // A picture without a time follows the one before it.
    m_heldSeconds = std::isnan(seconds) ? m_heldSeconds : seconds;
    return true;
}

// Converts to interleaved 16-bit stereo at the sound sink's rate. The frame's layout is copied
// into a local, which is uninitialised afterwards whatever the outcome.
bool CClipPlayer::OpenResampler(const AVFrame* frame) {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout source{};
    bool opened =
        av_channel_layout_copy(&source, &frame->ch_layout) >= 0 &&
        swr_alloc_set_opts2(&m_resampler, &stereo, AV_SAMPLE_FMT_S16, IVideoSoundSink::kSampleRate,
                            &source, static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                            0, nullptr) >= 0 &&
        swr_init(m_resampler) >= 0;
    av_channel_layout_uninit(&source);
    if (!opened) {
        swr_free(&m_resampler);
        // After any failure the sound sink is dropped for good, so later audio frames return at
        // the first check and playback goes on with pictures.
        m_sound = nullptr; // pictures only
    }
    return opened;
}

// Returns true in every case, so a problem with the sound never stops the decoding of pictures.
bool CClipPlayer::OnAudioFrame(const AVFrame* frame, double seconds) {
    // Only while playing, and only the range's own sound.
    if (!m_sound || !m_started || frame->nb_samples <= 0)
        return true;
    // Frames without a time pass through; those before the range (with the same slack the first
    // picture gets) or after its end are skipped.
    if (!std::isnan(seconds) && (seconds < m_begin - kStartSlackSeconds || seconds > m_end))
        return true;
    if (!m_resampler && !OpenResampler(frame))
        return true;
    // An upper bound on the output frames for this input plus whatever the resampler still holds.
    // The buffer is sized to that times kChannels and only ever grows.
    const int most = swr_get_out_samples(m_resampler, frame->nb_samples);
    if (most <= 0)
        return true;
    if (m_samples.size() < static_cast<std::size_t>(most) * IVideoSoundSink::kChannels)
        m_samples.resize(static_cast<std::size_t>(most) * IVideoSoundSink::kChannels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m_samples.data())};
    // The count is per channel; samples the resampler keeps back come out with later calls.
    const int frames =
        swr_convert(m_resampler, out, most, const_cast<const uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    if (frames > 0)
        m_sound->OnSound(m_samples.data(), frames);
    return true;
}

// One read may give only sound, handed on through OnAudioFrame, or nothing at all, so reading goes
// on until a picture is held. At the end, the result is m_holding, which the final drain of the
// decoders may still have set.
bool CClipPlayer::DecodeNextPicture() {
    m_holding = false;
    while (!m_holding) {
        if (m_clip->ReadNext(*this) != CClipSource::ReadResult::Frames)
            return m_holding;
    }
    return true;
}

bool CClipPlayer::ShowFirstPicture() {
    if (!m_held)
        return false;
    // The seek lands on a key picture at or before the beginning, so pictures are decoded forward
    // until one is at or after it.
    m_clip->SeekTo(m_begin);
    bool shown = false;
    while (DecodeNextPicture()) {
        shown = true;
        if (m_heldSeconds >= m_begin - kStartSlackSeconds)
            break;
    }
    // m_held keeps the last decoded picture even after DecodeNextPicture clears m_holding, so when
    // the file ends before the beginning, that earlier picture is the one shown.
    if (!shown && !m_holding)
        return false;
    ShowHeld();
    // Cleared so that Advance decodes the next picture instead of showing this one again.
    m_holding = false;
    return true;
}

void CClipPlayer::ShowHeld() {
    int width = 0, height = 0;
    FitIntoBox(m_held, m_boxWidth, m_boxHeight, width, height);
    // The cached scaler is reused while the source size, format and target size stay the same; if
    // none can be made, the picture is not shown.
    m_scaler = sws_getCachedContext(m_scaler, m_held->width, m_held->height,
                                    static_cast<AVPixelFormat>(m_held->format), width, height,
                                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return;
    // Four bytes per BGRA pixel, rows packed with no padding.
    const int stride = width * 4;
    // The pixel buffer is only remade when the fitted size changes.
    if (width != m_width || height != m_height) {
        m_pixels.assign(static_cast<std::size_t>(stride) * height, 0);
        m_width = width;
        m_height = height;
    }
    uint8_t* planes[4] = {m_pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(m_scaler, m_held->data, m_held->linesize, 0, m_held->height, planes, strides);
    m_shownSeconds = m_heldSeconds;
    m_sink.OnPicture(m_pixels.data(), width, height, stride);
}

// m_begin is replaced by the shown picture's time, so the clock counts from where playback really
// started, e.g. 9.99 when the range begins at 10.0.
int CClipPlayer::Advance() {
    if (m_paused)
        return -1;
    if (!m_started) {
        // The clock starts at the picture shown first.
        m_started = true;
        m_clockStart = m_clock.Now();
        m_begin = m_shownSeconds;
    }
    for (;;) {
        if (!m_holding && !DecodeNextPicture())
            return -1;
        // A picture past the range's end ends playback; it stays held and is never shown.
        if (m_heldSeconds > m_end)
            return -1;
        const double played = m_clock.Now() - m_clockStart;
        // How far the held picture lies ahead of the clock: with m_begin 10.0 and 0.5 s played, a
        // picture at 10.545 is due in 0.045 s, returned as 45 ms, rounded up so the wait never
        // ends early.
        const double due = m_heldSeconds - (m_begin + played);
        if (due > kDueSlackSeconds)
            return static_cast<int>(std::ceil(due * 1000));
        // Late pictures are not skipped: each one is scaled and shown in turn until one lies in
        // the future.
        ShowHeld();
        m_holding = false;
    }
}
