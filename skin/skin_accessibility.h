#pragma once

// Makes the skinned controls describe themselves to the platform's accessibility interface
// (screen readers): each with its role, a name (its own text, its tooltip, or the label beside
// it), its state and, where it has one, its value; the lists as tables of their cell texts.
// Other windows of ours get a plain description: a name from the same places and the role a
// class gives itself with SetAccessibleRole. Safe to call more than once.
void InstallSkinAccessibility();

class QWidget;
// Sets the role (a QAccessible::Role) that a window of ours that is no skinned control
// reports; without one it reports a picture, or a pane when it holds other controls.
void SetAccessibleRole(QWidget* widget, int role);
