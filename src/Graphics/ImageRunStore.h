// The per-thread store of tables made from a picture's pixels (key runs, alpha runs), kept by its serial.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Graphics/Image.h"

namespace ImageRunStore {

// Beyond these a store starts afresh (pictures long gone keep their tables until then).
constexpr size_t KEPT_BYTES_LIMIT = size_t(32) << 20;
constexpr size_t KEPT_PICTURES_LIMIT = 4096;
constexpr size_t SEEN_LIMIT = 4096;

// The table T made from the picture, for this thread: null the first time a serial is asked for (a
// picture changed and drawn once costs no walk over all its pixels), and null for a picture whose table
// is not worth keeping. T is made from a const CMyImage& and tells IsWorthKeeping() and GetBytes().
template <class T>
const T* Find(const CMyImage& image)
{
    struct SStore {
        // Serial -> table, or null for a picture not worth one.
        std::unordered_map<uint64_t, std::unique_ptr<T>> kept;
        std::unordered_set<uint64_t> seen;
        size_t nBytes = 0;
        // The last serial found kept, and its table: sprites and glyphs draw one picture many times in a row.
        uint64_t nLastSerial = 0;
        const T* pLast = nullptr;
        bool bLastKept = false;
    };
    thread_local SStore t_store;
    const uint64_t nSerial = image.GetSerial();
    if (t_store.bLastKept && t_store.nLastSerial == nSerial) return t_store.pLast;
    const auto it = t_store.kept.find(nSerial);
    if (it != t_store.kept.end()) {
        t_store.nLastSerial = nSerial;
        t_store.pLast = it->second.get();
        t_store.bLastKept = true;
        return t_store.pLast;
    }
    if (t_store.seen.insert(nSerial).second) {
        if (t_store.seen.size() > SEEN_LIMIT) {
            t_store.seen.clear();
            t_store.seen.insert(nSerial);
        }
        return nullptr;
    }
    auto pTable = std::make_unique<T>(image);
    if (!pTable->IsWorthKeeping()) pTable.reset();
    const size_t nBytes = pTable ? pTable->GetBytes() : 0;
    if (t_store.nBytes + nBytes > KEPT_BYTES_LIMIT || t_store.kept.size() >= KEPT_PICTURES_LIMIT) {
        t_store.kept.clear();
        t_store.nBytes = 0;
        t_store.bLastKept = false;
    }
    t_store.nBytes += nBytes;
    return t_store.kept.emplace(nSerial, std::move(pTable)).first->second.get();
}

// The runs of drawn pixels of a w x h picture (isDrawn(x, y)), row after row, as pairs of first and end column, and
// the index of each row's first pair (one more at the end). False, with both left empty, when the runs average
// fewer than nMinAverage pixels: the picture is not worth them.
template <class IsDrawn>
bool FindDrawnRuns(int w, int h, size_t nMinAverage, IsDrawn isDrawn, std::vector<uint16_t>& runs,
                   std::vector<uint32_t>& rowStarts)
{
    const size_t nRunsLimit = size_t(w) * size_t(h) / nMinAverage;
    rowStarts.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        rowStarts.push_back(uint32_t(runs.size()));
        int x = 0;
        while (x < w) {
            while (x < w && !isDrawn(x, y)) ++x;
            if (x == w) break;
            const int nStart = x;
            while (x < w && isDrawn(x, y)) ++x;
            runs.push_back(uint16_t(nStart));
            runs.push_back(uint16_t(x));
        }
        if (runs.size() / 2 > nRunsLimit) {
            runs = {};
            rowStarts = {};
            return false;
        }
    }
    rowStarts.push_back(uint32_t(runs.size()));
    runs.shrink_to_fit();
    return true;
}

} // namespace ImageRunStore
