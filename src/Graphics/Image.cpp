// CMyImage: construction, pixel access, lines, colour replacement and the small colour helpers.
#include "Graphics/Image.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Math/MathUtil.h"
#include "Math/Rect.h"
#include "System/Log.h"

// Holds a picture's rows in one byte block and gives access to them pixel by pixel. Width, height,
// pitch and format describe that block together: row y starts at y times pitch, so Create sets
// them only after the block has its new size. A change of contents calls Touch, directly or
// through the writable GetRow, so the picture gets a new serial. Colours arrive with red in the
// lowest byte while 24 and 32-bit rows store blue first, so pixel access swaps the order. The
// palette pointer leads into the picture's own vector or to entries lent by the caller.
CMyImage::CMyImage(CMyImage&& other) noexcept
{
    *this = std::move(other);
}

CMyImage& CMyImage::operator=(CMyImage&& other) noexcept
{
    if (this == &other) return *this;
    // Asked before the palette vector moves: afterwards the other vector is empty and the
    // comparison could no longer tell an owned palette from a lent one.
    const bool bOwnedPalette = other.m_pPalette && other.m_pPalette == other.m_ownedPalette.data();
    m_bOwnsPalette = other.m_bOwnsPalette;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nFormat = other.m_nFormat;
    m_nColourKey = other.m_nColourKey;
    m_nPitch = other.m_nPitch;
    m_ownedPalette = std::move(other.m_ownedPalette);
    m_pPalette = bOwnedPalette ? m_ownedPalette.data() : other.m_pPalette;
    m_pixels = std::move(other.m_pixels);
    m_bUseColourKey = other.m_bUseColourKey;
    // The source ends empty with its palette pointer cleared, and the Touch that follows gives
    // this picture a fresh serial instead of the source's old one.
    other.Destroy();
    Touch();
    return *this;
}

// Serials start at 1: the first thread to ask gets 1 to 65536, the next 65537 to 131072. Both
// thread counters start equal, so the first call on a thread takes a block.
void CMyImage::Touch()
{
    // Each thread takes serials from the shared counter a block at a time: a change of a pixel costs no
    // atomic operation.
    constexpr uint64_t SERIAL_BLOCK = uint64_t(1) << 16;
    static std::atomic<uint64_t> s_nNextBlock{1};
    thread_local uint64_t t_nNext = 0, t_nEnd = 0;
    if (t_nNext == t_nEnd) {
        t_nNext = s_nNextBlock.fetch_add(SERIAL_BLOCK, std::memory_order_relaxed);
        t_nEnd = t_nNext + SERIAL_BLOCK;
    }
    m_nSerial = t_nNext++;
}

HRESULT CMyImage::Create(int nHeight, int nWidth, int nPitch, int nFormat)
{
    const int nBpp = GetBPPForImageFormat(nFormat);
    // Refusal comes before any change, so the old picture survives it. The side limits are tested
    // before the pitch, which keeps the row product small. A 24-bit row of 5 pixels needs 15
    // bytes, so a pitch of 16 passes and 14 fails.
    if (nBpp == 0 || nWidth <= 0 || nHeight <= 0 || nWidth > IMAGE_MAX_SIDE || nHeight > IMAGE_MAX_SIDE ||
        nPitch < nWidth * (nBpp / 8) || nPitch > IMAGE_MAX_SIDE * 4 + 3)
        return E_INVALIDARG;
    Touch();
    m_pixels.assign(static_cast<size_t>(nHeight) * static_cast<size_t>(nPitch), 0);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPitch = nPitch;
    m_nFormat = nFormat;
    return S_OK;
}

void CMyImage::Clear()
{
    Touch();
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
}

void CMyImage::Destroy()
{
    Touch();
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_ownedPalette.clear();
    m_ownedPalette.shrink_to_fit();
    m_pPalette = nullptr;
    m_bOwnsPalette = false;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nPitch = 0;
    m_nFormat = IMAGE_FORMAT_NONE;
    m_nColourKey = 0;
    m_bUseColourKey = false;
}

// The vector gets 256 entries whatever nCount says, so any 8-bit index finds one. pEntries must
// not lead into this picture's own palette, which is zeroed before the copy.
void CMyImage::SetOwnedPalette(const uint32_t* pEntries, int nCount)
{
    Touch();
    m_ownedPalette.assign(256, 0);
    const int n = std::clamp(nCount, 0, 256);
    if (pEntries && n > 0) std::memcpy(m_ownedPalette.data(), pEntries, static_cast<size_t>(n) * 4);
    m_pPalette = m_ownedPalette.data();
    m_bOwnsPalette = true;
}

