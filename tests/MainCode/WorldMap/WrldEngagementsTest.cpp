// Tests of engagements on the world map: castles by cell, the losers' retreat, the formula's consequences,
// duplicated armies, armies meeting on a step, castles at hand, and a marching army's route after the palace.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/WrldCastleBuckets.h"
#include "WorldMapFixture.h"
#include "WorldTurnFixture.h"

namespace {

using WorldMapFixture::CELL;

// The formula's two normal draws (redrawn while outside their bounds), then a draw against the health of each
// general left without soldiers.
constexpr int DRAWS_OF_A_STRENGTHLESS_ENGAGEMENT = 14;

CPt2i Centre(int x, int y) { return CPt2i(x * CELL + CELL / 2, y * CELL + CELL / 2); }

// The small campaign on a plain grid of 40 x 10 cells: clan 3's castles at (100, 50) and (200, 50), clan 9's
// (the player's) at (300, 50) and (400, 50).
class WrldEngagementsTest : public CWorldTurnFixture {
protected:
    void SetUp() override
    {
        CWorldTurnFixture::SetUp();
        CPathMapInformation& grid = Campaign().m_LandPathMap;
        WorldMapFixture::InitGrid(grid, 40, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x) grid.SetCell(CPt2i(x, y), 2);
        for (CWorldArmy* pArmy : Campaign().m_ArmyList) {
            pArmy->m_pGrid = &grid;
            Campaign().AddArmyToCell(pArmy, -1);
        }
    }

