// The main window's preview: the player wired to the preview surface, the idle picture, the
// play, pause and stop buttons, the track bar, a timer that wakes the player when its next
// picture is due, and the sound device.
#pragma once

#include "ripper/preview_outputs.h"
#include "ripper/preview_player.h"

#include <QTimer>
#include <memory>

class CBitmapSlider;
class CPreviewSurface;
class IPreviewSource;

struct PreviewControls {
    CPreviewSurface* surface = nullptr;
    QWidget* idlePicture = nullptr;
    QWidget* playButton = nullptr;
    QWidget* pauseButton = nullptr;
    CBitmapSlider* track = nullptr;
};

class CPreviewPanel : private IPreviewView {
public:
    CPreviewPanel(const PreviewControls& controls, IPreviewSource& source);
    ~CPreviewPanel() override;

    CPreviewPlayer& Player() { return *m_player; }
    // A horizontal scroll code of the track bar: every move but the end of one seeks.
    void OnTrackScroll(int code);

private:
    int PictureWidth() const override;
    int PictureHeight() const override;
    void ShowPicture(const uint8_t* pixels) override;
    void ShowIdle() override;
    void ShowPauseButton(bool pause) override;
    void SetTrackRange(int maximum) override;
    void SetTrackPosition(int seconds) override;
    void WakeAfter(int milliseconds) override;
    void CancelWake() override;

    PreviewControls m_controls;
    QTimer m_timer;
    std::unique_ptr<IPreviewSound> m_sound;
    std::unique_ptr<IClock> m_clock;
    std::unique_ptr<CPreviewPlayer> m_player;
};
