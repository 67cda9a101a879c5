// CMyImage blitters: Draw, Draw2 and their clipped forms, Blend, BlendBlack and the palette blend table.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Graphics/Image.h"
#include "Graphics/ImageAlphaRuns.h"
#include "Graphics/ImageFastLoops.h"
#include "Graphics/ImageKeyRuns.h"
#include "Graphics/ImagePixels.h"
#include "Graphics/ImageScaledCopies.h"
#include "Math/Rect.h"
#include "System/Log.h"

using namespace ImagePixels;

namespace {

using BlitFn = void (*)(const BlitJob&);

// Unscaled draws walk both sides directly; the two scaled kinds go through row and column maps.
// Stretch and shrink are kept apart because a 32-bit copy can stretch but has no shrinking loop.
enum class BlitKind { Unscaled, Stretch, Shrink };

// Largest destination side of a scaled blit (the per-axis tables grow with it).
constexpr int64_t MAX_SCALED_SIDE = int64_t(1) << 20;

int64_t Width(const CRect& r)
{
    return int64_t(r.right) - r.left;
}
int64_t Height(const CRect& r)
{
    return int64_t(r.bottom) - r.top;
}

int BytesOf(int nFormat)
{
    switch (nFormat) {
    case IMAGE_FORMAT_PAL8: return 1;
    case IMAGE_FORMAT_PAL8_ALPHA:
    case IMAGE_FORMAT_RGB565:
    case IMAGE_FORMAT_RGB555: return 2;
    case IMAGE_FORMAT_BGR24: return 3;
    case IMAGE_FORMAT_BGRA32: return 4;
    default: return 0;
    }
}

// trunc(factor x 255) kept to its low 8 bits; NaN and factors far outside give 0.
uint32_t FactorByte(float fFactor)
{
    // 0.5 gives 127.5 and so 127, 1.0 gives 255, and 1.01 gives 257, whose low byte is 1.
    const float v = fFactor * 255.0f;
    // Converting a float outside the int range is undefined, so it is tested first; a NaN fails
    // both comparisons.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return uint32_t(static_cast<int>(v)) & 0xFF;
}

// Style, formats and mirroring are fixed for the whole call: one loop per combination.
template <class Op, class S, class D, bool bMirror>
void BlitLinear(const BlitJob& j)
{
    for (int y = 0; y < j.nHeight; ++y) {
        const uint8_t* s = j.pSrc + ptrdiff_t(y) * j.nSrcPitch;
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        for (int x = 0; x < j.nWidth; ++x) {
            // A mirrored row is read from its right end while the destination still fills left to
            // right: at width 4, column 0 takes source column 3.
            const int sx = bMirror ? j.nWidth - 1 - x : x;
            Op::template Pixel<S, D>(d + x * D::kBytes, s + sx * S::kBytes, j);
        }
    }
}

// Larger single moves than this go row by row: the C library moves a block of more than about a
// megabyte with stores that bypass the cache, so a whole frame's background copied at once would
// leave every blit drawn over it to fetch its destination from memory.
constexpr size_t MOVE_WHOLE_LIMIT = size_t(256) << 10;

// Same-format copies move whole rows, or the whole block when both sides have no row gaps.
template <int kBytes>
void BlitMove(const BlitJob& j)
{
    const size_t nRow = size_t(j.nWidth) * kBytes;
    // One move is right only when the rows touch on both sides; with a gap it would also overwrite
    // the pixels beside the rectangle. A 320 x 200 block of 24-bit pixels (192000 bytes) goes at
    // once, a 640 x 480 one of 8-bit pixels (307200) row by row.
    if (j.nSrcPitch == j.nDestPitch && size_t(j.nSrcPitch) == nRow && nRow * size_t(j.nHeight) <= MOVE_WHOLE_LIMIT) {
        std::memmove(j.pDest, j.pSrc, nRow * size_t(j.nHeight));
        return;
    }
    for (int y = 0; y < j.nHeight; ++y)
        std::memmove(j.pDest + ptrdiff_t(y) * j.nDestPitch, j.pSrc + ptrdiff_t(y) * j.nSrcPitch, nRow);
}

// Scaled loop for operations that work on one pixel at a time. The maps say which source row and
// column each destination pixel shows, so stretching, shrinking and mirroring need no code of
// their own here.
template <class Op, class S, class D>
void BlitMapped(const BlitJob& j)
{
    constexpr bool bPureCopy = std::is_same_v<Op, OpCopy>;
    for (int y = 0; y < j.nHeight; ++y) {
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        // A repeated row can be copied from the finished one above only for a plain copy: a keyed
        // or blended row also depends on what its own destination row held.
        if (bPureCopy && y > 0 && j.pRowMap[y] == j.pRowMap[y - 1]) {
            std::memcpy(d, d - j.nDestPitch, size_t(j.nWidth) * D::kBytes);
            continue;
        }
        const uint8_t* s = j.pSrc + ptrdiff_t(j.pRowMap[y]) * j.nSrcPitch;
        for (int x = 0; x < j.nWidth; ++x) Op::template Pixel<S, D>(d + x * D::kBytes, s + j.pColMap[x] * S::kBytes, j);
    }
}

// Scaled copies within one format: bytes move unconverted; a row that repeats the one above is
// copied from it whole.
template <int kBytes>
void BlitMappedMove(const BlitJob& j)
{
    for (int y = 0; y < j.nHeight; ++y) {
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        if (y > 0 && j.pRowMap[y] == j.pRowMap[y - 1]) {
            std::memcpy(d, d - j.nDestPitch, size_t(j.nWidth) * kBytes);
            continue;
        }
        const uint8_t* s = j.pSrc + ptrdiff_t(j.pRowMap[y]) * j.nSrcPitch;
        for (int x = 0; x < j.nWidth; ++x) std::memcpy(d + x * kBytes, s + j.pColMap[x] * kBytes, kBytes);
    }
}

template <class Op, class S, class D>
BlitFn Pick(BlitKind kind, bool bMirror)
{
    // No mirror flag goes to the mapped loop because DrawScaled has already reversed the column
    // map; mirroring here as well would undo it.
    if (kind != BlitKind::Unscaled) return &BlitMapped<Op, S, D>;
    return bMirror ? &BlitLinear<Op, S, D, true> : &BlitLinear<Op, S, D, false>;
}

// Destinations 25 and 30, and with b16 also 15 and 20.
template <class Op, class S>
BlitFn PickDest(int nDest, bool b16, BlitKind kind, bool bMirror)
{
    switch (nDest) {
    case IMAGE_FORMAT_RGB565: return b16 ? Pick<Op, S, Dst565>(kind, bMirror) : nullptr;
    case IMAGE_FORMAT_RGB555: return b16 ? Pick<Op, S, Dst555>(kind, bMirror) : nullptr;
    case IMAGE_FORMAT_BGR24: return Pick<Op, S, Dst24>(kind, bMirror);
    case IMAGE_FORMAT_BGRA32: return Pick<Op, S, Dst32>(kind, bMirror);
    default: return nullptr;
    }
}

// Finds the copy loop, with null for a pair that has none, which the callers turn into E_NOTIMPL.
// Same-format pairs take the byte moves where they can, as nothing needs converting.
BlitFn SelectCopy(int nSrc, int nDest, BlitKind kind, bool bMirror)
{
    const bool bPlain = kind == BlitKind::Unscaled && !bMirror;
    switch (nSrc) {
    case IMAGE_FORMAT_PAL8:
        // 8-bit to 8-bit moves the indices as they are, so both sides are taken to share one
        // palette. The unscaled mirrored case has no loop.
        if (nDest == IMAGE_FORMAT_PAL8) {
            if (bPlain) return &BlitMove<1>;
            return kind == BlitKind::Unscaled ? nullptr : &BlitMappedMove<1>;
        }
        return PickDest<OpCopy, SrcPal8>(nDest, true, kind, bMirror);
    case IMAGE_FORMAT_BGR24:
        if (nDest == IMAGE_FORMAT_BGR24 && bPlain) return &BlitMove<3>;
        if (nDest == IMAGE_FORMAT_BGR24 && kind != BlitKind::Unscaled) return &BlitMappedMove<3>;
        return PickDest<OpCopy, SrcBgr24>(nDest, true, kind, bMirror);
    case IMAGE_FORMAT_BGRA32:
        if (kind == BlitKind::Shrink) return nullptr;
        // Only the 32-bit destination can be stretched into; the unscaled copies below also reach
        // 24 bits, and the false keeps the 16-bit formats out.
        if (kind == BlitKind::Stretch) return nDest == IMAGE_FORMAT_BGRA32 ? &BlitMappedMove<4> : nullptr;
        if (nDest == IMAGE_FORMAT_BGRA32 && bPlain) return &BlitMove<4>;
        return PickDest<OpCopy, SrcBgra32>(nDest, false, kind, bMirror);
    default: return nullptr;
    }
}

// The choice does not ask whether the picture has its colour key switched on: styles 4 and 5 apply
// the key value in any case. Sources other than 8 and 24-bit have no keyed loop.
BlitFn SelectKey(int nSrc, int nDest, BlitKind kind, bool bMirror)
{
    const bool bUnscaled = kind == BlitKind::Unscaled;
    if (bUnscaled && !bMirror && nSrc == nDest && nSrc == IMAGE_FORMAT_PAL8) return &ImageFastLoops::BlitKeyRuns8;
    if (bUnscaled && nSrc == nDest && nSrc == IMAGE_FORMAT_BGR24) {
#if defined(__SSE2__)
        if (!bMirror) return &ImageFastLoops::BlitKey24Wide;
#endif
        // With SSE2 only the mirrored draw arrives here; without it, both directions do.
        return bMirror ? &ImageFastLoops::BlitKey24<true> : &ImageFastLoops::BlitKey24<false>;
    }
    if (nSrc == IMAGE_FORMAT_PAL8 && nDest == IMAGE_FORMAT_PAL8) return Pick<OpIndexKey, SrcPal8, Dst8>(kind, bMirror);
    if (nSrc == IMAGE_FORMAT_PAL8) return PickDest<OpKey, SrcPal8>(nDest, true, kind, bMirror);
    if (nSrc == IMAGE_FORMAT_BGR24) return PickDest<OpKey, SrcBgr24>(nDest, true, kind, bMirror);
    return nullptr;
}

BlitFn SelectPixelAlpha(int nSrc, int nDest, BlitKind kind, bool bMirror)
{
    if (nSrc == IMAGE_FORMAT_PAL8_ALPHA && nDest == IMAGE_FORMAT_PAL8)
        return Pick<OpIndexPixelAlpha, SrcPal8Alpha, Dst8>(kind, bMirror);
    if (nSrc == IMAGE_FORMAT_PAL8_ALPHA) return PickDest<OpPixelAlpha, SrcPal8Alpha>(nDest, true, kind, bMirror);
#if defined(__SSE2__)
    if (nSrc == IMAGE_FORMAT_BGRA32 && kind == BlitKind::Unscaled) {
        if (nDest == IMAGE_FORMAT_BGR24)
            return bMirror ? &ImageFastLoops::BlitPixelAlpha32<false, true> : &ImageFastLoops::BlitPixelAlpha32<false, false>;
        if (nDest == IMAGE_FORMAT_BGRA32)
            return bMirror ? &ImageFastLoops::BlitPixelAlpha32<true, true> : &ImageFastLoops::BlitPixelAlpha32<true, false>;
    }
    // Scaled: the column map already runs backwards for a mirrored draw.
    if (nSrc == IMAGE_FORMAT_BGRA32 && nDest == IMAGE_FORMAT_BGR24) return &ImageFastLoops::BlitPixelAlpha32Mapped<false>;
    if (nSrc == IMAGE_FORMAT_BGRA32 && nDest == IMAGE_FORMAT_BGRA32) return &ImageFastLoops::BlitPixelAlpha32Mapped<true>;
#endif
    // Under SSE2 the 24 and 32-bit destinations have returned above, so this serves the 16-bit
    // ones; without SSE2 it serves all four.
    if (nSrc == IMAGE_FORMAT_BGRA32) return PickDest<OpPixelAlpha, SrcBgra32>(nDest, true, kind, bMirror);
    return nullptr;
}

// The key test is a template argument, so keyed and unkeyed pictures get separate loops. 16-bit
// destinations have no constant-alpha loop, and a 32-bit source has only unscaled ones.
template <bool bKey>
BlitFn SelectConstAlpha(int nSrc, int nDest, BlitKind kind, bool bMirror)
{
    switch (nSrc) {
    case IMAGE_FORMAT_PAL8:
        if (nDest == IMAGE_FORMAT_PAL8) return Pick<OpIndexConstAlpha<bKey>, SrcPal8, Dst8>(kind, bMirror);
        return PickDest<OpConstAlpha<bKey>, SrcPal8>(nDest, false, kind, bMirror);
    case IMAGE_FORMAT_BGR24: return PickDest<OpConstAlpha<bKey>, SrcBgr24>(nDest, false, kind, bMirror);
    case IMAGE_FORMAT_BGRA32:
        if (kind != BlitKind::Unscaled) return nullptr;
        return PickDest<OpConstAlpha<bKey>, SrcBgra32>(nDest, false, kind, bMirror);
    default: return nullptr;
    }
}

// The loop for a style and pair of formats, or null when the combination does not exist.
BlitFn SelectBlitter(int nStyle, int nSrc, int nDest, BlitKind kind, bool bUseKey)
{
    const bool bMirror = (nStyle & 1) != 0;
    switch (nStyle) {
    case DRAW_STYLE_COPY:
    case DRAW_STYLE_COPY_MIRRORED: return SelectCopy(nSrc, nDest, kind, bMirror);
    case DRAW_STYLE_COLOUR_KEY:
    case DRAW_STYLE_COLOUR_KEY_MIRRORED: return SelectKey(nSrc, nDest, kind, bMirror);
    case DRAW_STYLE_PIXEL_ALPHA:
    case DRAW_STYLE_PIXEL_ALPHA_MIRRORED: return SelectPixelAlpha(nSrc, nDest, kind, bMirror);
    case DRAW_STYLE_CONSTANT_ALPHA:
    case DRAW_STYLE_CONSTANT_ALPHA_MIRRORED:
        // Only the constant-alpha styles look at whether the key is in use; the other styles fix
        // that by their number.
        return bUseKey ? SelectConstAlpha<true>(nSrc, nDest, kind, bMirror)
                       : SelectConstAlpha<false>(nSrc, nDest, kind, bMirror);
    default: return nullptr;
    }
}

// Per axis, the source pixel shown by each destination pixel. Stretching repeats source pixel j
// trunc((j + 1) r) - trunc(j r) times (the last one fills up); shrinking samples trunc(i R).
void BuildAxisMap(int nSrc, int nDest, std::vector<int>& map)
{
    map.resize(size_t(nDest));
    if (nDest >= nSrc) {
        // Stretching 3 to 7 has r = 2.33: pixels 0 and 1 get 2 places each (0 to 2, 2 to 4) and
        // the last takes the remaining 3, giving 0 0 1 1 2 2 2.
        const float r = float(nDest) / float(nSrc);
        int nPos = 0;
        for (int j = 0; j < nSrc - 1 && nPos < nDest; ++j) {
            const int nCount = int(float(j + 1) * r) - int(float(j) * r);
            for (int k = 0; k < nCount && nPos < nDest; ++k) map[size_t(nPos++)] = j;
        }
        while (nPos < nDest) map[size_t(nPos++)] = nSrc - 1;
    } else {
        const float r = float(nSrc) / float(nDest);
        // Shrinking 5 to 2 has r = 2.5 and samples columns 0 and 2. The minimum keeps a float that
        // rounds up from reading past the last pixel.
        for (int i = 0; i < nDest; ++i) map[size_t(i)] = std::min(int(float(i) * r), nSrc - 1);
    }
}

bool IsPaletteFormat(int nFormat)
{
    return nFormat == IMAGE_FORMAT_PAL8 || nFormat == IMAGE_FORMAT_PAL8_ALPHA;
}

uint32_t KeyMask(int nBytes)
{
    // Four bytes need their own case because shifting a 32-bit value by 32 is undefined. Three
    // bytes give 0xFFFFFF.
    return nBytes >= 4 ? 0xFFFFFFFFu : (uint32_t(1) << (8 * nBytes)) - 1;
}

} // namespace

