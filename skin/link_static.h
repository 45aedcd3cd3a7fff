#pragma once

#include "platform/ui/wnd.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>

// A clickable link: opens its target with the desktop's default program, shows the link,
// visited and hover colours and underlines as asked.
class CLinkStatic : public CWnd {
    Q_DECLARE_TR_FUNCTIONS(CLinkStatic)

public:
    enum class Underline { Always, Never, OnHover };
    static constexpr UINT_PTR kHoverTimer = 100;

    explicit CLinkStatic(QWidget* parent = nullptr);

    void SetTarget(const QString& target);
    QString Target() const { return m_target; }
    void SetUnderline(Underline underline);
    void SetFitToText(bool fit) { m_fitToText = fit; }
    bool IsHovering() const { return m_hover; }
    bool IsVisited() const { return m_visited; }
    bool IsUnderlined() const { return m_currentFont.underline(); }
    QColor CurrentColour() const;

    // The text shown after "Unable to open hyperlink:\n\n" for a failed open's result code.
    static QString ErrorReason(int code);

    QColor linkColour{0, 0, 238};
    QColor visitedColour{85, 26, 139};
    QColor hoverColour{255, 0, 0};

protected:
    void PreSubclassWindow() override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitToText();
    void OpenTarget();

    QString m_target;
    Underline m_underline = Underline::OnHover;
    bool m_fitToText = true;
    bool m_hover = false;
    bool m_visited = false;
    QFont m_normalFont;
    QFont m_underlinedFont;
    QFont m_currentFont;
};
