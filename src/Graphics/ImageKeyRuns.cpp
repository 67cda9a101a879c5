// CImageKeyRuns: the runs of a picture's rows that are not its colour key, and the byte mask made from them.
#include "Graphics/ImageKeyRuns.h"

#include <algorithm>
#include <cstring>

#include "Graphics/Image.h"
#include "Graphics/ImageFastLoops.h"
#include "Graphics/ImageRunStore.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A picture whose runs are shorter than this many pixels on average is drawn by comparing its pixels.
constexpr size_t MIN_AVERAGE_KEY_RUN = 4;
// Columns per block of the index from a column to the first run that ends after it.
constexpr size_t RUN_BLOCK = 16;

uint32_t KeyRunsColour(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

// n bytes (a whole number of pixels, at least one) from s to d, which do not overlap; without a call.
inline void CopyRun(uint8_t* d, const uint8_t* s, size_t n)
{
    if (n >= 16) {
#if defined(__SSE2__)
        // Sixteen bytes at a time, the last block ending at the run's end (it may overlap the one before).
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
        for (size_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), last);
#else
        std::memcpy(d, s, n);
#endif
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        uint16_t a;
        std::memcpy(&a, s, 2);
        const uint8_t c = s[2];
        std::memcpy(d, &a, 2);
        d[2] = c;
    }
}

// Pictures of at most this many pixel bytes keep a byte mask, and rectangles of at most this many columns
// (at least six: one block of sixteen bytes) are drawn through it.
constexpr size_t MASK_BYTES_LIMIT = size_t(1) << 20;
constexpr int MASK_MAX_COLUMNS = 96;

// The destination rows a draw asks for ahead of the one it draws.
constexpr int KEY_RUNS_PREFETCH_ROWS = 2;

} // namespace

CImageKeyRuns::CImageKeyRuns(const CMyImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (image.GetFormat() != IMAGE_FORMAT_BGR24 || image.IsEmpty()) return;
    const uint32_t nKey = image.GetColourKey() & 0xFFFFFF;
    const auto isDrawn = [&image, nKey](int x, int y) { return KeyRunsColour(image.GetRow(y) + x * 3) != nKey; };
    if (!ImageRunStore::FindDrawnRuns(w, h, MIN_AVERAGE_KEY_RUN, isDrawn, m_runs, m_rowStarts)) return;
    m_nBlocks = (size_t(w) + RUN_BLOCK - 1) / RUN_BLOCK;
    m_blockFirstRuns.resize(size_t(h) * m_nBlocks);
    for (size_t y = 0; y < size_t(h); ++y) {
        const uint16_t* pFirst = m_runs.data() + m_rowStarts[y];
        const size_t nRuns = (m_rowStarts[y + 1] - m_rowStarts[y]) / 2;
        size_t nRun = 0;
        for (size_t b = 0; b < m_nBlocks; ++b) {
            while (nRun < nRuns && pFirst[2 * nRun + 1] <= b * RUN_BLOCK) ++nRun;
            m_blockFirstRuns[y * m_nBlocks + b] = uint16_t(nRun);
        }
    }
    if (size_t(w) * 3 * size_t(h) > MASK_BYTES_LIMIT) return;
    m_nMaskPitch = size_t(w) * 3;
    m_drawnBytes.resize(m_nMaskPitch * size_t(h));
    for (size_t y = 0; y < size_t(h); ++y)
        for (uint32_t i = m_rowStarts[y]; i < m_rowStarts[y + 1]; i += 2)
            std::memset(m_drawnBytes.data() + y * m_nMaskPitch + size_t(m_runs[i]) * 3, 0xFF,
                        size_t(m_runs[i + 1] - m_runs[i]) * 3);
}

const CImageKeyRuns* CImageKeyRuns::Find(const CMyImage& image)
{
    if (image.GetFormat() != IMAGE_FORMAT_BGR24 || image.IsEmpty()) return nullptr;
    return ImageRunStore::Find<CImageKeyRuns>(image);
}

