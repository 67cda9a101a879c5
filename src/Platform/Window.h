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

// A rectangle of a frame, in pixels: left and top inside, right and bottom outside.
struct SPlatFramePart {
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
};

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
    // Shows parts of a top-down frame of the window's size straight in the window, past OpenGL: for a
    // software rasteriser, where drawing them as textured quads costs the processor several times more.
    // Pixels are 3 bytes (blue, green, red) or 4 (blue, green, red, unused), nPitch bytes a row. False,
    // having shown nothing, where the window system takes no such pictures (not X11, a window of another
    // depth or pixel layout, or not of the frame's size): the caller draws the parts itself. Not held to
    // the refresh rate.
    bool PutFrameParts(const uint8_t* pPixels, int nPitch, int nBytesPerPixel, int nWidth, int nHeight,
                       const SPlatFramePart* pParts, size_t nParts);
    // The most frames a second that SwapBuffers and PresentPixels let through.
    int GetFrameRateCap() const { return m_frameCap.GetRate(); }
    // Off, frames are shown as soon as they are drawn: no sleeping to the cap, no vertical sync (for
    // benchmarks). On by default.
    void SetFrameCapOn(bool bOn);
    // The window's pixels, top row first, 3 bytes per pixel (blue, green, red), for tests and
    // screenshots: an OpenGL window reads its back buffer, or with bFrontBuffer what the window shows (from
    // the window system where PutFrameParts can draw, else the front buffer); a software window reads its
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
    // Whether PutFrameParts can draw into this window (found out once a window and kept).
    bool CanPutFrameParts() const;
    void ForgetFramePartTarget();
    bool ReadShownPixels(std::vector<uint8_t>& pixels) const;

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
    // PutFrameParts' target: the window system's display, window and drawing context, once found usable
    // (state 1) or not (state -1; 0 not yet asked).
    mutable int m_nPartTargetState = 0;
    mutable void* m_pPartDisplay = nullptr;
    mutable unsigned long m_nPartWindow = 0;
    mutable void* m_pPartGC = nullptr;
    // A part widened to the window's 32-bit pixels (kept so that frames allocate nothing).
    std::vector<uint32_t> m_partPixels;
};
