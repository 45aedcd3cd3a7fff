/*
 * Translates keys between Qt codes and virtual-key numbers through one table of pairs, searched in
 * order in both directions. Digits and letters pass through unchanged, and any other key maps to
 * 0.
 */
#include "platform/ui/virtual_keys.h"

#include <utility>

namespace {

constexpr std::pair<int, int> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_F1, VK_F1},
};

} // namespace

int VirtualKeyFromQt(int qtKey) {
    for (const auto& [qt, vk] : kKeys)
        if (qt == qtKey)
            return vk;
    // Qt's codes for 0–9 and A–Z equal their ASCII values, which are also the virtual keys, so
    // they pass through unchanged.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return 0;
}

int QtKeyFromVirtualKey(int virtualKey) {
    // Because the search runs in order, VK_TAB gives back Qt::Key_Tab and VK_RETURN gives
    // Qt::Key_Return: the first of the pairs that share a virtual key.
    for (const auto& [qt, vk] : kKeys)
        if (vk == virtualKey)
            return qt;
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    return 0;
}

long long KeyFlagsFromQt(Qt::KeyboardModifiers modifiers) {
    long long flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kKeyShiftHeld;
    if (modifiers & Qt::ControlModifier)
        flags |= kKeyControlHeld;
    return flags;
}
