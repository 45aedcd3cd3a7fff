#pragma once

#include "converter/video_edit/video_sinks.h"
#include "platform/ui/wnd.h"

#include <QImage>

// The window of the video control: shows the picture the player gave last, centred on black.
class CVideoView : public CWnd, public IVideoPictureSink {
public:
    explicit CVideoView(QWidget* parent = nullptr, int id = 0);

    void OnPicture(const uint8_t* pixels, int width, int height, int stride) override;
    // Black until the next picture.
    void Clear();
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture; // kept between pictures of one size
};
