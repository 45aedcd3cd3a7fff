/*
 * Keeps the cue state as a dynamic property on the top-level window, so all its controls share one
 * flag, which nothing here ever clears.
 */
#include "platform/ui/keyboard_cues.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kCuesProperty = "keyboardCues";
}

bool ShowsFocusCue(const QWidget* control) {
    return control->hasFocus() && control->window()->property(kCuesProperty).toBool();
}

void ShowKeyboardCues(QWidget* control) {
    QWidget* window = control->window();
    if (window->property(kCuesProperty).toBool())
        return;
    window->setProperty(kCuesProperty, true);
    if (QWidget* focused = window->focusWidget())
        focused->update();
}
