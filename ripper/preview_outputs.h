// Where the preview puts what it plays, and the clock it paces by. The main window answers
// with its preview surface, buttons, track bar and a timer; tests answer with recorders.
#pragma once

#include "platform/preview/clock.h"
#include "platform/preview/preview_sound.h"
#include "platform/preview/preview_waker.h"

#include <cstdint>

class IPreviewView : public IPreviewWaker {
public:
    // The size pictures are drawn at: the preview surface's.
    virtual int PictureWidth() const = 0;
    virtual int PictureHeight() const = 0;
    // Shows a picture of PictureWidth() x PictureHeight() B, G, R, X pixels on the surface.
    virtual void ShowPicture(const uint8_t* pixels) = 0;
    // Puts the idle picture back in place of the surface.
    virtual void ShowIdle() = 0;
    // Shows the pause button (true) or the play button (false) in their common place.
    virtual void ShowPauseButton(bool pause) = 0;
    virtual void SetTrackRange(int maximum) = 0;
    virtual void SetTrackPosition(int seconds) = 0;
};