namespace {

// Fills the parts of a job that depend on this picture and the style; E_FAIL without a palette for
// a palette picture, E_POINTER without the factor of styles 8 and 9.
HRESULT PrepareJob(BlitJob& j, int nFormat, const uint32_t* pPalette, uint32_t nKey, int nStyle, const float* pFactor)
{
    // Asked even when the loop would only move indices, so a palette picture needs its palette for
    // an 8-bit destination too.
    if (IsPaletteFormat(nFormat) && !pPalette) return E_FAIL;
    j.pPalette = pPalette;
    // Bits above the source pixel's size could keep the key from matching: for a 24-bit picture
    // 0xFF123456 becomes 0x123456.
    j.nKey = nKey & KeyMask(BytesOf(nFormat));
    if (nStyle == DRAW_STYLE_CONSTANT_ALPHA || nStyle == DRAW_STYLE_CONSTANT_ALPHA_MIRRORED) {
        if (!pFactor) return E_POINTER;
        j.nAlpha = FactorByte(*pFactor);
    }
    return S_OK;
}

} // namespace

// The rectangle is tested first, then whether a loop exists, and only then whether there is
// anything to draw: an unsupported pair of formats is reported even for an empty rectangle. Two
// run caches are tried before the general loop, which handles whatever they decline.
HRESULT CMyImage::Draw(uint8_t* pDest, int nDestFormat, int nDestPitch, int nSrcX, int nSrcY, int nWidth,
                       int nHeight, int nDrawStyle, const float* pFactor) const
{
    // Drawn for every sprite and glyph: the call is made only when trace lines are kept.
    if (LOG_LEVEL_TRACE >= g_nLogThreshold)
        LOG_Write(LOG_LEVEL_TRACE, "Entering CMyImage::Draw, nDestFormat:%u, nSrcFormat:%u, nDrawStyle:%d\n",
                  unsigned(nDestFormat), unsigned(m_nFormat), nDrawStyle);
    if (nWidth > m_nWidth || nHeight > m_nHeight) return E_INVALIDARG;
    // Written as picture size minus width because nSrcX + nWidth could overflow for a large nSrcX.
    if (nWidth < 0 || nHeight < 0 || nSrcX < 0 || nSrcY < 0 || nSrcX > m_nWidth - nWidth ||
        nSrcY > m_nHeight - nHeight)
        return E_INVALIDARG;
    const bool bConstAlpha = nDrawStyle == DRAW_STYLE_CONSTANT_ALPHA || nDrawStyle == DRAW_STYLE_CONSTANT_ALPHA_MIRRORED;
    if (bConstAlpha && m_nFormat != IMAGE_FORMAT_PAL8 && m_nFormat != IMAGE_FORMAT_BGR24 && m_nFormat != IMAGE_FORMAT_BGRA32)
        return E_FAIL;
    const BlitFn fn = SelectBlitter(nDrawStyle, m_nFormat, nDestFormat, BlitKind::Unscaled, m_bUseColourKey);
    if (!fn) return E_NOTIMPL;
    if (nWidth == 0 || nHeight == 0) return S_OK;
    if (IsEmpty()) return E_FAIL;
    if (!pDest) return E_POINTER;
    // A keyed picture drawn again moves its runs of drawn pixels whole.
    const bool bKeyed = nDrawStyle == DRAW_STYLE_COLOUR_KEY || nDrawStyle == DRAW_STYLE_COLOUR_KEY_MIRRORED;
    if (bKeyed && m_nFormat == IMAGE_FORMAT_BGR24 && nDestFormat == IMAGE_FORMAT_BGR24) {
        // Find gives null for a picture it has no runs for, such as on the first draw of a serial;
        // the draw then goes on to the general loop.
        if (const CImageKeyRuns* pRuns = CImageKeyRuns::Find(*this)) {
            if (nDrawStyle == DRAW_STYLE_COLOUR_KEY) {
                pRuns->Draw(m_pixels.data(), m_nPitch, nSrcX, nSrcY, nWidth, nHeight, pDest, nDestPitch);
                return S_OK;
            }
            // The mirrored form can decline by returning false, and then the general loop draws
            // the rectangle.
            if (pRuns->DrawMirrored(m_pixels.data(), m_nPitch, nSrcX, nSrcY, nWidth, nHeight, pDest, nDestPitch))
                return S_OK;
        }
    }
    // So does a picture with alpha drawn again into a 24-bit picture, its transparent pixels skipped.
    if (nDrawStyle == DRAW_STYLE_PIXEL_ALPHA && m_nFormat == IMAGE_FORMAT_BGRA32 && nDestFormat == IMAGE_FORMAT_BGR24) {
        if (const CImageAlphaRuns* pRuns = CImageAlphaRuns::Find(*this)) {
            pRuns->Draw24(nSrcX, nSrcY, nWidth, nHeight, pDest, nDestPitch);
            return S_OK;
        }
    }

    BlitJob job;
    const HRESULT hr = PrepareJob(job, m_nFormat, m_pPalette, m_nColourKey, nDrawStyle, pFactor);
    if (FAILED(hr)) return hr;
    job.pDest = pDest;
    job.nDestPitch = nDestPitch;
    job.pSrc = GetRow(nSrcY) + ptrdiff_t(nSrcX) * BytesOf(m_nFormat);
    job.nSrcPitch = m_nPitch;
    job.nWidth = nWidth;
    job.nHeight = nHeight;
    fn(job);
    return S_OK;
}

