// CWrldRingSearch: the nearest accepted cell of a grid in square rings around a cell, for many cells at once.
#include "MainCode/WorldMap/WrldRingSearch.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t FAR_AWAY = INT32_MAX;

int32_t Step(int32_t nDistance) { return nDistance == FAR_AWAY ? FAR_AWAY : nDistance + 1; }

} // namespace

void CWrldRingSearch::Init(int nColumns, int nRows, const std::vector<uint8_t>& accepted)
{
    const size_t nCells = nColumns > 0 && nRows > 0 ? static_cast<size_t>(nColumns) * nRows : 0;
    m_nColumns = nCells ? nColumns : 0;
    m_nRows = nCells ? nRows : 0;
    m_accepted.assign(nCells, 0);
    std::copy_n(accepted.begin(), std::min(nCells, accepted.size()), m_accepted.begin());
    m_distance.assign(nCells, FAR_AWAY);
    // Two passes of the chessboard distance transform: each cell takes the smallest distance of its
    // already visited neighbours plus one, first from the top left, then from the bottom right.
    auto at = [&](int x, int y) -> int32_t& { return m_distance[static_cast<size_t>(x) + size_t(m_nColumns) * y]; };
    for (int y = 0; y < m_nRows; ++y)
        for (int x = 0; x < m_nColumns; ++x) {
            if (m_accepted[static_cast<size_t>(x) + size_t(m_nColumns) * y]) {
                at(x, y) = 0;
                continue;
            }
            int32_t nBest = FAR_AWAY;
            if (x > 0) nBest = std::min(nBest, at(x - 1, y));
            if (y > 0) {
                nBest = std::min(nBest, at(x, y - 1));
                if (x > 0) nBest = std::min(nBest, at(x - 1, y - 1));
                if (x + 1 < m_nColumns) nBest = std::min(nBest, at(x + 1, y - 1));
            }
            at(x, y) = Step(nBest);
        }
    for (int y = m_nRows - 1; y >= 0; --y)
        for (int x = m_nColumns - 1; x >= 0; --x) {
            int32_t nBest = at(x, y) == FAR_AWAY ? FAR_AWAY : at(x, y) - 1;
            if (x + 1 < m_nColumns) nBest = std::min(nBest, at(x + 1, y));
            if (y + 1 < m_nRows) {
                nBest = std::min(nBest, at(x, y + 1));
                if (x + 1 < m_nColumns) nBest = std::min(nBest, at(x + 1, y + 1));
                if (x > 0) nBest = std::min(nBest, at(x - 1, y + 1));
            }
            at(x, y) = Step(nBest);
        }
}

bool CWrldRingSearch::SearchRing(const CPt2i& cell, int r, CPt2i& found) const
{
    const int x = cell.x;
    const int y = cell.y;
    for (int j = -r; j < r; ++j) {
        const CPt2i candidates[4] = {CPt2i(x + j, y - r), CPt2i(x + r, y + j), CPt2i(x - j, y + r),
                                     CPt2i(x - r, y - j)};
        for (const CPt2i& candidate : candidates)
            if (IsAccepted(candidate.x, candidate.y)) {
                found = candidate;
                return true;
            }
    }
    return false;
}

bool CWrldRingSearch::Find(const CPt2i& cell, CPt2i& found) const
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= m_nColumns || cell.y >= m_nRows) return FindPlain(cell, found);
    const int32_t nRing = m_distance[static_cast<size_t>(cell.x) + size_t(m_nColumns) * cell.y];
    if (nRing == FAR_AWAY) return false;
    // An accepted cell itself is not a candidate: its nearest is searched from ring 1 on.
    if (nRing == 0) return FindPlain(cell, found);
    return SearchRing(cell, nRing, found);
}

bool CWrldRingSearch::FindPlain(const CPt2i& cell, CPt2i& found) const
{
    // Once the ring lies wholly outside the grid no later ring can hold a cell.
    const int nLast = std::max({cell.x, m_nColumns - 1 - cell.x, cell.y, m_nRows - 1 - cell.y});
    for (int r = 1; r <= nLast; ++r)
        if (SearchRing(cell, r, found)) return true;
    return false;
}
