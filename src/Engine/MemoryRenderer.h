// CMemoryRenderer: the renderer without a display: composes into its image buffer and keeps it in
// memory (tests, tools and benchmarks).
#pragma once

#include "Engine/Renderer.h"

class CMemoryRenderer : public CRenderer {
public:
    CMemoryRenderer() = default;
    ~CMemoryRenderer() override = default;

    // The first depth of 24, 32 and 8 bits in the list (24 without a list) and an image buffer of
    // the size.
    HRESULT Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) override;
    HRESULT CreateAppWindow(const char*, bool) override { return S_OK; }
    HRESULT RestoreSurfaces() override { return S_OK; }
    HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bRecreate) override;
    int GetColourDepth() const override;
    HRESULT SetPalette(const uint32_t* pEntries, bool bStore) override;
    HRESULT Present() override;
    bool IsHardwareAccelerated() const override { return false; }
    HRESULT DrawImageBuffer() override { return S_OK; }
    HRESULT FadePalette(uint32_t nColour, float fFactor) override;
    // Fills the image buffer with the colour (8-bit buffers: with palette index 0).
    HRESULT Clear(uint32_t nColour) override;

    int GetPresentCount() const { return m_nPresents; }
    int GetFadeCount() const { return m_nFades; }

private:
    int m_nPresents = 0;
    int m_nFades = 0;
};
