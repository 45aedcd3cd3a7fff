#include "converter/source_preview.h"

namespace {
constexpr int kPreviewBitsPerPixel = 24;
}

void SourcePreview::LoadStill(const std::string& path, double position) {
    if (m_busy)
        return;
    m_player.Stop();
    m_playing = false;
    m_busy = true;
    const double duration = m_player.Duration(path);
    m_player.Reset();
    m_player.SetBitsPerPixel(kPreviewBitsPerPixel);
    const double start = position > duration ? 0 : position;
    Started(m_player.LoadRange(path, start, duration, false) && m_player.Run());
}

void SourcePreview::Play(const SourceItem& item) {
    if (m_busy)
        return;
    m_busy = true;
    m_playing = true;
    m_player.Reset();
    const std::string& path = item.sourcePath;
    Started(m_player.LoadRange(path, item.beginSeconds, item.endSeconds, true) &&
            m_player.CompleteRange(path, item.beginSeconds, item.endSeconds) && m_player.Run());
}

void SourcePreview::Started(bool ran) {
    if (!ran) {
        m_busy = false;
        m_playing = false;
    }
}

void SourcePreview::Pause() {
    m_player.Pause();
    m_playing = false;
}

void SourcePreview::Reset() {
    m_player.Stop();
    m_player.Reset();
    m_busy = false;
    m_playing = false;
}

void SourcePreview::OnClipStarted() {
    if (!m_playing)
        m_player.Pause();
    m_busy = false;
}