namespace {

bool SourceInside(const CRect& src, int nWidth, int nHeight)
{
    return src.left >= 0 && src.top >= 0 && src.right <= nWidth && src.bottom <= nHeight;
}

} // namespace

// Scaled drawing of src into dest (sizes differ, both non-empty), writing only the visible part of
// dest (inside dest, in the same coordinates).
static HRESULT DrawScaled(const CMyImage& image, uint8_t* pDestBase, int nDestFormat, int nDestPitch,
                          const CRect& src, const CRect& dest, const CRect& visible, int nStyle, const float* pFactor)
{
    const int64_t sw = Width(src), sh = Height(src), dw = Width(dest), dh = Height(dest);
    // The size limit also keeps the casts to int further down exact.
    if (!SourceInside(src, image.GetWidth(), image.GetHeight()) || dw > MAX_SCALED_SIDE || dh > MAX_SCALED_SIDE)
        return E_INVALIDARG;
    if ((dw < sw && dh > sh) || (dw > sw && dh < sh)) {
        LOG_Write(LOG_LEVEL_WARNING,
                  "Error in CMyImage::Draw2:  Cannot shrink along one axis while stretching along another.\n");
        return E_NOTIMPL;
    }
    // An axis that keeps its size goes with the other: 10 x 10 to 20 x 10 is a stretch, to 5 x 10
    // a shrink, and BuildAxisMap gives the unchanged axis each pixel once.
    const BlitKind kind = (dw >= sw && dh >= sh) ? BlitKind::Stretch : BlitKind::Shrink;
    const BlitFn fn = SelectBlitter(nStyle, image.GetFormat(), nDestFormat, kind, image.UsesColourKey());
    if (!fn) return E_NOTIMPL;
    if (image.IsEmpty()) return E_FAIL;
    if (!pDestBase) return E_POINTER;

    BlitJob job;
    const HRESULT hr = PrepareJob(job, image.GetFormat(), image.GetPalette(), image.GetColourKey(), nStyle, pFactor);
    if (FAILED(hr)) return hr;

    // Kept between calls so that a frame of scaled blits allocates nothing.
    thread_local std::vector<int> s_colMap, s_rowMap;
    // The maps cover the whole of dest, not just the visible part, so a clipped draw shows the
    // same source pixels as a full one.
    BuildAxisMap(int(sw), int(dw), s_colMap);
    BuildAxisMap(int(sh), int(dh), s_rowMap);
    // This reversal is the whole of the mirroring for a scaled draw and must come before the copy
    // lookup, which is given the map.
    if (nStyle & 1) std::reverse(s_colMap.begin(), s_colMap.end());

    // A picture with alpha drawn at the same scale again draws its scaled copy unscaled.
    if ((nStyle == DRAW_STYLE_PIXEL_ALPHA || nStyle == DRAW_STYLE_PIXEL_ALPHA_MIRRORED) &&
        image.GetFormat() == IMAGE_FORMAT_BGRA32 && nDestFormat == IMAGE_FORMAT_BGR24) {
        // The copy is already mirrored through the column map, so it is drawn with the unmirrored
        // style; its origin matches the corner of dest, hence the offsets from there. Without a
        // copy the mapped loop runs.
        if (const CMyImage* pCopy = CImageScaledCopies::Find(image, src, int(dw), int(dh), (nStyle & 1) != 0,
                                                             s_colMap.data(), s_rowMap.data()))
            return pCopy->Draw(pDestBase + ptrdiff_t(visible.top) * nDestPitch + ptrdiff_t(visible.left) * 3,
                               nDestFormat, nDestPitch, visible.left - dest.left, visible.top - dest.top,
                               int(Width(visible)), int(Height(visible)), DRAW_STYLE_PIXEL_ALPHA, pFactor);
    }
    job.pDest = pDestBase + ptrdiff_t(visible.top) * nDestPitch + ptrdiff_t(visible.left) * BytesOf(nDestFormat);
    job.nDestPitch = nDestPitch;
    // Points at the corner of src because the map entries count from there, not from the picture's
    // edge.
    job.pSrc = image.GetRow(src.top) + ptrdiff_t(src.left) * BytesOf(image.GetFormat());
    job.nSrcPitch = image.GetPitch();
    job.nWidth = int(Width(visible));
    job.nHeight = int(Height(visible));
    // Skips the entries of the hidden part: with dest.left -30 and visible.left 0, drawing starts
    // at entry 30.
    job.pColMap = s_colMap.data() + (visible.left - dest.left);
    job.pRowMap = s_rowMap.data() + (visible.top - dest.top);
    fn(job);
    return S_OK;
}

