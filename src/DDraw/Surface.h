// CSurface: one drawing surface of the software display (its pixels and their description), and
// its conversion into the 24-bit rows the window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Image.h"
#include "Platform/Status.h"

class CSurface {
public:
    CSurface() = default;
    virtual ~CSurface() = default;

    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // A zeroed surface of the size in the image format (pitch rounded up to 4 bytes, as the image
    // buffer's). Logs "Error () in CSurface::Create" when it cannot be made.
    HRESULT Create(int nWidth, int nHeight, int nFormat);
    // Fills the surface with the colour (8-bit surfaces: with the colour's lowest byte as index).
    HRESULT Fill(uint32_t nColour);

    // Top-down rows of blue, green, red for the window; nPitch receives their length. 8-bit surfaces
    // go through the palette (256 entries). Null when the surface is empty.
    const uint8_t* GetBgr24(uint32_t* pPalette, std::vector<uint8_t>& scratch, int& nPitch);

    CMyImage& GetImage() { return m_image; }
    int GetWidth() const { return m_image.GetWidth(); }
    int GetHeight() const { return m_image.GetHeight(); }
    int GetPitch() const { return m_image.GetPitch(); }
    int GetFormat() const { return m_image.GetFormat(); }

private:
    CMyImage m_image;
};
