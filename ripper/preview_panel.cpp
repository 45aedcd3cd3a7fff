/*
 * Connects the preview player to the main window's widgets by implementing IPreviewView over them,
 * and owns the sound device and steady clock the player uses. The player asks to be woken through
 * WakeAfter, which starts a single-shot timer whose timeout calls Turn. Track bar scrolls reach
 * the player as seeks.
 */
#include "ripper/preview_panel.h"

#include "platform/preview/stereo_sound.h"
#include "platform/ui/control_messages.h"
#include "ripper/preview_surface.h"
#include "skin/bitmap_slider.h"

CPreviewPanel::CPreviewPanel(const PreviewControls& controls, IPreviewSource& source)
    : m_controls(controls), m_sound(std::make_unique<CStereoSound>()),
      m_clock(std::make_unique<SteadyClock>()),
      m_player(std::make_unique<CPreviewPlayer>(source, static_cast<IPreviewView&>(*this), *m_sound,
                                                *m_clock)) {
    // Each wait is its own single shot, and start() restarts a running timer, so only the latest
    // wait counts.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_player->Turn(); });
}

CPreviewPanel::~CPreviewPanel() {
    m_player.reset(); // stops while the sound and the controls are still there
}

void CPreviewPanel::OnTrackScroll(int code) {
    // The position is read from the bar itself, so the seek follows wherever the slider now
    // stands.
    if (code != TB_ENDTRACK)
        m_player->Seek(m_controls.track->GetPos());
}

int CPreviewPanel::PictureWidth() const {
    return m_controls.surface->width();
}

int CPreviewPanel::PictureHeight() const {
    return m_controls.surface->height();
}

void CPreviewPanel::ShowPicture(const uint8_t* pixels) {
    m_controls.surface->SetPicture(pixels, PictureWidth(), PictureHeight());
    if (m_controls.surface->isHidden()) {
        m_controls.idlePicture->hide();
        m_controls.surface->show();
    }
}

void CPreviewPanel::ShowIdle() {
    m_controls.surface->hide();
    m_controls.idlePicture->show();
}

void CPreviewPanel::ShowPauseButton(bool pause) {
    m_controls.pauseButton->setVisible(pause);
    m_controls.playButton->setVisible(!pause);
}

void CPreviewPanel::SetTrackRange(int maximum) {
    m_controls.track->SetRange(0, maximum);
}

void CPreviewPanel::SetTrackPosition(int seconds) {
    if (m_controls.track->GetPos() != seconds)
        m_controls.track->SetPos(seconds);
}

void CPreviewPanel::WakeAfter(int milliseconds) {
    m_timer.start(milliseconds);
}

void CPreviewPanel::CancelWake() {
    m_timer.stop();
}