    // An army of the castle's clan led by a new general with the soldiers, at the point.
    CWorldArmy* MakeArmy(int nCastleId, int nSoldiers, const CPt2i& at, bool bLeader = true)
    {
        CCastle* pCastle = Castle(nCastleId);
        CPerson* pGeneral = Campaign().CreateNewPerson(-1);
        pGeneral->m_nJob = JOB_GENERAL;
        pGeneral->m_nBirthYear = 1510;
        pGeneral->m_nNationId = pCastle->GetNationID();
        pGeneral->m_nBaseCastleId = nCastleId;
        pGeneral->m_pCastle = pCastle;
        pGeneral->m_nSoldiers = nSoldiers;
        pGeneral->m_nHealth = 100;
        CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = pCastle;
        pArmy->m_pGrid = &Campaign().m_LandPathMap;
        pArmy->m_Position = at;
        pArmy->m_dFortifyTime = 10.0;
        pArmy->AddPerson(pGeneral, bLeader, false);
        Campaign().AddArmyToCell(pArmy, -1);
        return pArmy;
    }
    bool Exists(const CWorldArmy* pArmy) { return Campaign().m_ArmyList.Contains(pArmy); }
};

TEST_F(WrldEngagementsTest, CastleBucketsFindWhatTheListScanFinds)
{
    // Castles on either side of bucket borders, two at one distance from (640, 640), one left of the origin.
    int nId = 20;
    for (const CPt2i at : {CPt2i(600, 640), CPt2i(680, 640), CPt2i(63, 64), CPt2i(64, 63), CPt2i(-30, 10)}) {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId++;
        pCastle->m_Position = at;
        pCastle->m_pCampaign = &Campaign();
        pCastle->m_pNation = Clan(3);
        pCastle->m_nNationId = 3;
        Clan(3)->m_Castles.Add(pCastle);
        Campaign().m_CastleList.Add(pCastle);
    }
    CWrldCastleBuckets buckets;
    buckets.Refresh(Campaign().m_CastleList);
    const CNation* pClan = Clan(9);
    for (int x = -60; x <= 720; x += 13)
        for (int y = -20; y <= 700; y += 17)
            for (const int nFlags : {1, 0x4f})
                for (const int nLimit : {40, 50}) {
                    const CPt2i at(x, y);
                    EXPECT_EQ(buckets.FindNearest(at, pClan, nFlags, nLimit),
                              Campaign().m_CastleList.FindNearestCastle(at, pClan, nFlags, nLimit, false))
                        << x << "," << y << " flags " << nFlags << " limit " << nLimit;
                }
    EXPECT_EQ(buckets.FindNearest(CPt2i(640, 640), pClan, 1, 50)->m_nId, 20);
}

TEST_F(WrldEngagementsTest, ALoserRetreatsToTheCheapestFreeCellOrIsCutOff)
{
    CWorldArmy* pLoser = MakeArmy(4, 400, Centre(20, 5));
    MakeArmy(1, 400, Centre(20, 5));
    m_pMode->RetreatArmy(pLoser);
    ASSERT_TRUE(Exists(pLoser));
    // The winner holds the army's own cell; of the neighbours of equal cost the nearest comes first.
    EXPECT_EQ(pLoser->GetPosition(), Centre(20, 4));
    EXPECT_EQ(pLoser->GetSoldierTotal(), 320);
    CWorldArmyList here;
    EXPECT_TRUE(Campaign().GetArmiesInCell(pLoser->GetCellIndex(), here));
    EXPECT_TRUE(here.Contains(pLoser));

    // Next to clan 3's castle every reachable cell lies within 40 of it: no way out.
    CWorldArmy* pTrapped = MakeArmy(4, 400, Castle(1)->GetPosition());
    pTrapped->m_dFortifyTime = 1.0;
    m_pMode->RetreatArmy(pTrapped);
    EXPECT_FALSE(Exists(pTrapped));
}

TEST_F(WrldEngagementsTest, ALoserOf319TroopsGoesHomeOneOf320Retreats)
{
    for (const int nTroops : {319, 320}) {
        CWorldArmy* pWinner = MakeArmy(1, 1000, Centre(30, 5));
        CWorldArmy* pLoser = MakeArmy(4, nTroops, Centre(30, 5));
        CWorldArmyList attackers;
        attackers.Add(pWinner);
        CWorldArmyList defenders;
        defenders.Add(pLoser);
        m_pMode->ApplyEngagementResult(attackers, defenders, true);
        EXPECT_EQ(Exists(pLoser), nTroops == 320) << nTroops;
        EXPECT_TRUE(Exists(pWinner));
        if (Exists(pLoser)) {
            EXPECT_NE(pLoser->GetPosition(), Centre(30, 5));
        }
    }
}

TEST_F(WrldEngagementsTest, EveryDuplicatedArmyLeavesTheSideItIsNoAllyOf)
{
    m_pMode->SetQuietMode(true);
    CWorldArmy* pA = MakeArmy(1, 500, Centre(10, 5));
    CWorldArmy* pB1 = MakeArmy(2, 500, Centre(10, 5));
    CWorldArmy* pB2 = MakeArmy(2, 500, Centre(10, 5));
    // A defender without a leader fights with skill 0.
    CWorldArmy* pC = MakeArmy(4, 500, Centre(10, 5), false);
    CWorldArmyList attackers;
    for (CWorldArmy* p : {pA, pB1, pB2}) attackers.Add(p);
    CWorldArmyList defenders;
    for (CWorldArmy* p : {pC, pB1, pB2}) defenders.Add(p);
    m_pMode->HandleEngagement(attackers, defenders, pA, true, 0, -1, -1, -1, 1.0);
    EXPECT_FALSE(defenders.Contains(pB1));
    EXPECT_FALSE(defenders.Contains(pB2));
    EXPECT_EQ(m_pMode->GetEngagementCount(), 1);
}

TEST_F(WrldEngagementsTest, SidesWithoutStrengthLoseNothingAndTheDrawsArePinned)
{
    m_pMode->SetQuietMode(true);
    CWorldArmy* pA = MakeArmy(1, 0, Centre(10, 5));
    CWorldArmy* pD = MakeArmy(4, 0, Centre(10, 5));
    pA->m_nSupplies = 90;
    CWorldArmyList attackers;
    attackers.Add(pA);
    CWorldArmyList defenders;
    defenders.Add(pD);
    const int nBefore = MATH_GetRandomDrawCount();
    const bool bWon = m_pMode->HandleEngagement(attackers, defenders, pA, true, 0, -1, -1, -1, 1.0);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, DRAWS_OF_A_STRENGTHLESS_ENGAGEMENT);
    // Both sides start without strength: the losses are 0, not a division by 0, and equal remaining
    // strengths are the defenders' victory. The beaten army (its general kept one soldier) goes home.
    EXPECT_FALSE(bWon);
    EXPECT_FALSE(Exists(pA));
    EXPECT_TRUE(Exists(pD));
}

// A battle the player chose to fight whose field does not load (none of this test's fields exist) is settled as
// the formula settles it, not handed to a battle on no field, where both armies stand heaped on one spot and
// nobody can move or fight.
TEST_F(WrldEngagementsTest, AFoughtEngagementWhoseFieldDoesNotLoadIsSettledOnTheMap)
{
    CWorldArmy* pOwn = MakeArmy(4, 500, Centre(25, 2));
    CWorldArmy* pRaiders = MakeArmy(1, 20, Centre(25, 2));
    const int nRaidersId = pRaiders->m_nId;
    CWorldArmyList attackers;
    attackers.Add(pOwn);
    CWorldArmyList defenders;
    defenders.Add(pRaiders);
    m_pMode->SetQuietMode(true);
    m_pMode->HandleEngagement(attackers, defenders, pOwn, false, 0, -1, -1, pOwn->m_nId, 1.0);
    const CModeTransition* pTransition = m_pMode->GetTransition();
    // Handed over, the campaign went with the engagement: nothing more to look at.
    ASSERT_TRUE(pTransition == nullptr || pTransition->GetNextMode() != MODE_DEPLOYMENT);
    const CWorldArmy* pLeft = Campaign().m_ArmyList.FindByID(nRaidersId);
    EXPECT_TRUE(pLeft == nullptr || pLeft->GetSoldierTotal() < 20) << "the raiders lost nothing";
}

