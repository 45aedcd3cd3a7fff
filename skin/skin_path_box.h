#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>
#include <QString>
#include <cstddef>

// The box that shows the output folder: the skin's edit face with the path in black, cut at
// the right edge. It holds a path of any length.
class CSkinPathBox : public CWnd {
public:
    explicit CSkinPathBox(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    // Copies the text (UTF-8, with its terminating zero) only when it fits in `capacity`
    // bytes; the buffer is left as it was otherwise. Returns whether it was copied.
    bool GetText(char* buffer, std::size_t capacity) const;
    void Enable(bool on);

protected:
    void PreSubclassWindow() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QPixmap m_face;
};
