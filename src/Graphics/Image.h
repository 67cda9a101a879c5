// CMyImage: a picture in memory (pixel rows, palette, colour key), its file formats and its blitters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Platform/Status.h"

class CFile;
class CRect;

// Pixel format codes (the value of CMyImage::GetFormat).
constexpr int IMAGE_FORMAT_NONE = 0;
constexpr int IMAGE_FORMAT_PAL8 = 5;        // 8-bit palette index
constexpr int IMAGE_FORMAT_PAL8_ALPHA = 10; // byte 0 palette index, byte 1 alpha
constexpr int IMAGE_FORMAT_RGB565 = 15;     // red 11-15, green 5-10, blue 0-4
constexpr int IMAGE_FORMAT_RGB555 = 20;     // red 10-14, green 5-9, blue 0-4, bit 15 unused
constexpr int IMAGE_FORMAT_BGR24 = 25;      // bytes blue, green, red
constexpr int IMAGE_FORMAT_BGRA32 = 30;     // bytes blue, green, red, alpha

// Draw styles of CMyImage::Draw and CMyImage::Draw2; each odd style mirrors the even one below it.
constexpr int DRAW_STYLE_COPY = 0;
constexpr int DRAW_STYLE_COPY_MIRRORED = 1;
constexpr int DRAW_STYLE_COLOUR_KEY = 4;
constexpr int DRAW_STYLE_COLOUR_KEY_MIRRORED = 5;
constexpr int DRAW_STYLE_PIXEL_ALPHA = 6;
constexpr int DRAW_STYLE_PIXEL_ALPHA_MIRRORED = 7;
constexpr int DRAW_STYLE_CONSTANT_ALPHA = 8;
constexpr int DRAW_STYLE_CONSTANT_ALPHA_MIRRORED = 9;

// Largest picture any loader accepts: each side, and the decoded pixel bytes of a picture whose
// size is not bounded by its file (JPEG).
constexpr int IMAGE_MAX_SIDE = 16384;
constexpr size_t IMAGE_MAX_DECODED_BYTES = size_t(64) << 20;

// Colours are 0x00BBGGRR (red in the lowest byte); for 32-bit pictures the highest byte is alpha.
class CMyImage {
public:
    CMyImage() = default;
    virtual ~CMyImage() = default;

    CMyImage(const CMyImage&) = delete;
    CMyImage& operator=(const CMyImage&) = delete;
    CMyImage(CMyImage&& other) noexcept;
    CMyImage& operator=(CMyImage&& other) noexcept;

    // Allocates height x pitch zeroed bytes (freeing earlier pixels). E_INVALIDARG for a format
    // without a size, non-positive sides, sides above IMAGE_MAX_SIDE or a pitch shorter than a row.
    HRESULT Create(int nHeight, int nWidth, int nPitch, int nFormat);
    void Clear();
    // Frees pixels and palette: the picture is empty again.
    void Destroy();

    // Loads a BMP, MIF or JPEG picture chosen by the extension (a missing ".bmp" falls back to the
    // ".mif" and then the ".jpg" of the same name). A failure leaves the picture empty.
    HRESULT LoadBmp(const char* pszPath);
    // A colour bitmap (8 or 24-bit) with an 8-bit bitmap of alpha levels of the same size: gives
    // format 10 or 30.
    HRESULT LoadBmp(const char* pszPath, const char* pszAlphaPath);
    HRESULT LoadJpg(const char* pszPath);
    // The MIF record; ReadMif leaves the picture empty and returns false on any fault.
    bool ReadMif(CFile& file);
    bool WriteMif(CFile& file) const;
    // MIF when the path ends in "mif" (any case), else BMP.
    HRESULT Save(const char* pszPath) const;

    // Decoders over bytes already in memory (the loaders read the file and call these); pszName
    // names the source in log lines.
    HRESULT DecodeBmp(const uint8_t* pData, size_t nSize, const char* pszName);
    HRESULT DecodeJpg(const uint8_t* pData, size_t nSize, const char* pszName);
    // The BMP file that Save writes, as bytes.
    HRESULT EncodeBmp(std::vector<uint8_t>& out) const;

    // Formats 15, 20, 25, 30 (format 30 also takes the colour's highest byte as alpha); others
    // E_FAIL. Outside the picture nothing changes and the result is 0.
    HRESULT SetPixel(int x, int y, uint32_t nColour);
    // One byte at column x of row y of an 8-bit picture; outside the picture nothing changes.
    void SetPixel8(int x, int y, uint8_t nValue);
    // 0x00BBGGRR of the pixel (formats 5, 10 through the palette; 25, 30); 0 for other formats and
    // for points outside the picture.
    uint32_t GetPixelColour(int x, int y) const;
    // The pixel's bytes as a little-endian value; 0 outside the picture.
    uint32_t GetRawPixel(int x, int y) const;

