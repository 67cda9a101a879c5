// Tests of the clan's army deployment: the roles, the armies' own decisions and the army queries.
#include <gtest/gtest.h>

#include <vector>

#include "NationFixture.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// Covers how a clan hands out roles to its armies, which armies then act by themselves, and the
// questions asked about armies: reach, pursuit, troops and membership. A role is the army's AI
// flags, overwritten as a whole by AI_AssignArmyRoles, except for armies carrying this bit, whose
// flags stay as they are. Some queries look at the armies at home in the castles and others at the
// clan's own list, so the tests choose where each army is registered.
constexpr int KEEPS_ITS_WORD = 0x10000;
} // namespace

class NationDeploymentTest : public CNationFixture {
protected:
    // Hides the fixture's AddArmy. The army joins the clan's list but not the castle's home
    // armies, so tests that need both add it there themselves. The default flag 2 is one that role
    // assignment may replace.
    CWorldArmy* AddArmy(int nClanId, const CPt2i& position, int nAIFlags = 2)
    {
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = &CastleOf(nClanId);
        pArmy->m_Position = position;
        pArmy->m_nAIFlags = nAIFlags;
        N(nClanId).m_ArmyList.Add(pArmy);
        return pArmy;
    }

    // The first person added to an empty army becomes its leader, and later ones simply join.
    CPerson* AddSoldier(CWorldArmy* pArmy, int nId, int nSoldiers)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nSoldiers = nSoldiers;
        pArmy->AddPerson(pPerson, pArmy->m_Persons.empty(), false);
        return pPerson;
    }
};

TEST_F(NationDeploymentTest, CautiousOrAbsentLeadershipGivesEveryArmyTheSameRole)
{
    struct SCase {
        bool bRuler;
        int nTrait5;
        bool bAtWar;
        int nPolicy;
        int nRole;
    };
    const SCase cases[] = {
        {false, 0, true, 0, 4},        // nobody in charge, at war
        {true, 35, false, 0, 2},       // 35 is still cautious; at peace the armies guard the front
        {true, 35, true, 0, 4},        // at war they take the field
        {true, 10, true, 0x2000, 2},   // unless the clan's policy keeps them at the front
    };
    CWorldArmy* pLand = AddArmy(1, CPt2i(75, 75));
    CWorldArmy* pFleet = AddArmy(1, CPt2i(80, 75));
    pFleet->m_nKind = CWorldArmy::KIND_FLEET;
    CWorldArmy* pKept = AddArmy(1, CPt2i(90, 75), KEEPS_ITS_WORD | 1);
    CPerson* pRuler = AddRuler(1, 500);
    for (const SCase& c : cases) {
        // A ruler based at no castle does not count as being in charge, although the clan still
        // points to him.
        pRuler->m_nBaseCastleId = c.bRuler ? CastleOf(1).m_nId : -1;
        pRuler->m_nTrait5 = c.nTrait5;
        N(1).m_Enemies = CIntSet();
        if (c.bAtWar) N(1).m_Enemies.Insert(2);
        N(1).m_nPolicyFlags = c.nPolicy;
        // Both armies start each case with a flag that none of the expected roles contains, so a
        // role left over from the case before cannot pass for a new one.
        pLand->m_nAIFlags = pFleet->m_nAIFlags = 0x8000;
        N(1).AI_AssignArmyRoles();
        EXPECT_EQ(pLand->m_nAIFlags, c.nRole) << c.nTrait5 << " " << c.bAtWar;
        EXPECT_EQ(pFleet->m_nAIFlags, c.nRole) << c.nTrait5 << " " << c.bAtWar;
        EXPECT_EQ(pKept->m_nAIFlags, KEEPS_ITS_WORD | 1);
    }
}

