// The mouse cursor: which system cursor is shown and its display count, applied by the window layer.
#include "Platform/Cursor.h"

namespace {

int s_nCursor = PLAT_CURSOR_ARROW;
int s_nDisplayCount = 0;
PLAT_CursorHandler s_pfnHandler = nullptr;

void Notify()
{
    if (s_pfnHandler) s_pfnHandler(s_nCursor, s_nDisplayCount >= 0);
}

} // namespace

void PLAT_SetCursor(int nCursor)
{
    s_nCursor = nCursor;
    Notify();
}

int PLAT_GetCursor()
{
    return s_nCursor;
}

int PLAT_ShowCursor(bool bShow)
{
    s_nDisplayCount += bShow ? 1 : -1;
    Notify();
    return s_nDisplayCount;
}

bool PLAT_IsCursorVisible()
{
    return s_nDisplayCount >= 0;
}

void PLAT_SetCursorHandler(PLAT_CursorHandler pfnHandler)
{
    s_pfnHandler = pfnHandler;
}
