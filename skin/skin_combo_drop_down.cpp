/*
 * Shows the combo box's list as a popup that never takes activation. Open builds a DropDownLayout
 * from the texts and their widths, places the window with Place, clips it to a rounded region,
 * fades it in on a timer and installs an application-wide event filter that closes it on presses
 * elsewhere. Mouse moves and arrow keys move the hot entry through SetHot, which repaints only the
 * old and new entry rectangles; presses, releases and Enter pass the choice to the owner through
 * ChooseEntry and CloseDropDown. Scrolling is a pixel offset that the scroll bar sets in
 * hundredths of a line and ScrollIntoView updates from the keys.
 */
#include "skin/skin_combo_drop_down.h"

#include "platform/ui/virtual_keys.h"
#include "skin/drop_down_scroll_bar.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_table.h"
#include "skin/sunken_frame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

CSkinComboDropDown::CSkinComboDropDown(CSkinComboBox* owner)
    : CWnd(owner), m_owner(owner), m_tile(Skin().comboWindow) {
    // A tool-tip kind of window: placed exactly where asked and never activated.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The scroll bar is created once and hidden; Open sizes and shows it only when the layout
    // needs one.
    m_bar = new CDropDownScrollBar(this);
    m_bar->SetColours(Qt::white, Qt::black);
    m_bar->SetTile(m_tile);
    m_bar->hide();
}

CSkinComboDropDown::~CSkinComboDropDown() {
    // Open installs the filter on the whole application, so it is removed here as well as in
    // Close; a drop-down destroyed while open does not leave it installed.
    qApp->removeEventFilter(this);
}

QRect CSkinComboDropDown::Place(const QRect& box, QSize size, const QRect& screen) {
    const int w = size.width(), h = size.height();
    // A list wider than the box is right-aligned with it and grows leftward: box x 100, width 80,
    // list width 120 gives x 60.
    int x = w > box.width() ? box.x() + box.width() - w : box.x();
    // The list starts 18 px below the box's top, not at the box's bottom edge.
    int y = box.y() + 18;
    // If the list would end within 50 px of the free area's bottom, it flips above the box. For
    // example, box y 1000, height 18, list 200, area bottom 1040: 1018 + 200 > 990, so y = 1018 -
    // 18 - 200 - 2 = 798, and the list ends 2 px above the box.
    if (y + h > screen.y() + screen.height() - 50)
        y = y - box.height() - h - 2;
    // min is applied before max, so a list larger than the area is pinned to the area's left or
    // top edge.
    x = std::max(std::min(x, screen.x() + screen.width() - w), screen.x());
    y = std::max(std::min(y, screen.y() + screen.height() - h), screen.y());
    return QRect(x, y, w, h);
}

