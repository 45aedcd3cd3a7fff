#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>

// A 32 x 32 icon drawn over the parent's background.
class CIconStatic : public CWnd {
public:
    explicit CIconStatic(QWidget* parent = nullptr);
    void SetIcon(const QPixmap& icon);
    const QPixmap& Icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};
