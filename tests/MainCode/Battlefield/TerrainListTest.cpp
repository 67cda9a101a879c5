// Tests of CTerrainList: ownership, queries, distance ordering and the list record.
#include "MainCode/Battlefield/TerrainList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DataStructures/RecordBytes.h"
#include "MainCode/Battlefield/Terrain.h"

namespace {

// The flags are assigned after construction, so they replace whatever the constructor set.
std::unique_ptr<CTerrain> MakeAt(int nId, CPt2i position, unsigned nFlags = 0)
{
    auto p = std::make_unique<CTerrain>(3, nId, COrientation(), position, position);
    p->m_nFlags = nFlags;
    return p;
}

// Keeps the list's own order, which lets the tests check sorting as well as membership.
std::vector<int> Ids(const CTerrainList& list)
{
    std::vector<int> ids;
    for (const CTerrain* p : list) ids.push_back(p->m_nId);
    return ids;
}

// Structures owned by the fixture's list, at known places.
class TerrainListTest : public ::testing::Test {
protected:
    // The raw pointer is read before the move and stays valid as long as m_list keeps the
    // structure.
    CTerrain* Add(int nId, CPt2i position, unsigned nFlags = 0)
    {
        auto p = MakeAt(nId, position, nFlags);
        CTerrain* pRaw = p.get();
        m_list.Add(std::move(p));
        return pRaw;
    }

    CTerrainList m_list;
};

} // namespace