void CSkinComboDropDown::Open(const QRect& boxOnScreen, const QFont& font, const QStringList& texts,
                              const std::vector<int>& textWidths, int availableHeight) {
    // Reopening goes through Close first, so the filter and the fade timer start fresh.
    if (m_open)
        Close();
    m_font = font;
    m_texts = texts;
    // The layout gives the window size, each entry's rectangle, lineStep, visibleCount and
    // needsScrollBar, which everything below reads.
    m_layout = DropDownLayout::Compute(QFontMetrics(font).height(), textWidths, availableHeight,
                                       boxOnScreen.width());

    // Uses the screen under the box's centre, or else the primary screen. With no screen at all,
    // the area is so large that Place does not clamp.
    QScreen* screen = QGuiApplication::screenAt(boxOnScreen.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    setGeometry(Place(boxOnScreen, QSize(m_layout.width, m_layout.height), area));

    if (m_layout.needsScrollBar) {
        // The bar sits 3 px inside the top, bottom and right edges. Range and page are in
        // hundredths of an entry: 25 texts with 10 visible give range 2500 and page 1000, the same
        // scale WM_DROPDOWN_SCROLLPOS reports.
        m_bar->setGeometry(m_layout.width - 13, 3, 10, m_layout.height - 6);
        m_bar->SetRange(static_cast<int>(texts.size()) * 100, m_layout.visibleCount * 100);
        m_bar->SetPosition(0, false);
        m_bar->show();
    } else {
        m_bar->hide();
    }

    m_open = true;
    m_scrollOffset = 0;
    // The first kIgnoredMoves pointer moves after opening leave m_hot at -1.
    m_ignoreMoves = kIgnoredMoves;
    QPainterPath rounded;
    // The window region is the same 2.5-radius rounded rectangle that paintEvent frames, one pixel
    // larger than the layout.
    rounded.addRoundedRect(QRectF(0, 0, m_layout.width + 1, m_layout.height + 1), 2.5, 2.5);
    SetWindowRgn(QRegion(rounded.toFillPolygon().toPolygon()));
    m_alpha = 0;
    // With layered alpha the window starts transparent and OnTimer adds kFadeStep every kFadeMs:
    // 13 ticks, about 260 ms, to reach 255. Without layered alpha it is opaque at once.
    if (SetLayeredAlpha(0))
        SetTimer(kFadeTimer, kFadeMs);
    else
        m_alpha = 255;
    // Installed on the application so that presses on any other widget reach eventFilter.
    qApp->installEventFilter(this);
    show();
}

void CSkinComboDropDown::Close() {
    // Returns early when already closed, so repeated calls do nothing. m_hot is reset here; Open
    // resets the scroll offset and alpha.
    if (!m_open)
        return;
    qApp->removeEventFilter(this);
    KillTimer(kFadeTimer);
    hide();
    m_open = false;
    m_hot = -1;
}

void CSkinComboDropDown::OnTimer(UINT_PTR id) {
    if (id != kFadeTimer)
        return;
    // The last step overshoots, going from 240 to 260, so alpha is clamped and the timer stopped
    // in the same tick.
    m_alpha += kFadeStep;
    if (m_alpha > 255) {
        m_alpha = 255;
        KillTimer(kFadeTimer);
    }
    SetLayeredAlpha(m_alpha);
}

QRect CSkinComboDropDown::EntryRect(int index) const {
    // Any index outside the layout, including m_hot = -1, gives an empty rectangle.
    if (index < 0 || index >= static_cast<int>(m_layout.entries.size()))
        return {};
    const DropDownLayout::Entry& e = m_layout.entries[index];
    // Layout rectangles are in content coordinates; subtracting m_scrollOffset maps them into the
    // window.
    return QRect(QPoint(e.left, e.top - m_scrollOffset),
                 QPoint(e.right, e.bottom - m_scrollOffset));
}

int CSkinComboDropDown::EntryAt(QPoint point) const {
    // The point is moved into content coordinates. The line guess assumes a 3 px top inset, and
    // only entries guess-1 to guess+1 are tested: with lineStep 15 and y 50, the guess is 3 and
    // entries 2 to 4 are checked.
    const int y = point.y() + m_scrollOffset;
    const auto& entries = m_layout.entries;
    // Entries are sorted by their top; look near the line the point falls on.
    const int step = std::max(1, m_layout.lineStep);
    const int guess = std::clamp((y - 3) / step, 0, static_cast<int>(entries.size()) - 1);
    for (int i = std::max(0, guess - 1); i < std::min<int>(entries.size(), guess + 2); ++i) {
        const auto& e = entries[i];
        if (point.x() >= e.left && point.x() <= e.right && y >= e.top && y <= e.bottom)
            return i;
    }
    return -1;
}

void CSkinComboDropDown::SetHot(int index) {
    // Redraws only the two affected entries, each grown by one pixel at the right and bottom.
    if (index == m_hot)
        return;
    const QRect old = EntryRect(m_hot);
    m_hot = index;
    update(old.adjusted(0, 0, 1, 1));
    update(EntryRect(m_hot).adjusted(0, 0, 1, 1));
}

void CSkinComboDropDown::mouseMoveEvent(QMouseEvent* event) {
    // While moves are being ignored, nothing is hit-tested. Moves over gaps, where EntryAt gives
    // -1, keep the current hot entry.
    if (m_ignoreMoves > 0) {
        --m_ignoreMoves;
        return;
    }
    const int entry = EntryAt(event->position().toPoint());
    if (entry >= 0)
        SetHot(entry);
}

void CSkinComboDropDown::mousePressEvent(QMouseEvent* event) {
    // A left press or a left release over an entry chooses it; both go through ChooseAndClose.
    if (event->button() == Qt::LeftButton)
        ChooseAndClose(EntryAt(event->position().toPoint()));
}

void CSkinComboDropDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        ChooseAndClose(EntryAt(event->position().toPoint()));
}

