// The window messages that modes and dialogs handle: ids, parameter types and their packing.
#pragma once

#include <cstdint>

// The application window as modes see it (the window layer knows what lies behind it).
using WINDOW_HANDLE = void*;
using MSG_WPARAM = uintptr_t;
using MSG_LPARAM = intptr_t;
using MSG_RESULT = intptr_t;

// Message ids. Mouse messages carry the cursor position in lParam: x in the low 16 bits and y in the
// high 16 bits, each a signed 16-bit value.
constexpr uint32_t MSG_KEYDOWN = 0x0100;
constexpr uint32_t MSG_KEYUP = 0x0101;
constexpr uint32_t MSG_CHAR = 0x0102;
constexpr uint32_t MSG_MOUSEMOVE = 0x0200;
constexpr uint32_t MSG_LBUTTONDOWN = 0x0201;
constexpr uint32_t MSG_LBUTTONUP = 0x0202;
constexpr uint32_t MSG_RBUTTONDOWN = 0x0204;
constexpr uint32_t MSG_RBUTTONUP = 0x0205;
constexpr uint32_t MSG_MOUSEWHEEL = 0x020A;

constexpr MSG_LPARAM PLAT_MakePointParam(int x, int y)
{
    return MSG_LPARAM((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}
constexpr int PLAT_PointParamX(MSG_LPARAM lParam)
{
    return int16_t(uint16_t(uintptr_t(lParam) & 0xFFFF));
}
constexpr int PLAT_PointParamY(MSG_LPARAM lParam)
{
    return int16_t(uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF));
}

// What the window system does with a message nobody handled: nothing, and the result 0.
inline MSG_RESULT PLAT_DefWindowProc(WINDOW_HANDLE, uint32_t, MSG_WPARAM, MSG_LPARAM)
{
    return 0;
}