void CImageKeyRuns::Draw(const uint8_t* pSrc, int nSrcPitch, int nSrcX, int nSrcY, int nWidth, int nHeight,
                         uint8_t* pDest, int nDestPitch) const
{
    const int nEndX = nSrcX + nWidth;
    const size_t nRowBytes = size_t(nWidth) * 3;
    // A picture drawn onto itself moves its runs with the care of memmove.
    const uintptr_t nSrcFirst = reinterpret_cast<uintptr_t>(pSrc + ptrdiff_t(nSrcY) * nSrcPitch);
    const uintptr_t nSrcEnd = nSrcFirst + uintptr_t(nHeight - 1) * uintptr_t(nSrcPitch) + uintptr_t(nEndX) * 3;
    const uintptr_t nDestFirst = reinterpret_cast<uintptr_t>(pDest);
    const uintptr_t nDestEnd = nDestFirst + uintptr_t(nHeight - 1) * uintptr_t(nDestPitch) + nRowBytes;
    const bool bOverlap = nDestFirst < nSrcEnd && nSrcFirst < nDestEnd;
    if (!bOverlap && IsMaskedDraw(pSrc, nSrcPitch, nWidth, nHeight, pDest, nDestPitch))
        return DrawMasked(pSrc, size_t(nSrcPitch), m_drawnBytes.data(), nSrcX, nSrcY, nWidth, nHeight, pDest,
                          nDestPitch);
    const bool bWholeRows = nSrcX == 0 && !bOverlap;
    for (int i = 0; i < KEY_RUNS_PREFETCH_ROWS && i < nHeight; ++i)
        ImageFastLoops::PrefetchForWrite(pDest + ptrdiff_t(i) * nDestPitch, nRowBytes);
    for (int y = 0; y < nHeight; ++y) {
        const size_t nRow = size_t(nSrcY + y);
        const uint16_t* pRun = m_runs.data() + m_rowStarts[nRow];
        const uint16_t* pLast = m_runs.data() + m_rowStarts[nRow + 1];
        const uint8_t* s = pSrc + ptrdiff_t(nRow) * nSrcPitch;
        uint8_t* d = pDest + ptrdiff_t(y) * nDestPitch;
        if (y + KEY_RUNS_PREFETCH_ROWS < nHeight)
            ImageFastLoops::PrefetchForWrite(d + ptrdiff_t(KEY_RUNS_PREFETCH_ROWS) * nDestPitch, nRowBytes);
        if (bWholeRows) {
            // From the left edge: every run that starts inside, the last one cut at the right edge.
            for (; pRun < pLast && pRun[0] < nEndX; pRun += 2) {
                const int a = pRun[0], b = std::min<int>(pRun[1], nEndX);
                CopyRun(d + ptrdiff_t(a) * 3, s + ptrdiff_t(a) * 3, size_t(b - a) * 3);
            }
            continue;
        }
        // The first run that ends after the rectangle's left edge: from the first one of its block of columns on.
        pRun += 2 * size_t(m_blockFirstRuns[nRow * m_nBlocks + size_t(nSrcX) / RUN_BLOCK]);
        while (pRun < pLast && pRun[1] <= nSrcX) pRun += 2;
        for (; pRun < pLast && pRun[0] < nEndX; pRun += 2) {
            const int a = std::max<int>(pRun[0], nSrcX), b = std::min<int>(pRun[1], nEndX);
            uint8_t* pTo = d + ptrdiff_t(a - nSrcX) * 3;
            const uint8_t* pFrom = s + ptrdiff_t(a) * 3;
            if (bOverlap)
                std::memmove(pTo, pFrom, size_t(b - a) * 3);
            else
                CopyRun(pTo, pFrom, size_t(b - a) * 3);
        }
    }
}

