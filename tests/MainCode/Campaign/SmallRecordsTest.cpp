// Tests of the small campaign records: int sets, jobs, party read-through, animated objects, terrain.
#include <gtest/gtest.h>

#include "CampaignTestData.h"
#include "MainCode/Campaign/IntSet.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/JobList.h"
#include "MainCode/Campaign/PoliticalPartyList.h"
#include "MainCode/Campaign/WrldAnimatedObj.h"
#include "MainCode/Campaign/WrldAnimatedObjList.h"
#include "MainCode/Campaign/WrldTerrainMapInfo.h"

// Checks the stored form of several small campaign records, each by the same path: build bytes by
// hand or from a filled object, read them back, then compare fields, the reading position or the
// bytes written again. Old versions must load with defaults for what they lack, and unknown
// versions, cut data and impossible counts must fail. A failed list read must leave the list
// empty. An extra int often follows a good record, so that a reader that runs on too far is caught
// by its position.
TEST(IntSetTest, StoredFormRepeatsAndBadInput)
{
    CIntSet empty;
    EXPECT_EQ(ToBytes(empty), Bytes(CBytes().Ints({2, 0})));

    CIntSet set;
    set.Insert(99);
    // The count is 3, but 5 appears twice; the set keeps one of each, and writes them in rising
    // order as version 2 with a count of 2.
    ASSERT_TRUE(FromBytes(set, CBytes().Ints({1, 3, 5, 3, 5}))) << "version 1 reads like 2";
    EXPECT_FALSE(set.Contains(99)) << "reading empties the set first";
    EXPECT_EQ(ToBytes(set), Bytes(CBytes().Ints({2, 2, 3, 5})));

    // In order: an unknown version, a count of 2 with one value present, a huge count and a
    // negative one. At 4 bytes each, 0x40000000 values make 2^32 bytes, which is 0 in 32-bit
    // arithmetic, so a size check must not multiply in 32 bits.
    for (const Bytes& bad : {Bytes(CBytes().Ints({3, 0})), Bytes(CBytes().Ints({2, 2, 3})),
                             Bytes(CBytes().Ints({2, 0x40000000})), Bytes(CBytes().Ints({2, -1}))}) {
        CIntSet read;
        EXPECT_FALSE(FromBytes(read, bad));
        EXPECT_TRUE(read.empty());
    }
}

namespace {
// Sets values that differ from those of a new job, including the caught flag, which the record
// does not carry.
void FillJob(CJob& job)
{
    job.m_nPersonID = 77;
    job.m_dwMissionType = NINJA_ACTION_CASTLE_DAMAGE;
    job.m_nTargetID = 5;
    job.m_nID = 3;
    job.m_dSuccessChance = 0.25;
    job.m_AttackingNinjas.push_back(77);
    job.m_DefendingNinjas.push_back(12);
    job.m_Dialogues.push_back(401);
    job.m_Date = CDate(1551, 4);
    job.m_dwDamageType = JOB_DAMAGE_SUPPLIES;
    job.m_nDefendingNinjasKilled = 1;
    job.m_nPoints = 9;
    job.m_dwResultType = JOB_RESULTS_SUCCESS;
    job.m_nCost = 300;
    job.m_bAttackingNinjaKilled = true;
}

// The fields every job version starts with: version, id, target, chance, mission.
CBytes JobHead(int nVersion)
{
    return CBytes().Ints({nVersion, 3, 5}).Double(0.5).Int(2);
}
} // namespace

TEST(JobTest, NewestVersionRoundTripsAndDropsTheCaughtFlag)
{
    CJob job;
    FillJob(job);
    const Bytes bytes = ToBytes(job);
    // Starts from ids and a mission type that do not match the record, so the values checked below
    // must have been read.
    CJob read(-1, 0xFFFFFFFFu, -1);
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(read, bytes, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());
    // The written bytes agree although the flag is true in one job and false in the other, which
    // proves that the flag is not stored.
    EXPECT_EQ(ToBytes(read), bytes);
    EXPECT_EQ(read.m_nPersonID, 77);
    EXPECT_EQ(read.m_nCost, 300);
    EXPECT_FALSE(read.m_bAttackingNinjaKilled);
}

