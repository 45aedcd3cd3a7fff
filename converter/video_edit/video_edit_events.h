#pragma once

// What the video control tells its owner. The writer raises these between steps of work,
// from inside CVideoEdit::Step(), the player from inside Run(); a handler may call the
// control back (Stop or Pause, for instance).
class IVideoEditEvents {
public:
    virtual ~IVideoEditEvents() = default;

    // Event 2: `position` seconds of the range are written, out of `duration`.
    virtual void OnWriteProgress(double position, double duration) = 0;
    // Event 1: the whole range is written and the file is closed.
    virtual void OnWriteComplete() = 0;
    // Event 4: Run has shown the clip's first picture, at `position` seconds.
    virtual void OnClipStarted(double /*position*/) {}
};
