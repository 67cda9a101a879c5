// Tests of the world map entered back from a fought battle: the report's figures worked out by hand from the
// battle's record, and what closing the report does to the armies, the clans' tallies and the castle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/DDBkgnd.h"
#include "Engine/DDDialog.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldBattleResult.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Builds the record of a fought battle by hand, enters the world map with it and checks the report
// that opens and what closing it changes. ReturnFrom loads the campaign, picks the two armies,
// saves their strengths, places and the clan's tallies, and creates the mode; ExpectFigures works
// the report's numbers out again from those saved values. Each test reads the report first and
// then calls CloseOpenDialog, because the battle is settled at the close. The state afterwards is
// compared with what was saved before the mode existed.
constexpr int BATTLE_CAMPAIGN = 1;
constexpr int SOLDIERS = 600;   // enough for an army that loses to retreat rather than go home
// Added to SOLDIERS in the record, so the armies started with 700 and 900 troops and now stand at
// 600 each.
constexpr int OWN_LOST = 100, ENEMY_LOST = 300;

// LostField clears the record's flag; WonCastle keeps it set and also fills the castle fields.
enum class EBattle { WonField, LostField, WonCastle };

// Narrows each UTF-16 unit to a char, which is exact for the digits compared here. A null block or
// null text gives an empty string, so an absent panel fails the comparison instead of crashing the
// test.
std::string ReportText(const CTextBlock* pText)
{
    std::string text;
    if (pText && pText->GetText())
        for (const char16_t* p = pText->GetText(); *p; ++p) text.push_back(static_cast<char>(*p));
    return text;
}

// An army as it stood before the mode took the campaign. It holds the id and not a pointer,
// because a beaten army may be gone from the map afterwards.
struct SArmyState {
    int nId = -1;
    CPt2i position;
    int nTroops = 0;
};

class WrldWonAndLostBattlesTest : public CDemoDataFolderTest<> {
protected:
    void TearDown() override
    {
        // The mode goes first, together with any dialog still open, so that it does not outlive
        // the texts removed on the next line.
        m_pMode.reset();
        GAME_SetTextManager(nullptr, nullptr);
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }

