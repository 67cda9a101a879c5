// Whether a key or mouse button is down now, by virtual-key code.
#pragma once

#include <cstdint>

// Bit 0x8000 is set while the key (or mouse button VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) is down; 0
// otherwise, and always 0 before the window exists. VK_SHIFT, VK_CONTROL and VK_MENU stand for
// either key of the pair. Main thread only.
int16_t PLAT_GetAsyncKeyState(int nVirtualKey);
