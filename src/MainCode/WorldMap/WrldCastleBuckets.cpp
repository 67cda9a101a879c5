// CWrldCastleBuckets: the campaign's castles bucketed by square cells of the world, for searches near a point.
#include "MainCode/WorldMap/WrldCastleBuckets.h"

#include <algorithm>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "Math/MathUtil.h"

namespace {

// Keeps the castles in one flat array sorted by cell key, so a search near a point visits just the
// cells its limit can reach. Refresh fills the array and must run after the list changes and
// before FindNearest, which reads the stored castle pointers without checking the list again.
// KeyOf and BucketOf are shared by both, so building and searching agree on the cells. Passes
// decides which clans count.
bool Passes(const CNation& clan, const CNation& other, int nFlags)
{
    if (nFlags == 1) return clan.IsAtWarWith(&other);
    return (clan.GetRelationFlag(&other) & nFlags) != 0;
}

} // namespace

int64_t CWrldCastleBuckets::KeyOf(int nColumn, int nRow)
{
    // The unsigned cast keeps a negative column in the low 32 bits; sign-extended, it would spill
    // into the row's half.
    return (static_cast<int64_t>(nRow) << 32) + static_cast<int64_t>(static_cast<uint32_t>(nColumn));
}

int CWrldCastleBuckets::BucketOf(int nCoordinate)
{
    // Floor division, so that positions left of or above the origin get buckets of their own.
    return nCoordinate >= 0 ? nCoordinate / BUCKET_SIZE : -((-nCoordinate + BUCKET_SIZE - 1) / BUCKET_SIZE);
}

void CWrldCastleBuckets::Refresh(const CCastleList& castles)
{
    if (m_pList == &castles && m_nStamp == castles.GetStamp()) return;
    m_pList = &castles;
    m_nStamp = castles.GetStamp();
    m_Entries.clear();
    int nOrder = 0;
    for (CCastle* pCastle : castles) {
        if (pCastle) {
            const CPt2i at = pCastle->GetPosition();
            m_Entries.push_back({KeyOf(BucketOf(at.x), BucketOf(at.y)), nOrder, pCastle});
        }
        // Empty slots count too, so nOrder stays the place in the list.
        ++nOrder;
    }
    std::sort(m_Entries.begin(), m_Entries.end(), [](const SEntry& a, const SEntry& b) {
        return a.nKey != b.nKey ? a.nKey < b.nKey : a.nOrder < b.nOrder;
    });
}

CCastle* CWrldCastleBuckets::FindNearest(const CPt2i& point, const CNation* pNation, int nRelationFlags,
                                         int nLimit) const
{
    CCastle* pBest = nullptr;
    int nBest = nLimit;
    int nBestOrder = 0;
    const auto byKey = [](const SEntry& e, int64_t nKey) { return e.nKey < nKey; };
    for (int nRow = BucketOf(point.y - nLimit); nRow <= BucketOf(point.y + nLimit); ++nRow)
        for (int nColumn = BucketOf(point.x - nLimit); nColumn <= BucketOf(point.x + nLimit); ++nColumn) {
            const int64_t nKey = KeyOf(nColumn, nRow);
            for (auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), nKey, byKey);
                 it != m_Entries.end() && it->nKey == nKey; ++it) {
                CCastle* pCastle = it->pCastle;
                if (pNation && (!pCastle->m_pNation || !Passes(*pNation, *pCastle->m_pNation, nRelationFlags)))
                    continue;
                const int nCost = MATH_GetPointDistance(pCastle->GetPosition(), point);
                // While nothing is found, a cost equal to the limit is rejected. Cells are visited
                // by row and column, not in list order, so ties need nOrder.
                if (nCost > nBest || (nCost == nBest && (!pBest || it->nOrder > nBestOrder))) continue;
                pBest = pCastle;
                nBest = nCost;
                nBestOrder = it->nOrder;
            }
        }
    return pBest;
}