TEST_F(NationDeploymentTest, QuotasAreFilledAnewEachTurnNearestTheCapitalFirst)
{
    // A trait of 60 lies above the cautious 35 of the previous test, so the roles now differ by
    // distance from the capital.
    AddRuler(1, 500)->m_nTrait5 = 60;
    const CPt2i capital = CastleOf(1).GetPosition();
    // Distances 300, 100, 200, 100 (a tie with the second), 400; then an army that keeps its word,
    // nearest of all, and one without a pool bit.
    std::vector<CWorldArmy*> armies;
    for (int dx : {300, 100, 200, 100, 400}) armies.push_back(AddArmy(1, CPt2i(capital.x + dx, capital.y)));
    CWorldArmy* pKept = AddArmy(1, capital, KEEPS_ITS_WORD | 2);
    CWorldArmy* pOutside = AddArmy(1, capital, 0x400);
    struct SCase {
        int nPolicy;
        std::vector<int> roles;
    };
    // Without policy the two armies at 100 get role 1, those at 200 and 300 get role 2 and the one
    // at 400 gets role 4. With either policy bit there is a single role 1, which goes to the
    // earlier of the tied armies, then two of role 2. With both bits, role 2 is not given at all.
    const SCase cases[] = {
        {0, {2, 1, 2, 1, 4}},
        {0x10 | 0x100, {4, 1, 4, 4, 4}},
        {0x10, {4, 1, 2, 2, 4}},
        {0x100, {4, 1, 2, 2, 4}},
    };
    for (const SCase& c : cases) {
        N(1).m_nPolicyFlags = c.nPolicy;
        // The second turn starts from the roles of the first and must give the same result; quotas
        // that counted the roles already held would shift it.
        for (int nTurn = 0; nTurn < 2; ++nTurn) {
            N(1).AI_AssignArmyRoles();
            std::vector<int> roles;
            for (const CWorldArmy* pArmy : armies) roles.push_back(pArmy->m_nAIFlags);
            EXPECT_EQ(roles, c.roles) << "policy " << c.nPolicy << " turn " << nTurn;
        }
    }
    EXPECT_EQ(pKept->m_nAIFlags, KEEPS_ITS_WORD | 2);
    EXPECT_EQ(pOutside->m_nAIFlags, 0x400);
}

TEST_F(NationDeploymentTest, ReachHoldsOnBothAxesOverCastlesTerritoryAndArmies)
{
    // Cells 0 and 11 (the corners) belong to clan 1's city, every other cell to clan 2's.
    CWrldInfluenceMap& map = m_Data.m_InfluenceMap;
    // The lowest cost owns a cell. Clan 2's city costs 2 everywhere, and the first city undercuts
    // it with 1 in the two corners only.
    for (int nCity = 0; nCity < 4; ++nCity)
        for (int nCell = 0; nCell < 12; ++nCell) map.SetMoveCostByIndex(nCity, nCell, nCity == 1 ? 2 : 50);
    map.SetMoveCostByIndex(0, 0, 1);
    map.SetMoveCostByIndex(0, 11, 1);
    // Must follow the costs, since the owners of the cells are worked out from them here.
    map.ComputeNearestCities();
    CWorldArmy* pHome = m_Data.CreateNewWorldArmy(-1);
    pHome->m_pBaseCastle = &CastleOf(1);
    pHome->m_Position = CPt2i(450, 300);
    CastleOf(1).m_ArmiesHome.Add(pHome);
    CWorldArmy* pStranger = m_Data.CreateNewWorldArmy(-1);
    pStranger->m_pBaseCastle = &CastleOf(2);
    struct SCase {
        CPt2i position;
        bool bCastles, bTerritory, bArmies;
        bool bExpected;
    };
    // The castle of clan 1 stands at (75, 75); the range is 100.
    const SCase cases[] = {
        {{175, 175}, true, false, false, true},   {{-25, -25}, true, false, false, true},
        {{176, 75}, true, false, false, false},   {{75, 2000}, true, false, false, false},
        {{2000, 76}, true, false, false, false},  {{75, -1850}, true, false, false, false},
        {{525, 375}, false, true, false, true},
        {{375, 375}, false, true, false, false},  {{530, 380}, false, false, true, true},
        {{530, 380}, true, false, false, false},  {{175, 175}, false, true, true, false},
    };
    for (const SCase& c : cases) {
        pStranger->m_Position = c.position;
        EXPECT_EQ(N(1).IsArmyWithinReach(pStranger, 100, c.bCastles, c.bTerritory, c.bArmies), c.bExpected)
            << c.position.x << "," << c.position.y << " " << c.bCastles << c.bTerritory << c.bArmies;
    }
    EXPECT_FALSE(N(1).IsArmyWithinReach(nullptr, 100, true, true, true));
}

