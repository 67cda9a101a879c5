// CPlatWindow: the game's window with its OpenGL context (or a software surface), display mode and
// presentation.
#include "Platform/Window.h"

#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"

#include <GL/gl.h>
#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Open windows, for turning event window ids and handles into windows from any thread.
std::mutex s_windowsMutex;
std::vector<CPlatWindow*> s_windows;

// Cursors are made on first use and freed before the video system stops (which frees them itself).
SDL_Cursor* s_pCursors[3] = {nullptr, nullptr, nullptr};

bool StartVideo(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("the video system could not start: ") + SDL_GetError();
    return false;
}

void ApplyCursor(int nCursor, bool bVisible)
{
    const int nIndex = nCursor == PLAT_CURSOR_WAIT ? 1 : nCursor == PLAT_CURSOR_CROSS ? 2 : 0;
    static constexpr SDL_SystemCursor SYSTEM_CURSORS[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,
                                                           SDL_SYSTEM_CURSOR_CROSSHAIR};
    SDL_Cursor*& pCursor = s_pCursors[nIndex];
    if (pCursor == nullptr) pCursor = SDL_CreateSystemCursor(SYSTEM_CURSORS[nIndex]);
    // Drivers without system cursors keep the one they have.
    if (pCursor != nullptr) SDL_SetCursor(pCursor);
    SDL_ShowCursor(bVisible ? SDL_ENABLE : SDL_DISABLE);
}

void ReleaseCursors()
{
    PLAT_SetCursorHandler(nullptr);
    for (SDL_Cursor*& pCursor : s_pCursors) {
        if (pCursor != nullptr) SDL_FreeCursor(pCursor);
        pCursor = nullptr;
    }
}

SPlatDisplayMode ToMode(const SDL_DisplayMode& mode)
{
    SPlatDisplayMode result;
    result.nWidth = mode.w;
    result.nHeight = mode.h;
    result.nBitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    result.nRefreshRate = mode.refresh_rate;
    return result;
}