// Empty rectangles succeed without drawing, ahead of the other tests. Equal sizes go to Draw,
// which needs no maps and can use the unscaled loops; the rest goes to DrawScaled with the whole
// of dest visible.
HRESULT CMyImage::Draw2(uint8_t* pDestBase, int nDestFormat, int nDestPitch, const CRect& src, const CRect& dest,
                        int nDrawStyle, const float* pFactor) const
{
    LOG_Write(LOG_LEVEL_TRACE, "Draw 2 called, prcDest=(%d,%d,%d,%d)W=%d,H=%d\n", dest.left, dest.top, dest.right,
              dest.bottom, int(Width(dest)), int(Height(dest)));
    LOG_Write(LOG_LEVEL_TRACE, "               prcSrc=(%d,%d,%d,%d)W=%d,H=%d\n", src.left, src.top, src.right,
              src.bottom, int(Width(src)), int(Height(src)));
    LOG_Write(LOG_LEVEL_TRACE, "               nDestFormat:%u, nSrcFormat:%u, nDrawStyle:%d\n", unsigned(nDestFormat),
              unsigned(m_nFormat), nDrawStyle);
    if (Width(dest) <= 0 || Height(dest) <= 0 || Width(src) <= 0 || Height(src) <= 0) return S_OK;
    // pDestBase is row 0, column 0, so a negative corner would point before the block.
    if (dest.left < 0 || dest.top < 0) return E_INVALIDARG;
    if (Width(dest) == Width(src) && Height(dest) == Height(src)) {
        LOG_Write(LOG_LEVEL_TRACE, "Dispatching Draw2 call to Draw1\n");
        if (!pDestBase) return E_POINTER;
        uint8_t* pDest = pDestBase + ptrdiff_t(dest.top) * nDestPitch + ptrdiff_t(dest.left) * BytesOf(nDestFormat);
        return Draw(pDest, nDestFormat, nDestPitch, src.left, src.top, int(Width(src)), int(Height(src)), nDrawStyle,
                    pFactor);
    }
    return DrawScaled(*this, pDestBase, nDestFormat, nDestPitch, src, dest, dest, nDrawStyle, pFactor);
}

