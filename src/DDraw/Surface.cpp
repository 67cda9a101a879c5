// CSurface: one drawing surface of the software display (its pixels and their description), and
// its conversion into the 24-bit rows the window shows.
#include "DDraw/Surface.h"

#include <cstring>

#include "System/Log.h"

namespace {

// Keeps one drawing surface's pixels in a CMyImage, fills them with a colour and hands them out as
// rows of blue, green, red bytes. Create has to succeed first: on an empty image Fill returns
// E_POINTER and GetBgr24 null. GetBgr24 returns the image's own pixels when they are already
// 24-bit; otherwise it converts into the caller's scratch buffer, with Convert16 for the 16-bit
// formats and CMyImage::Draw for the rest. Expand scales a channel to 0..255, rounding down: 16 of
// 5 bits gives 16 * 255 / 31 = 131.
uint8_t Expand(uint32_t v, int nBits)
{
    return uint8_t(v * 255 / ((1u << nBits) - 1));
}

// 16-bit pixels (5-6-5 or 1-5-5-5) into blue, green, red bytes.
void Convert16(const CMyImage& image, uint8_t* pOut, int nOutPitch)
{
    const bool b565 = image.GetFormat() == IMAGE_FORMAT_RGB565;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* pRow = image.GetRow(y);
        uint8_t* pDest = pOut + size_t(y) * size_t(nOutPitch);
        for (int x = 0; x < image.GetWidth(); ++x) {
            uint16_t v = 0;
            std::memcpy(&v, pRow + size_t(x) * 2, 2);
            pDest[x * 3 + 0] = Expand(v & 31u, 5);
            pDest[x * 3 + 1] = b565 ? Expand((v >> 5) & 63u, 6) : Expand((v >> 5) & 31u, 5);
            pDest[x * 3 + 2] = b565 ? Expand((v >> 11) & 31u, 5) : Expand((v >> 10) & 31u, 5);
        }
    }
}

} // namespace

HRESULT CSurface::Create(int nWidth, int nHeight, int nFormat)
{
    const int nBytes = (CMyImage::GetBPPForImageFormat(nFormat) + 7) / 8;
    // The pitch is rounded up to 4 bytes: 5 pixels of 3 bytes take 15, and (15 + 3) / 4 * 4 = 16.
    // CMyImage::Create takes the height before the width.
    const HRESULT hr = nBytes == 0 ? E_INVALIDARG : m_image.Create(nHeight, nWidth, (nWidth * nBytes + 3) / 4 * 4, nFormat);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_ERROR, "Error () in CSurface::Create\n");
        // Needed for the E_INVALIDARG case too, where an image from an earlier Create would
        // otherwise stay in place.
        m_image.Destroy();
    }
    return hr;
}

HRESULT CSurface::Fill(uint32_t nColour)
{
    if (m_image.IsEmpty()) return E_POINTER;
    if (m_image.GetFormat() == IMAGE_FORMAT_PAL8) {
        std::memset(m_image.GetPixels(), int(nColour & 0xFF), size_t(GetPitch()) * size_t(GetHeight()));
        return S_OK;
    }
    for (int x = 0; x < GetWidth(); ++x) m_image.SetPixel(x, 0, nColour);
    // SetPixel does the format's packing for row 0 only; the other rows are byte copies of it,
    // padding included.
    for (int y = 1; y < GetHeight(); ++y) std::memcpy(m_image.GetRow(y), m_image.GetRow(0), size_t(GetPitch()));
    return S_OK;
}

// The result points into the image or into scratch, so it must not be used after either is resized
// or destroyed. nPitch is left unset when the result is null.
const uint8_t* CSurface::GetBgr24(uint32_t* pPalette, std::vector<uint8_t>& scratch, int& nPitch)
{
    if (m_image.IsEmpty()) return nullptr;
    if (GetFormat() == IMAGE_FORMAT_BGR24) {
        nPitch = GetPitch();
        return m_image.GetPixels();
    }
    nPitch = GetWidth() * 3;
    scratch.assign(size_t(nPitch) * size_t(GetHeight()), 0);
    if (GetFormat() == IMAGE_FORMAT_RGB565 || GetFormat() == IMAGE_FORMAT_RGB555) {
        Convert16(m_image, scratch.data(), nPitch);
        return scratch.data();
    }
    if (GetFormat() == IMAGE_FORMAT_PAL8) {
        // Without a palette the indices have no colours, so the rows stay zeroed, which shows as
        // black.
        if (pPalette == nullptr) return scratch.data();
        m_image.SetSharedPalette(pPalette);
    }
    m_image.Draw(scratch.data(), IMAGE_FORMAT_BGR24, nPitch, 0, 0, GetWidth(), GetHeight(), DRAW_STYLE_COPY, nullptr);
    return scratch.data();
}
