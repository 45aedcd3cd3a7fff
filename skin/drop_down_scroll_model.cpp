#include "skin/drop_down_scroll_model.h"

#include <algorithm>

void DropDownScrollModel::SetRange(int maximum, int page) {
    m_maximum = std::max(0, maximum);
    m_page = std::clamp(page, 0, m_maximum);
    m_position = Clamp(m_position);
}

int DropDownScrollModel::Clamp(int position) const {
    return std::clamp(position, 0, m_maximum - m_page);
}

bool DropDownScrollModel::SetPosition(int position) {
    position = Clamp(position);
    if (position == m_position)
        return false;
    m_position = position;
    return true;
}

bool DropDownScrollModel::HasThumb(int height) const {
    return m_maximum > 0 && height > 16;
}

// Drawing uses H - 11 and H - 10, the hit test H - 10 and H - 9: a pixel apart, as the
// thumb's frame is one pixel inside what the hit test counts.
int DropDownScrollModel::ThumbTop(int height) const {
    return HasThumb(height)
               ? static_cast<int>(static_cast<long long>(m_position) * (height - 11) / m_maximum)
               : 0;
}

int DropDownScrollModel::ThumbLength(int height) const {
    return HasThumb(height)
               ? static_cast<int>(static_cast<long long>(m_page) * (height - 10) / m_maximum)
               : 0;
}

DropDownScrollModel::Hit DropDownScrollModel::HitTest(int y, int height) const {
    if (!HasThumb(height))
        return Hit::Nothing;
    const int top =
        static_cast<int>(static_cast<long long>(m_position) * (height - 10) / m_maximum);
    const int length = static_cast<int>(static_cast<long long>(height - 9) * m_page / m_maximum);
    if (y > top + length + 8)
        return Hit::PageDown;
    if (y > top + 2)
        return Hit::Thumb;
    return Hit::PageUp;
}

// The whole bar less the thumb's ends stands for the whole range: multiply before dividing,
// or every move of less than the bar's height would be lost.
int DropDownScrollModel::PositionAfterDrag(int startPosition, int dy, int height) const {
    if (!HasThumb(height))
        return startPosition;
    const long long moved = static_cast<long long>(dy) * m_maximum / (height - 16);
    return Clamp(static_cast<int>(startPosition + moved));
}
