/*
 * Draws a row of device tabs from bitmaps and turns clicks and the Left, Right, Home and End keys
 * into a request to the parent window; the shown tab changes only when the parent calls SetDevice.
 * The tab under the pointer is tracked separately so it can be drawn brighter, and every repaint
 * lays the tabs out from the first bitmap's width.
 */
#include "converter/device_bar.h"

#include "platform/ui/keyboard_cues.h"
#include "platform/ui/resources.h"
#include "skin/focus_mark.h"
#include "skin/skin_accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

const QColor kSelectedMark(224, 119, 43);

} // namespace

CDeviceBar::CDeviceBar(QWidget* parent) : CWnd(parent) {
    for (int i = 0; i < kTabCount; ++i) {
        m_tabs[i] = LoadBitmap(kFirstBitmap + i);
        // Pixels of kSeeThroughColour become transparent, so the window's background shows around
        // each tab's shape.
        m_tabs[i].setMask(m_tabs[i].createMaskFromColor(kSeeThroughColour));
    }
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    SetAccessibleRole(this, QAccessible::PageTabList);
    setAccessibleName(QCoreApplication::translate("CDeviceBar", "Devices"));
}

void CDeviceBar::SetDevice(int device) {
    // Skips the repaint when nothing changed; m_device starts at -1, so the first call with a real
    // device repaints.
    if (device == m_device)
        return;
    m_device = device;
    update();
}

QRect CDeviceBar::TabRect(int tab) const {
    // All tabs take the first bitmap's width; if it failed to load, the bar is split evenly, e.g.
    // a 436-pixel bar gives 72-pixel tabs.
    const int tabWidth = m_tabs[0].isNull() ? width() / kTabCount : m_tabs[0].width();
    return QRect(tab * tabWidth, 0, tabWidth, height());
}

int CDeviceBar::TabAt(QPoint point) const {
    for (int tab = 0; tab < kTabCount; ++tab)
        if (TabRect(tab).contains(point))
            return tab;
    return -1;
}

// The chosen tab is drawn whole with a mark along its foot, and the focus mark around it; the
// others paler, brighter under the pointer.
void CDeviceBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int tab = 0; tab < kTabCount; ++tab) {
        const QRect at = TabRect(tab);
        const bool chosen = tab == m_device;
        painter.setOpacity(chosen ? 1.0 : (tab == m_hot && isEnabled() ? 0.85 : 0.6));
        painter.drawPixmap(at.topLeft(), m_tabs[tab]);
        if (chosen) {
            painter.setOpacity(1.0);
            painter.fillRect(at.left() + 2, at.bottom() - 1, at.width() - 4, 2, kSelectedMark);
            if (ShowsFocusCue(this))
                DrawFocusMark(painter, at);
        }
    }
}

void CDeviceBar::mousePressEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    // Other buttons, and clicks past the last tab, fall through to the base handler.
    if (event->button() != Qt::LeftButton || tab < 0) {
        CWnd::mousePressEvent(event);
        return;
    }
    AskFor(tab);
}

void CDeviceBar::keyPressEvent(QKeyEvent* event) {
    int tab;
    switch (event->key()) {
    case Qt::Key_Left:
        // With no device shown yet (-1), Left gives max(0, -2) = 0 and Right gives min(5, 0) = 0,
        // so both ask for the first tab.
        tab = std::max(0, m_device - 1);
        break;
    case Qt::Key_Right:
        tab = std::min(kTabCount - 1, m_device + 1);
        break;
    case Qt::Key_Home:
        tab = 0;
        break;
    case Qt::Key_End:
        tab = kTabCount - 1;
        break;
    default:
        CWnd::keyPressEvent(event);
        return;
    }
    if (tab != m_device)
        AskFor(tab);
}

void CDeviceBar::AskFor(int tab) {
    // Without a parent window the request is dropped.
    if (CWnd* parent = GetParentWnd())
        parent->SendMessage(WM_DEVICE_BAR_CHANGE, static_cast<WPARAM>(tab), 0);
}

void CDeviceBar::mouseMoveEvent(QMouseEvent* event) {
    const int hot = TabAt(event->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
    CWnd::mouseMoveEvent(event);
}

void CDeviceBar::leaveEvent(QEvent*) {
    m_hot = -1;
    update();
}