// Whether the byte mask draws the rectangle: SSE2, a picture small enough to keep the mask, a narrow
// rectangle, and a destination apart from the picture.
bool CImageKeyRuns::IsMaskedDraw(const uint8_t* pSrc, int nSrcPitch, int nWidth, int nHeight,
                                 const uint8_t* pDest, int nDestPitch) const
{
#if defined(__SSE2__)
    if (m_drawnBytes.empty() || nWidth < 6 || nWidth > MASK_MAX_COLUMNS) return false;
    const uintptr_t nSrcFirst = reinterpret_cast<uintptr_t>(pSrc);
    const uintptr_t nSrcEnd = nSrcFirst + uintptr_t(m_rowStarts.size() - 1) * uintptr_t(nSrcPitch);
    const uintptr_t nDestFirst = reinterpret_cast<uintptr_t>(pDest);
    const uintptr_t nDestEnd = nDestFirst + uintptr_t(nHeight - 1) * uintptr_t(nDestPitch) + size_t(nWidth) * 3;
    return nDestEnd <= nSrcFirst || nSrcEnd <= nDestFirst;
#else
    (void)pSrc, (void)nSrcPitch, (void)nWidth, (void)nHeight, (void)pDest, (void)nDestPitch;
    return false;
#endif
}

bool CImageKeyRuns::DrawMirrored(const uint8_t* pSrc, int nSrcPitch, int nSrcX, int nSrcY, int nWidth, int nHeight,
                                 uint8_t* pDest, int nDestPitch) const
{
    if (!IsMaskedDraw(pSrc, nSrcPitch, nWidth, nHeight, pDest, nDestPitch)) return false;
    const size_t nRows = m_rowStarts.size() - 1, nColumns = m_nMaskPitch / 3;
    if (m_mirroredPixels.empty()) {
        m_mirroredPixels.resize(m_drawnBytes.size());
        m_mirroredMask.resize(m_drawnBytes.size());
        for (size_t y = 0; y < nRows; ++y)
            for (size_t x = 0; x < nColumns; ++x) {
                const size_t nTo = y * m_nMaskPitch + x * 3, nFrom = (nColumns - 1 - x) * 3;
                std::memcpy(&m_mirroredPixels[nTo], pSrc + y * size_t(nSrcPitch) + nFrom, 3);
                std::memcpy(&m_mirroredMask[nTo], &m_drawnBytes[y * m_nMaskPitch + nFrom], 3);
            }
    }
    DrawMasked(m_mirroredPixels.data(), m_nMaskPitch, m_mirroredMask.data(), int(nColumns) - nSrcX - nWidth, nSrcY,
               nWidth, nHeight, pDest, nDestPitch);
    return true;
}

void CImageKeyRuns::DrawMasked(const uint8_t* pSrc, size_t nSrcPitch, const uint8_t* pMask, int nSrcX, int nSrcY,
                               int nWidth, int nHeight, uint8_t* pDest, int nDestPitch) const
{
#if defined(__SSE2__)
    const size_t n = size_t(nWidth) * 3;
    // Sixteen bytes drawn: the source's where the mask is set, the destination's elsewhere.
    const auto select = [](const uint8_t* s, const uint8_t* m, const uint8_t* d) {
        const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
        return _mm_or_si128(_mm_and_si128(mask, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
                            _mm_andnot_si128(mask, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d))));
    };
    for (int i = 0; i < KEY_RUNS_PREFETCH_ROWS && i < nHeight; ++i)
        ImageFastLoops::PrefetchForWrite(pDest + ptrdiff_t(i) * nDestPitch, n);
    for (int y = 0; y < nHeight; ++y) {
        const size_t nRow = size_t(nSrcY + y);
        const uint8_t* s = pSrc + nRow * nSrcPitch + size_t(nSrcX) * 3;
        const uint8_t* m = pMask + nRow * m_nMaskPitch + size_t(nSrcX) * 3;
        uint8_t* d = pDest + ptrdiff_t(y) * nDestPitch;
        if (y + KEY_RUNS_PREFETCH_ROWS < nHeight)
            ImageFastLoops::PrefetchForWrite(d + ptrdiff_t(KEY_RUNS_PREFETCH_ROWS) * nDestPitch, n);
        // The last block ends at the row's end and may overlap the one before: worked out from the
        // destination as it was, it gives the shared bytes the same values.
        const __m128i last = select(s + n - 16, m + n - 16, d + n - 16);
        for (size_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), select(s + i, m + i, d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), last);
    }
#else
    (void)pSrc, (void)nSrcPitch, (void)pMask, (void)nSrcX, (void)nSrcY, (void)nWidth, (void)nHeight, (void)pDest,
        (void)nDestPitch;
#endif
}
