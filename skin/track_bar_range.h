#pragma once

// The values of a track bar: a range, a position kept inside it, line and page steps, and
// where the thumb stands on a channel of a given width. A range of no width keeps the thumb
// at the start.
class TrackBarRange {
public:
    void SetRange(int minimum, int maximum);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    // Returns whether the position changed.
    bool SetPos(int position);
    int Pos() const { return m_pos; }
    void SetLineSize(int size) { m_line = size; }
    int LineSize() const { return m_line; }
    void SetPageSize(int size) { m_page = size; }
    int PageSize() const { return m_page; }

    // The thumb's left edge on a channel `width` wide for a thumb `thumbWidth` wide.
    int ThumbLeft(int width, int thumbWidth) const;
    // The position whose thumb would start at `left`.
    int PositionAt(int left, int width, int thumbWidth) const;
    // The tip shown over the track bar: the position in percent of the maximum.
    int Percent() const;

private:
    int m_min = 0, m_max = 100, m_pos = 0;
    int m_line = 1, m_page = 20;
};