void CMyImage::SetSharedPalette(uint32_t* pPalette)
{
    Touch();
    m_ownedPalette.clear();
    m_pPalette = pPalette;
    m_bOwnsPalette = false;
}

int CMyImage::GetBPPForImageFormat(int nFormat)
{
    switch (nFormat) {
    case IMAGE_FORMAT_PAL8: return 8;
    case IMAGE_FORMAT_PAL8_ALPHA:
    case IMAGE_FORMAT_RGB565:
    case IMAGE_FORMAT_RGB555: return 16;
    case IMAGE_FORMAT_BGR24: return 24;
    case IMAGE_FORMAT_BGRA32: return 32;
    default:
        LOG_Write(LOG_LEVEL_ERROR, "CMyImage::GetBPPForImageFormat - Invalid format specified.\n");
        return 0;
    }
}

int CMyImage::GetImageFormatForPixelFormat(int nBitsPerPixel, uint32_t nRedMask, uint32_t nGreenMask,
                                           uint32_t nBlueMask)
{
    switch (nBitsPerPixel) {
    case 8: return IMAGE_FORMAT_PAL8;
    case 16:
        // Only the number of mask bits counts, not their place: 0x7C00, 0x03E0 and 0x001F have
        // five each and give 555, while the six green bits of 0x07E0 give 565, as any other 16-bit
        // mask set does.
        return std::popcount(nRedMask) == 5 && std::popcount(nGreenMask) == 5 && std::popcount(nBlueMask) == 5
                   ? IMAGE_FORMAT_RGB555
                   : IMAGE_FORMAT_RGB565;
    case 24: return IMAGE_FORMAT_BGR24;
    case 32: return IMAGE_FORMAT_BGRA32;
    default: return IMAGE_FORMAT_NONE;
    }
}

HRESULT CMyImage::SetPixel(int x, int y, uint32_t nColour)
{
    const uint32_t r = nColour & 0xFF, g = (nColour >> 8) & 0xFF, b = (nColour >> 16) & 0xFF;
    switch (m_nFormat) {
    case IMAGE_FORMAT_RGB565:
    case IMAGE_FORMAT_RGB555: {
        if (!InsideRect(x, y) || IsEmpty()) return S_OK;
        // The low bits of a channel are dropped: 0x00FF8040 (red 64, green 128, blue 255) becomes
        // 8, 32 and 31, stored as 0x441F in 565.
        const uint16_t v = m_nFormat == IMAGE_FORMAT_RGB565
                               ? uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                               : uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        std::memcpy(GetRow(y) + x * 2, &v, 2);
        return S_OK;
    }
    case IMAGE_FORMAT_BGR24:
    case IMAGE_FORMAT_BGRA32: {
        if (!InsideRect(x, y) || IsEmpty()) return S_OK;
        const int nBytes = m_nFormat == IMAGE_FORMAT_BGR24 ? 3 : 4;
        uint8_t* p = GetRow(y) + x * nBytes;
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
        // A plain 0x00BBGGRR colour therefore stores alpha 0, which is fully transparent.
        if (nBytes == 4) p[3] = uint8_t(nColour >> 24);
        return S_OK;
    }
    default: return E_FAIL;
    }
}

void CMyImage::SetPixel8(int x, int y, uint8_t nValue)
{
    if (!InsideRect(x, y) || IsEmpty() || GetBPPForImageFormat(m_nFormat) != 8) return;
    GetRow(y)[x] = nValue;
}

uint32_t CMyImage::GetPixelColour(int x, int y) const
{
    if (!InsideRect(x, y) || IsEmpty()) return 0;
    const uint8_t* p = GetRow(y);
    switch (m_nFormat) {
    case IMAGE_FORMAT_PAL8: return m_pPalette ? m_pPalette[p[x]] & 0xFFFFFF : 0;
    case IMAGE_FORMAT_PAL8_ALPHA: return m_pPalette ? m_pPalette[p[x * 2]] & 0xFFFFFF : 0;
    case IMAGE_FORMAT_BGR24: p += x * 3; break;
    case IMAGE_FORMAT_BGRA32: p += x * 4; break;
    default: return 0;
    }
    return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}

