#pragma once

#include "platform/ui/wnd.h"

// A frame of light lines with a bold caption that breaks its top edge.
class CSkinGroupBox : public CWnd {
public:
    explicit CSkinGroupBox(QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }

protected:
    void PreSubclassWindow() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
