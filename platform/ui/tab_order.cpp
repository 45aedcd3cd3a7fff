#include "platform/ui/tab_order.h"

#include "platform/ui/wnd.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

constexpr int kRowTolerance = 10;

QWidget* TabStopOf(QWidget* control) {
    if (control->isWindow())
        return nullptr;
    // A control that hands its focus to a part of itself (its edit box) goes into the chain as
    // a whole, just before that part. Chained by the part alone, it would stay behind further
    // on, and Tab would meet it there and go back to the part.
    QWidget* proxy = control->focusProxy();
    if (proxy && control->isAncestorOf(proxy)) {
        if (!(proxy->focusPolicy() & Qt::TabFocus))
            return nullptr;
        control->setFocusPolicy(proxy->focusPolicy());
        return control;
    }
    if (control->focusPolicy() & Qt::TabFocus)
        return control;
    for (QWidget* child : control->findChildren<QWidget*>())
        if (!child->isWindow() && (child->focusPolicy() & Qt::TabFocus))
            return child;
    return nullptr;
}

struct Stop {
    QWidget* widget;
    QRect place;
};

} // namespace

void OrderTabsByLayout(QWidget* window) {
    std::vector<Stop> stops;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (QWidget* stop = TabStopOf(control))
            stops.push_back({stop, control->geometry()});
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.place.center().y() < b.place.center().y();
    });
    // Rows from the top; each row keeps the middle of its first control.
    for (size_t rowStart = 0; rowStart < stops.size();) {
        const int middle = stops[rowStart].place.center().y();
        size_t rowEnd = rowStart + 1;
        while (rowEnd < stops.size() && stops[rowEnd].place.center().y() - middle <= kRowTolerance)
            ++rowEnd;
        std::stable_sort(stops.begin() + static_cast<long>(rowStart),
                         stops.begin() + static_cast<long>(rowEnd),
                         [](const Stop& a, const Stop& b) { return a.place.x() < b.place.x(); });
        rowStart = rowEnd;
    }
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}

void OrderTabs(const CWnd& window, std::initializer_list<int> ids) {
    QWidget* previous = nullptr;
    for (int id : ids) {
        CWnd* control = window.GetDlgItem(id);
        QWidget* stop = control ? TabStopOf(control) : nullptr;
        if (!stop)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}
