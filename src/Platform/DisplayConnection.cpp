// CPlatDisplayConnection: the program's hold on the display from start-up to the end.
#include "Platform/DisplayConnection.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

bool IsOffScreenDriver(const char* pszDriver)
{
    return pszDriver != nullptr && (std::strcmp(pszDriver, "offscreen") == 0 || std::strcmp(pszDriver, "dummy") == 0);
}

const char* ValueOf(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue != nullptr && *pszValue != '\0' ? pszValue : nullptr;
}

// Picks the most specific reason. A display named in the environment comes first, DISPLAY before
// WAYLAND_DISPLAY, then an off-screen driver chosen through SDL_VIDEODRIVER, and last the unset
// DISPLAY. A variable set to an empty string counts as unset.
std::string NoDisplayText(const char* pszOffScreenDriver)
{
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* pszValue = ValueOf(pszName)) {
            return std::string("the display \"") + pszValue + "\" could not be opened";
        }
    }
    if (pszOffScreenDriver != nullptr && ValueOf("SDL_VIDEODRIVER") != nullptr) {
        return std::string("the video driver \"") + pszOffScreenDriver + "\" shows nothing";
    }
    return "DISPLAY is not set";
}

} // namespace

CPlatDisplayConnection::~CPlatDisplayConnection()
{
    Close();
}

bool CPlatDisplayConnection::Open(std::string& why)
{
    // SDL counts the starts of a subsystem, while m_bOpen can stand for one only. Releasing the
    // earlier start first keeps starts and quits paired when Open is called twice.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = NoDisplayText(nullptr) + " (" + SDL_GetError() + ")";
        return false;
    }
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (IsOffScreenDriver(pszDriver)) {
        why = NoDisplayText(pszDriver);
        // m_bOpen is still false here, so Close would not undo this start; it has to be released
        // on the spot.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_bOpen = true;
    return true;
}

void CPlatDisplayConnection::Close()
{
    if (m_bOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_bOpen = false;
}
