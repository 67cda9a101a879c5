// Tests of the army formation list: lookups, families, editing, copies and every choice with its draws.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/FormationTestData.h"
#include "Math/RandStream.h"

namespace {

// A list that owns its formations.
class COwnedList : public CArmyFormationList {
public:
    // Adds the formations in the order given, without sorting. Several tests rely on that order,
    // for example when the next offered formation or the first entry is expected.
    COwnedList(std::initializer_list<int> ids = {})
    {
        for (int nId : ids) Add(std::make_unique<CArmyFormation>(nId));
    }
    // Lists made by the Copy calls hold pointers to the same formations, so those are plain
    // CArmyFormationList objects and the deletion is left to this class.
    ~COwnedList() override { Clear(true); }
    // The id must be in the list, as the result is dereferenced without a check. With duplicate
    // ids the first one is returned.
    CArmyFormation& operator[](int nId) const { return *FindFirstById(nId); }
};

// Seeds stream 0 before each test. Seeding also sets the draw count back to 0, so Draws() counts
// from the start of the test or from the latest reseed within it.
class ArmyFormationListTest : public ::testing::Test {
protected:
    void SetUp() override { MATH_SeedRandom(0, 1234); }
    static int Draws() { return MATH_GetRandomDrawCount(); }
};

} // namespace

TEST_F(ArmyFormationListTest, RandomPickDrawsUntilItAcceptsAndNeverLoopsForEver)
{
    // A list of one returns its formation without a draw, even though 40 is a special id that the
    // same arguments refuse in the longer list below.
    COwnedList onlyCastle = {40};
    EXPECT_EQ(onlyCastle.PickRandom(true, true), &onlyCastle[40]);
    EXPECT_EQ(Draws(), 0);

    // Several entries but none acceptable. The result is null with no draw at all, so the pick has
    // to find out that a candidate exists before it starts drawing; otherwise it would reject for
    // ever.
    COwnedList noneAcceptable = {40, 43, -1};
    EXPECT_EQ(noneAcceptable.PickRandom(false, true), nullptr);
    EXPECT_EQ(noneAcceptable.PickRandom(true, false), nullptr);
    EXPECT_EQ(Draws(), 0);
    EXPECT_EQ(COwnedList().PickRandom(false, false), nullptr);

    // One acceptable formation among four: every rejected draw is followed by another.
    COwnedList mixed = {40, 3, 133, 20};
    // Only 3 passes here, so the pick repeats until 3 comes up. At a chance of 1/4 twenty picks
    // need about 80 draws on average; this seed needs 101.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(mixed.PickRandom(true, true), &mixed[3]);
    // Formation 3 is drawn with chance 1/4: the seed's draws, pinned.
    EXPECT_EQ(Draws(), 101);
    const int nAfterNumbered = Draws();
    // Reseeding restarts both the sequence and the count, so the repeated picks must arrive at the
    // same total and not at twice that total.
    MATH_SeedRandom(0, 1234);
    for (int i = 0; i < 20; ++i) mixed.PickRandom(true, true);
    EXPECT_EQ(Draws(), nAfterNumbered) << "the same seed makes the same draws";

    // Without the numbered restriction formation 20 is also acceptable, special ones never.
    for (int i = 0; i < 20; ++i) {
        // The first argument is the numbered restriction. With it off, 20 joins 3 as a valid
        // result, while 40 and 133 are still refused.
        const CArmyFormation* pPick = mixed.PickRandom(false, true);
        EXPECT_TRUE(pPick == &mixed[3] || pPick == &mixed[20]);
    }
}

