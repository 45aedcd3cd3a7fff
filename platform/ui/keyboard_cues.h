#pragma once

class QWidget;

// Keyboard cues: a window shows where its focus is once it has been used from the keyboard
// (a key pressed in it, or the focus moved by Tab), so mouse users see no focus marks.

// True when `control` has the focus and its window shows keyboard cues.
bool ShowsFocusCue(const QWidget* control);
// Turns the cues of the control's window on, redrawing the control with the focus.
void ShowKeyboardCues(QWidget* control);