TEST_F(NationDeploymentTest, PursuersTroopsAndArmiesOfPersons)
{
    CWorldArmy* pTarget = AddArmy(2, CPt2i(0, 0));
    // Two armies follow the target and the third follows another id, so clan 1 counts 2.
    for (int nId : {pTarget->m_nId, pTarget->m_nId, pTarget->m_nId + 50}) {
        CWorldArmy* pHome = AddArmy(1, CPt2i(0, 0));
        pHome->m_nTargetArmyId = nId;
        CastleOf(1).m_ArmiesHome.Add(pHome);
    }
    CWorldArmy* pOtherClan = AddArmy(2, CPt2i(0, 0));
    pOtherClan->m_nTargetArmyId = pTarget->m_nId;
    CastleOf(2).m_ArmiesHome.Add(pOtherClan);
    EXPECT_EQ(N(1).CountArmiesPursuing(pTarget), 2);
    EXPECT_EQ(N(2).CountArmiesPursuing(pTarget), 1);
    CWorldArmy unnumbered;
    EXPECT_EQ(N(1).CountArmiesPursuing(&unnumbered), 0) << "id -1 means no target";

    EXPECT_EQ(N(1).GetTroopsInArmies(), 0);
    CWorldArmy* pFirst = AddArmy(1, CPt2i(0, 0));
    AddSoldier(pFirst, 700, 100);
    CPerson* pSecond = AddSoldier(pFirst, 701, 50);
    AddSoldier(pOtherClan, 702, 70);
    EXPECT_EQ(N(1).GetTroopsInArmies(), 150);
    EXPECT_EQ(N(2).GetTroopsInArmies(), 70);
    EXPECT_EQ(N(1).FindArmyOfPerson(pSecond->m_nId), pFirst);
    EXPECT_EQ(N(1).FindArmyOfPerson(702), nullptr) << "an army of another clan";
}

TEST_F(NationDeploymentTest, DeploymentLetsOnlyAutomaticArmiesDecide)
{
    // Without armies of its own the clan's castles still give their home armies their orders.
    CWorldArmy* pHomeOnly = m_Data.CreateNewWorldArmy(-1);
    pHomeOnly->m_pBaseCastle = &CastleOf(1);
    // Its destination starts at its own position, so only a new order can send it to the castle.
    pHomeOnly->m_Position = pHomeOnly->m_ptDestination = CPt2i(500, 300);
    CastleOf(1).m_ArmiesHome.Add(pHomeOnly);
    N(1).AI_DeployArmies(m_Data);
    EXPECT_EQ(pHomeOnly->m_ptDestination, CastleOf(1).GetPosition());
    CWorldArmy* pAutomatic = AddArmy(1, CPt2i(400, 300));
    CWorldArmy* pHeld = AddArmy(1, CPt2i(400, 300));
    // The one difference between the two armies. Both wait with a delay of 5 and nowhere to go, so
    // any decision made for the held one would show.
    pHeld->m_bAutomatic = 0;
    for (CWorldArmy* pArmy : {pAutomatic, pHeld}) {
        pArmy->m_dDelay = 5.0;
        pArmy->m_ptDestination = pArmy->m_Position;
    }
    const int nDraws = MATH_GetRandomDrawCount();
    N(1).AI_DeployArmies(m_Data);
    // The automatic army has no leader: it goes home without a draw.
    EXPECT_EQ(pAutomatic->m_dDelay, 0.0);
    EXPECT_EQ(pAutomatic->m_ptDestination, CastleOf(1).GetPosition());
    EXPECT_EQ(pHeld->m_dDelay, 5.0);
    EXPECT_EQ(pHeld->m_ptDestination, pHeld->m_Position);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}
