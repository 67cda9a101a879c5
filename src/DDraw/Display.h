// CDisplay: the software display back end of the renderer: shows the composed image buffer through
// a window's software surface, with 8-bit palettes (set, fade, test picture). Start-up does not
// create it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Renderer.h"
#include "Math/Pt2i.h"
#include "DDraw/Surface.h"

class CPlatWindow;

// Result codes of the display, in the numbering its error texts know.
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);

class CDisplay : public CRenderer {
public:
    CDisplay();
    ~CDisplay() override;

    void Close() override { ReleaseSurfaces(); }
    // Tries each depth in order (full screen when asked and the display has a mode of the size, else
    // a window); the first that works gives 0.
    HRESULT Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) override;
    // The name of a display result code followed by a blank, or "UNKOWN DD ERROR".
    const char* GetErrorText(HRESULT hr) const override;
    HRESULT RestoreSurfaces() override;
    // This back end opens its window in Init.
    HRESULT CreateAppWindow(const char*, bool) override { return E_FAIL; }
    HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bRecreate) override;
    int GetColourDepth() const override;
    // Sets the palette of an 8-bit display; with bStore the entries become the palette that fades
    // start from.
    HRESULT SetPalette(const uint32_t* pEntries, bool bStore) override;
    // Writes the text in the default font and the colour onto the image-buffer surface.
    HRESULT DrawGDIText(const char* pszText, int x, int y, uint32_t nColour) override;
    // The cursor picture, then the image-buffer surface onto the window.
    HRESULT Present() override;
    bool Supports3D() const override { return false; }
    // Copies the image buffer onto the image-buffer surface.
    HRESULT DrawImageBuffer() override;
    // The shown palette moves from the stored one towards the colour by the factor.
    HRESULT FadePalette(uint32_t nColour, float fFactor) override;
    // Fills the image-buffer surface.
    HRESULT Clear(uint32_t nColour) override;
    // Draws "images\\cmn\\cmn_icon_PaletteTest.bmp" at (10, 10) of the image buffer.
    void TestPalette() override;

    // Frees the image buffer, the surface, the window and the palette.
    void ReleaseSurfaces();
    HRESULT CreateFullScreenDisplay(int nWidth, int nHeight, int nBitsPerPixel);
    HRESULT CreateWindowedDisplay(int nWidth, int nHeight, int nBitsPerPixel);

    // A picture drawn with its colour key, centred on the position, over every presented frame.
    void SetCursorPicture(const CMyImage* pPicture, const CPt2i& pos);

    CPlatWindow* GetWindow() const { return m_pWindow.get(); }
    bool IsWindowed() const { return m_bWindowed; }
    // The palette shown now (256 entries of 0x00BBGGRR).
    const std::array<uint32_t, 256>& GetShownPalette() const { return m_shownPalette; }

private:
    HRESULT CreateDisplay(int nWidth, int nHeight, int nBitsPerPixel, bool bFullScreen);
    HRESULT UpdateDestImageFormat(int nBitsPerPixel);
    HRESULT CreateImageBuffer();
    void DrawCursor();

    std::unique_ptr<CPlatWindow> m_pWindow;
    bool m_bWindowed = false;
    bool m_bFullScreenAsked = false;
    // The image-buffer surface.
    std::unique_ptr<CSurface> m_pSurface;
    // The stored palette and the one shown (faded from it); an 8-bit image buffer saves with the
    // shown one.
    std::array<uint32_t, 256> m_storedPalette{};
    std::array<uint32_t, 256> m_shownPalette{};
    bool m_bPaletteStored = false;
    bool m_bPaletteSet = false;
    CPt2i m_cursorPos;
    const CMyImage* m_pCursorPicture = nullptr;
    std::vector<uint8_t> m_presentRows;
};
