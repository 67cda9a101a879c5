// The battle-result record: its defaults, and a copy that survives the deletion of its source.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/BattleSetup/BattleResultInfo.h"
#include "MainCode/Campaign/CampaignData.h"

// Holds CBattleResultInfo to two promises: a new record names nobody and nothing, and SetEqualTo
// yields a record that stands without its source. The second test fills a source with values that
// differ from field to field, copies it, deletes it and reads the copy. The division tallies
// change owner in that copy, so the source has lost them afterwards, while the campaign is merely
// pointed to and stays with the test.
TEST(BattleResultInfoTest, AFreshRecordHasNoCommandersNoGeneralsAndNoCampaign)
{
    const CBattleResultInfo result;
    EXPECT_FALSE(result.m_bVictory);
    EXPECT_EQ(result.m_nLocalCommanderID, -1);
    EXPECT_EQ(result.m_nEngagementKind, -1);
    EXPECT_EQ(result.m_bCastleEngagement, 0);
    EXPECT_EQ(result.m_nCastleID, -1);
    EXPECT_EQ(result.m_nCastleRef, -1);
    EXPECT_EQ(result.m_nEngagementExtra, 0);
    EXPECT_EQ(result.m_pCampaign, nullptr);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k) {
        EXPECT_EQ(result.m_nAllyCommanderIDs[k], -1);
        EXPECT_EQ(result.m_nEnemyCommanderIDs[k], -1);
        for (int d = 0; d < CBattleResultInfo::DIVISION_COUNT; ++d) {
            EXPECT_EQ(result.m_nAllyDivGeneralIDs[k][d], -1);
            EXPECT_EQ(result.m_nEnemyDivGeneralIDs[k][d], -1);
        }
    }
    for (int d = 0; d < CBattleResultInfo::DIVISION_COUNT; ++d) EXPECT_EQ(result.m_nLocalDivGeneralIDs[d], -1);
}

namespace {

// Gives each battalion a quarter of the division's dead by integer division, whatever the number
// of battalions: 40 gives 10 and 8 gives 2. A count that four does not divide would lose its
// remainder.
std::unique_ptr<CDivisionBattleResults> MakeDivisionResults(int nDead)
{
    auto pDivision = std::make_unique<CDivisionBattleResults>();
    pDivision->m_nDead = nDead;
    // Taken by reference, so the new tally lands in the division's own place and not in a
    // temporary.
    for (auto& pBattalion : pDivision->m_pBattalions) {
        pBattalion = std::make_unique<CBattleResults>();
        pBattalion->m_nDead = nDead / 4;
    }
    return pDivision;
}

} // namespace

