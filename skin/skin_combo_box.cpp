/*
 * Implements the skinned combo box: a self-drawn face showing the selected entry, plus a drop-down
 * that receives copies of the entry texts and their widths each time it opens. Entries live in
 * m_entries, indexed from zero, and m_selection is -1 or an index into them; the list functions
 * keep the selection on the same entry across inserts and deletes. Combo-box messages are answered
 * by the same functions, and key presses become WM_KEYDOWN, so both paths meet in OnKeyDown. Only
 * arrow-key stepping posts CBN_SELCHANGE to the parent.
 */
#include "skin/skin_combo_box.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/virtual_keys.h"
#include "skin/drop_down_layout.h"
#include "skin/drop_down_scroll_bar.h"
#include "skin/focus_mark.h"
#include "skin/skin_combo_drop_down.h"
#include "skin/skin_font.h"
#include "skin/skin_table.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

// Face and arrow pixmaps come from the skin table; the drop-down is created once as a Qt child of
// the box and reused for every opening.
CSkinComboBox::CSkinComboBox(QWidget* parent) : CWnd(parent) {
    const SkinTable& skin = Skin();
    m_face = skin.comboBack;
    m_arrow = skin.comboArrow;
    setFont(SkinFont(12, false));
    setFocusPolicy(Qt::StrongFocus);
    // Not opaque: the face covers only its strip, and below it the window must show through,
    // repainted when a control under the box is hidden.
    m_dropDown = new CSkinComboDropDown(this);
}

int CSkinComboBox::AddString(const QString& text) {
    m_entries.push_back({text});
    return GetCount() - 1;
}

// Any index out of range, -1 included, appends. The selection moves up when the new entry lands at
// or before it, so it keeps its text: selection 2 with an insert at 1 becomes 3, and no selection
// stays -1.
int CSkinComboBox::InsertString(int index, const QString& text) {
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_entries.insert(m_entries.begin() + index, Entry{text});
    if (m_selection >= index)
        ++m_selection;
    return index;
}

// Deleting the selected entry clears the selection; deleting one before it moves it down by one.
// Returns the remaining count, or CB_ERR for a bad index.
int CSkinComboBox::DeleteString(int index) {
    if (!ValidIndex(index))
        return static_cast<int>(CB_ERR);
    m_entries.erase(m_entries.begin() + index);
    if (m_selection == index)
        m_selection = -1;
    else if (m_selection > index)
        --m_selection;
    update();
    return GetCount();
}

// The drop-down is closed first because it holds the texts copied when it opened.
void CSkinComboBox::ResetContent() {
    CloseDropDown();
    m_entries.clear();
    m_selection = -1;
    update();
}

// -1 clears the selection and returns -1; any other bad index also clears it but returns CB_ERR.
int CSkinComboBox::SetCurSel(int index) {
    if (index != -1 && !ValidIndex(index)) {
        m_selection = -1;
        update();
        return static_cast<int>(CB_ERR);
    }
    m_selection = index;
    update();
    return index;
}

QString CSkinComboBox::GetLBText(int index) const {
    return ValidIndex(index) ? m_entries[index].text : QString();
}

// Case-insensitive whole-text match, starting after `after`; -1 or lower searches from the first
// entry. The search does not wrap to entries before `after`.
int CSkinComboBox::FindStringExact(const QString& text, int after) const {
    for (int i = std::max(0, after + 1); i < GetCount(); ++i)
        if (m_entries[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return static_cast<int>(CB_ERR);
}

LPARAM CSkinComboBox::GetItemData(int index) const {
    return ValidIndex(index) ? m_entries[index].data : CB_ERR;
}

int CSkinComboBox::SetItemData(int index, LPARAM data) {
    if (!ValidIndex(index))
        return static_cast<int>(CB_ERR);
    m_entries[index].data = data;
    return 0;
}

// Changes the selection without notifying the parent, unlike ChooseEntry.
void CSkinComboBox::SetCurrentEntry(int index) {
    if (index != m_selection)
        SetCurSel(index);
    update();
}

// CBN_SELCHANGE carries the control id and this box. Because it is posted, the parent handles it
// after the selection below has already changed.
void CSkinComboBox::ChooseEntry(int index) {
    if (CWnd* owner = GetParentWnd())
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(this));
    if (index != m_selection)
        SetCurSel(index);
    update();
}

// An explicit dropped height wins; otherwise DropDownLayout gives room for ten rows at the font's
// line height.
int CSkinComboBox::GetDroppedHeight() const {
    if (m_droppedHeight > 0)
        return m_droppedHeight;
    return DropDownLayout::AvailableHeightFor(10, QFontMetrics(font()).height());
}

// Widths are measured only for entries still marked -1 and then cached in the entries. The box is
// handed over as its rectangle in screen coordinates.
void CSkinComboBox::OpenDropDown() {
    QStringList texts;
    std::vector<int> widths;
    texts.reserve(GetCount());
    widths.reserve(m_entries.size());
    const QFontMetrics metrics(font());
    for (Entry& entry : m_entries) {
        if (entry.width < 0)
            entry.width = metrics.horizontalAdvance(entry.text);
        texts.push_back(entry.text);
        widths.push_back(entry.width);
    }
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    m_dropDown->Open(box, font(), texts, widths, GetDroppedHeight());
}

void CSkinComboBox::CloseDropDown() {
    m_dropDown->Close();
}

bool CSkinComboBox::IsDroppedDown() const {
    return m_dropDown->IsOpen();
}

// The face is stretched to the width at its own height (kFaceHeight when missing) and the arrow
// sits one pixel from the right. The text is clipped 18 pixels short of the right edge.
void CSkinComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), m_face.isNull() ? kFaceHeight : m_face.height()),
                       m_face);
    painter.drawPixmap(width() - m_arrow.width() - 1, 1, m_arrow);
    DrawFocusMarkIfFocused(painter, this);
    if (!ValidIndex(m_selection))
        return;
    painter.setClipRect(QRect(0, 0, width() - 18, kFaceHeight));
    painter.setFont(font());
    painter.setPen(Skin().comboText);
    painter.drawText(QRect(3, 2, width(), kFaceHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     m_entries[m_selection].text);
}