HRESULT CMyImage::Draw2Part(uint8_t* pDestBase, int nDestFormat, int nDestPitch, const CRect& src, const CRect& dest,
                            const CRect& visible, int nDrawStyle, const float* pFactor) const
{
    if (Width(dest) <= 0 || Height(dest) <= 0 || Width(src) <= 0 || Height(src) <= 0) return S_OK;
    if (dest.left < 0 || dest.top < 0) return E_INVALIDARG;
    CRect part;
    if (!part.Intersect(dest, visible) || part.right <= part.left || part.bottom <= part.top) return S_OK;
    if (Width(dest) != Width(src) || Height(dest) != Height(src))
        return DrawScaled(*this, pDestBase, nDestFormat, nDestPitch, src, dest, part, nDrawStyle, pFactor);
    if (!pDestBase) return E_POINTER;
    // Unscaled: the part's columns come from the source's other side when mirrored.
    const int nCutLeft = part.left - dest.left, nCutRight = dest.right - part.right;
    // Mirrored, the first destination column shows the last source column. For 100 columns with 30
    // hidden on the left, the rest shows source columns 69 down to 0, so reading starts at the
    // right cut, 0, with width 70.
    const int nSrcX = src.left + ((nDrawStyle & 1) ? nCutRight : nCutLeft);
    uint8_t* pDest = pDestBase + ptrdiff_t(part.top) * nDestPitch + ptrdiff_t(part.left) * BytesOf(nDestFormat);
    return Draw(pDest, nDestFormat, nDestPitch, nSrcX, src.top + (part.top - dest.top), int(Width(part)),
                int(Height(part)), nDrawStyle, pFactor);
}