TEST_F(ArmyFormationListTest, SpecialFormationByTerrainAndSide)
{
    struct SCase {
        int nTerrain, nSide, nId;
    };
    // For terrain 23, side 1 gets 39 and side 0 gets 7. Side 3 on terrain 42 also gets 7, so it is
    // treated like side 0 and not like side 1. Terrains 5 and -1 prescribe nothing and give -1.
    const SCase cases[] = {{23, 1, 39}, {23, 0, 7}, {5, 1, -1}, {43, 0, 7}, {43, 1, 43}, {1, 1, 38},
                           {2, 1, 40},  {10, 1, 45}, {17, 1, 47}, {18, 1, 48}, {22, 1, 46}, {25, 1, 41},
                           {33, 1, 44}, {36, 1, 49}, {42, 1, 42}, {42, 3, 7}, {-1, 1, -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(CArmyFormationList::GetSpecialFormationId(c.nTerrain, c.nSide), c.nId)
            << c.nTerrain << " " << c.nSide;
}

TEST_F(ArmyFormationListTest, InitialChoiceDrawsOnlyWhenNoTerrainPrescribesTheFormation)
{
    COwnedList list = {1, 2, 3, 39, 7};
    // Terrain 23 prescribes 39 for side 1 and 7 for side 0. The prescribed formation is taken
    // whatever the two middle arguments are, and it costs no draw.
    EXPECT_EQ(list.ChooseInitialFormation(23, false, 0, 1), &list[39]);
    EXPECT_EQ(list.ChooseInitialFormation(23, true, 0xff, 0), &list[7]);
    // Terrain 36 prescribes 49 for side 1, which this list lacks. The answer is null; there is no
    // fall back to a random pick.
    EXPECT_EQ(list.ChooseInitialFormation(36, false, 0, 1), nullptr);
    EXPECT_EQ(Draws(), 0);
    // Terrain 5 prescribes nothing, so this call goes on to a random numbered formation.
    const CArmyFormation* pPick = list.ChooseInitialFormation(5, false, 0, 1);
    ASSERT_NE(pPick, nullptr);
    EXPECT_TRUE(CArmyFormationList::IsNumberedId(pPick->m_nId));
    // Only a lower bound, because a rejected draw is followed by another and the number depends on
    // the seed.
    EXPECT_GE(Draws(), 1);

    // By condition mask: only offered, matching, non-special formations; else a numbered pick.
    list[2].m_nFlags = 0x4;
    // Formations 2, 39 and 3 all carry the bit 0x4. 39 drops out as a special formation and 3
    // through its stage of 1, which leaves 2 as the single match.
    list[39].m_nFlags = 0x4;
    list[3].m_nFlags = 0x4;
    list[3].m_nStage = 1;
    MATH_SeedRandom(0, 1234);
    EXPECT_EQ(list.PickByConditionMask(0x4), &list[2]);
    EXPECT_EQ(Draws(), 0) << "a single match is taken without a draw";
    // No formation carries 0x100, so the call falls back to a numbered pick, and that one does
    // draw.
    EXPECT_NE(list.PickByConditionMask(0x100), nullptr);
    EXPECT_GE(Draws(), 1);
}

TEST_F(ArmyFormationListTest, RootsEndAtDanglingParentsAndCycles)
{
    COwnedList list = {1, 2, 3, 60, 61, 70};
    // Builds three shapes: the chain 3 to 2 to 1, the pair 60 and 61 that name each other as
    // parent, and 70 with a parent that is not in the list.
    list[2].m_nParentId = 1;
    list[3].m_nParentId = 2;
    list[60].m_nParentId = 61;
    list[61].m_nParentId = 60;
    list[70].m_nParentId = 99;
    struct SCase {
        int nId, nRoot;
    };
    // The chain ends at 1 from any of its members. The cycle must end with -1 instead of walking
    // round without end, and so must the dangling parent.
    const SCase cases[] = {{3, 1}, {2, 1}, {1, 1}, {60, -1}, {61, -1}, {70, -1}};
    for (const SCase& c : cases) EXPECT_EQ(list.GetRootId(&list[c.nId]), c.nRoot) << c.nId;
    EXPECT_EQ(list.GetRootId(nullptr), -1);
    EXPECT_EQ(list.GetRoot(&list[3]), &list[1]);
    // GetRoot and GetRootId differ for a dangling parent: the first returns the formation itself,
    // the second -1.
    EXPECT_EQ(list.GetRoot(&list[70]), &list[70]);
    EXPECT_EQ(list.GetRootIdById(3), 1);
    EXPECT_EQ(list.GetRootIdById(5), -1);
    EXPECT_EQ(Draws(), 0);

    // A parent of -2 walks on through a random numbered formation (1, 2 or 3, all under 1).
    list[70].m_nParentId = -2;
    EXPECT_EQ(list.GetRootId(&list[70]), 1);
    const int nRootDraws = Draws();
    EXPECT_EQ(nRootDraws, 2) << "the pick of the seed: a non-numbered formation, then a numbered one";
    // A lookup of -2 is itself a random pick, so even a search by id can move the random stream
    // on.
    EXPECT_NE(list.FindById(-2), nullptr);
    EXPECT_GT(Draws(), nRootDraws);
    MATH_SeedRandom(0, 1234);
    list.GetRootId(&list[70]);
    EXPECT_EQ(Draws(), nRootDraws);
    // The child search goes by parent id: 2 names 1 as its parent, while no formation names 3.
    EXPECT_EQ(list.FindFirstChild(&list[1]), &list[2]);
    EXPECT_EQ(list.FindFirstChild(&list[3]), nullptr);
    EXPECT_EQ(list.FindFirstChild(nullptr), nullptr);
}

TEST_F(ArmyFormationListTest, IdsOrderAndEditing)
{
    COwnedList list = {1, 2, 3};
    EXPECT_EQ(list.GetMaxId(), 3);
    // The largest of -4 and 0 is 0.
    EXPECT_EQ(COwnedList({-4, 0}).GetMaxId(), 0);
    // The next id wraps from the last back to the first, an unknown id starts again at the first,
    // and an empty list gives -1.
    EXPECT_EQ(list.GetNextId(3), 1);
    EXPECT_EQ(list.GetNextId(1), 2);
    EXPECT_EQ(list.GetNextId(9), 1);
    EXPECT_EQ(COwnedList().GetNextId(1), -1);

    // An id of -1 sorts behind the positive ids and not in front of them, so it lands at index 4.
    auto* pLast = new CArmyFormation(-1);
    list.InsertSorted(pLast);
    // A second formation with id 2 goes in front of the existing one. The ids are then 1, 2, 2, 3,
    // -1 with the new one at index 1.
    auto* pMiddle = new CArmyFormation(2);
    list.InsertSorted(pMiddle);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Get(1), pMiddle);
    EXPECT_EQ(list.Get(4), pLast);
    auto* pAfter = new CArmyFormation(504);
    // InsertAfter places by id and ignores sorting: 504 comes directly after 3 and pushes -1 to
    // index 5.
    EXPECT_TRUE(list.InsertAfter(3, pAfter));
    EXPECT_EQ(list.Get(4), pAfter);
    auto* pStray = new CArmyFormation(5);
    // On failure the list does not take the formation over, so the caller has to delete it.
    EXPECT_FALSE(list.InsertAfter(77, pStray));
    delete pStray;
    // Removal goes by pointer and not by id: the older formation 2 moves up to index 1. Removing
    // null changes nothing, so the count drops from 6 to 5.
    list.Remove(pMiddle, true);
    list.Remove(nullptr, true);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Get(1)->m_nId, 2);

    // Five formations remain: 1, 2, 3, 504 and -1. Stage 2 takes 3 out of the offered ones, which
    // leaves 4, but it still counts among the three numbered ones.
    list[3].m_nStage = 2;
    list[1].m_nAttr1 = 0x3;
    list[2].m_nAttr1 = 0x1;
    CArmyFormationList numbered, offered, byUsage, fallback;
    list.CopyNumberedFormations(numbered);
    list.CopyAvailableFormations(offered);
    // All bits of the mask must be present: 0x3 accepts formation 1 with 0x3 and refuses formation
    // 2 with 0x1. When nothing matches, as with 0x8, the copy gets the first formation of the list
    // instead of staying empty.
    list.CopyByUsageMask(0x3, byUsage);
    list.CopyByUsageMask(0x8, fallback);
    EXPECT_EQ(numbered.GetCount(), 3);
    EXPECT_EQ(offered.GetCount(), 4);
    ASSERT_EQ(byUsage.GetCount(), 1);
    EXPECT_EQ(byUsage.Get(0), &list[1]);
    ASSERT_EQ(fallback.GetCount(), 1);
    EXPECT_EQ(fallback.Get(0), list.Get(0));
}

