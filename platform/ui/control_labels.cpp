/*
 * Finds the label text for a control by scanning its sibling widgets. IsLabel accepts CWnd
 * siblings with text that neither take focus nor hold a focusable child. LabelTextFor keeps the
 * closest such label to the left on the same row and the closest one above.
 */
#include "platform/ui/control_labels.h"

#include "platform/ui/wnd.h"

#include <QWidget>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kRowTolerance = 10;
constexpr int kLeftDistance = 20;
constexpr int kAboveDistance = 25;
constexpr int kAboveAlignment = 8; // a label above a control starts where it starts

bool IsLabel(const QWidget* widget) {
    const auto* wnd = dynamic_cast<const CWnd*>(widget);
    if (!wnd || wnd->isWindow() || wnd->focusPolicy() != Qt::NoFocus ||
        wnd->GetWindowText().trimmed().isEmpty())
        return false;
    // A focusable child means the widget holds controls of its own, so it is not taken as a label.
    for (const QWidget* child : wnd->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            return false;
    return true;
}

} // namespace

QString LabelTextFor(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (!parent || control->isWindow())
        return {};
    const QRect place = control->geometry();
    const CWnd* left = nullptr;
    const CWnd* above = nullptr;
    int leftGap = INT_MAX, aboveGap = INT_MAX;
    for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == control || !IsLabel(sibling))
            continue;
        const QRect label = sibling->geometry();
        const int rowOffset = std::abs(label.center().y() - place.center().y());
        // E.g. a label with centre y 45 and right edge 85, beside a control with centre y 50 and
        // left edge 100, is 5 off the row and 15 away, so both are within the limits.
        if (rowOffset <= kRowTolerance && label.left() < place.left()) {
            const int gap = place.left() - label.right();
            if (gap <= kLeftDistance && gap < leftGap) {
                leftGap = gap;
                left = static_cast<const CWnd*>(sibling);
            }
        }
        const int gapAbove = place.top() - label.bottom();
        if (gapAbove >= 0 && gapAbove <= kAboveDistance &&
            std::abs(label.left() - place.left()) <= kAboveAlignment && gapAbove < aboveGap) {
            aboveGap = gapAbove;
            above = static_cast<const CWnd*>(sibling);
        }
    }
    // A label to the left wins even when one above is nearer.
    const CWnd* label = left ? left : above;
    return label ? label->GetWindowText().trimmed() : QString();
}
