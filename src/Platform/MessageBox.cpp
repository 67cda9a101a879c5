// Message boxes: shown where a display exists, always written to the error stream and the log.
#include "Platform/MessageBox.h"

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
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

// The box runs its own event loop, in which the quit request that the signal becomes waits unread
// for the OK button: while a box is up, an interrupt or a termination ends the program at once.
void EndOnSignal(int nSignal)
{
    static const char LINE[] = "Torvask: ended by a signal while a message box was up\n";
    [[maybe_unused]] const ssize_t nWritten = write(STDERR_FILENO, LINE, sizeof LINE - 1);
    _exit(128 + nSignal);
}

class CEndOnSignalWhileUp {
public:
    CEndOnSignalWhileUp()
    {
        struct sigaction action = {};
        action.sa_handler = EndOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_oldInterrupt);
        sigaction(SIGTERM, &action, &m_oldTerminate);
    }
    ~CEndOnSignalWhileUp()
    {
        sigaction(SIGINT, &m_oldInterrupt, nullptr);
        sigaction(SIGTERM, &m_oldTerminate, nullptr);
    }
    CEndOnSignalWhileUp(const CEndOnSignalWhileUp&) = delete;
    CEndOnSignalWhileUp& operator=(const CEndOnSignalWhileUp&) = delete;

private:
    struct sigaction m_oldInterrupt = {};
    struct sigaction m_oldTerminate = {};
};

} // namespace

bool PLAT_MessageBox(const char* pszText, const char* pszCaption)
{
    const char* pszShownText = pszText != nullptr ? pszText : "";
    const char* pszShownCaption = pszCaption != nullptr ? pszCaption : "";
    std::fprintf(stderr, "%s: %s\n", pszShownCaption, pszShownText);
    if (PLAT_MessageLogWriter pfnWriter = s_pfnWriter.load()) pfnWriter(pszShownCaption, pszShownText);
    if (!s_bEnabled.load() || !HasDisplay()) return false;
    const CEndOnSignalWhileUp endOnSignal;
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
