#pragma once

#include <Qt>

// Virtual key codes as WM_KEYDOWN carries them, and the modifier state of a key message.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;

// The virtual key of a Qt key; letters and digits keep their character code, keys without a
// virtual key give 0.
int VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(int virtualKey);

// A key message's modifiers travel in the high bits of its lParam, so handlers that only see
// the message can still ask whether Shift or Ctrl was held.
constexpr long long kKeyShiftHeld = 1LL << 40;
constexpr long long kKeyControlHeld = 1LL << 41;
long long KeyFlagsFromQt(Qt::KeyboardModifiers modifiers);
