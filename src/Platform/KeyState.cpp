// Whether a key or mouse button is down now, by virtual-key code.
#include "Platform/KeyState.h"

#include "Platform/MessageTranslate.h"

namespace {

// The top bit of the 16-bit result, so a key that is down reads as a negative number.
constexpr int16_t KEY_DOWN = static_cast<int16_t>(0x8000);

// The KMOD masks cover the left and the right key together. The default case stands for VK_MENU,
// the only other code the caller passes here.
bool IsModifierDown(int nVirtualKey)
{
    const SDL_Keymod modifiers = SDL_GetModState();
    switch (nVirtualKey) {
    case VK_SHIFT: return (modifiers & KMOD_SHIFT) != 0;
    case VK_CONTROL: return (modifiers & KMOD_CTRL) != 0;
    default: return (modifiers & KMOD_ALT) != 0;
    }
}

bool IsButtonDown(int nVirtualKey)
{
    const uint32_t nButtons = SDL_GetMouseState(nullptr, nullptr);
    switch (nVirtualKey) {
    case VK_LBUTTON: return (nButtons & SDL_BUTTON_LMASK) != 0;
    case VK_RBUTTON: return (nButtons & SDL_BUTTON_RMASK) != 0;
    default: return (nButtons & SDL_BUTTON_MMASK) != 0;
    }
}

// SDL's array is indexed by scancode, so the search runs backwards: each pressed key is translated
// under the current layout and compared. One match is enough when several keys give the same code.
bool IsKeyDown(int nVirtualKey)
{
    int nKeys = 0;
    const Uint8* pKeys = SDL_GetKeyboardState(&nKeys);
    if (pKeys == nullptr) return false;
    for (int i = 0; i < nKeys; ++i) {
        if (pKeys[i] && PLAT_VirtualKeyOf(SDL_Scancode(i), SDL_GetKeyFromScancode(SDL_Scancode(i))) == nVirtualKey) {
            return true;
        }
    }
    return false;
}

} // namespace

int16_t PLAT_GetAsyncKeyState(int nVirtualKey)
{
    // Without the video subsystem there is no keyboard or mouse state to ask for, so every key
    // reads as up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    bool bDown = false;
    switch (nVirtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: bDown = IsModifierDown(nVirtualKey); break;
    case VK_LBUTTON:
    case VK_RBUTTON:
    case VK_MBUTTON: bDown = IsButtonDown(nVirtualKey); break;
    default: bDown = nVirtualKey > 0 && IsKeyDown(nVirtualKey); break;
    }
    return bDown ? KEY_DOWN : 0;
}
