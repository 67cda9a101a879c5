// CMemoryRenderer: the renderer without a display: composes into its image buffer and keeps it in
// memory (tests, tools and benchmarks).
#include "Engine/MemoryRenderer.h"

#include <algorithm>
#include <cstring>

#include "Math/IntList.h"

namespace {

// Keeps finished frames in memory instead of showing them. Init and ChangeColourDepthDisplayMode
// turn a bit depth into an image format through FormatForDepth and let the base class build the
// image buffer; a depth without a format fails. Clear writes straight into that buffer, while
// Present and FadePalette only raise counters that a caller can read back. Init has to succeed
// first, since Clear and SetPalette fail without a buffer.
int FormatForDepth(int nBits)
{
    switch (nBits) {
    case 24: return IMAGE_FORMAT_BGR24;
    case 32: return IMAGE_FORMAT_BGRA32;
    case 8: return IMAGE_FORMAT_PAL8;
    default: return IMAGE_FORMAT_NONE;
    }
}

} // namespace

HRESULT CMemoryRenderer::Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen)
{
    // A list starts from no format, so an empty list or one of unsupported depths fails below;
    // with 16, 32 the 16 is passed over and 32 is taken.
    int nFormat = pDepths ? IMAGE_FORMAT_NONE : IMAGE_FORMAT_BGR24;
    if (pDepths) {
        for (int nBits : *pDepths) {
            nFormat = FormatForDepth(nBits);
            if (nFormat != IMAGE_FORMAT_NONE) break;
        }
    }
    if (nFormat == IMAGE_FORMAT_NONE) return E_FAIL;
    SetScreenRect(nWidth, nHeight);
    SetFullScreen(bFullScreen);
    return CreateImageBuffer(nWidth, nHeight, nFormat);
}

HRESULT CMemoryRenderer::ChangeColourDepthDisplayMode(int nBitsPerPixel, bool)
{
    const int nFormat = FormatForDepth(nBitsPerPixel);
    if (nFormat == IMAGE_FORMAT_NONE) return E_FAIL;
    // The old buffer is released first, so its pixels are lost even when this fails.
    return CreateImageBuffer(GetWidth(), GetHeight(), nFormat);
}

int CMemoryRenderer::GetColourDepth() const
{
    return CMyImage::GetBPPForImageFormat(GetDisplayFormat());
}

HRESULT CMemoryRenderer::SetPalette(const uint32_t* pEntries, bool bStore)
{
    if (!pEntries || !GetImageBuffer() || !IsPaletteDisplay()) return E_FAIL;
    if (bStore) GetImageBuffer()->SetOwnedPalette(pEntries, 256);
    return S_OK;
}

HRESULT CMemoryRenderer::Present()
{
    ++m_nPresents;
    return S_OK;
}

HRESULT CMemoryRenderer::FadePalette(uint32_t, float)
{
    ++m_nFades;
    return S_OK;
}

HRESULT CMemoryRenderer::Clear(uint32_t nColour)
{
    CMyImage* pBuffer = GetImageBuffer();
    if (!pBuffer) return E_FAIL;
    if (IsPaletteDisplay()) {
        std::memset(pBuffer->GetPixels(), 0, size_t(pBuffer->GetPitch()) * size_t(pBuffer->GetHeight()));
        return S_OK;
    }
    // Only row 0 is set pixel by pixel; the other rows are copies of it, padding included.
    for (int x = 0; x < pBuffer->GetWidth(); ++x) pBuffer->SetPixel(x, 0, nColour);
    const size_t nRow = size_t(pBuffer->GetPitch());
    for (int y = 1; y < pBuffer->GetHeight(); ++y) std::memcpy(pBuffer->GetRow(y), pBuffer->GetRow(0), nRow);
    return S_OK;
}
