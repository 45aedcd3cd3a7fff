/*
 * A frameless top-level window of fixed size that paints the skinned dialog background over
 * itself.
 */
#include "tools/skin-gallery/gallery_host.h"

#include "skin/skinned_dialog_background.h"

#include <QPainter>

GalleryHost::GalleryHost(QSize size) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(size);
}

void GalleryHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSkinnedDialogBackground(this, painter);
}