TEST(JobTest, OlderVersionsReadTheirFieldsAndStopWhereTheyEnd)
{
    struct SCase {
        int nVersion;
        CBytes bytes;
        int nPersonId;
        uint32_t dwResult;
        int nPoints;
        size_t nDialogues;
    };
    // Person id and dialogues are read from version 9 on, and the result type from version 10;
    // before that they come out as -1, none and 1. None of these versions holds a cost, so it
    // stays 0.
    const SCase cases[] = {
        {1, JobHead(1).List({4}).List({6}), -1, 1, 0, 0},
        {6, JobHead(6).List({4}).List({6}).List({}).Date(1550, 1).Ints({0x2000, 2, 8}), -1, 1, 8, 0},
        {7, JobHead(7).List({4}).List({6}).List({}).Date(1550, 1).Ints({0x2000, 2, 8}), -1, 1, 8, 0},
        {9, JobHead(9).List({4}).List({6}).Int(41).List({301, 302}).Date(1550, 1).Ints({0x2000, 2, 8}), 41, 1, 8, 2},
        {10, JobHead(10).List({4}).List({6}).Int(41).List({301}).Date(1550, 1).Ints({0x2000, 2, 8, 16}), 41, 16, 8,
         1},
    };
    for (const SCase& c : cases) {
        // Another record follows, so that reading past the end would be noticed.
        const Bytes bytes = CBytes().Append(c.bytes).Int(1234);
        CJob read(-1, 0xFFFFFFFFu, -1);
        unsigned nPosition = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nPosition)) << c.nVersion;
        EXPECT_EQ(nPosition, c.bytes.size()) << c.nVersion;
        EXPECT_EQ(read.m_nPersonID, c.nPersonId) << c.nVersion;
        EXPECT_EQ(read.m_dwResultType, c.dwResult) << c.nVersion;
        EXPECT_EQ(read.m_nPoints, c.nPoints) << c.nVersion;
        EXPECT_EQ(read.m_Dialogues.size(), c.nDialogues) << c.nVersion;
        EXPECT_EQ(read.m_nCost, 0) << c.nVersion;
        // Up to version 6 the attackers are kept as ids waiting to be linked to persons, and the
        // newer attacker list stays empty.
        if (c.nVersion <= 6) {
            EXPECT_TRUE(read.m_AttackingNinjas.empty());
            EXPECT_EQ(read.m_OldAttackers.GetPendingIds(), std::vector<int>{4});
        }
    }
}

TEST(JobTest, BrokenRecordsFail)
{
    CJob job;
    FillJob(job);
    const Bytes good = ToBytes(job);
    Bytes unknown = good;
    PutInt(unknown, 0, 12);
    Bytes badList = good;
    // The shared head takes 3 ints, a double and an int, 24 bytes; one more int follows, so the
    // count lies at byte 28.
    PutInt(badList, 28, 0x7FFFFFF0); // the count of the attacking ninjas
    // The cut at 10 bytes falls inside the third int, and the other cut removes just the last
    // byte.
    for (const Bytes& bad : {unknown, Cut(good, good.size() - 1), Cut(good, 10), badList}) {
        CJob read;
        EXPECT_FALSE(FromBytes(read, bad));
    }
}

// A job list has two stored forms: whole records for the list that owns the jobs, and bare ids for
// a person's list. Ids become pointers in a later link pass, which needs the owner's jobs to be
// loaded already.
TEST(JobListTest, EmptyListWholeRecordsAndIdForm)
{
    CJobList empty;
    EXPECT_EQ(ToBytes(empty, false), Bytes(CBytes().Ints({1, 0})));
    EXPECT_EQ(empty.GetHighestID(), -1);

    CJobList owner;
    CJob* pFirst = new CJob(1, NINJA_ACTION_CASTLE_SPY, 2);
    pFirst->m_nID = 4;
    CJob* pSecond = new CJob(1, NINJA_ACTION_ARMY_DELAY, 3);
    pSecond->m_nID = 9;
    owner.PushBack(pFirst);
    owner.PushBack(pSecond);
    CJobList read;
    ASSERT_TRUE(FromBytes(read, ToBytes(owner, false), false));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ((*read.begin())->m_nID, 4);
    EXPECT_EQ(read.GetHighestID(), 9);

    // The order is the reverse of the owner's, so the link pass must keep the person's own order
    // instead of following the id map.
    CJobList person;
    person.PushBack(pSecond);
    person.PushBack(pFirst);
    CJobList ids;
    ASSERT_TRUE(FromBytes(ids, ToBytes(person, true), true));
    EXPECT_TRUE(ids.empty()) << "ids wait for the link pass";
    ids.ConvertLinkIDsToRealPointers({{4, pFirst}, {9, pSecond}});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(*ids.begin(), pSecond);
    // This list borrows the owner's jobs, so it just forgets them. The owner deletes them next,
    // and read deletes the separate jobs it created while loading.
    ids.Clear(false);
    owner.Clear(true);
    read.Clear(true);
}

TEST(JobListTest, ABrokenJobAddsNothing)
{
    CJobList read;
    // The list announces two jobs, but the data ends after the head of the first.
    EXPECT_FALSE(FromBytes(read, CBytes().Ints({1, 2}).Append(JobHead(11).Get()), false));
    EXPECT_TRUE(read.empty());
}

