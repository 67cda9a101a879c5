// CPlatWindow: the game's window with its OpenGL context (or a software surface), display mode and
// presentation.
#pragma once

#include "Platform/FrameCap.h"
#include "Platform/Status.h"
#include "Platform/WindowMessages.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

struct SPlatDisplayMode {
    int nWidth = 0;
    int nHeight = 0;
    int nBitsPerPixel = 0;
    int nRefreshRate = 0;
};

// The modes of the first display as the window system lists them (starting the video system when
// needed); empty without a display.
std::vector<SPlatDisplayMode> PLAT_GetDisplayModes();
// The mode the desktop uses now; false without a display.
bool PLAT_GetDesktopDisplayMode(SPlatDisplayMode& mode);

struct SPlatWindowSettings {
    int nWidth = 1024;
    int nHeight = 768;
    // Full screen when a display mode of this size exists (with nColourBits and nRefreshRate when
    // they are not 0); otherwise, and when switching fails, a window of this size.
    bool bFullScreen = false;
    int nColourBits = 24;
    int nRefreshRate = 0;
    // A double-buffered OpenGL compatibility context (fixed-function OpenGL 1.1) with a 24-bit depth
    // buffer; without it the window shows 24-bit frames through its software surface.
    bool bOpenGL = true;
};

class CPlatWindow {
public:
    CPlatWindow() = default;
    ~CPlatWindow();
    CPlatWindow(const CPlatWindow&) = delete;
    CPlatWindow& operator=(const CPlatWindow&) = delete;

    // Creates and shows the window at (0, 0), makes its context current and posts the MSG_SIZE that
    // starts the frames. The first window opened is the main window: it takes over the cursor and
    // starts with an empty message queue. E_FAIL (with GetErrorText) when it cannot be made.
    HRESULT Create(const char* pszTitle, const SPlatWindowSettings& settings);
    // Destroys the context and the window and leaves full screen; harmless when not open.
    void Close();

    bool IsOpen() const { return m_pWindow != nullptr; }
    bool IsFullScreen() const { return m_bFullScreen; }
    bool HasOpenGL() const { return m_pContext != nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Bits per pixel of the full-screen display mode in use; 24 for a window.
    int GetColourBits() const { return m_nColourBits; }
    uint32_t GetId() const { return m_nId; }
    WINDOW_HANDLE GetHandle() { return this; }
    // Why the last Create failed.
    const std::string& GetErrorText() const { return m_strError; }

    // Shows the frame drawn into the back buffer. The context asks for vertical sync; where the
    // display gives none, frames are held to the display's refresh rate (60 a second when unknown)
    // by sleeping.
    HRESULT SwapBuffers();
    // Waits as SwapBuffers would, for a frame that is not shown.
    void WaitForFrameSlot() { m_frameCap.Wait(); }
    // Software windows: shows a top-down 24-bit frame of the window's size (bytes blue, green, red;
    // nPitch bytes per row), held to the refresh rate like SwapBuffers.
    HRESULT PresentPixels(const uint8_t* pPixels, int nPitch);
    // The most frames a second that SwapBuffers and PresentPixels let through.
    int GetFrameRateCap() const { return m_frameCap.GetRate(); }
    // Off, frames are shown as soon as they are drawn: no sleeping to the cap, no vertical sync (for
    // benchmarks). On by default.
    void SetFrameCapOn(bool bOn);
    // The window's pixels, top row first, 3 bytes per pixel (blue, green, red), for tests and
    // screenshots: an OpenGL window reads its back buffer (or its front buffer), a software window its
    // surface. False when nothing could be read.
    bool ReadPixels(std::vector<uint8_t>& pixels, bool bFrontBuffer = false) const;

    // The open window with a window-system id, the main window, and the id behind a handle (0 for
    // null or a closed window). Safe from any thread.
    static CPlatWindow* FindById(uint32_t nId);
    static CPlatWindow* GetMain();
    static uint32_t IdOf(WINDOW_HANDLE hWindow);

private:
    HRESULT Fail(const std::string& text);
    bool CreateContext();
    void EnterFullScreen(const SPlatWindowSettings& settings);

    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr;
    uint32_t m_nId = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nColourBits = 0;
    bool m_bFullScreen = false;
    // The video system is started once per open window and stopped when it closes.
    bool m_bVideoStarted = false;
    std::string m_strError;
    CPlatFrameCap m_frameCap;
};