uint32_t CMyImage::GetRawPixel(int x, int y) const
{
    if (!InsideRect(x, y) || IsEmpty()) return 0;
    const int nBytes = GetBPPForImageFormat(m_nFormat) / 8;
    const uint8_t* p = GetRow(y) + x * nBytes;
    uint32_t v = 0;
    for (int i = 0; i < nBytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

void CMyImage::DrawLine(int x0, int y0, int x1, int y1, uint32_t nColour)
{
    // The whole int plane as the clip: SetPixel keeps the line inside the picture.
    DrawLine(x0, y0, x1, y1, nColour, CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
}

// Steps along the longer axis and moves the other when the error term reaches 0. From (0, 0) to
// (4, 2) it plots (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2); equal end points give one pixel.
void CMyImage::DrawLine(int x0, int y0, int x1, int y1, uint32_t nColour, const CRect& clip)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    int x = x0, y = y0;
    const auto plot = [&] {
        // The clip hides points without shortening the walk, so the visible ones match the
        // unclipped line; right and bottom are exclusive.
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) SetPixel(x, y, nColour);
    };
    if (dy < dx) {
        int err = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i, x += sx) {
            plot();
            if (err >= 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i, y += sy) {
            plot();
            if (err >= 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
        }
    }
}

// An 8-bit picture changes its palette entries and leaves the pixels alone, so a lent palette
// changes for its owner too.
void CMyImage::ReplaceColour(uint32_t nFrom, uint32_t nTo)
{
    const uint32_t from = nFrom & 0xFFFFFF, to = nTo & 0xFFFFFF;
    if (m_nFormat == IMAGE_FORMAT_PAL8) {
        if (!m_pPalette) return;
        Touch();
        for (int i = 0; i < 256; ++i)
            if ((m_pPalette[i] & 0xFFFFFF) == from) m_pPalette[i] = (m_pPalette[i] & 0xFF000000u) | to;
        return;
    }
    if ((m_nFormat != IMAGE_FORMAT_BGR24 && m_nFormat != IMAGE_FORMAT_BGRA32) || IsEmpty()) return;
    const int nBytes = m_nFormat == IMAGE_FORMAT_BGR24 ? 3 : 4;
    const uint8_t fb = uint8_t(from >> 16), fg = uint8_t(from >> 8), fr = uint8_t(from);
    const uint8_t tb = uint8_t(to >> 16), tg = uint8_t(to >> 8), tr = uint8_t(to);
    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* p = GetRow(y);
        for (int x = 0; x < m_nWidth; ++x, p += nBytes) {
            if (p[0] == fb && p[1] == fg && p[2] == fr) {
                p[0] = tb;
                p[1] = tg;
                p[2] = tr;
            }
        }
    }
}

void CMyImage::ReplaceColours(const std::map<uint32_t, uint32_t>& colours)
{
    // A later pair sees the earlier result: 1 to 2 with 2 to 3 turns 1 into 3.
    for (const auto& [nFrom, nTo] : colours) ReplaceColour(nFrom, nTo);
}

HRESULT CMyImage::FlipRows()
{
    if (IsEmpty()) return S_OK;
    std::vector<uint8_t> row(static_cast<size_t>(m_nPitch));
    for (int top = 0, bottom = m_nHeight - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), GetRow(top), row.size());
        std::memcpy(GetRow(top), GetRow(bottom), row.size());
        std::memcpy(GetRow(bottom), row.data(), row.size());
    }
    return S_OK;
}

int CMyImage::ColourDistanceSquared(uint32_t a, uint32_t b)
{
    int nSum = 0;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const int d = int((a >> nShift) & 0xFF) - int((b >> nShift) & 0xFF);
        nSum += d * d;
    }
    return nSum;
}

// t = 0 gives a and 1 gives b; a t outside that range extrapolates and is clamped per channel, so
// no channel spills into the next. The top byte comes out 0.
uint32_t CMyImage::LerpColour(uint32_t a, uint32_t b, float t)
{
    uint32_t nResult = 0;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const double ca = (a >> nShift) & 0xFF, cb = (b >> nShift) & 0xFF;
        double v = (1.0 - t) * ca + double(t) * cb;
        if (!(v >= 0.0)) v = 0.0; // also NaN
        if (v > 255.0) v = 255.0;
        nResult |= uint32_t(MATH_Round(v)) << nShift;
    }
    return nResult;
}
