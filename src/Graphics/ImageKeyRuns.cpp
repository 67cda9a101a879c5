// CImageKeyRuns: the runs of a picture's rows that are not its colour key, and the per-thread store of them.
#include "Graphics/ImageKeyRuns.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "Graphics/Image.h"

namespace {

// A picture whose runs are shorter than this many pixels on average is drawn by comparing its pixels.
constexpr size_t MIN_AVERAGE_RUN = 4;
// Columns per block of the index from a column to the first run that ends after it.
constexpr size_t RUN_BLOCK = 16;
// Beyond these the store starts afresh (pictures long gone keep their runs until then).
constexpr size_t KEPT_BYTES_LIMIT = size_t(32) << 20;
constexpr size_t KEPT_PICTURES_LIMIT = 4096;
constexpr size_t SEEN_LIMIT = 4096;

struct SKeyRunsStore {
    // Serial -> runs, or null for a picture not worth them.
    std::unordered_map<uint64_t, std::unique_ptr<CImageKeyRuns>> kept;
    std::unordered_set<uint64_t> seen;
    size_t nBytes = 0;
};

uint32_t KeyRunsColour(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

// n bytes (a whole number of pixels, at least one) from s to d; short runs without a call.
void CopyRun(uint8_t* d, const uint8_t* s, size_t n)
{
    if (n >= 16) {
        std::memmove(d, s, n);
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

// The destination rows a draw asks for ahead of the one it draws (rows lie a pitch apart, too far for the
// processor to guess them).
constexpr int KEY_RUNS_PREFETCH_ROWS = 2;

void PrefetchForWrite(const uint8_t* p, size_t nBytes)
{
    const uintptr_t nEnd = reinterpret_cast<uintptr_t>(p) + nBytes;
    for (uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63); a < nEnd; a += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
}

} // namespace

CImageKeyRuns::CImageKeyRuns(const CMyImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (image.GetFormat() != IMAGE_FORMAT_BGR24 || image.IsEmpty()) return;
    const uint32_t nKey = image.GetColourKey() & 0xFFFFFF;
    const size_t nRunsLimit = size_t(w) * size_t(h) / MIN_AVERAGE_RUN;
    m_rowStarts.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        m_rowStarts.push_back(uint32_t(m_runs.size()));
        const uint8_t* p = image.GetRow(y);
        int x = 0;
        while (x < w) {
            while (x < w && KeyRunsColour(p + x * 3) == nKey) ++x;
            if (x == w) break;
            const int nStart = x;
            while (x < w && KeyRunsColour(p + x * 3) != nKey) ++x;
            m_runs.push_back(uint16_t(nStart));
            m_runs.push_back(uint16_t(x));
        }
        if (m_runs.size() / 2 > nRunsLimit) {
            m_runs = {};
            m_rowStarts = {};
            return;
        }
    }
    m_rowStarts.push_back(uint32_t(m_runs.size()));
    m_runs.shrink_to_fit();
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
}

const CImageKeyRuns* CImageKeyRuns::Find(const CMyImage& image)
{
    if (image.GetFormat() != IMAGE_FORMAT_BGR24 || image.IsEmpty()) return nullptr;
    thread_local SKeyRunsStore t_store;
    const uint64_t nSerial = image.GetSerial();
    const auto it = t_store.kept.find(nSerial);
    if (it != t_store.kept.end()) return it->second.get();
    if (t_store.seen.insert(nSerial).second) {
        if (t_store.seen.size() > SEEN_LIMIT) {
            t_store.seen.clear();
            t_store.seen.insert(nSerial);
        }
        return nullptr;
    }
    auto pRuns = std::make_unique<CImageKeyRuns>(image);
    if (!pRuns->IsWorthKeeping()) pRuns.reset();
    const size_t nBytes = pRuns ? pRuns->GetBytes() : 0;
    if (t_store.nBytes + nBytes > KEPT_BYTES_LIMIT || t_store.kept.size() >= KEPT_PICTURES_LIMIT) {
        t_store.kept.clear();
        t_store.nBytes = 0;
    }
    t_store.nBytes += nBytes;
    return t_store.kept.emplace(nSerial, std::move(pRuns)).first->second.get();
}

void CImageKeyRuns::Draw(const uint8_t* pSrc, int nSrcPitch, int nSrcX, int nSrcY, int nWidth, int nHeight,
                         uint8_t* pDest, int nDestPitch) const
{
    const int nEndX = nSrcX + nWidth;
    const size_t nRowBytes = size_t(nWidth) * 3;
    for (int y = 0; y < nHeight; ++y) {
        const uint16_t* pFirst = m_runs.data() + m_rowStarts[size_t(nSrcY + y)];
        const uint16_t* pLast = m_runs.data() + m_rowStarts[size_t(nSrcY + y) + 1];
        // The first run that ends after the rectangle's left edge: from the first one of its block of columns on.
        const uint16_t* pRun = pFirst + 2 * size_t(m_blockFirstRuns[size_t(nSrcY + y) * m_nBlocks + size_t(nSrcX / RUN_BLOCK)]);
        while (pRun < pLast && pRun[1] <= nSrcX) pRun += 2;
        const uint8_t* s = pSrc + ptrdiff_t(nSrcY + y) * nSrcPitch;
        uint8_t* d = pDest + ptrdiff_t(y) * nDestPitch;
        if (y + KEY_RUNS_PREFETCH_ROWS < nHeight) PrefetchForWrite(d + ptrdiff_t(KEY_RUNS_PREFETCH_ROWS) * nDestPitch, nRowBytes);
        for (; pRun < pLast && pRun[0] < nEndX; pRun += 2) {
            const int a = std::max<int>(pRun[0], nSrcX), b = std::min<int>(pRun[1], nEndX);
            CopyRun(d + ptrdiff_t(a - nSrcX) * 3, s + ptrdiff_t(a) * 3, size_t(b - a) * 3);
        }
    }
}