void CSkinComboDropDown::ChooseAndClose(int index) {
    // A miss (-1), such as a click on the frame or between entries, leaves the list open.
    if (index < 0)
        return;
    // The owner posts CBN_SELCHANGE even when the entry is already selected; closing is left to
    // the owner's CloseDropDown.
    m_owner->ChooseEntry(index);
    m_owner->CloseDropDown();
}

void CSkinComboDropDown::OnKey(int virtualKey) {
    const int count = static_cast<int>(m_layout.entries.size());
    switch (virtualKey) {
    case VK_RETURN: {
        // Enter with no hot entry closes the list without choosing anything.
        const int hot = m_hot;
        if (hot >= 0)
            m_owner->ChooseEntry(hot);
        m_owner->CloseDropDown();
        break;
    }
    case VK_ESCAPE:
        // After Escape the box itself is repainted as well.
        m_owner->CloseDropDown();
        m_owner->update();
        break;
    case VK_UP:
    case VK_DOWN: {
        if (count == 0)
            return;
        // Up and Down wrap around. With no hot entry, Down starts at 0 and Up at the last entry.
        // With count 5, Down from 4 gives (5+5)%5 = 0, and Up from 0 gives (-1+5)%5 = 4.
        int next = virtualKey == VK_DOWN ? m_hot + 1 : m_hot - 1;
        if (m_hot < 0)
            next = virtualKey == VK_DOWN ? 0 : count - 1;
        next = (next + count) % count;
        SetHot(next);
        // Moves are ignored again, so the pointer resting over the list does not take the
        // highlight straight back.
        m_ignoreMoves = kIgnoredMoves;
        ScrollIntoView(next);
        break;
    }
    default:
        break;
    }
}

void CSkinComboDropDown::ScrollIntoView(int index) {
    // index*step is the entry's top relative to the first entry. The list scrolls up so the entry
    // becomes first, or down so it becomes the last visible one: with step 15, 10 visible, offset
    // 0 and index 12, 150 < 195 gives offset 15*3 = 45.
    const int step = m_layout.lineStep;
    const int visible = m_layout.visibleCount;
    int offset = m_scrollOffset;
    if (index * step < offset)
        offset = index * step;
    else if (offset + step * visible < step * (index + 1))
        offset = std::max(0, step * (index - visible + 1));
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    if (m_layout.needsScrollBar && step > 0)
        m_bar->SetPosition(offset * 100 / step, false);
    update();
}

