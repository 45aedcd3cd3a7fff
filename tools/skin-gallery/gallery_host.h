#pragma once

#include "platform/ui/wnd.h"

// The window the gallery puts each control on: the skinned dialog background.
class GalleryHost : public CWnd {
public:
    explicit GalleryHost(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