TEST(PoliticalPartyTest, OldPartiesAreReadThroughAndBadOnesFail)
{
    // Version 1 stores each weight as a small code: 0 becomes 0.8, 1 becomes 0.5 and 2 becomes
    // 0.2. The 7 is out of range and also gives 0.2.
    const Bytes weights1 = CBytes().Ints({1, 0, 1, 2, 1, 0, 7});
    const Bytes party1 = CBytes().Ints({1, 8, 3}).Append(weights1);
    const Bytes party3 = CBytes().Ints({3, 9, 4}).Int(2).Double(0.1).Double(0.2).Double(0.3).Double(0.4)
                             .Double(0.5).Double(0.6).Ints({5, 6}).List({1, 2}).Int(0).Double(0.7);
    const Bytes list = CBytes().Ints({1, 2}).Append(party1).Append(party3).Int(777);
    CPoliticalPartyList parties;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(parties, list, &nPosition));
    EXPECT_EQ(nPosition, list.size() - 4);
    ASSERT_EQ(parties.size(), 2u);
    const CPoliticalParty* pFirst = parties.front();
    EXPECT_EQ(pFirst->m_nPartyId, 8);
    // The version 1 record has no flag or rate, so 1 and 0.01 are supplied by the reader.
    EXPECT_EQ(pFirst->m_nPartyFlag, 1);
    EXPECT_DOUBLE_EQ(pFirst->m_dPartyRate, 0.01);
    const double adExpected[6] = {0.8, 0.5, 0.2, 0.5, 0.8, 0.2};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(pFirst->m_Weights.m_adWeights[i], adExpected[i]);

    CPoliticalPartyList bad;
    EXPECT_FALSE(FromBytes(bad, CBytes().Ints({2, 0})));
    // The list header is valid here, but party version 4 is unknown, so the failure has to pass up
    // from the party to the list.
    EXPECT_FALSE(FromBytes(bad, CBytes().Ints({1, 1, 4, 8, 3})));
    EXPECT_EQ(bad.size(), 0u);
}

TEST(AnimatedObjectTest, ListRoundTripOldRecordAndBadInput)
{
    CWrldAnimatedObjList list;
    for (int i = 0; i < 2; ++i) {
        auto* pObject = new CWrldAnimatedObj();
        pObject->m_fX = 10.5f + i;
        pObject->m_fY = 3.0f;
        pObject->m_sImageSet = i ? "cloud2" : "cloud1";
        pObject->m_fZoom = 0.5f;
        pObject->m_bOutOfView = static_cast<uint8_t>(i);
        list.Add(pObject);
    }
    CWrldAnimatedObjList read;
    ASSERT_TRUE(FromBytes(read, ToBytes(list)));
    ASSERT_EQ(read.size(), 2u);
    auto itRead = read.begin();
    for (const CWrldAnimatedObj* pObject : list) EXPECT_TRUE(**itRead++ == *pObject);

    // The old layout holds the number 99 and no image set name; the number is read past and the
    // name stays empty. The closing 555 lies outside the record.
    const Bytes old = CBytes().Int(1).Float(1.0f).Float(2.0f).Int(99).Byte(1).Float(3.0f).Int(555);
    CWrldAnimatedObj object;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(object, old, &nPosition));
    EXPECT_EQ(nPosition, old.size() - 4);
    EXPECT_EQ(object.m_sImageSet.GetLength(), 0);
    EXPECT_EQ(object.m_fZoom, 3.0f);

    CWrldAnimatedObjList bad;
    EXPECT_FALSE(FromBytes(bad, CBytes().Ints({2, 0})));
    EXPECT_FALSE(FromBytes(bad, CBytes().Ints({1, 1, 3})));
    EXPECT_EQ(bad.size(), 0u);

    auto* pTwice = new CWrldAnimatedObj();
    // The same object is listed twice. Remove has to take out both entries, since one left behind
    // would point to a deleted object.
    bad.Add(pTwice);
    bad.Add(pTwice);
    bad.Remove(pTwice, true);
    EXPECT_EQ(bad.size(), 0u);
}

// Writing and reading treat outside cells differently. SetTerrain moves (-3, 500) to the nearest
// cell, (0, 204), while GetTerrain answers 0 outside the grid; asking for (0, 205) must not give
// the 4 stored next to it. The cell count is the world size divided by the cell size: 5175 / 15 =
// 345 and 3075 / 15 = 205.
TEST(TerrainMapInfoTest, GridBoundsClampingAndCells)
{
    CWrldTerrainMapInfo grid;
    grid.Clear();
    grid.Allocate(5175, 3075, 15, 15);
    EXPECT_EQ(grid.GetCellCount(), CSize2i(345, 205));
    EXPECT_EQ(grid.GetTerrain(CPt2i(344, 204)), 0);
    grid.SetTerrain(CPt2i(-3, 500), 4);
    EXPECT_EQ(grid.GetTerrain(CPt2i(0, 204)), 4);
    for (CPt2i outside : {CPt2i(345, 0), CPt2i(0, 205), CPt2i(-1, 0)}) EXPECT_EQ(grid.GetTerrain(outside), 0);
    // Division drops the remainder: 29 / 15 gives 1 and 44 / 15 gives 2.
    EXPECT_EQ(grid.WorldToCell(CPt2i(29, 44)), CPt2i(1, 2));
    grid.Free();
    // A second Free finds no cells and must do nothing, and reading afterwards still answers 0.
    grid.Free();
    EXPECT_EQ(grid.GetTerrain(CPt2i(0, 204)), 0);
}
