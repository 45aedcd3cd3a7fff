#pragma once

#include "platform/ui/wnd.h"

// A static text drawn straight onto the parent's background, laid out by its static styles.
class CTransparentStatic : public CWnd {
public:
    explicit CTransparentStatic(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
