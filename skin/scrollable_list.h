#pragma once

// What a list offers the skinned scroll bars that stand beside it (CListScrollBar).
//
// How a list plugs in:
//   1. Derive the list from IScrollableList and answer the six calls below from its own
//      scroll state (vertical positions count rows, horizontal ones pixels).
//   2. After its columns exist, create the header (CSkinHeader, 16 px high, at the list's top)
//      and the two bars as children of the list's parent:
//          m_vertBar = new CListScrollBar(parent, ScrollAxis::Vertical, this);
//          m_horzBar = new CListScrollBar(parent, ScrollAxis::Horizontal, this);
//          m_vertBar->PlaceBeside(geometry()); m_horzBar->PlaceBeside(geometry());
//      and hide the list's own bars. Place them again whenever the list moves or is resized.
//   3. Call Update() on both bars after the list paints, after a wheel turn, a key press or
//      release, and whenever rows are added or removed. The bars call the list back to scroll;
//      they update themselves after they did.
enum class ScrollAxis { Horizontal, Vertical };

class IScrollableList {
public:
    virtual ~IScrollableList() = default;

    // The list's scroll position along the axis: the first visible row, or the pixel offset.
    virtual int GetScrollPos(ScrollAxis axis) const = 0;
    // The largest position the list can scroll to; 0 when it cannot scroll along the axis.
    virtual int GetScrollLimit(ScrollAxis axis) const = 0;
    // One line (a row, or a few pixels) back (-1) or forward (+1).
    virtual void ScrollLine(ScrollAxis axis, int direction) = 0;
    // One page back (-1) or forward (+1).
    virtual void ScrollPage(ScrollAxis axis, int direction) = 0;
    // Scrolls by pixels; vertical amounts are whole rows' worth of pixels.
    virtual void ScrollBy(int dx, int dy) = 0;
    // The height of one row in pixels (of row 0; every row of these lists is as high).
    virtual int GetRowHeight() const = 0;
};