// Each pair of an attacker and a defender lowers the two clans' shared relation once, by 1, never below 0.
TEST_F(WrldEngagementsTest, EachArmyPairOfAnEngagementLowersTheClansRelationByOne)
{
    m_pMode->SetQuietMode(true);
    struct SCase {
        int nAttackers;
        int nRelation;
        int nAfter;
    } const cases[] = {{1, 50, 49}, {2, 50, 48}, {2, 1, 0}};
    for (const SCase& c : cases) {
        Clan(3)->AdjustRelation(Clan(9), c.nRelation - Clan(3)->GetRelation(Clan(9)), 0);
        CWorldArmyList attackers;
        for (int k = 0; k < c.nAttackers; ++k) attackers.Add(MakeArmy(1, 500, Centre(12, 5)));
        CWorldArmyList defenders;
        defenders.Add(MakeArmy(4, 500, Centre(12, 5)));
        m_pMode->HandleEngagement(attackers, defenders, attackers.GetFirst(), true, 0, -1, -1, -1, 1.0);
        EXPECT_EQ(Clan(3)->GetRelation(Clan(9)), c.nAfter) << c.nAttackers << " from " << c.nRelation;
        EXPECT_EQ(Clan(9)->GetRelation(Clan(3)), c.nAfter) << c.nAttackers << " from " << c.nRelation;
    }
}

// Closing the palace plans the selected army's route afresh when it marches on; one told to stay keeps its own.
TEST_F(WrldEngagementsTest, ClosingThePalaceReplansTheSelectedMarchingArmysRoute)
{
    m_pMode->SetQuietMode(true);
    const CPt2i stale = Centre(30, 8);
    for (const uint8_t bPlaced : {1, 0}) {
        CWorldArmy* pArmy = MakeArmy(4, 500, Centre(30, 5));
        pArmy->m_bPlaced = bPlaced;
        pArmy->m_ptDestination = Centre(34, 5);
        pArmy->m_Path.clear();
        pArmy->m_Path.push_back(stale);
        m_pMode->SelectArmy(pArmy, false, false, false, false, false);
        const CDDDlgPalace palace(CPt2i(0, 0), m_pMode.get());
        m_pMode->HandlePalaceClosing(palace);
        ASSERT_FALSE(pArmy->m_Path.empty()) << int(bPlaced);
        EXPECT_EQ(*std::prev(pArmy->m_Path.end()), bPlaced ? Centre(34, 5) : stale) << int(bPlaced);
    }
}

TEST_F(WrldEngagementsTest, TheMarchBattleCountsTroopsAbove200OnEachSide)
{
    CNation* p10 = Campaign().CreateNewNation(10);
    Castle(1)->m_pNation = p10;
    Castle(1)->m_nNationId = 10;
    Campaign().m_nGeneralEventFlags |= 0x10;
    m_pMode->SetQuietMode(true);
    for (const auto& [nTroops, nAdded] : {std::pair{201, 8}, std::pair{200, 0}}) {
        const int nBefore = Campaign().m_nOkehazamaChance;
        CWorldArmyList attackers;
        attackers.Add(MakeArmy(1, nTroops, Centre(5, 5)));
        CWorldArmyList defenders;
        defenders.Add(MakeArmy(4, 201, Centre(5, 5)));
        m_pMode->HandleEngagement(attackers, defenders, attackers.GetFirst(), true, 0, -1, -1, -1, 1.0);
        EXPECT_EQ(Campaign().m_nOkehazamaChance - nBefore, nAdded) << nTroops;
    }
}

TEST_F(WrldEngagementsTest, ACastleWithoutDefendersFallsToAnArmyWithin40)
{
    const CPt2i castle = Castle(2)->GetPosition();
    CWorldArmy* pFar = MakeArmy(4, 500, CPt2i(castle.x + 40, castle.y));
    EXPECT_FALSE(m_pMode->HandleCastleEngagement(pFar, Castle(2)));
    EXPECT_EQ(Castle(2)->GetNationID(), 3);
    CWorldArmy* pNear = MakeArmy(4, 500, CPt2i(castle.x + 39, castle.y));
    EXPECT_TRUE(m_pMode->CheckCastleEngagement(pNear));
    EXPECT_EQ(Castle(2)->GetNationID(), 9);
}

