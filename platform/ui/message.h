#pragma once

#include <cstdint>
#include <string>

// Window messages as the windows of both programs exchange them. The numbers are the ones the
// programs were designed around, so private and registered messages keep their values.

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

constexpr UINT WM_SETTEXT = 0x000C; // lParam: const QString*
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT WM_USER = 0x0400;

// Dialog results and the standard button ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Notification codes carried in the high word of WM_COMMAND's first parameter.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_CHANGE = 0x0300;

// Button states and dialog codes.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;

constexpr WPARAM MAKEWPARAM(int low, int high) {
    return (static_cast<WPARAM>(static_cast<std::uint16_t>(low))) |
           (static_cast<WPARAM>(static_cast<std::uint16_t>(high)) << 16);
}
constexpr int LOWORD(WPARAM value) {
    return static_cast<int>(value & 0xFFFF);
}
constexpr int HIWORD(WPARAM value) {
    return static_cast<int>((value >> 16) & 0xFFFF);
}

// Returns the number of the message registered under this name, the same number for the same
// name for the life of the process (0xC000 upwards).
UINT RegisterWindowMessage(const std::string& name);
