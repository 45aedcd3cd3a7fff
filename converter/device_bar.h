#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>
#include <array>

// The message the device bar sends its parent when the user clicks a tab; wParam: the device.
constexpr UINT WM_DEVICE_BAR_CHANGE = 0xBC0;

// The six device tabs side by side (bitmaps 202 to 207 for devices 0 to 5). A click, or Left,
// Right, Home and End from the keyboard, only asks: the parent decides and shows the device it
// chose with SetDevice.
class CDeviceBar : public CWnd {
public:
    static constexpr int kFirstBitmap = 202;
    static constexpr int kTabCount = 6;

    explicit CDeviceBar(QWidget* parent = nullptr);

    void SetDevice(int device);
    int Device() const { return m_device; }
    // The tab under a point of the bar; -1 when there is none.
    int TabAt(QPoint point) const;
    QRect TabRect(int tab) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void AskFor(int tab);

    std::array<QPixmap, kTabCount> m_tabs;
    int m_device = -1;
    int m_hot = -1;
};
