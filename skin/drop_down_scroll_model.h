#pragma once

// The arithmetic of the drop-down's slim scroll bar: a position from 0 to maximum - page, in
// hundredths of an entry, over a bar of `height` pixels. A bar without entries, or one too
// short to hold a thumb (16 px or less), shows no thumb and does not move.
class DropDownScrollModel {
public:
    void SetRange(int maximum, int page);
    int Maximum() const { return m_maximum; }
    int Page() const { return m_page; }
    int Position() const { return m_position; }
    int Clamp(int position) const;
    // Sets the clamped position; true when it changed.
    bool SetPosition(int position);

    bool HasThumb(int height) const;
    // The drawn thumb: its frame runs from ThumbTop + 1 to ThumbTop + ThumbLength + 9.
    int ThumbTop(int height) const;
    int ThumbLength(int height) const;

    enum class Hit { PageUp, Thumb, PageDown, Nothing };
    Hit HitTest(int y, int height) const;
    // The position after the pointer moved `dy` pixels while dragging the thumb.
    int PositionAfterDrag(int startPosition, int dy, int height) const;

private:
    int m_maximum = 0;
    int m_page = 0;
    int m_position = 0;
};
