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

constexpr UINT WM_SETFOCUS = 0x0007;  // wParam: the CWnd* that lost the focus, or null
constexpr UINT WM_KILLFOCUS = 0x0008; // wParam: the CWnd* taking the focus, or null
constexpr UINT WM_SETTEXT = 0x000C;   // lParam: const QString*
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_NOTIFY = 0x004E; // wParam: sender's id, lParam: NMHDR*
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100; // wParam: virtual key (virtual_keys.h)
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215; // the window lost the mouse capture
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5; // a click, as the user's
constexpr UINT WM_USER = 0x0400;

// Dialog results and the standard button ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Notification codes carried in the high word of WM_COMMAND's first parameter.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int EN_CHANGE = 0x0300;

// Button states and dialog codes.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;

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

class CWnd;

// The header of a WM_NOTIFY notification: who sent it and what happened. Codes are negative,
// apart from the ranges the controls define for themselves.
struct NMHDR {
    CWnd* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};
constexpr int NM_CLICK = -2;
constexpr int NM_DBLCLK = -3;
constexpr int NM_RETURN = -4;
constexpr int NM_RCLICK = -5;
constexpr int NM_SETFOCUS = -7;
constexpr int NM_KILLFOCUS = -8;

// Returns the number of the message registered under this name, the same number for the same
// name for the life of the process (0xC000 upwards).
UINT RegisterWindowMessage(const std::string& name);
