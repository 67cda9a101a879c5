// The rest of the window messages, the virtual-key codes they carry and the queued message record.
#pragma once

#include "Platform/WindowMessages.h"

#include <cstdint>

// Messages beyond the input ones of WindowMessages.h. The numbers are those the game's key and
// message tables were written against.
constexpr uint32_t MSG_DESTROY = 0x0002;
constexpr uint32_t MSG_SIZE = 0x0005;
constexpr uint32_t MSG_ACTIVATE = 0x0006;
constexpr uint32_t MSG_PAINT = 0x000F;
constexpr uint32_t MSG_CLOSE = 0x0010;
constexpr uint32_t MSG_QUIT = 0x0012;
constexpr uint32_t MSG_SETCURSOR = 0x0020;
// Key presses while Alt is held (and Alt itself) come as system keys, so that Alt+letter commands
// do not reach the ordinary key handlers.
constexpr uint32_t MSG_SYSKEYDOWN = 0x0104;
constexpr uint32_t MSG_SYSKEYUP = 0x0105;
constexpr uint32_t MSG_COMMAND = 0x0111;
constexpr uint32_t MSG_SYSCOMMAND = 0x0112;
constexpr uint32_t MSG_MBUTTONDOWN = 0x0207;
constexpr uint32_t MSG_MBUTTONUP = 0x0208;

// wParam of MSG_SIZE.
constexpr MSG_WPARAM SIZE_RESTORED = 0;
constexpr MSG_WPARAM SIZE_MINIMIZED = 1;
constexpr MSG_WPARAM SIZE_MAXHIDE = 4;
// wParam of MSG_ACTIVATE.
constexpr MSG_WPARAM ACTIVATE_INACTIVE = 0;
constexpr MSG_WPARAM ACTIVATE_ACTIVE = 1;
// lParam of MSG_SETCURSOR: the pointer is over the window's client area (low word) and the mouse
// message that caused it (high word).
constexpr MSG_LPARAM SETCURSOR_CLIENT = 1;

// Key and button state flags in wParam of mouse messages.
constexpr MSG_WPARAM MK_LBUTTON = 0x0001;
constexpr MSG_WPARAM MK_RBUTTON = 0x0002;
constexpr MSG_WPARAM MK_SHIFT = 0x0004;
constexpr MSG_WPARAM MK_CONTROL = 0x0008;
constexpr MSG_WPARAM MK_MBUTTON = 0x0010;

// One notch of the mouse wheel in the signed high word of MSG_MOUSEWHEEL's wParam; positive away
// from the player.
constexpr int WHEEL_DELTA = 120;

// lParam bits of key messages: repeat count 1 in the low word; bit 29 while Alt is held; bit 30 when
// the key was already down (auto-repeat and key-up); bit 31 on key-up.
constexpr MSG_LPARAM KEYPARAM_ALT = MSG_LPARAM(1) << 29;
constexpr MSG_LPARAM KEYPARAM_WAS_DOWN = MSG_LPARAM(1) << 30;
constexpr MSG_LPARAM KEYPARAM_RELEASED = MSG_LPARAM(1) << 31;

// Virtual-key codes of MSG_KEYDOWN / MSG_KEYUP and PLAT_GetAsyncKeyState. Letters and digits are
// their upper-case characters ('A'..'Z', '0'..'9').
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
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
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 = 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;  // to VK_F12 = 0x7B
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // backslash |
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
constexpr int VK_OEM_102 = 0xE2;     // the extra key beside left Shift

// One queued message: the window it is for (null when it is no window of ours), its id and its two
// parameters. nWindowId is the window system's id of the window (0 for posted messages without one).
struct SPlatMessage {
    WINDOW_HANDLE hWindow = nullptr;
    uint32_t nWindowId = 0;
    uint32_t nMessage = 0;
    MSG_WPARAM wParam = 0;
    MSG_LPARAM lParam = 0;
};
