// The mouse cursor: which system cursor is shown and its display count, applied by the window layer.
#pragma once

#include <cstdint>

// System cursor names.
constexpr int PLAT_CURSOR_ARROW = 32512;
constexpr int PLAT_CURSOR_WAIT = 32514;
constexpr int PLAT_CURSOR_CROSS = 32515;

// Makes the named cursor current.
void PLAT_SetCursor(int nCursor);
int PLAT_GetCursor();
// Raises (show) or lowers the display count and returns the new count; the cursor is visible while
// the count is 0 or more. The count starts at 0.
int PLAT_ShowCursor(bool bShow);
bool PLAT_IsCursorVisible();

// Called after every change with the current cursor and its visibility; null (the default) keeps the
// state in memory only, as tests and tools need.
using PLAT_CursorHandler = void (*)(int nCursor, bool bVisible);
void PLAT_SetCursorHandler(PLAT_CursorHandler pfnHandler);