TEST_F(ArmyFormationListTest, DeploymentCyclesThroughTheOfferedChoicesWithoutWrapping)
{
    COwnedList list = {1, 38, 2, 43, 3, 4};
    // A stage of 1 keeps 4 from being offered, so 3 is the last choice although 4 follows it in
    // the list.
    list[4].m_nStage = 1;
    struct SCase {
        int nKey, nTerrain, nSide, nNext, nPrev;
    };
    // Without a terrain (-1) the special formations 38 and 43 are part of the cycle. Terrain 5
    // skips both, and terrain 1 on side 1 offers 38 but not 43. At either end the key stays where
    // it is, as with 3 and 1 in the first two rows. An unknown key such as 99 gives the last
    // choice going forward and the first going back.
    const SCase cases[] = {
        {1, -1, 0, 38, 1},  {3, -1, 0, 3, 43},  {1, 5, 0, 2, 1},   {2, 1, 1, 3, 38},
        {38, 1, 1, 2, 1},   {99, 5, 0, 3, 1},   {2, 5, 0, 3, 1},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(list.GetNextOffered(c.nKey, c.nTerrain, 0, c.nSide)->m_nId, c.nNext) << c.nKey << " " << c.nTerrain;
        EXPECT_EQ(list.GetPrevOffered(c.nKey, c.nTerrain, 0, c.nSide)->m_nId, c.nPrev) << c.nKey << " " << c.nTerrain;
    }
    EXPECT_EQ(COwnedList().GetNextOffered(1, -1, 0, 0), nullptr);
}

