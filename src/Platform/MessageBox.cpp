// Message boxes: shown where a display exists, always written to the error stream and the log.
#include "Platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<PLAT_MessageLogWriter> s_pfnWriter{nullptr};
std::atomic<bool> s_bEnabled{true};

bool IsHeadlessDriver(const char* pszDriver)
{
    return pszDriver != nullptr && (std::strcmp(pszDriver, "dummy") == 0 || std::strcmp(pszDriver, "offscreen") == 0);
}

bool HasDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    const char* pszX = std::getenv("DISPLAY");
    const char* pszWayland = std::getenv("WAYLAND_DISPLAY");
    return (pszX != nullptr && *pszX != '\0') || (pszWayland != nullptr && *pszWayland != '\0');
}

} // namespace

bool PLAT_MessageBox(const char* pszText, const char* pszCaption)
{
    const char* pszShownText = pszText != nullptr ? pszText : "";
    const char* pszShownCaption = pszCaption != nullptr ? pszCaption : "";
    std::fprintf(stderr, "%s: %s\n", pszShownCaption, pszShownText);
    if (PLAT_MessageLogWriter pfnWriter = s_pfnWriter.load()) pfnWriter(pszShownCaption, pszShownText);
    if (!s_bEnabled.load() || !HasDisplay()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, pszShownCaption, pszShownText, nullptr) == 0;
}

void PLAT_SetMessageLogWriter(PLAT_MessageLogWriter pfnWriter)
{
    s_pfnWriter.store(pfnWriter);
}

void PLAT_EnableMessageBoxes(bool bEnable)
{
    s_bEnabled.store(bEnable);
}