LRESULT CSkinComboDropDown::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPDOWN_SCROLLPOS) {
        // This is the inverse of that scale: position 300 at step 15 gives 45 px. The product is
        // taken in 64 bits, so a large position does not overflow int.
        m_scrollOffset = static_cast<int>(static_cast<long long>(m_layout.lineStep) *
                                          static_cast<long long>(wParam) / 100);
        repaint();
        return 0;
    }
    if (message == WM_KEYDOWN) { // keys the scroll bar passes on
        OnKey(static_cast<int>(wParam));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// A press anywhere outside the drop-down and its box closes it; the box handles its own.
bool CSkinComboDropDown::eventFilter(QObject* watched, QEvent* event) {
    if (m_open && (event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::MouseButtonDblClick)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Presses in this popup, in its children (the scroll bar) or on the owner box are left
        // alone, and non-widget objects are skipped. Returning false lets every press still reach
        // the widget it hit.
        if (widget && widget != this && !isAncestorOf(widget) && widget != m_owner)
            m_owner->CloseDropDown();
    }
    return false;
}

void CSkinComboDropDown::DrawTiles(QPainter& painter, const QRect& area, int yOrigin) const {
    if (m_tile.isNull() || area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    // top is the nearest tile start at or above area.top that lines up with yOrigin, so separate
    // calls tile seamlessly: tile 32, top 50, origin -10 gives 50 - 28 = 22.
    const int top = area.top() - ((area.top() - yOrigin) % m_tile.height());
    painter.drawTiledPixmap(QRect(0, top, width(), area.bottom() + 1 - top), m_tile);
    painter.restore();
}

void CSkinComboDropDown::paintEvent(QPaintEvent*) {
    const SkinTable& skin = Skin();
    QPainter painter(this);
    const int w = width(), h = height();
    // Tiles fill the inside of the 1 px border. The rounded frame is then drawn twice: clipped to
    // the top and left two pixels in the light colour, then to the bottom and right in the dark
    // colour.
    DrawTiles(painter, QRect(1, 1, w - 2, h - 2), 0);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.5, 2.5);
    painter.save();
    painter.setClipRegion(QRegion(0, 0, w, 2) + QRegion(0, 0, 2, h));
    painter.setPen(skin.lightBorder);
    painter.drawPath(frame);
    painter.setClipRegion(QRegion(0, h - 2, w, 2) + QRegion(w - 2, 0, 2, h));
    painter.setPen(skin.darkBorder);
    painter.drawPath(frame);
    painter.restore();
    if (!m_layout.entries.empty())
        DrawEntries(painter);
}

void CSkinComboDropDown::DrawEntries(QPainter& painter) {
    const SkinTable& skin = Skin();
    const int h = height();
    const auto& first = m_layout.entries.front();
    const QRect panel(QPoint(first.left, 3), QPoint(first.right, h - 3));
    // The panel spans the first entry's horizontal extent. Its tile origin moves with the scroll
    // offset, so the background scrolls with the text: tile 32 and offset 45 give -13.
    const int tileOrigin = m_tile.isNull() ? 0 : -(m_scrollOffset % m_tile.height());
    DrawTiles(painter, panel, tileOrigin);
    DrawFrame(painter, panel, skin.darkBorder, skin.lightBorder);

    painter.save();
    painter.setFont(m_font);
    const int barSpace = m_layout.needsScrollBar ? 10 : 0;
    // Text is kept 4 px inside the top and bottom and clear of the scroll bar's 10 px when the bar
    // is shown.
    const QRect clip(QPoint(0, 4), QPoint(width() - 5 - barSpace - 1, h - 4 - 1));
    painter.setClipRect(clip);
    const int textHeight = QFontMetrics(m_font).height();
    const int step = std::max(1, m_layout.lineStep);
    // Drawing starts one entry early so a partly scrolled entry is drawn: offset 45 and step 15
    // give 42/15 - 1 = 1. The loop stops at the first entry whose top lies below the window.
    const int firstVisible = std::max(0, (m_scrollOffset - 3) / step - 1);
    for (int i = firstVisible; i < static_cast<int>(m_layout.entries.size()); ++i) {
        const QRect entry = EntryRect(i);
        if (entry.top() > h)
            break;
        if (i == m_hot) {
            // The hot entry gets its own tiles and a frame, and its text moves one pixel right and
            // down in the hot colour.
            DrawTiles(painter, entry.adjusted(0, 1, 0, -1), tileOrigin);
            DrawFrame(painter, entry, skin.darkBorder, skin.lightBorder);
            painter.setPen(skin.comboHotText);
            painter.drawText(QRect(entry.left() + 3, entry.top() + 2, entry.width(), textHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_texts[i]);
        } else {
            painter.setPen(skin.comboText);
            painter.drawText(QRect(entry.left() + 2, entry.top() + 1, entry.width(), textHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_texts[i]);
        }
    }
    painter.restore();
}