TEST_F(ArmyFormationListTest, ConditionalFollowUpAndStageVariants)
{
    COwnedList list = {10, 11, 12, 13, 1};
    CBattleConditionFormation situation;
    // One value of the situation is set, for the conditions below to agree with or differ from.
    situation.m_nValues[7] = 5;
    // No conditions and no follow-ups: the formation itself; a follow-up id: that formation.
    EXPECT_EQ(list.PickConditionalFormation(&list[10], situation, 0), &list[10]);
    list[10].m_IntValues.push_back(12);
    EXPECT_EQ(list.PickConditionalFormation(&list[10], situation, 0), &list[12]);
    // Conditions win over follow-ups; only those met count, a missing target adds nothing.
    auto met = std::make_shared<CBattleConditionFormation>();
    // Agrees with the situation at index 7 and leads to 13. The next one asks for 6 where the
    // situation has 5, so its target 11 is ruled out.
    met->m_nValues[7] = 5;
    met->m_nTargetFormationId = 13;
    auto unmet = std::make_shared<CBattleConditionFormation>();
    unmet->m_nValues[7] = 6;
    unmet->m_nTargetFormationId = 11;
    auto missing = std::make_shared<CBattleConditionFormation>();
    missing->m_nTargetFormationId = 77;
    for (const auto& p : {met, unmet, missing}) list[10].AddConditionFormation(p);
    // The follow-up 12 set earlier is still there but is ignored now. With 13 as the only
    // candidate left, no draw is made.
    EXPECT_EQ(list.PickConditionalFormation(&list[10], situation, 0), &list[13]);
    EXPECT_EQ(Draws(), 0);
    auto random = std::make_shared<CBattleConditionFormation>();
    // A target of -2 stands for a random numbered formation, so this choice does use the stream.
    random->m_nTargetFormationId = -2;
    list[11].AddConditionFormation(random);
    EXPECT_EQ(list.PickConditionalFormation(&list[11], situation, 0), &list[1]);
    EXPECT_GE(Draws(), 1);

    // A family: 10 offered (stage 0), 11 stage 1, 12 stage 2 and 13 stage 3, all under 10.
    for (int nId : {11, 12, 13}) list[nId].m_nParentId = 10;
    list[11].m_nStage = 1;
    list[12].m_nStage = 2;
    list[13].m_nStage = 3;
    // All four members carry both bits, so in the cases below the stage decides between them and
    // not the flags.
    for (int nId : {10, 11, 12, 13}) list[nId].m_nFlags = 0x1000000 | 0x1000;
    struct SCase {
        int nFrom, nMask, nWanted;
    };
    // With the bit 0x1000000 the stage 1 member 11 is chosen, from 10 as well as from 12, and also
    // when 0x1000 is set along with it. With 0x1000 alone, 10 moves on to stage 2, while 12 and 13
    // stay as they are. No member carries 0x2000, so that case finds nothing.
    const SCase cases[] = {
        {12, 0x1000000, 11}, {10, 0x1000000, 11}, {10, 0x1000, 12}, {12, 0x1000000 | 0x1000, 11},
        {12, 0x1000, 12},    {13, 0x1000, 13},    {11, 0x2000, -1},
    };
    for (const SCase& c : cases) {
        const CArmyFormation* pVariant = list.FindStageVariant(&list[c.nFrom], c.nMask);
        EXPECT_EQ(pVariant ? pVariant->m_nId : -1, c.nWanted) << c.nFrom << " " << c.nMask;
    }
    // Under a special bit a late stage goes back to any stage up to 1, a negative one (a signed byte) too.
    list[1].m_nParentId = 10;
    list[1].m_nStage = -1;
    list[1].m_nFlags = 0x2000000;
    EXPECT_EQ(list.FindStageVariant(&list[13], 0x2000000), &list[1]);
    EXPECT_EQ(list.FindStageFormation(&list[10], 0x1000, 1), nullptr);
}

TEST_F(ArmyFormationListTest, ListRecordReadsWholeOrNotAtAll)
{
    COwnedList list = {1, 2, 7};
    CFile file;
    file.OpenMemoryWrite();
    ASSERT_TRUE(list.Write(file));
    const Bytes bytes = file.GetMemory();
    COwnedList read;
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }));
    EXPECT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetMaxId(), 7);
    COwnedList held = {5};
    // The list already holds formation 5 when the reads fail. It must still hold one formation
    // afterwards, so a failed read may not leave the list emptied or partly filled.
    ExpectEveryPrefixFails(bytes, [&](CFile& f) { return held.Read(f); });
    EXPECT_EQ(held.GetCount(), 1);
    EXPECT_FALSE(TEST_CheckedRead(CFormationBytes().Int(1).Int(0), [&](CFile& f) { return held.Read(f); }));
}
