#pragma once

#include "converter/video_edit/clip_source.h"
#include "converter/video_edit/video_sinks.h"
#include "platform/preview/clock.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SwsContext;
struct SwrContext;

// Shows a range of a clip: its first picture at once, then, while it plays, each picture when
// its time has come by `clock`, its sound handed on as it is decoded (nothing while a still is
// looked for). Pictures are scaled to fit a box, keeping their shape; the buffers are made
// once per picture size.
class CClipPlayer : private IClipFrameSink {
public:
    CClipPlayer(std::unique_ptr<CClipSource> clip, double begin, double end,
                IVideoPictureSink& sink, int boxWidth, int boxHeight, const IClock& clock,
                IVideoSoundSink* sound = nullptr);
    ~CClipPlayer() override;
    CClipPlayer(const CClipPlayer&) = delete;
    CClipPlayer& operator=(const CClipPlayer&) = delete;

    // Shows the picture at the range's beginning (or the last before it when the file ends
    // there); false when the clip gives no picture.
    bool ShowFirstPicture();
    // Plays on: shows the pictures whose time has come. Returns the milliseconds until the
    // next picture is due, or -1 when paused or the range is over.
    int Advance();
    void Pause() { m_paused = true; }
    bool Paused() const { return m_paused; }
    double Position() const { return m_shownSeconds; }

private:
    bool OnVideoFrame(const AVFrame* frame, double seconds) override;
    bool OnAudioFrame(const AVFrame* frame, double seconds) override;
    bool OpenResampler(const AVFrame* frame); // false: the sound is left out
    // Decodes until a picture is held; false at the end of the file.
    bool DecodeNextPicture();
    void ShowHeld();

    std::unique_ptr<CClipSource> m_clip;
    double m_begin, m_end;
    IVideoPictureSink& m_sink;
    int m_boxWidth, m_boxHeight;
    const IClock& m_clock;
    AVFrame* m_held = nullptr; // the latest decoded picture
    bool m_holding = false;
    double m_heldSeconds = 0;
    double m_shownSeconds = 0;
    SwsContext* m_scaler = nullptr;
    IVideoSoundSink* m_sound;
    SwrContext* m_resampler = nullptr;
    std::vector<int16_t> m_samples;
    std::vector<uint8_t> m_pixels;
    int m_width = 0, m_height = 0;
    bool m_paused = false;
    bool m_started = false;
    double m_clockStart = 0; // the clock's reading when playing began
};
