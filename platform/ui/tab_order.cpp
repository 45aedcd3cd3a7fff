#include "platform/ui/tab_order.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

constexpr int kRowTolerance = 10;

QWidget* TabStopOf(QWidget* control) {
    if (control->isWindow())
        return nullptr;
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
