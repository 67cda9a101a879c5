// CWrldCastleBuckets: the campaign's castles bucketed by square cells of the world, for searches near a point.
#pragma once

#include <cstdint>
#include <vector>

#include "Math/Pt2i.h"

class CCastle;
class CCastleList;
class CNation;

class CWrldCastleBuckets {
public:
    static constexpr int BUCKET_SIZE = 64;

    // Rebuilds the buckets when the list changed its castles since the last build (castles never move).
    void Refresh(const CCastleList& castles);
    // As CCastleList::FindNearestCastle by straight distance: the castle of the lowest rounded distance
    // strictly below the limit whose clan the given clan's relation flags pass (the first of equals in
    // list order); null when none. Allocates nothing.
    CCastle* FindNearest(const CPt2i& point, const CNation* pNation, int nRelationFlags, int nLimit) const;

private:
    struct SEntry {
        int64_t nKey;
        int nOrder;   // the castle's place in the list
        CCastle* pCastle;
    };
    static int64_t KeyOf(int nColumn, int nRow);
    static int BucketOf(int nCoordinate);

    std::vector<SEntry> m_Entries;   // by key, then list order
    const CCastleList* m_pList = nullptr;
    uint64_t m_nStamp = 0;
};