TEST_F(TerrainListTest, OwnsOnlyWhatItWasGivenAsOwned)
{
    CTerrain onStack; // deleting it would be caught by the sanitizer
    CTerrain* pOwned = Add(1, CPt2i(0, 0));
    // Passing a raw pointer only refers to the structure, while passing a unique_ptr hands over
    // ownership.
    m_list.Add(&onStack);
    m_list.AddUnique(&onStack);
    m_list.AddUnique(pOwned);
    m_list.Add(static_cast<CTerrain*>(nullptr));
    // Neither AddUnique call adds a second entry and the null pointer adds none, so two remain; an
    // index outside 0 to 1 gives null.
    EXPECT_EQ(m_list.GetCount(), 2);
    EXPECT_EQ(m_list.GetAt(2), nullptr);
    EXPECT_EQ(m_list.GetAt(-1), nullptr);

    CTerrainList refs;
    refs.Add(pOwned);
    refs.Add(pOwned);
    refs.Add(&onStack);
    refs.Remove(pOwned, true); // not owned by refs: only the entries go
    // Remove takes out both entries of the same structure, so three become one.
    EXPECT_EQ(refs.GetCount(), 1);
    refs.Clear();
    // Reads the structure after refs has dropped it, which works only because m_list still owns
    // it.
    EXPECT_EQ(pOwned->m_nId, 1);

    m_list.Remove(&onStack, true);
    m_list.Remove(pOwned, true);
    EXPECT_EQ(m_list.GetCount(), 0);
    Add(2, CPt2i(0, 0));
    // Clear has to delete the owned structure and merely forget the one on the stack.
    m_list.Add(&onStack);
    m_list.Clear();
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(TerrainListTest, NearestSearchesKeepTheirLimitsAndKinds)
{
    Add(1, CPt2i(1000, 0));
    EXPECT_EQ(m_list.FindNearestWithoutFlags(CPt2i(0, 0), 0), nullptr) << "1000 away is too far";
    // At 999 this is just inside the limit that shut out the structure at 1000.
    CTerrain* pWall = Add(2, CPt2i(0, 999), 0x4000000);
    CTerrain* pGate = Add(3, CPt2i(600, 0), 0x100000);
    CTerrain* pGate2 = Add(4, CPt2i(-600, 0), 0x200000 | TERRAIN_GATE_HELD);
    EXPECT_EQ(m_list.FindNearestWithoutFlags(CPt2i(0, 0), 0), pGate);
    // Leaving out gates skips both structures at 600, so the search falls back to the wall at 999.
    EXPECT_EQ(m_list.FindNearestWithoutFlags(CPt2i(0, 0), TERRAIN_GATE), pWall);
    EXPECT_EQ(m_list.FindNearestWithFlags(CPt2i(0, 0), 500, TERRAIN_GATE), pWall) << "the radius is not read";

    // Both gates are equally far from (0, 990), about 1158, and the one added first wins. The wall
    // only 9 away is not considered.
    EXPECT_EQ(m_list.FindNearestOfKindWithin(CPt2i(0, 990), 2000, 0), pGate) << "ties keep the first";
    EXPECT_EQ(m_list.FindNearestOfKindWithin(CPt2i(0, 0), 600, 0), nullptr) << "strictly closer than the radius";
    EXPECT_EQ(m_list.FindNearestOfKindWithin(CPt2i(0, 999), 50, 0), nullptr) << "a wall is no gate";
    EXPECT_EQ(m_list.FindNearestOfKindWithin(CPt2i(-500, 0), 2000, 0), pGate2);
    // The held gate is 100 away but its flag is excluded, so the answer is the other one, 1100
    // away.
    EXPECT_EQ(m_list.FindNearestOfKindWithin(CPt2i(-500, 0), 2000, TERRAIN_GATE_HELD), pGate);

    EXPECT_EQ(m_list.FindAt(CPt2i(600, 0)), pGate);
    // FindAt wants the exact position; one unit off finds nothing.
    EXPECT_EQ(m_list.FindAt(CPt2i(600, 1)), nullptr);
}

TEST_F(TerrainListTest, CountsCollectionsAndIds)
{
    EXPECT_EQ(m_list.GetMaxId(), 0);
    Add(-1, CPt2i(0, 0));
    EXPECT_EQ(m_list.GetMaxId(), 0) << "ids below 0 count as none";
    CTerrain* pA = Add(140, CPt2i(10, 10), TERRAIN_KEEP | TERRAIN_MARK);
    CTerrain* pB = Add(120, CPt2i(20, 20), TERRAIN_PLATFORM | TERRAIN_MARK);
    EXPECT_EQ(m_list.GetMaxId(), 140);

    // The structures at (0, 0) and (10, 10) count, while the one at (20, 20) lies on the excluded
    // edges.
    EXPECT_EQ(m_list.CountInRect(CRect(0, 0, 20, 20)), 2) << "right and bottom edges excluded";
    pA->m_DefencePoints.push_back(CPt2i(5, 5));
    pA->m_DefencePoints.push_back(CPt2i(50, 5));
    pB->m_DefencePoints.push_back(CPt2i(19, 0));
    // Points are tested on their own: (19, 0) counts although its structure stands outside the
    // rectangle, and (50, 5) does not although its structure stands inside.
    EXPECT_EQ(m_list.CountDefencePointsInRect(CRect(0, 0, 20, 20)), 2);

    pB->m_nCurrentState = 1;
    CTerrainList out;
    m_list.CollectByState(out, 1, TERRAIN_PLATFORM | TERRAIN_KEEP);
    // Both structures match the flags, so it is the state that picks 120.
    EXPECT_EQ(Ids(out), (std::vector<int>{120}));

    m_list.ClearMarks();
    EXPECT_EQ(pA->GetFlags(), TERRAIN_KEEP);
    EXPECT_EQ(pB->GetFlags(), TERRAIN_PLATFORM);
}

TEST_F(TerrainListTest, CollectNearMeasuresToTheShapeBounds)
{
    CTerrain* pFar = Add(1, CPt2i(5000, 5000), TERRAIN_KEEP);
    // The state has to exist before a rectangle is added to it.
    pFar->m_apStates[0] = std::make_unique<CTerrainState>();
    pFar->AddRectToState(CRect(4900, 4900, 5100, 5100), 0);
    CTerrain* pNear = Add(2, CPt2i(300, 0), TERRAIN_KEEP);
    pNear->m_apStates[0] = std::make_unique<CTerrainState>();
    pNear->AddRectToState(CRect(100, -50, 400, 50), 0);
    // Nearest of all to the origin but of another kind, so it must not turn up in the results.
    Add(3, CPt2i(0, 0), TERRAIN_PLATFORM);

    CTerrainList all;
    // A limit of -1 means no limit.
    m_list.CollectNear(all, TERRAIN_KEEP, -1, CPt2i(0, 0));
    EXPECT_EQ(Ids(all), (std::vector<int>{1, 2}));

    struct Case {
        long long nMaxSquared;
        std::vector<int> ids;
    };
    // The nearest point of the near structure's bounds is 100 away, its centre 250.
    for (const Case& c : std::initializer_list<Case>{{100 * 100, {}}, {100 * 100 + 1, {2}}, {10000000, {2}}}) {
        CTerrainList out;
        m_list.CollectNear(out, TERRAIN_KEEP, c.nMaxSquared, CPt2i(0, 0));
        EXPECT_EQ(Ids(out), c.ids) << c.nMaxSquared;
    }
}

TEST_F(TerrainListTest, DistanceOrderKeepsOlderEntriesFirstOnTies)
{
    Add(1, CPt2i(30, 0));
    Add(2, CPt2i(0, 10));
    Add(3, CPt2i(-10, 0));
    Add(4, CPt2i(0, 20));
    m_list.SortByDistance(CPt2i(0, 0), true);
    EXPECT_EQ(Ids(m_list), (std::vector<int>{2, 3, 4, 1}));
    m_list.SortByDistance(CPt2i(0, 0), false);
    // Structures 2 and 3 are both 10 away and keep their order in the descending sort too, so it
    // is not the ascending result reversed.
    EXPECT_EQ(Ids(m_list), (std::vector<int>{1, 4, 2, 3}));

    auto pTie = MakeAt(5, CPt2i(10, 0));
    m_list.InsertByDistance(pTie.get(), CPt2i(0, 0), false);
    // The list is already in descending order, and the new entry at distance 10 goes behind the
    // older ones at the same distance.
    EXPECT_EQ(Ids(m_list), (std::vector<int>{1, 4, 2, 3, 5}));
    // pTie owns its structure and dies with this test body, before the fixture's list does.
    m_list.Remove(pTie.get(), false);
}

TEST_F(TerrainListTest, RecordRoundTripAndBrokenLists)
{
    Add(101, CPt2i(1, 2), 0x100000)->m_nHitPoints = 350;
    Add(102, CPt2i(3, 4), 0x2)->m_ExtensionRects.push_back(CRect(1, 1, 5, 5));
    const Bytes bytes = WriteRecord(m_list);

    CTerrainList read;
    // Reading replaces the contents, so this structure must be gone afterwards.
    read.Add(MakeAt(9, CPt2i(0, 0)));
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(Ids(read), (std::vector<int>{101, 102}));
    EXPECT_EQ(WriteRecord(read), bytes);

    // The body of a version 9 structure; its version number is written separately, so the same
    // bytes can follow an unknown version such as 16.
    const Bytes v9 = ByteBuilder().Ints({3, 104, 10, 20, 4});
    struct Case {
        const char* pszWhat;
        Bytes bytes;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"version 0", ByteBuilder().Int(0).Int(0)},
             {"version 2", ByteBuilder().Int(2).Int(0)},
             {"negative count", ByteBuilder().Int(1).Int(-1)},
             {"count beyond the bytes", ByteBuilder().Int(1).Int(1000000).Int(9)},
             {"unknown structure version", ByteBuilder().Int(1).Int(2).Int(9).Append(v9).Int(16).Append(v9)},
             {"cut short", Bytes(bytes.begin(), bytes.end() - 1)}}) {
        CTerrainList list;
        list.Add(MakeAt(9, CPt2i(0, 0)));
        EXPECT_FALSE(ReadRecord(list, c.bytes)) << c.pszWhat;
        // A failed read leaves the list empty: neither the structure held before nor those read
        // ahead of the bad one remain.
        EXPECT_EQ(list.GetCount(), 0) << c.pszWhat;
    }
    CTerrainList old;
    ASSERT_TRUE(ReadRecord(old, ByteBuilder().Int(1).Int(1).Int(9).Append(v9)));
    EXPECT_EQ(old.GetAt(0)->GetPosition(), CPt2i(10, 20));
}
