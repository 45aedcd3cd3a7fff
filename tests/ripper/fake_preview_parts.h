// A made-up disc title and a recording view for the preview player. The event loop is played
// by RunPreview: it moves the clock to each wake-up the player asked for.
#pragma once

#include "ripper/preview_outputs.h"
#include "ripper/preview_player.h"
#include "ripper/preview_source.h"
#include "tests/support/fake_preview_devices.h"

#include <cmath>
#include <vector>

// A title of `length` seconds at `fps` pictures a second, each with one picture's sound.
struct FakePreviewSource : IPreviewSource {
    double fps = 25;
    double length = 60.5;
    bool runs = true;
    bool skips = true;
    double position = 0;
    int index = 0; // of the next picture after the position
    int runCount = 0;
    int disconnects = 0;
    int decoded = 0;
    std::vector<double> skips_;
    std::vector<int16_t> sound;

    bool Run(const PreviewTitle&, PreviewFormat* format) override {
        ++runCount;
        format->width = 720;
        format->height = 480;
        format->sampleRate = 48000;
        return runs;
    }
    bool Skip(double seconds) override {
        skips_.push_back(seconds);
        position = seconds;
        index = 0;
        return skips && seconds < length;
    }
    bool Next(PreviewPicture* picture) override {
        double time = index / fps;
        if (position + time >= length)
            return false;
        ++index;
        ++decoded;
        sound.assign(static_cast<size_t>(std::lround(48000 / fps)) * 2, 100);
        *picture = {time, sound.data(), static_cast<int>(sound.size())};
        return true;
    }
    bool Draw(uint8_t* pixels, int width, int height) override {
        std::fill(pixels, pixels + width * height * 4, static_cast<uint8_t>(index));
        return true;
    }
    void Disconnect() override { ++disconnects; }
};

struct ShownPicture {
    double at;       // clock
    int track;       // track bar position when shown
    uint8_t pattern; // which picture (the source's index)
};

struct RecordingPreviewView : IPreviewView {
    const FakeClock& clock;
    explicit RecordingPreviewView(const FakeClock& c) : clock(c) {}
    std::vector<ShownPicture> shown;
    int wakeAfter = -1; // -1: no wake-up asked
    int wakes = 0;
    bool pauseButton = false;
    bool idle = true;
    int trackMaximum = 100;
    int track = 0;

    int PictureWidth() const override { return 35; }
    int PictureHeight() const override { return 17; }
    void ShowPicture(const uint8_t* pixels) override {
        idle = false;
        shown.push_back({clock.now, track, pixels[0]});
    }
    void ShowIdle() override { idle = true; }
    void ShowPauseButton(bool pause) override { pauseButton = pause; }
    void SetTrackRange(int maximum) override { trackMaximum = maximum; }
    void SetTrackPosition(int seconds) override { track = seconds; }
    void WakeAfter(int ms) override {
        wakeAfter = ms;
        ++wakes;
    }
    void CancelWake() override { wakeAfter = -1; }
};

struct PreviewRig {
    FakeClock clock;
    FakePreviewSource source;
    RecordingPreviewView view{clock};
    RecordingSound sound;
    CPreviewPlayer player{source, view, sound, clock};

    // Plays the event loop for `seconds` of clock time: each wake-up the player asked for
    // comes when it is due. A 0 ms wake-up moves no time; a run of them would be a spin.
    void Run(double seconds) {
        const double until = clock.now + seconds;
        while (view.wakeAfter >= 0) {
            double at = clock.now + view.wakeAfter / 1000.0;
            if (at > until)
                break;
            clock.now = at;
            view.wakeAfter = -1;
            player.Turn();
        }
        clock.now = until;
    }
};

inline PreviewRequest TitleRequest(double start, double end, double length = 60.5) {
    PreviewRequest request;
    request.titleLength = length;
    request.rowStart = start;
    request.start = start;
    request.end = end;
    return request;
}
