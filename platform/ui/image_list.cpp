/*
 * Cuts added pictures into fixed-size tiles kept as pixmaps in order, so a strip of icons becomes
 * consecutive indices. Both Add overloads convert to ARGB first, and one also clears the mask
 * colour; they then share Append.
 */
#include "platform/ui/image_list.h"

#include "platform/ui/transparent_colour.h"

#include <QPainter>

void CImageList::Create(int width, int height) {
    m_width = width;
    m_height = height;
    m_images.clear();
}

int CImageList::Add(const QImage& picture, QColor maskColour) {
    return Append(WithColourTransparent(picture, maskColour));
}

int CImageList::Add(const QImage& picture) {
    return Append(picture.convertToFormat(QImage::Format_ARGB32));
}

int CImageList::Append(const QImage& picture) {
    // Only whole tiles are kept. At width 16, a 40-pixel strip gives 2 images (x = 0 and 16), and
    // its last 8 columns are dropped.
    if (!IsCreated() || picture.width() < m_width)
        return -1;
    const int first = GetImageCount();
    for (int x = 0; x + m_width <= picture.width(); x += m_width) {
        QImage image(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), picture, QRect(x, 0, m_width, m_height));
        painter.end();
        m_images.push_back(QPixmap::fromImage(image));
    }
    return first;
}

void CImageList::Remove(int index) {
    if (index >= 0 && index < GetImageCount())
        m_images.erase(m_images.begin() + index);
}

bool CImageList::Draw(QPainter& painter, int index, QPoint at) const {
    if (index < 0 || index >= GetImageCount())
        return false;
    painter.drawPixmap(at, m_images[index]);
    return true;
}