TEST(BattleResultInfoTest, ACopyKeepsEveryValueAndTheTalliesAfterItsSourceIsDeleted)
{
    auto pSource = std::make_unique<CBattleResultInfo>();
    // Declared before the copy, so it is destroyed after it and the copy's campaign pointer holds
    // until the end.
    CCampaignData campaign;
    CPerson* pGeneral = campaign.CreateNewPerson(1);
    pSource->m_bVictory = true;
    pSource->m_nPersonListFileID = 3732;
    pSource->m_nLocalCommanderID = 17;
    pSource->m_nEngagementKind = 1;
    // Side, index and number differ between the two commander lines, so a copy that swapped allies
    // with enemies or shifted an index would fail below.
    pSource->m_nAllyCommanderIDs[0] = 21;
    pSource->m_nEnemyCommanderIDs[1] = 33;
    pSource->m_LocalResult.m_nScore = 420;
    // The count is set to 2 although one division is filled in, so a copy that counted the filled
    // places would give 1 and fail.
    pSource->m_LocalResult.m_nDivisionCount = 2;
    pSource->m_LocalResult.m_pDivisions[3] = MakeDivisionResults(40);
    pSource->m_EnemyResults[1].m_nDead = 99;
    pSource->m_EnemyResults[1].m_pDivisions[0] = MakeDivisionResults(8);
    pSource->m_LocalGenerals.Add(pGeneral);
    pSource->m_EnemyGenerals[1].Add(pGeneral);
    pSource->m_nLocalDivGeneralIDs[3] = 17;
    pSource->m_nAllyDivGeneralIDs[0][24] = 51;
    pSource->m_nEnemyDivGeneralIDs[1][0] = 33;
    pSource->m_LocalDivs.push_back(0);
    pSource->m_LocalDivs.push_back(3);
    pSource->m_EnemyDivs[1].push_back(0);
    pSource->m_bCastleEngagement = 1;
    pSource->m_nCastleID = 12;
    pSource->m_nCastleRef = 4;
    pSource->m_nEngagementExtra = 9;
    pSource->m_StrengthBefore.Set(5, 1200);
    pSource->m_TroopsBefore.Set(5, 800);
    pSource->m_Players.m_bIsHost = true;
    pSource->m_pCampaign = &campaign;

    CBattleResultInfo copy;
    copy.SetEqualTo(*pSource);
    // Checked while the source still exists: the tally has been moved out of it, so a source must
    // not be read for its divisions after SetEqualTo.
    EXPECT_EQ(pSource->m_LocalResult.m_pDivisions[3], nullptr);
    // From here a pointer the copy still shared with its source would dangle.
    pSource.reset();

    EXPECT_TRUE(copy.m_bVictory);
    EXPECT_EQ(copy.m_nPersonListFileID, 3732);
    EXPECT_EQ(copy.m_nLocalCommanderID, 17);
    EXPECT_EQ(copy.m_nEngagementKind, 1);
    EXPECT_EQ(copy.m_nAllyCommanderIDs[0], 21);
    EXPECT_EQ(copy.m_nEnemyCommanderIDs[1], 33);
    EXPECT_EQ(copy.m_LocalResult.m_nScore, 420);
    EXPECT_EQ(copy.m_LocalResult.m_nDivisionCount, 2);
    // Asserted, not expected, since the next two lines go through the pointer.
    ASSERT_NE(copy.m_LocalResult.m_pDivisions[3], nullptr);
    EXPECT_EQ(copy.m_LocalResult.m_pDivisions[3]->m_nDead, 40);
    EXPECT_EQ(copy.m_LocalResult.m_pDivisions[3]->m_pBattalions[2]->m_nDead, 10);
    EXPECT_EQ(copy.m_EnemyResults[1].m_nDead, 99);
    ASSERT_NE(copy.m_EnemyResults[1].m_pDivisions[0], nullptr);
    EXPECT_EQ(copy.m_EnemyResults[1].m_pDivisions[0]->m_nDead, 8);
    EXPECT_EQ(copy.m_LocalGenerals.size(), 1u);
    EXPECT_EQ(copy.m_EnemyGenerals[1].size(), 1u);
    EXPECT_EQ(copy.m_nLocalDivGeneralIDs[3], 17);
    EXPECT_EQ(copy.m_nAllyDivGeneralIDs[0][24], 51);
    EXPECT_EQ(copy.m_nEnemyDivGeneralIDs[1][0], 33);
    EXPECT_EQ(copy.m_LocalDivs.size(), 2u);
    EXPECT_EQ(copy.m_EnemyDivs[1].size(), 1u);
    EXPECT_EQ(copy.m_bCastleEngagement, 1);
    EXPECT_EQ(copy.m_nCastleID, 12);
    EXPECT_EQ(copy.m_nCastleRef, 4);
    EXPECT_EQ(copy.m_nEngagementExtra, 9);
    // Both lookups write into the same variable. The two stored values differ, so a second lookup
    // that left 1200 standing would be caught.
    int32_t nValue = 0;
    EXPECT_TRUE(copy.m_StrengthBefore.Lookup(5, nValue));
    EXPECT_EQ(nValue, 1200);
    EXPECT_TRUE(copy.m_TroopsBefore.Lookup(5, nValue));
    EXPECT_EQ(nValue, 800);
    EXPECT_TRUE(copy.m_Players.m_bIsHost);
    // The campaign is the caller's: the record's destructor leaves it (a second delete would fail here).
    EXPECT_EQ(copy.m_pCampaign, &campaign);
}
