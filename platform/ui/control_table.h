#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class CWnd;
class QWidget;

// One line of a window's control table: id, class, text, rectangle, style, as a dialog
// template lists its controls.
struct ControlEntry {
    int id;
    std::function<CWnd*(QWidget* parent)> create;
    QString text;
    QRect rect;
    unsigned style = 0;
    bool visible = true;
};

template <class C>
ControlEntry Control(int id, const QString& text, QRect rect, unsigned style = 0,
                     bool visible = true) {
    return {id, [](QWidget* parent) -> CWnd* { return new C(parent); }, text, rect, style, visible};
}

class ControlTable {
public:
    // Creates each control as a child of `parent`, sets its id, text, style and rectangle,
    // then lets it attach (PreSubclassWindow). The Tab order of the parent's controls then
    // follows their places.
    static void Create(CWnd* parent, const std::vector<ControlEntry>& controls);
};