// Each press toggles the drop-down, so a second press on the box closes it.
void CSkinComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SetFocus();
    if (IsDroppedDown())
        CloseDropDown();
    else
        OpenDropDown();
    update();
}

void CSkinComboBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// Moves, releases and wheel turns are accepted and dropped: they go no further up, and the wheel
// never changes the selection.
void CSkinComboBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void CSkinComboBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void CSkinComboBox::wheelEvent(QWheelEvent* event) {
    event->accept();
}

// Only Tab goes to the base class for focus movement; every other key is translated and sent as
// WM_KEYDOWN, reaching OnKeyDown.
void CSkinComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyFromQt(event->key());
    if (key == VK_TAB) {
        CWnd::keyPressEvent(event);
        return;
    }
    SendMessage(WM_KEYDOWN, key, KeyFlagsFromQt(event->modifiers()));
    event->accept();
}

// Every key but Tab stays with the box, so Enter and Escape never reach the dialog.
void CSkinComboBox::OnKeyDown(int key) {
    const bool open = IsDroppedDown();
    switch (key) {
    case VK_RETURN:
        if (open)
            m_dropDown->OnKey(key);
        else
            OpenDropDown();
        break;
    case VK_ESCAPE:
        if (open)
            m_dropDown->OnKey(key);
        break;
    // Up and Down move within an open list; with it closed they fall through and act like Left and
    // Right.
    case VK_UP:
    case VK_DOWN:
        if (open) {
            m_dropDown->OnKey(key);
            break;
        }
        [[fallthrough]];
    case VK_LEFT:
    case VK_RIGHT:
        if (!open && GetCount() > 0) {
            const bool back = key == VK_LEFT || key == VK_UP;
            // The step wraps: with 4 entries, Right from 3 gives 0 and Left from 0 gives 3. With
            // no selection, Right gives 0, and Left gives -2, which wraps to 3.
            int next = m_selection + (back ? -1 : 1);
            if (next < 0)
                next = GetCount() - 1;
            else if (next >= GetCount())
                next = 0;
            ChooseEntry(next);
        }
        break;
    default:
        break;
    }
}

// True for the box itself, its drop-down or anything inside the drop-down, so focus moving into
// the list does not close it.
bool CSkinComboBox::IsInside(const CWnd* wnd) const {
    return wnd && (wnd == this || wnd == m_dropDown || m_dropDown->isAncestorOf(wnd));
}

void CSkinComboBox::hideEvent(QHideEvent* event) {
    CloseDropDown();
    CWnd::hideEvent(event);
}

// Text widths are kept between openings; a new font measures them again.
void CSkinComboBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        for (Entry& entry : m_entries)
            entry.width = -1;
    CWnd::changeEvent(event);
}

// For string messages lParam points to a QString, and for CB_GETDROPPEDCONTROLRECT to a QRect.
// CB_GETLBTEXT copies the text and returns its length. For WM_KILLFOCUS, wParam is the window
// taking focus.
LRESULT CSkinComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(wParam);
    switch (message) {
    case CB_ADDSTRING:
        return AddString(*reinterpret_cast<const QString*>(lParam));
    case CB_INSERTSTRING:
        return InsertString(index, *reinterpret_cast<const QString*>(lParam));
    case CB_DELETESTRING:
        return DeleteString(index);
    case CB_RESETCONTENT:
        ResetContent();
        return 0;
    case CB_GETCOUNT:
        return GetCount();
    case CB_GETCURSEL:
        return GetCurSel();
    case CB_SETCURSEL:
        return SetCurSel(index);
    case CB_GETLBTEXT:
        if (!ValidIndex(index))
            return CB_ERR;
        *reinterpret_cast<QString*>(lParam) = GetLBText(index);
        return GetLBText(index).size();
    case CB_GETLBTEXTLEN:
        return ValidIndex(index) ? GetLBText(index).size() : CB_ERR;
    case CB_FINDSTRINGEXACT:
        return FindStringExact(*reinterpret_cast<const QString*>(lParam), index);
    case CB_GETITEMDATA:
        return GetItemData(index);
    case CB_SETITEMDATA:
        return SetItemData(index, lParam);
    case CB_SHOWDROPDOWN:
        wParam ? OpenDropDown() : CloseDropDown();
        return 1;
    case CB_GETDROPPEDSTATE:
        return IsDroppedDown();
    case CB_GETDROPPEDCONTROLRECT:
        *reinterpret_cast<QRect*>(lParam) =
            QRect(mapToGlobal(QPoint(0, 0)), QSize(width(), GetDroppedHeight()));
        return 1;
    case WM_GETDLGCODE:
        // Asking for every key keeps Enter, Escape and the arrows away from the dialog.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        OnKeyDown(index);
        return 0;
    case WM_KILLFOCUS:
        if (!IsInside(reinterpret_cast<const CWnd*>(wParam)))
            CloseDropDown();
        update();
        return 0;
    case WM_SETFOCUS:
        update();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