    // Reads the campaign, gives the first led army of the player and of another clan SOLDIERS each, and
    // enters the map back from a battle between them: side A started at twice and side B at four times its
    // present strength; A lost OWN_LOST troops and B ENEMY_LOST.
    void ReturnFrom(EBattle battle)
    {
        // A fixed seed gives the main stream the same draws on each run.
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        // The demo's texts, as the game reads them at its start: the report shows its words.
        auto pKeys = std::make_unique<CStrToIntMap>();
        ASSERT_TRUE(DEMO_ReadTextKeyMap(*pKeys));
        auto pTexts = std::make_unique<CLocalTextManager>(GAME_TEXT_BLOCK_COUNT);
        // Only the raw pointer is passed here; the map itself goes to GAME_SetTextManager together
        // with the texts, and moving its unique_ptr does not change the address.
        pTexts->SetTagMap(pKeys.get());
        ASSERT_TRUE(SUCCEEDED(pTexts->Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
        GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
        CCampaignDataList list;
        ASSERT_TRUE(
            list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
        CCampaignData* pCampaign = list.FindByID(BATTLE_CAMPAIGN);
        ASSERT_NE(pCampaign, nullptr);
        // Taken off the list but kept alive, so that pOwned can own the campaign after the local
        // list is gone.
        list.Remove(pCampaign->m_nCampaignID, false);
        std::unique_ptr<CCampaignData> pOwned(pCampaign);
        CWorldArmy* pOwn = nullptr;
        CWorldArmy* pOther = nullptr;
        for (CWorldArmy* pArmy : pCampaign->m_ArmyList) {
            // A leader is required because he receives all the soldiers below and his id goes into
            // the battle record.
            if (!pArmy->GetLeader() || pArmy->m_nKind != CWorldArmy::KIND_LAND) continue;
            if (pArmy->GetNationID() == pCampaign->m_nPlayerNationID && !pOwn) pOwn = pArmy;
            if (pArmy->GetNationID() != pCampaign->m_nPlayerNationID && !pOther) pOther = pArmy;
        }
        ASSERT_TRUE(pOwn && pOther);
        m_nPlayer = pCampaign->m_nPlayerNationID;
        m_nEnemy = pOther->GetNationID();
        // The leader has all the troops and the others none, so the army counts exactly SOLDIERS
        // whatever the data file gave it.
        for (CWorldArmy* pArmy : {pOwn, pOther})
            for (CPerson* pPerson : pArmy->m_Persons)
                pPerson->SetSoldierCount(pPerson == pArmy->GetLeader() ? SOLDIERS : 0);
        CWorldArmyList a, b;
        a.Add(pOwn);
        b.Add(pOther);
        // Measured after the soldiers are set, so that the strengths are those of the armies the
        // mode receives.
        m_nTA = a.GetTotalStrength(true, true);
        m_nTB = b.GetTotalStrength(true, true);
        // ExpectFigures divides by the square of m_nTA, so zero must be ruled out here.
        ASSERT_GT(m_nTA, 0);
        ASSERT_GT(m_nTB, 0);
        m_own = {pOwn->m_nId, pOwn->GetPosition(), pOwn->GetTroopCount(-1)};
        m_other = {pOther->m_nId, pOther->GetPosition(), pOther->GetTroopCount(-1)};
        ASSERT_EQ(m_own.nTroops, SOLDIERS);

        auto pResult = std::make_unique<CWrldBattleResult>();
        // Strengths at the start, by army id. The report should show 2 TA and 4 TB before the
        // battle and TA and TB after it.
        pResult->m_MapA.Set(static_cast<uint32_t>(pOwn->m_nId), 2 * m_nTA);
        pResult->m_MapA.Set(static_cast<uint32_t>(pOther->m_nId), 4 * m_nTB);
        // Troops at the start, by army id: 600 + 100 = 700 and 600 + 300 = 900. The losses follow
        // by taking off the present 600.
        pResult->m_MapB.Set(static_cast<uint32_t>(pOwn->m_nId), SOLDIERS + OWN_LOST);
        pResult->m_MapB.Set(static_cast<uint32_t>(pOther->m_nId), SOLDIERS + ENEMY_LOST);
        pResult->m_nValueA = pOwn->m_nLeaderId;
        // For a field battle this flag is the only difference between won and lost; the armies,
        // strengths and losses are the same.
        pResult->m_bFlag = battle == EBattle::LostField ? 0 : 1;
        pResult->m_ListA.push_back(pOwn->m_nLeaderId);
        pResult->m_ListB.push_back(pOther->m_nLeaderId);
        if (battle == EBattle::WonCastle) {
            // Takes the enemy clan's first castle: once m_nCastleId is set, the test for a
            // negative id skips the later ones.
            for (const CCastle* pCastle : pCampaign->m_CastleList)
                if (pCastle->GetNationID() == m_nEnemy && m_nCastleId < 0) m_nCastleId = pCastle->m_nId;
            ASSERT_GE(m_nCastleId, 0);
            // Set for a castle battle only. A field battle leaves these fields at their defaults,
            // and its report then gives castle id -1.
            pResult->m_nValueC = 1;
            pResult->m_nValueD = pOther->m_nLeaderId;
            pResult->m_nValueE = m_nCastleId;
        }
        // Read before the campaign is moved away and before the mode can settle anything.
        m_anBefore[0] = Tally(*pCampaign, m_nPlayer, HISTORY_BATTLES_WON);
        m_anBefore[1] = Tally(*pCampaign, m_nPlayer, HISTORY_BATTLES_LOST);

        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_RETURN;
        pStart->m_pBattleResult = std::move(pResult);
        // The campaign leaves this function's hands here; the tests reach it again through the
        // mode's GetCampaignData.
        pStart->m_Campaigns.push_back(std::move(pOwned));
        m_pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        ASSERT_EQ(m_pMode->Init(), S_OK);
    }

    // Goes from the clan to the person in charge of it and on to his latest history record for
    // that clan. If any of these is absent the result is -1, which cannot be mistaken for a count
    // of zero battles.
    static int Tally(const CCampaignData& campaign, int nClanId, int nCounter)
    {
        const CNation* pClan = campaign.m_NationList.FindByID(nClanId);
        CPerson* pInCharge = pClan ? pClan->GetPersonInCharge(true) : nullptr;
        const CHistory* pRecord = pInCharge ? pInCharge->m_HistoryRefs.FindLatestForSubject(nClanId) : nullptr;
        return pRecord ? pRecord->m_nCounters[nCounter] : -1;
    }

    // The report's figures as its reader sees them.
    void ExpectFigures(const CDDDlgBattleReport& report, bool bWon) const
    {
        const double dFactor = UNITS_GetDefaultPersonFactor();
        EXPECT_EQ(report.m_bPlayerWon, bWon);
        // Rounded half up, so 12.5 becomes 13. Figures 0 and 1 are the strengths at the start, 2
        // and 3 the present ones.
        EXPECT_EQ(report.m_anFigures[0], static_cast<int>(std::floor(2 * m_nTA / dFactor + 0.5)));
        EXPECT_EQ(report.m_anFigures[1], static_cast<int>(std::floor(4 * m_nTB / dFactor + 0.5)));
        EXPECT_EQ(report.m_anFigures[2], static_cast<int>(std::floor(m_nTA / dFactor + 0.5)));
        EXPECT_EQ(report.m_anFigures[3], static_cast<int>(std::floor(m_nTB / dFactor + 0.5)));
        // Side A lost 3 TA^2 of its squared strength, B 15 TB^2: A's efficiency is their share, within 0.2 .. 5.
        const double dRatio = std::clamp(5.0 * m_nTB * m_nTB / (double(m_nTA) * m_nTA), 0.2, 5.0);
        // With TA = 2 TB the ratio is 5 / 4 = 1.25 and B's efficiency 0.8; with equal strengths
        // they are 5 and 0.2, just at the bounds. The products above are worked out in double, so
        // large strengths do not overflow an int.
        EXPECT_NEAR(report.m_dEfficiencyA, dRatio, 1e-9);
        EXPECT_NEAR(report.m_dEfficiencyB, 1.0 / dRatio, 1e-9);
        EXPECT_EQ(report.m_PlayerArmyIds, std::vector<int>{m_own.nId});
        EXPECT_EQ(report.m_EnemyArmyIds, std::vector<int>{m_other.nId});
        EXPECT_EQ(report.m_nPlayerFirstArmyId, m_own.nId);
        // The box shows its picture, its title and every army's total and losses.
        ASSERT_NE(report.GetBackground(), nullptr);
        EXPECT_GT(report.GetRect().GetWidth(), 100);
        EXPECT_FALSE(report.m_strBackground.empty());
        EXPECT_NE(report.GetText(CDDDlgBattleReport::TITLE_TEXT_ID), nullptr);
        const auto title = report.GetKeys().find(CDDDlgBattleReport::TITLE_TEXT_ID);
        // Stops before the iterator is dereferenced below if the title has no key.
        ASSERT_NE(title, report.GetKeys().end());
        // The text key is compared and not the shown words, so the check does not depend on their
        // wording.
        EXPECT_EQ(title->second,
                  bWon ? "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_VICTORY" : "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_DEFEAT");
        const struct {
            int nArmy, nTotal, nLost;
        } panels[] = {{m_own.nId, SOLDIERS + OWN_LOST, OWN_LOST}, {m_other.nId, SOLDIERS + ENEMY_LOST, ENEMY_LOST}};
        for (const auto& p : panels) {
            // A panel's text ids are the army's id plus a fixed offset, so the two armies' values
            // are found separately: 700 and 100 for the player, 900 and 300 for the enemy.
            const CTextBlock* pTotal = report.GetText(p.nArmy + CDDDlgBattleReport::TOTAL_VALUE_OFFSET);
            const CTextBlock* pLost = report.GetText(p.nArmy + CDDDlgBattleReport::KILLED_VALUE_OFFSET);
            EXPECT_EQ(ReportText(pTotal), std::to_string(p.nTotal)) << p.nArmy;
            EXPECT_EQ(ReportText(pLost), std::to_string(p.nLost)) << p.nArmy;
        }
    }

    // The reference points into the mode's open dialog and must not be used after CloseOpenDialog.
    // If no report is open the static empty one is returned, so the test records failures instead
    // of following a null pointer.
    const CDDDlgBattleReport& Report() const
    {
        const auto* pReport = dynamic_cast<const CDDDlgBattleReport*>(m_pMode->GetDialog());
        EXPECT_NE(pReport, nullptr) << "no battle report open";
        static const CDDDlgBattleReport empty;
        return pReport ? *pReport : empty;
    }

    // The winner must keep both its place and its full troop count; an army no longer on the map
    // does not count as having stayed.
    bool Stayed(const SArmyState& state) const
    {
        const CWorldArmy* pArmy = m_pMode->GetCampaignData()->m_ArmyList.FindByID(state.nId);
        return pArmy && pArmy->GetPosition() == state.position && pArmy->GetTroopCount(-1) == state.nTroops;
    }
    // Gone from the map, or moved away with a fifth of its troops lost.
    bool Retreated(const SArmyState& state) const
    {
        const CWorldArmy* pArmy = m_pMode->GetCampaignData()->m_ArmyList.FindByID(state.nId);
        // An army still on the map must have both moved and lost troops; either one alone is not a
        // retreat.
        return !pArmy || (pArmy->GetPosition() != state.position && pArmy->GetTroopCount(-1) < state.nTroops);
    }

    std::unique_ptr<CDDModeWrld> m_pMode;
    int m_nPlayer = -1, m_nEnemy = -1, m_nCastleId = -1;
    // Present strengths of the player's and the enemy's army, the base of all the expected
    // strengths and efficiencies.
    int m_nTA = 0, m_nTB = 0;
    // The player's clan's battles won at index 0 and lost at index 1, before the mode is created.
    int m_anBefore[2] = {};
    SArmyState m_own, m_other;
};

TEST_F(WrldWonAndLostBattlesTest, AWonFieldBattleIsReportedAndSettledAsWon)
{
    ReturnFrom(EBattle::WonField);
    const CDDDlgBattleReport& report = Report();
    ExpectFigures(report, true);
    // The picture depends on the outcome: 10097 here, 10099 for a lost field battle and 10096 for
    // a won castle.
    EXPECT_EQ(report.m_nBackgroundFileId, 10097);
    EXPECT_EQ(report.m_nCastleId, -1);
    m_pMode->CloseOpenDialog();
    const CCampaignData& campaign = *m_pMode->GetCampaignData();
    // Tally gives -1 when there is no record, and the comparisons below would then mean nothing.
    ASSERT_GE(m_anBefore[0], 0) << "the player's clan keeps a history record";
    EXPECT_EQ(Tally(campaign, m_nPlayer, HISTORY_BATTLES_WON), m_anBefore[0] + 1);
    EXPECT_EQ(Tally(campaign, m_nPlayer, HISTORY_BATTLES_LOST), m_anBefore[1]);
    EXPECT_TRUE(Stayed(m_own)) << "the winner of 320 troops or more stays";
    EXPECT_TRUE(Retreated(m_other)) << "the loser of 320 troops or more retreats";
}

// Same armies and losses as in the won battle; only the flag differs, so the tallies and the roles
// of winner and loser swap.
TEST_F(WrldWonAndLostBattlesTest, ALostFieldBattleIsReportedAndSettledAsLost)
{
    ReturnFrom(EBattle::LostField);
    const CDDDlgBattleReport& report = Report();
    ExpectFigures(report, false);
    EXPECT_EQ(report.m_nBackgroundFileId, 10099);
    m_pMode->CloseOpenDialog();
    const CCampaignData& campaign = *m_pMode->GetCampaignData();
    EXPECT_EQ(Tally(campaign, m_nPlayer, HISTORY_BATTLES_WON), m_anBefore[0]);
    EXPECT_EQ(Tally(campaign, m_nPlayer, HISTORY_BATTLES_LOST), m_anBefore[1] + 1);
    EXPECT_TRUE(Retreated(m_own));
    EXPECT_TRUE(Stayed(m_other));
}

TEST_F(WrldWonAndLostBattlesTest, AWonCastleBattleHandsTheCastleToThePlayer)
{
    ReturnFrom(EBattle::WonCastle);
    const CDDDlgBattleReport& report = Report();
    ExpectFigures(report, true);
    EXPECT_EQ(report.m_nBackgroundFileId, 10096);
    EXPECT_EQ(report.m_nCastleId, m_nCastleId);
    const CCampaignData& campaign = *m_pMode->GetCampaignData();
    // While the report is open the castle must still belong to the enemy; it changes hands only
    // when the report is closed.
    EXPECT_EQ(campaign.m_CastleList.FindByID(m_nCastleId)->GetNationID(), m_nEnemy);
    m_pMode->CloseOpenDialog();
    EXPECT_EQ(campaign.m_CastleList.FindByID(m_nCastleId)->GetNationID(), m_nPlayer);
    EXPECT_EQ(Tally(campaign, m_nPlayer, HISTORY_BATTLES_WON), m_anBefore[0] + 1);
}

} // namespace
