// CImageAlphaRuns: a 32-bit picture's runs of drawn pixels and their blend terms.
#include "Graphics/ImageAlphaRuns.h"

#include <algorithm>

#include "Graphics/Image.h"
#include "Graphics/ImageFastLoops.h"
#include "Graphics/ImageRunStore.h"

namespace {

// A picture whose runs are shorter than this many pixels on average is drawn by the four-pixel loops.
constexpr size_t MIN_AVERAGE_ALPHA_RUN = 4;
// A picture with more pixels than this keeps no terms (nine bytes a pixel).
constexpr size_t MAX_PIXELS = size_t(1) << 20;
// Destination rows asked for ahead of the one drawn.
constexpr int ALPHA_RUNS_PREFETCH_ROWS = 2;

} // namespace

CImageAlphaRuns::CImageAlphaRuns(const CMyImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    // Returning here leaves m_rowStarts empty, which IsWorthKeeping reads as no.
    if (image.GetFormat() != IMAGE_FORMAT_BGRA32 || image.IsEmpty() || size_t(w) * size_t(h) > MAX_PIXELS) return;
    m_nWidth = w;
    const auto isDrawn = [&image](int x, int y) { return image.GetRow(y)[x * 4 + 3] != 0; };
    if (!ImageRunStore::FindDrawnRuns(w, h, MIN_AVERAGE_ALPHA_RUN, isDrawn, m_runs, m_rowStarts)) return;
    // Transparent pixels get terms too, so a pixel's terms are found from its row and column
    // alone.
    m_sourceTerms.resize(size_t(w) * size_t(h) * 3);
    m_destTerms.resize(m_sourceTerms.size());
    uint16_t* pSource = m_sourceTerms.data();
    uint8_t* pDest = m_destTerms.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = image.GetRow(y);
        for (int x = 0; x < w; ++x, p += 4, pSource += 3, pDest += 3) {
            const uint32_t a = p[3];
            for (int c = 0; c < 3; ++c) {
                // At most 255 x 255 = 65025, which fits 16 bits. Channel 100 with alpha 200 stores
                // 20000, and 55 as the destination's weight.
                pSource[c] = uint16_t(p[c] * a);
                pDest[c] = uint8_t(255 - a);
            }
        }
    }
}

const CImageAlphaRuns* CImageAlphaRuns::Find(const CMyImage& image)
{
    if (image.GetFormat() != IMAGE_FORMAT_BGRA32 || image.IsEmpty()) return nullptr;
    return ImageRunStore::Find<CImageAlphaRuns>(image);
}

// The rectangle must lie inside the picture: rows index m_rowStarts unchecked. CMyImage::Draw
// tests this before it calls.
void CImageAlphaRuns::Draw24(int nSrcX, int nSrcY, int nWidth, int nHeight, uint8_t* pDest, int nDestPitch) const
{
    const int nEndX = nSrcX + nWidth;
    const size_t nRowBytes = size_t(nWidth) * 3;
    for (int i = 0; i < ALPHA_RUNS_PREFETCH_ROWS && i < nHeight; ++i)
        ImageFastLoops::PrefetchForWrite(pDest + ptrdiff_t(i) * nDestPitch, nRowBytes);
    for (int y = 0; y < nHeight; ++y) {
        const size_t nRow = size_t(nSrcY + y);
        // Runs are pairs of start and end column, the end exclusive, so the pointer moves by two;
        // the next row's start index ends this row.
        const uint16_t* pRun = m_runs.data() + m_rowStarts[nRow];
        const uint16_t* pLast = m_runs.data() + m_rowStarts[nRow + 1];
        const size_t nTerms = nRow * size_t(m_nWidth) * 3;
        uint8_t* d = pDest + ptrdiff_t(y) * nDestPitch;
        // The first two rows were asked for above, so each step asks for the row two further down
        // until the last is reached.
        if (y + ALPHA_RUNS_PREFETCH_ROWS < nHeight)
            ImageFastLoops::PrefetchForWrite(d + ptrdiff_t(ALPHA_RUNS_PREFETCH_ROWS) * nDestPitch, nRowBytes);
        while (pRun < pLast && pRun[1] <= nSrcX) pRun += 2;
        for (; pRun < pLast && pRun[0] < nEndX; pRun += 2) {
            // The run is cut to the rectangle: with nSrcX 10 and width 20, the run 5 to 15 gives
            // 10 to 15, five pixels blended from the first destination column.
            const int a = std::max<int>(pRun[0], nSrcX), b = std::min<int>(pRun[1], nEndX);
            const size_t nFirst = nTerms + size_t(a) * 3;
            ImageFastLoops::BlendTermsSpan(d + ptrdiff_t(a - nSrcX) * 3, m_sourceTerms.data() + nFirst,
                                           m_destTerms.data() + nFirst, size_t(b - a) * 3);
        }
    }
}