TEST_F(WrldEngagementsTest, ThePlayersFieldEngagementAsksUnlessInAutomaticPlay)
{
    CWorldArmy* pEnemy = MakeArmy(1, 500, Centre(25, 2));
    CWorldArmy* pOwn = MakeArmy(4, 500, Centre(25, 2));
    EXPECT_TRUE(m_pMode->CheckArmyEngagement(pOwn));
    ASSERT_EQ(Keys(), std::vector<std::string>{"LOCALTEXT_VRS_WRLD_COMMAND_BTTLE"});
    EXPECT_EQ(m_pMode->GetEngagementCount(), 0);

    // Closed without choosing to fight, the command lets the formula settle it.
    m_pMode->CloseOpenDialog();
    EXPECT_EQ(m_pMode->GetEngagementCount(), 1);

    m_Recorder.Clear();
    m_pMode->SetQuietMode(true);
    MakeArmy(1, 500, Centre(5, 7));
    EXPECT_TRUE(m_pMode->CheckArmyEngagement(MakeArmy(4, 500, Centre(5, 7))));
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(m_pMode->GetEngagementCount(), 2);
    // Far from both, an army meets nobody.
    (void)pEnemy;
    EXPECT_FALSE(m_pMode->CheckArmyEngagement(MakeArmy(4, 500, Centre(35, 8))));
}

TEST_F(WrldEngagementsTest, AReportedCastleDefenceLostHandsTheCastleToTheFirstEnemyArmysClan)
{
    CWorldArmy* pDefender = MakeArmy(3, 319, Castle(3)->GetPosition());
    CWorldArmy* pEnemy = MakeArmy(1, 800, Castle(3)->GetPosition());
    CDDDlgBattleReport report;
    report.m_PlayerArmyIds = {pDefender->m_nId};
    report.m_EnemyArmyIds = {pEnemy->m_nId, 9999};   // an army gone meanwhile is passed over
    report.m_nCastleId = 3;
    report.m_nDefenderLeaderId = pDefender->m_nLeaderId;
    report.m_bPlayerWon = false;
    m_pMode->HandleBattleReportClosing(report);
    EXPECT_EQ(Castle(3)->GetNationID(), 3);
    EXPECT_FALSE(Exists(pDefender));
    EXPECT_TRUE(Exists(pEnemy));
}

TEST_F(WrldEngagementsTest, AReportedWinnerOf319TroopsGoesHomeAnUnreportedOneStays)
{
    CWorldArmy* pOwn = MakeArmy(4, 319, Centre(12, 3));
    CWorldArmy* pEnemy = MakeArmy(1, 10, Centre(12, 3));
    CDDDlgBattleReport report;
    report.m_PlayerArmyIds = {pOwn->m_nId};
    report.m_EnemyArmyIds = {pEnemy->m_nId};
    report.m_bPlayerWon = true;
    report.m_bPlayerAttacked = true;
    m_pMode->HandleBattleReportClosing(report);
    EXPECT_FALSE(Exists(pOwn));

    CWorldArmy* pWinner = MakeArmy(1, 319, Centre(14, 3));
    CWorldArmy* pLoser = MakeArmy(4, 10, Centre(14, 3));
    CWorldArmyList attackers;
    attackers.Add(pWinner);
    CWorldArmyList defenders;
    defenders.Add(pLoser);
    m_pMode->ApplyEngagementResult(attackers, defenders, true);
    EXPECT_TRUE(Exists(pWinner));
}

TEST_F(WrldEngagementsTest, TheAnsweredBattleCommandSettlesTheArmiesStillThere)
{
    CWorldArmy* pOwn = MakeArmy(4, 500, Centre(25, 2));
    CWorldArmy* pEnemy = MakeArmy(1, 500, Centre(25, 2));
    CDDDlgWrldCommandBttle command(CPt2i(213, 171), nullptr, CWorldArmyList(), CWorldArmyList(), -1, nullptr, -1, 3);
    command.m_AttackerIds = {pOwn->m_nId};
    command.m_DefenderIds = {pEnemy->m_nId};
    command.m_nArmyId = pOwn->m_nId;
    m_pMode->SetQuietMode(true);
    m_pMode->HandleBattleCommandClosing(command);
    EXPECT_EQ(m_pMode->GetEngagementCount(), 1);
    // With the enemy gone meanwhile there is nothing to settle.
    command.m_DefenderIds = {9999};
    m_pMode->HandleBattleCommandClosing(command);
    EXPECT_EQ(m_pMode->GetEngagementCount(), 1);
}

} // namespace