    // Integer line with both end points; points outside the picture are dropped.
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t nColour);
    // The same line, of which only the points inside clip are drawn.
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t nColour, const CRect& clip);
    void ReplaceColour(uint32_t nFrom, uint32_t nTo);
    // Applies ReplaceColour for each pair in ascending order of the from value.
    void ReplaceColours(const std::map<uint32_t, uint32_t>& colours);
    HRESULT FlipRows();

    static int ColourDistanceSquared(uint32_t a, uint32_t b);
    static uint32_t LerpColour(uint32_t a, uint32_t b, float t);
    // Bits per pixel of a format code; 0 (and a log line) for an unknown code.
    static int GetBPPForImageFormat(int nFormat);
    static int GetImageFormatForPixelFormat(int nBitsPerPixel, uint32_t nRedMask, uint32_t nGreenMask,
                                            uint32_t nBlueMask);

    // Blitters. Draw: the nWidth x nHeight rectangle at (nSrcX, nSrcY) of this picture, unscaled,
    // with its top-left pixel at pDest. Draw2: the source rectangle into the destination rectangle
    // of the block whose row 0, column 0 is pDestBase, scaled to the nearest pixel. Both need the
    // source rectangle inside this picture (E_INVALIDARG otherwise); the caller keeps the
    // destination inside its block. pFactor is read by styles 8 and 9 only.
    HRESULT Draw(uint8_t* pDest, int nDestFormat, int nDestPitch, int nSrcX, int nSrcY, int nWidth, int nHeight,
                 int nDrawStyle, const float* pFactor) const;
    HRESULT Draw2(uint8_t* pDestBase, int nDestFormat, int nDestPitch, const CRect& src, const CRect& dest,
                  int nDrawStyle, const float* pFactor) const;
    // Draw2 writing only the part of dest inside visible: those pixels come out as Draw2 draws them.
    HRESULT Draw2Part(uint8_t* pDestBase, int nDestFormat, int nDestPitch, const CRect& src, const CRect& dest,
                      const CRect& visible, int nDrawStyle, const float* pFactor) const;
    // The same into a picture, clipped to it: only what lies inside both pictures is drawn.
    HRESULT DrawTo(CMyImage& dest, int nDestX, int nDestY, const CRect& src, int nDrawStyle,
                   const float* pFactor) const;
    HRESULT Draw2To(CMyImage& dest, const CRect& destRect, const CRect& src, int nDrawStyle,
                    const float* pFactor) const;
    // The pixels of a rectangle of a 24-bit picture as 32-bit ones in the byte order red, green, blue, 255,
    // row after row (rect.GetWidth() x rect.GetHeight() of them at pOut); false, writing nothing, for
    // another format or a rectangle not inside the picture.
    bool CopyToRgba(const CRect& rect, uint32_t* pOut) const;
    // Tints (or darkens) a rectangle of this picture in place; clipped to the picture.
    HRESULT Blend(uint32_t nColour, float fFactor, const CRect& rect);
    HRESULT BlendBlack(float fFactor, const CRect& rect);

    // The palette index that 8-bit destinations store for a source index drawn with alpha over a
    // destination index. Until SetBlendPalette is called it takes the nearer of the two by alpha.
    static uint8_t BlendPaletteIndex(uint8_t nSrcIndex, uint8_t nDestIndex, uint8_t nAlpha);
    // Fills the blend table for the palette that 8-bit destinations and sources share.
    static void SetBlendPalette(const uint32_t* pPalette);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetPitch() const { return m_nPitch; }
    int GetFormat() const { return m_nFormat; }
    bool IsEmpty() const { return m_pixels.empty(); }
    // Writable pixels: the picture counts as changed (its serial moves on).
    uint8_t* GetPixels()
    {
        Touch();
        return m_pixels.empty() ? nullptr : m_pixels.data();
    }
    const uint8_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    uint8_t* GetRow(int y)
    {
        Touch();
        return m_pixels.data() + static_cast<size_t>(y) * m_nPitch;
    }
    const uint8_t* GetRow(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_nPitch; }

    // 256 entries of 0x00BBGGRR, or null.
    const uint32_t* GetPalette() const { return m_pPalette; }
    bool OwnsPalette() const { return m_bOwnsPalette; }
    // Takes a copy of up to 256 entries (the rest black) as the picture's own palette.
    void SetOwnedPalette(const uint32_t* pEntries, int nCount);
    // Lends a palette of 256 entries that the caller keeps alive (null removes it).
    void SetSharedPalette(uint32_t* pPalette);

    // The raw pixel value that colour-key drawing skips (format 5: the lowest byte; format 25:
    // the three low bytes in memory order; format 30: all four bytes).
    uint32_t GetColourKey() const { return m_nColourKey; }
    bool UsesColourKey() const { return m_bUseColourKey; }
    void SetColourKey(uint32_t nKey, bool bUse = true)
    {
        Touch();
        m_nColourKey = nKey;
        m_bUseColourKey = bUse;
    }

    // Differs between any two pictures, and moves on with every change of this one's pixels, size, palette
    // or colour key (a writable GetPixels or GetRow counts as a change): two draws of a picture with the
    // same serial draw the same pixels.
    uint64_t GetSerial() const { return m_nSerial; }

private:
    void Touch();
    bool InsideRect(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    HRESULT LoadBitmapFile(const char* pszPath);
    HRESULT LoadMifFile(const char* pszPath);
    HRESULT SaveMif(const char* pszPath) const;
    HRESULT SaveBmp(const char* pszPath) const;

    bool m_bOwnsPalette = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nFormat = IMAGE_FORMAT_NONE;
    uint32_t m_nColourKey = 0;
    int m_nPitch = 0;
    uint32_t* m_pPalette = nullptr; // into m_ownedPalette, or lent by the caller
    std::vector<uint32_t> m_ownedPalette;
    std::vector<uint8_t> m_pixels;
    bool m_bUseColourKey = false;
    uint64_t m_nSerial = 0;
};
