// The preview area of the main window: the last picture shown, drawn over the whole surface.
#pragma once

#include "platform/ui/wnd.h"

#include <QImage>
#include <cstdint>

class CPreviewSurface : public CWnd {
public:
    explicit CPreviewSurface(QWidget* parent = nullptr);

    // Takes a picture of `width` x `height` B, G, R, X pixels and repaints with it.
    void SetPicture(const uint8_t* pixels, int width, int height);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