bool CMyImage::CopyToRgba(const CRect& rect, uint32_t* pOut) const
{
    // A rectangle of width or height 0 passes and returns true with nothing written; an inverted
    // one fails.
    if (m_nFormat != IMAGE_FORMAT_BGR24 || IsEmpty() || rect.left < 0 || rect.top < 0 || rect.right > m_nWidth ||
        rect.bottom > m_nHeight || rect.left > rect.right || rect.top > rect.bottom)
        return false;
    const int w = rect.right - rect.left;
    for (int y = rect.top; y < rect.bottom; ++y, pOut += w) {
        const uint8_t* s = GetRow(y) + ptrdiff_t(rect.left) * 3;
#if defined(__SSE2__)
        ImageFastLoops::WidenRowToRgba(s, pOut, w);
#else
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = s + x * 3;
            pOut[x] = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | 0xFF000000u;
        }
#endif
    }
    return true;
}

// Works out how many columns and rows to cut on each side so that both pictures' edges are kept,
// then lets Draw handle what is left. 64-bit sums keep far-off positions from overflowing.
HRESULT CMyImage::DrawTo(CMyImage& dest, int nDestX, int nDestY, const CRect& src, int nDrawStyle,
                         const float* pFactor) const
{
    if (dest.IsEmpty()) return E_FAIL;
    const int64_t w = Width(src), h = Height(src);
    if (w <= 0 || h <= 0) return S_OK;
    const bool bMirror = (nDrawStyle & 1) != 0;
    // Cuts from the edges of the drawn rectangle, in destination columns and rows.
    const int64_t srcCutLeft = std::max<int64_t>(0, -int64_t(src.left));
    const int64_t srcCutRight = std::max<int64_t>(0, int64_t(src.right) - m_nWidth);
    // A mirrored draw shows the source's right edge on the left, so the source cuts swap sides.
    int64_t cutL = bMirror ? srcCutRight : srcCutLeft;
    int64_t cutR = bMirror ? srcCutLeft : srcCutRight;
    int64_t cutT = std::max<int64_t>(0, -int64_t(src.top));
    int64_t cutB = std::max<int64_t>(0, int64_t(src.bottom) - m_nHeight);
    // The larger cut wins instead of the sum, as both count the same drawn columns: with src.left
    // -3 and nDestX -5, cutting 5 leaves source column 2 at destination column 0.
    cutL = std::max<int64_t>(cutL, -int64_t(nDestX));
    cutR = std::max<int64_t>(cutR, int64_t(nDestX) + w - dest.GetWidth());
    cutT = std::max<int64_t>(cutT, -int64_t(nDestY));
    cutB = std::max<int64_t>(cutB, int64_t(nDestY) + h - dest.GetHeight());
    const int64_t vw = w - cutL - cutR, vh = h - cutT - cutB;
    if (vw <= 0 || vh <= 0) return S_OK;
    // Draw takes the leftmost source column in either direction, and for a mirrored draw that is
    // the one at the destination's right cut.
    const int64_t nSrcX = int64_t(src.left) + (bMirror ? cutR : cutL);
    const int64_t nSrcY = int64_t(src.top) + cutT;
    uint8_t* pDest = dest.GetRow(int(nDestY + cutT)) + ptrdiff_t(nDestX + cutL) * BytesOf(dest.GetFormat());
    return Draw(pDest, dest.GetFormat(), dest.GetPitch(), int(nSrcX), int(nSrcY), int(vw), int(vh), nDrawStyle,
                pFactor);
}

