// The engagement record: its defaults, its copy (values copied, campaign and battlefield shared) and
// who deletes the campaign it was handed.
#include <gtest/gtest.h>

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"

// Two tests cover an engagement record on its own, with no mode or file behind it. The first reads
// a newly built record side by side and expects its constructor to have set the fields checked.
// The second fills a record with values, hands it a campaign, copies it with SetEqualTo, and then
// takes the campaign back and destroys the source. That order matters: the copy's campaign pointer
// is compared both before and after the release, while the campaign is still alive.
TEST(EngagementDataTest, AFreshRecordHasNoSidesNoCampaignAndNoBattlefield)
{
    CEngagementData engagement;
    EXPECT_EQ(engagement.m_nEngagementKind, CEngagementData::KIND_MAIN_MENU);
    EXPECT_EQ(engagement.m_nPersonListFileID, -1);
    for (int nSide = 0; nSide < CEngagementData::SIDE_COUNT; ++nSide) {
        EXPECT_EQ(engagement.m_nLordIDs[nSide], -1);
        EXPECT_EQ(engagement.m_nDeployDirs[nSide], -1);
        EXPECT_EQ(engagement.m_nMorales[nSide], 50);
        EXPECT_EQ(engagement.m_Facings[nSide].GetAngle(), 0.0f);
        const CPlayer& player = *engagement.m_SidePlayers.GetAt(nSide);
        EXPECT_EQ(player.m_nPlayerId, -1);
        for (int nOther = 0; nOther < CPlayer::SIDE_COUNT; ++nOther) EXPECT_EQ(player.GetRelation(nOther), 0);
    }
    EXPECT_EQ(engagement.m_pCampaign, nullptr);
    EXPECT_EQ(engagement.m_pBattlefield, nullptr);
}

TEST(EngagementDataTest, ACopyTakesEveryValueAndSharesTheCampaignWithoutOwningIt)
{
    // Held by pointer so that the original can be destroyed in the middle of the test, while the
    // copy and the campaign live on.
    auto pOriginal = std::make_unique<CEngagementData>();
    CEngagementData& original = *pOriginal;
    original.m_nNumArmies = 2;
    original.m_nEngagementKind = CEngagementData::KIND_BRIEFING;
    original.m_nTerrainID = 36;
    original.m_nWeather = 5;
    original.m_nLordIDs[1] = 4711;
    original.m_nDeployDirs[0] = 4;
    original.m_Facings[1].SetAngle(270.0f);
    original.m_nNationIDs[0] = 12;
    original.m_eCivilizations[0] = 3;
    original.m_nMorales[1] = 77;
    original.m_nNationColors[1] = 11;
    original.m_nNationFlagIDs[0] = 24;
    original.m_SidePlayers.GetAt(1)->m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
    original.m_SidePlayers.GetAt(1)->SetRelation(0, CPlayer::RELATION_ENEMY);
    // Longer than a player name can hold: the copy is expected to return its first eleven
    // characters, "a name long", spaces counted.
    original.m_SidePlayers.GetAt(1)->SetName(u"a name longer than eleven");
    original.m_strBattlefieldName = "bttl_data_TerrainData_VRS_River1";
    original.m_nCastleID = 8;
    original.m_nEngagementExtra = 3;
    original.m_StrengthBefore.Set(5, 1200);
    original.m_TroopsBefore.Set(5, 640);
    original.m_Players.m_bIsHost = true;
    original.TakeOwnership(std::make_unique<CCampaignData>(0), nullptr);

    CEngagementData copy;
    copy.SetEqualTo(original);
    EXPECT_EQ(copy.m_nNumArmies, 2);
    EXPECT_EQ(copy.m_nEngagementKind, CEngagementData::KIND_BRIEFING);
    EXPECT_EQ(copy.m_nTerrainID, 36);
    EXPECT_EQ(copy.m_nWeather, 5);
    EXPECT_EQ(copy.m_nLordIDs[1], 4711);
    EXPECT_EQ(copy.m_nDeployDirs[0], 4);
    EXPECT_EQ(copy.m_Facings[1].GetAngle(), 270.0f);
    EXPECT_EQ(copy.m_nNationIDs[0], 12);
    EXPECT_EQ(copy.m_eCivilizations[0], 3);
    EXPECT_EQ(copy.m_nMorales[1], 77);
    EXPECT_EQ(copy.m_nNationColors[1], 11);
    EXPECT_EQ(copy.m_nNationFlagIDs[0], 24);
    EXPECT_FALSE(copy.m_SidePlayers.GetAt(1)->IsHuman());
    EXPECT_EQ(copy.m_SidePlayers.GetAt(1)->GetRelation(0), CPlayer::RELATION_ENEMY);
    EXPECT_EQ(copy.m_SidePlayers.GetAt(1)->GetName(), u"a name long");
    EXPECT_EQ(copy.m_strBattlefieldName.GetText(), "bttl_data_TerrainData_VRS_River1");
    EXPECT_EQ(copy.m_nCastleID, 8);
    EXPECT_EQ(copy.m_nEngagementExtra, 3);
    // Starts at 0, so reading 1200 shows that the first lookup wrote it; the second must then
    // replace 1200 with 640.
    int32_t nValue = 0;
    EXPECT_TRUE(copy.m_StrengthBefore.Lookup(5, nValue));
    EXPECT_EQ(nValue, 1200);
    EXPECT_TRUE(copy.m_TroopsBefore.Lookup(5, nValue));
    EXPECT_EQ(nValue, 640);
    EXPECT_TRUE(copy.m_Players.m_bIsHost);
    // Stops the test here on null, since two null pointers would pass the comparison that follows.
    ASSERT_NE(copy.m_pCampaign, nullptr);
    EXPECT_EQ(copy.m_pCampaign, original.m_pCampaign);

    // The copy does not own the campaign: the mode that takes it over does.
    std::unique_ptr<CCampaignData> pTaken = original.ReleaseCampaign();
    EXPECT_EQ(pTaken.get(), copy.m_pCampaign);
    // The campaign has to outlive the record that gave it up. At the end of the test pTaken is
    // destroyed before the copy, being declared later, so a copy that also deleted the campaign
    // would free it twice.
    pOriginal.reset();
    EXPECT_EQ(pTaken->m_nCampaignID, 0);
}
