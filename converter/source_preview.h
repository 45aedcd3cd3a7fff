#pragma once

#include "converter/video_edit/video_player.h"
#include "profiles/source_item.h"

#include <string>

// The preview of the selected source: a still picture where the user is in the file, or its
// range played with sound. Busy from a load until the clip has started; a load that fails, or
// a clip that does not start, clears it, so one bad file never leaves the preview dead.
class SourcePreview {
public:
    explicit SourcePreview(IVideoPlayer& player) : m_player(player) {}

    // Shows the picture at `position` seconds of `path` (the start when the file is shorter);
    // does nothing while busy.
    void LoadStill(const std::string& path, double position);
    // The Preview button: plays the item's range; does nothing while busy.
    void Play(const SourceItem& item);
    // The Stop preview button: pauses where it is.
    void Pause();
    // Ends any preview (before a conversion, when the window closes) and forgets the clip.
    void Reset();
    // Event 4: the clip has started showing.
    void OnClipStarted();

    bool Busy() const { return m_busy; }
    bool Playing() const { return m_playing; }

private:
    void Started(bool ran);

    IVideoPlayer& m_player;
    bool m_busy = false;
    bool m_playing = false;
};