// The scaled case passes destRect whole along with its clipped part, so a rectangle that hangs
// over the edge, even with a negative corner, keeps its scale.
HRESULT CMyImage::Draw2To(CMyImage& dest, const CRect& destRect, const CRect& src, int nDrawStyle,
                          const float* pFactor) const
{
    if (dest.IsEmpty()) return E_FAIL;
    if (Width(destRect) <= 0 || Height(destRect) <= 0 || Width(src) <= 0 || Height(src) <= 0) return S_OK;
    if (Width(destRect) == Width(src) && Height(destRect) == Height(src))
        return DrawTo(dest, destRect.left, destRect.top, src, nDrawStyle, pFactor);
    CRect visible;
    if (!visible.Intersect(destRect, CRect(0, 0, dest.GetWidth(), dest.GetHeight())) || visible.right <= visible.left ||
        visible.bottom <= visible.top)
        return S_OK;
    return DrawScaled(*this, dest.GetPixels(), dest.GetFormat(), dest.GetPitch(), src, destRect, visible, nDrawStyle,
                      pFactor);
}

namespace {

// The rectangle clipped to a picture; false when nothing remains.
bool ClipToPicture(const CRect& rect, int nWidth, int nHeight, CRect& clipped)
{
    clipped = CRect(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, nWidth),
                    std::min(rect.bottom, nHeight));
    return clipped.left < clipped.right && clipped.top < clipped.bottom;
}

// A per-channel table over 16-bit pixels, each table indexed by the channel's own value (5 or 6 bits).
void Apply16Tables(CMyImage& image, const CRect& r, const uint8_t lut[3][256])
{
    const bool b565 = image.GetFormat() == IMAGE_FORMAT_RGB565;
    // Green starts at bit 5 in both formats; its sixth bit in 565 moves red up from 10 to 11.
    const int nGreenBits = b565 ? 6 : 5, nRedShift = b565 ? 11 : 10;
    const uint32_t nGreenMask = (1u << nGreenBits) - 1;
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p = image.GetRow(y) + ptrdiff_t(r.left) * 2;
        for (int x = r.left; x < r.right; ++x, p += 2) {
            const uint32_t v = Load16(p);
            const uint32_t b = lut[0][v & 31], g = lut[1][(v >> 5) & nGreenMask], red = lut[2][(v >> nRedShift) & 31];
            Store16(p, (red << nRedShift) | (g << 5) | b);
        }
    }
}

// Runs the tables that fn(channel, bits, value) fills over the rectangle of a 16-bit picture.
template <class Fn>
void Apply16BitFunction(CMyImage& image, const CRect& r, Fn fn)
{
    uint8_t lut[3][256];
    for (int c = 0; c < 3; ++c) {
        const int nBits = (c == 1 && image.GetFormat() == IMAGE_FORMAT_RGB565) ? 6 : 5;
        // The function runs once per possible channel value, at most 128 times, whatever the size
        // of the rectangle.
        for (uint32_t v = 0; v < 256; ++v) lut[c][v] = uint8_t(v < (1u << nBits) ? fn(c, nBits, v) : 0);
    }
    Apply16Tables(image, r, lut);
}

// Rows of a 24 or 32-bit picture: channel c (blue, green, red) becomes add[c] + ((v x mul[c]) >> 8);
// alpha is kept.
void ApplyByteScale(CMyImage& image, const CRect& r, const uint16_t mul[3], const uint16_t add[3])
{
    // Multiplying by 256 and shifting right by 8 gives the value back, which is how the alpha byte
    // passes through unchanged.
    const uint16_t mul4[4] = {mul[0], mul[1], mul[2], 256}, add4[4] = {add[0], add[1], add[2], 0};
    const bool b24 = image.GetFormat() == IMAGE_FORMAT_BGR24;
    const int nBytes = b24 ? 3 : 4;
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p = image.GetRow(y) + ptrdiff_t(r.left) * nBytes;
        const size_t n = size_t(r.right - r.left) * nBytes;
        if (b24)
            ImageFastLoops::ScaleRowBytes<3>(p, n, mul4, add4);
        else
            ImageFastLoops::ScaleRowBytes<4>(p, n, mul4, add4);
    }
}

bool Is16BitFormat(int nFormat)
{
    return nFormat == IMAGE_FORMAT_RGB565 || nFormat == IMAGE_FORMAT_RGB555;
}

// Palette formats are left out: scaling an index would pick an unrelated entry, not a darker
// colour.
bool IsBlendableFormat(int nFormat)
{
    return nFormat == IMAGE_FORMAT_RGB565 || nFormat == IMAGE_FORMAT_RGB555 || nFormat == IMAGE_FORMAT_BGR24 ||
           nFormat == IMAGE_FORMAT_BGRA32;
}

} // namespace

// An empty rectangle is an error, but one that lies outside the picture, or a palette picture,
// succeeds without a change.
HRESULT CMyImage::Blend(uint32_t nColour, float fFactor, const CRect& rect)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CMyImage::Blend");
    if (rect.right <= rect.left || rect.bottom <= rect.top) return E_INVALIDARG;
    CRect r;
    if (IsEmpty() || !IsBlendableFormat(m_nFormat) || !ClipToPicture(rect, m_nWidth, m_nHeight, r)) return S_OK;
    // The weights add up to 255 and are divided by 256, so the sum stays within a byte. Factor 0.5
    // gives 127 and 128: colour 200 over 100 makes 99 + 50 = 149.
    const uint32_t l = FactorByte(fFactor), m = 255 - l;
    // Channel order: blue, green, red.
    const uint32_t colour[3] = {(nColour >> 16) & 0xFF, (nColour >> 8) & 0xFF, nColour & 0xFF};
    if (Is16BitFormat(m_nFormat)) {
        Apply16BitFunction(*this, r, [&](int c, int nBits, uint32_t v) {
            // Brings the 8-bit colour down to the channel's own range, such as 200 to 25 for 5
            // bits, so both terms have the same scale.
            const uint32_t col = colour[c] >> (8 - nBits);
            return col * l / 256 + v * m / 256;
        });
    } else {
        const uint16_t mul[3] = {uint16_t(m), uint16_t(m), uint16_t(m)};
        const uint16_t add[3] = {uint16_t(colour[0] * l / 256), uint16_t(colour[1] * l / 256),
                                 uint16_t(colour[2] * l / 256)};
        ApplyByteScale(*this, r, mul, add);
    }
    return S_OK;
}