// Keeps the video system running while display modes are read.
class CVideoUse {
public:
    CVideoUse() { std::string error; m_bStarted = StartVideo(error); }
    ~CVideoUse() { if (m_bStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    CVideoUse(const CVideoUse&) = delete;
    CVideoUse& operator=(const CVideoUse&) = delete;
    bool Started() const { return m_bStarted; }

private:
    bool m_bStarted = false;
};

// Reverses the row order of a tightly packed picture in place.
void FlipRows(std::vector<uint8_t>& pixels, size_t nRowBytes, int nRows)
{
    for (int top = 0, bottom = nRows - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + top * nRowBytes, pixels.begin() + (top + 1) * nRowBytes,
                         pixels.begin() + bottom * nRowBytes);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The OpenGL driver and the vendor libraries it brings keep blocks for the life of the process and
// are unloaded when the display closes; the leak checker then cannot name them, so no suppression
// can match. Sanitizer builds keep every library loaded so far loaded.
void KeepGLDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* pInfo, size_t, void*) {
            const char* pszName = pInfo->dlpi_name;
            if (pszName != nullptr && pszName[0] != '\0') {
                dlopen(pszName, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void KeepGLDriversLoaded() {}
#endif

// A software OpenGL driver hands each swapped frame to the window through buffers of the frame's size, taken
// and freed again every frame. Blocks that large come from fresh memory mappings by default, each of whose
// pages is faulted in and cleared every frame (a third of the world map's time at rest); kept in the heap
// they are reused.
void KeepFrameSizedBlocksInTheHeap()
{
#if defined(__GLIBC__)
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
#endif
}

} // namespace

std::vector<SPlatDisplayMode> PLAT_GetDisplayModes()
{
    std::vector<SPlatDisplayMode> modes;
    CVideoUse video;
    if (!video.Started()) return modes;
    const int nModes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < nModes; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(ToMode(mode));
    }
    return modes;
}

bool PLAT_GetDesktopDisplayMode(SPlatDisplayMode& mode)
{
    CVideoUse video;
    SDL_DisplayMode desktop;
    if (!video.Started() || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    mode = ToMode(desktop);
    return true;
}

CPlatWindow::~CPlatWindow()
{
    Close();
}

HRESULT CPlatWindow::Fail(const std::string& text)
{
    m_strError = text;
    Close();
    return E_FAIL;
}

HRESULT CPlatWindow::Create(const char* pszTitle, const SPlatWindowSettings& settings)
{
    Close();
    m_strError.clear();
    if (settings.nWidth <= 0 || settings.nHeight <= 0) return Fail("the window size is not valid");
    if (!StartVideo(m_strError)) return E_FAIL;
    m_bVideoStarted = true;

    Uint32 nFlags = SDL_WINDOW_HIDDEN;
    if (settings.bOpenGL) {
        // A window takes the desktop's depth; only a full-screen mode of 16 bits asks for fewer.
        const bool b16 = settings.bFullScreen && settings.nColourBits == 16;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, b16 ? 5 : 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, b16 ? 6 : 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b16 ? 5 : 8);
        nFlags |= SDL_WINDOW_OPENGL;
    }
    m_pWindow = SDL_CreateWindow(pszTitle != nullptr ? pszTitle : "", 0, 0, settings.nWidth, settings.nHeight, nFlags);
    if (m_pWindow == nullptr) return Fail(std::string("the window could not be made: ") + SDL_GetError());
    m_nId = SDL_GetWindowID(m_pWindow);
    m_nWidth = settings.nWidth;
    m_nHeight = settings.nHeight;
    m_nColourBits = 24;

    if (settings.bFullScreen) EnterFullScreen(settings);
    // The rate the window is shown at: its full-screen mode's, else its desktop's.
    SDL_DisplayMode shown;
    const int nDisplay = std::max(SDL_GetWindowDisplayIndex(m_pWindow), 0);
    const int nShown = m_bFullScreen ? SDL_GetWindowDisplayMode(m_pWindow, &shown)
                                     : SDL_GetDesktopDisplayMode(nDisplay, &shown);
    m_frameCap.SetRate(nShown == 0 ? shown.refresh_rate : 0);
    if (settings.bOpenGL && !CreateContext()) return E_FAIL;
    if (!settings.bOpenGL && SDL_GetWindowSurface(m_pWindow) == nullptr) {
        return Fail(std::string("the window has no surface: ") + SDL_GetError());
    }

    bool bMain = false;
    {
        std::lock_guard lock(s_windowsMutex);
        bMain = s_windows.empty();
        s_windows.push_back(this);
    }
    if (bMain) {
        PLAT_ClearMessages();
        PLAT_SetCursorHandler(ApplyCursor);
        ApplyCursor(PLAT_GetCursor(), PLAT_IsCursorVisible());
    }
    SDL_ShowWindow(m_pWindow);
    SDL_RaiseWindow(m_pWindow);
    SDL_StartTextInput();
    // Showing a window tells it its size, which is what lets the frames run.
    PLAT_PostMessage(this, MSG_SIZE, SIZE_RESTORED, PLAT_MakePointParam(m_nWidth, m_nHeight));
    return S_OK;
}

void CPlatWindow::EnterFullScreen(const SPlatWindowSettings& settings)
{
    const int nModes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < nModes; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        const SPlatDisplayMode found = ToMode(mode);
        if (found.nWidth != settings.nWidth || found.nHeight != settings.nHeight) continue;
        if (settings.nColourBits != 0 && found.nBitsPerPixel != settings.nColourBits) continue;
        if (settings.nRefreshRate != 0 && found.nRefreshRate != settings.nRefreshRate) continue;
        if (SDL_SetWindowDisplayMode(m_pWindow, &mode) != 0) continue;
        if (SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN) != 0) return;
        ForgetFramePartTarget();
        m_bFullScreen = true;
        m_nColourBits = found.nBitsPerPixel;
        return;
    }
}

bool CPlatWindow::CreateContext()
{
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (m_pContext == nullptr) {
        Fail(std::string("no OpenGL context: ") + SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext)) != 0) {
        Fail(std::string("the OpenGL context could not be made current: ") + SDL_GetError());
        return false;
    }
    // The fixed-function pipeline of OpenGL 1.1 is what the renderer draws with.
    const auto* pszVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (pszVersion == nullptr || std::atoi(pszVersion) < 1) {
        Fail("the OpenGL context reports no version");
        return false;
    }
    KeepGLDriversLoaded();
    KeepFrameSizedBlocksInTheHeap();
    // Vertical sync where the display has it; SwapBuffers' cap covers the displays without.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void CPlatWindow::Close()
{
    bool bWasMain = false;
    {
        std::lock_guard lock(s_windowsMutex);
        const auto it = std::find(s_windows.begin(), s_windows.end(), this);
        if (it != s_windows.end()) {
            bWasMain = it == s_windows.begin();
            s_windows.erase(it);
        }
    }
    if (bWasMain) ReleaseCursors();
    if (m_pContext != nullptr) SDL_GL_MakeCurrent(m_pWindow, nullptr);
    ForgetFramePartTarget();
    if (m_pWindow != nullptr) {
        // Leaving full screen gives the desktop its own mode back.
        if (m_bFullScreen) SDL_SetWindowFullscreen(m_pWindow, 0);
        SDL_DestroyWindow(m_pWindow);
        m_pWindow = nullptr;
    }
    // The context goes after its window: Mesa's plain software rasteriser, deleting a context that drew into the
    // front buffer while its window still stands, reads what it has just freed and crashes.
    if (m_pContext != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
        m_pContext = nullptr;
    }
    if (m_bVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_bVideoStarted = false;
    m_bFullScreen = false;
    m_nId = 0;
    m_nWidth = m_nHeight = m_nColourBits = 0;
}

void CPlatWindow::SetFrameCapOn(bool bOn)
{
    m_frameCap.SetOn(bOn);
    if (m_pContext != nullptr) SDL_GL_SetSwapInterval(bOn ? 1 : 0);
}

HRESULT CPlatWindow::SwapBuffers()
{
    if (m_pWindow == nullptr || m_pContext == nullptr) return E_FAIL;
    m_frameCap.Wait();
    SDL_GL_SwapWindow(m_pWindow);
    return S_OK;
}

HRESULT CPlatWindow::PresentPixels(const uint8_t* pPixels, int nPitch)
{
    if (m_pWindow == nullptr || m_pContext != nullptr || pPixels == nullptr || nPitch < m_nWidth * 3) return E_FAIL;
    SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
    if (pSurface == nullptr) return E_FAIL;
    const int nWidth = std::min(m_nWidth, pSurface->w);
    const int nHeight = std::min(m_nHeight, pSurface->h);
    if (SDL_LockSurface(pSurface) != 0) return E_FAIL;
    const int nResult = SDL_ConvertPixels(nWidth, nHeight, SDL_PIXELFORMAT_BGR24, pPixels, nPitch,
                                          pSurface->format->format, pSurface->pixels, pSurface->pitch);
    SDL_UnlockSurface(pSurface);
    if (nResult != 0) return E_FAIL;
    m_frameCap.Wait();
    return SDL_UpdateWindowSurface(m_pWindow) == 0 ? S_OK : E_FAIL;
}

bool CPlatWindow::ReadPixels(std::vector<uint8_t>& pixels, bool bFrontBuffer) const
{
    if (m_pWindow == nullptr) return false;
    const size_t nRowBytes = static_cast<size_t>(m_nWidth) * 3;
    pixels.assign(nRowBytes * m_nHeight, 0);
    if (m_pContext != nullptr) {
        if (bFrontBuffer && ReadShownPixels(pixels)) return true;
        glReadBuffer(bFrontBuffer ? GL_FRONT : GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_nWidth, m_nHeight, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
        if (glGetError() != GL_NO_ERROR) return false;
        FlipRows(pixels, nRowBytes, m_nHeight);
        return true;
    }
    SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
    if (pSurface == nullptr || pSurface->w < m_nWidth || pSurface->h < m_nHeight) return false;
    if (SDL_LockSurface(pSurface) != 0) return false;
    const int nResult = SDL_ConvertPixels(m_nWidth, m_nHeight, pSurface->format->format, pSurface->pixels,
                                          pSurface->pitch, SDL_PIXELFORMAT_BGR24, pixels.data(),
                                          static_cast<int>(nRowBytes));
    SDL_UnlockSurface(pSurface);
    return nResult == 0;
}

CPlatWindow* CPlatWindow::FindById(uint32_t nId)
{
    std::lock_guard lock(s_windowsMutex);
    for (CPlatWindow* pWindow : s_windows) {
        if (pWindow->m_nId == nId) return pWindow;
    }
    return nullptr;
}

CPlatWindow* CPlatWindow::GetMain()
{
    std::lock_guard lock(s_windowsMutex);
    return s_windows.empty() ? nullptr : s_windows.front();
}

uint32_t CPlatWindow::IdOf(WINDOW_HANDLE hWindow)
{
    std::lock_guard lock(s_windowsMutex);
    for (CPlatWindow* pWindow : s_windows) {
        if (pWindow == hWindow) return pWindow->m_nId;
    }
    return 0;
}
