#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <vector>

class QPainter;

// A row of equally sized images drawn by index (16 x 16 for the lists' small icons). An added
// picture wider than one image is cut into as many images as fit side by side; pixels of the
// mask colour become see-through.
class CImageList {
public:
    CImageList() = default;
    CImageList(int width, int height) { Create(width, height); }

    void Create(int width, int height);
    bool IsCreated() const { return m_width > 0 && m_height > 0; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetImageSize() const { return {m_width, m_height}; }

    // Returns the index of the first image added, or -1 when nothing could be added.
    int Add(const QImage& picture, QColor maskColour);
    int Add(const QImage& picture);
    void Remove(int index);
    void RemoveAll() { m_images.clear(); }

    // Draws image `index` with its top-left corner at `at`; false for an index not held.
    bool Draw(QPainter& painter, int index, QPoint at) const;
    const QPixmap& Image(int index) const { return m_images.at(index); }

private:
    int Append(const QImage& picture);

    int m_width = 0;
    int m_height = 0;
    std::vector<QPixmap> m_images;
};