HRESULT CMyImage::BlendBlack(float fFactor, const CRect& rect)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CMyImage::BlendBlack(%f, (%d,%d,%d,%d)\n", double(fFactor), rect.left,
              rect.top, rect.right, rect.bottom);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return E_INVALIDARG;
    CRect r;
    if (IsEmpty() || !IsBlendableFormat(m_nFormat) || !ClipToPicture(rect, m_nWidth, m_nHeight, r)) return S_OK;
    // Factor 1 gives 0 and so black; 0.25 gives 255 - 63 = 192, which turns a channel of 100 into
    // 75.
    const uint32_t d = 255 - FactorByte(fFactor);
    if (Is16BitFormat(m_nFormat)) {
        Apply16BitFunction(*this, r, [d](int, int, uint32_t v) { return (v * d) >> 8; });
    } else {
        const uint16_t mul[3] = {uint16_t(d), uint16_t(d), uint16_t(d)}, add[3] = {0, 0, 0};
        ApplyByteScale(*this, r, mul, add);
    }
    return S_OK;
}

namespace {

// One byte for each source index, destination index and 5-bit alpha level, 2 MB in all; an entry
// sits at source x 8192 + destination x 32 + level.
constexpr size_t BLEND_TABLE_SIZE = size_t(256) * 256 * 32;

// Without a palette to mix in, the nearer of the two indices by alpha.
void FillThresholdTable(std::vector<uint8_t>& table)
{
    // Level 16 stands for alpha 128 to 135, so the source wins from alpha 128 up.
    for (size_t s = 0; s < 256; ++s)
        for (size_t d = 0; d < 256; ++d)
            for (size_t level = 0; level < 32; ++level)
                table[s * 8192 + d * 32 + level] = uint8_t(level >= 16 ? s : d);
}

// Built on first use and shared by all pictures. SetBlendPalette rewrites it in place without a
// lock, so it must not run while another thread draws with the table.
std::vector<uint8_t>& BlendTable()
{
    static std::vector<uint8_t> s_table = [] {
        std::vector<uint8_t> table(BLEND_TABLE_SIZE);
        FillThresholdTable(table);
        return table;
    }();
    return s_table;
}

// The palette index nearest to each colour of a 32 x 32 x 32 cube (red, green, blue 5 bits each).
std::vector<uint8_t> NearestIndexCube(const uint32_t* pPalette)
{
    std::vector<uint8_t> cube(32768);
    for (uint32_t i = 0; i < 32768; ++i) {
        const uint32_t rgb = (((i >> 10) & 31) << 3) | ((((i >> 5) & 31) << 3) << 8) | (((i & 31) << 3) << 16);
        int nBest = 0, nBestDistance = 1 << 30;
        for (int e = 0; e < 256; ++e) {
            // Setting the 4 in each channel compares from the middle of the cell: level 10 covers
            // 80 to 87 and is measured from 84.
            const int nDistance = CMyImage::ColourDistanceSquared(rgb | 0x040404, pPalette[e]);
            if (nDistance < nBestDistance) {
                nBest = e;
                nBestDistance = nDistance;
            }
        }
        cube[i] = uint8_t(nBest);
    }
    return cube;
}

} // namespace

uint8_t CMyImage::BlendPaletteIndex(uint8_t nSrcIndex, uint8_t nDestIndex, uint8_t nAlpha)
{
    // Shifting by 3 brings alpha to the 32 levels: 0 to 7 keep the destination index, and 248 to
    // 255 give the source index.
    return BlendTable()[size_t(nSrcIndex) * 8192 + size_t(nDestIndex) * 32 + (nAlpha >> 3)];
}

// Searching the palette for every source, destination and level would be slow, so the nearest
// entries are worked out once for the cube and looked up from there. Only the table is kept: a
// palette changed later needs another call.
void CMyImage::SetBlendPalette(const uint32_t* pPalette)
{
    std::vector<uint8_t>& table = BlendTable();
    if (!pPalette) {
        FillThresholdTable(table);
        return;
    }
    const std::vector<uint8_t> cube = NearestIndexCube(pPalette);
    for (uint32_t s = 0; s < 256; ++s) {
        for (uint32_t d = 0; d < 256; ++d) {
            uint8_t* pEntry = &table[size_t(s) * 8192 + size_t(d) * 32];
            // The end levels keep the exact index; going through the cube could swap it for
            // another entry of a similar colour.
            pEntry[0] = uint8_t(d);
            pEntry[31] = uint8_t(s);
            for (uint32_t level = 1; level < 31; ++level) {
                // Spreads the level over 8 bits by repeating its top bits: 16 becomes 128 + 4 =
                // 132.
                const uint32_t a = (level << 3) | (level >> 2);
                uint32_t nMixed = 0;
                for (int nShift = 0; nShift < 24; nShift += 8)
                    nMixed |= Mix((pPalette[s] >> nShift) & 0xFF, (pPalette[d] >> nShift) & 0xFF, a) << nShift;
                const uint32_t nCubeIndex = ((nMixed & 0xFF) >> 3) << 10 | (((nMixed >> 8) & 0xFF) >> 3) << 5 |
                                            ((nMixed >> 16) & 0xFF) >> 3;
                pEntry[level] = cube[nCubeIndex];
            }
        }
    }
}
