// Tests of the world armies' own decisions: who decides, engaging armies and castles, retreat, the
// behaviour rows and their delay, and fleets.
#include <gtest/gtest.h>

#include "NationFixture.h"
#include "MainCode/Campaign/WorldArmy.h"

// Places armies on a small cost map and checks the orders they give themselves, read from the
// destination, the target ids and the delay. Travel costs, war, leaders and garrisons are set by
// hand so that a single rule decides each case. Where chance takes part, a test seeds the stream,
// looks at the coming draws, seeds again with the same number and lets the army decide, so the
// expected order can be worked out from the draw. The number of draws is checked as well, because
// an extra or missing one would shift later random decisions.
class WorldArmyAITest : public CNationFixture {
protected:
    void SetUp() override
    {
        CNationFixture::SetUp();
        // Each city's own cell costs 1, every other cell 50, until a test sets its own costs.
        for (int nCity = 0; nCity < 4; ++nCity)
            for (int nCell = 0; nCell < 12; ++nCell) Map().SetMoveCostByIndex(nCity, nCell, nCell == nCity ? 1 : 50);
        // Has to follow the cost changes above, since the nearest cities are worked out from them.
        Map().ComputeNearestCities();
        SetWar(true);
    }

    CWrldInfluenceMap& Map() { return m_Data.m_InfluenceMap; }

    // Replaces the enemy sets of clans 1 and 2 on both sides, so any other enemy they had is
    // dropped. Clan 3 stays neutral in these tests.
    void SetWar(bool bWar)
    {
        N(1).m_Enemies = CIntSet();
        N(2).m_Enemies = CIntSet();
        if (!bWar) return;
        N(1).m_Enemies.Insert(2);
        N(2).m_Enemies.Insert(1);
    }

    CWorldArmy* AddArmy(int nClanId, const CPt2i& position, int nKind = CWorldArmy::KIND_LAND)
    {
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = &CastleOf(nClanId);
        // Destination and position start equal, so an army that was given no order can be told by
        // its unchanged destination.
        pArmy->m_Position = pArmy->m_ptDestination = position;
        pArmy->m_nKind = nKind;
        return pArmy;
    }

    // Puts a new person in command with middling traits; tests then change the one trait they
    // study. A leader with 0 soldiers gives an army that can decide but has no troops.
    CPerson* AddLeader(CWorldArmy* pArmy, int nSoldiers)
    {
        CPerson* pLeader = m_Data.CreateNewPerson(m_nNextPersonId++);
        pLeader->m_nLeadership = 50;
        pLeader->m_nLoyalty = 60;
        pLeader->m_nAmbition = pLeader->m_nTrait2 = pLeader->m_nTrait3 = pLeader->m_nTrait5 = 50;
        pLeader->m_nSoldiers = nSoldiers;
        pLeader->m_nUnitType = 0;
        pArmy->AddPerson(pLeader, true, false);
        return pLeader;
    }

    int m_nNextPersonId = 600;
};

// One army passes three stages: no capital, an unknown kind, and no leader. The first two leave it
// where it stands, and the last sends it to its base castle with that castle as its target. None
// of them may draw.
TEST_F(WorldArmyAITest, WithoutACapitalNothingIsDecidedAndWithoutALeaderTheArmyGoesHome)
{
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    const int nDraws = MATH_GetRandomDrawCount();
    // The delay must be cleared even when the lack of a capital ends the decision at once.
    pArmy->m_dDelay = 3.0;
    N(1).m_nCapitalId = -1;
    pArmy->DecideTurn();
    EXPECT_EQ(pArmy->m_dDelay, 0.0);
    EXPECT_EQ(pArmy->m_ptDestination, CPt2i(30, 30)) << "no capital: no order";
    N(1).m_nCapitalId = 1;
    pArmy->m_nKind = 2;
    pArmy->DecideTurn();
    EXPECT_EQ(pArmy->m_ptDestination, CPt2i(30, 30)) << "an unknown kind: no order";
    pArmy->m_nKind = CWorldArmy::KIND_LAND;
    pArmy->DecideTurn();
    EXPECT_EQ(pArmy->m_ptDestination, CastleOf(1).GetPosition()) << "no leader: home";
    EXPECT_EQ(pArmy->m_nTargetCastleId, CastleOf(1).m_nId);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

// A raw cost of 30 becomes 480, which fits a limit of 500 but not one of 400. At equal cost the
// castle wins over the army. In the last case the army costs 960 and is out of reach, so the
// castle at 480 is taken.
TEST_F(WorldArmyAITest, EngagingTakesTheCheaperOfTheNearestEnemyArmyAndCastle)
{
    enum EOutcome { ARMY, CASTLE, NONE };
    struct SCase {
        int nArmyCost, nCastleCost, nMaxCost;
        EOutcome outcome;
    };
    // Raw costs (times 16 in travel costs): from the army's city to the enemy army's cell, and from
    // the enemy castle's city to the army's cell.
    const SCase cases[] = {
        {30, 40, 1000, ARMY}, {40, 30, 1000, CASTLE}, {30, 30, 1000, CASTLE},
        {30, 40, 400, NONE},  {60, 30, 500, CASTLE},
    };
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    AddLeader(pArmy, 0);
    // This army has no leader and no soldiers, so strength does not matter and no draw is made.
    CWorldArmy* pEnemy = AddArmy(2, CPt2i(230, 80));
    for (const SCase& c : cases) {
        Map().SetMoveCostByIndex(0, 1, static_cast<uint16_t>(c.nArmyCost));
        Map().SetMoveCostByIndex(1, 0, static_cast<uint16_t>(c.nCastleCost));
        // Clears the orders of the previous case, or a case with no target would still show the
        // old one.
        pArmy->m_nTargetArmyId = pArmy->m_nTargetCastleId = -1;
        pArmy->m_ptDestination = pArmy->m_Position;
        const int nDraws = MATH_GetRandomDrawCount();
        const bool bActed = pArmy->EngageNearestEnemy(&m_Data.m_CastleList, c.nMaxCost);
        EXPECT_EQ(bActed, c.outcome != NONE) << c.nArmyCost << " " << c.nCastleCost;
        EXPECT_EQ(pArmy->m_nTargetArmyId, c.outcome == ARMY ? pEnemy->m_nId : -1) << c.nArmyCost;
        EXPECT_EQ(pArmy->m_nTargetCastleId, c.outcome == CASTLE ? CastleOf(2).m_nId : -1) << c.nArmyCost;
        const CPt2i expected = c.outcome == ARMY     ? pEnemy->GetPosition()
                               : c.outcome == CASTLE ? CastleOf(2).GetPosition()
                                                     : pArmy->GetPosition();
        EXPECT_EQ(pArmy->m_ptDestination, expected) << c.nArmyCost;
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
    }
}

// Two enemies at 30 x 16 = 480 tie, and the first in the list keeps the lead; at 29 x 16 = 464 the
// second replaces it. Castle 2 itself costs 50 x 16 = 800, above the limit of 700, so it does not
// compete.
TEST_F(WorldArmyAITest, OfEqualEnemiesTheFirstListedIsEngagedAndOnlyACheaperOneWins)
{
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    AddLeader(pArmy, 0);
    CWorldArmy* pFirst = AddArmy(2, CPt2i(230, 80));
    CWorldArmy* pSecond = AddArmy(2, CPt2i(380, 80));
    CWorldArmy* pUnwatched = AddArmy(2, CPt2i(530, 380));
    Map().SetMoveCostByIndex(0, 1, 30);
    Map().SetMoveCostByIndex(0, 2, 30);
    // The cheapest enemy for this army, at 16, yet it must be ignored: the watched castles reach
    // its cell at 800 each.
    Map().SetMoveCostByIndex(0, 11, 1);
    // Only the castles of the list let enemies in: none of them lies within 700 of the cheapest.
    CCastleList watched;
    watched.Add(&CastleOf(2));
    watched.Add(&CastleOf(3));
    ASSERT_TRUE(pArmy->EngageNearestEnemy(&watched, 700));
    EXPECT_EQ(pArmy->m_nTargetArmyId, pFirst->m_nId);
    EXPECT_NE(pArmy->m_nTargetArmyId, pUnwatched->m_nId);
    Map().SetMoveCostByIndex(0, 2, 29);
    ASSERT_TRUE(pArmy->EngageNearestEnemy(&watched, 700));
    EXPECT_EQ(pArmy->m_nTargetArmyId, pSecond->m_nId);
}

// An army without troops meets 300 soldiers. A first draw of up to 10 attacks anyway and ends the
// matter; otherwise a second draw of up to 50 holds the position and a higher one goes home. Each
// of the three answers counts as acting, so the call returns true.
TEST_F(WorldArmyAITest, AnOutmatchedArmyMostlyFortifiesOrGoesHome)
{
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    AddLeader(pArmy, 0);
    CWorldArmy* pEnemy = AddArmy(2, CPt2i(230, 80));
    AddLeader(pEnemy, 300);
    Map().SetMoveCostByIndex(0, 1, 20);
    for (int nSeed = 1; nSeed <= 12; ++nSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        // Both draws are read in advance, though the army takes the second one just when the first
        // is above 10.
        const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        const int r2 = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        pArmy->m_nTargetArmyId = -1;
        pArmy->m_ptDestination = pArmy->m_Position;
        const int nDraws = MATH_GetRandomDrawCount();
        ASSERT_TRUE(pArmy->EngageNearestEnemy(&m_Data.m_CastleList, 600));
        const CPt2i expected = r <= 10   ? pEnemy->GetPosition()
                               : r2 <= 50 ? pArmy->GetPosition()
                                          : CastleOf(1).GetPosition();
        EXPECT_EQ(pArmy->m_ptDestination, expected) << nSeed;
        EXPECT_EQ(pArmy->m_nTargetArmyId, r <= 10 ? pEnemy->m_nId : -1) << nSeed;
        EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, r <= 10 ? 1 : 2) << nSeed;
    }
}

// Castle 2 lies at 10 x 16 = 160, inside the limit of 300. With no garrison the army marches
// whatever the draw; against a million it marches on draws up to 20 and otherwise holds its
// position.
TEST_F(WorldArmyAITest, AnEmptyGarrisonDetersNobodyButAStrongOneMayStopTheMarch)
{
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    AddLeader(pArmy, 200);
    ASSERT_GT(pArmy->GetStrength(true, true), 0);
    Map().SetMoveCostByIndex(1, 0, 10);
    for (int nGarrison : {0, 1000000}) {
        CastleOf(2).m_Resource.m_nAshigaruInventory = nGarrison;
        for (int nSeed = 1; nSeed <= 8; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            pArmy->m_nTargetCastleId = -1;
            pArmy->m_ptDestination = pArmy->m_Position;
            ASSERT_TRUE(pArmy->EngageNearestEnemy(&m_Data.m_CastleList, 300));
            const bool bStops = nGarrison > 0 && r > 20;
            EXPECT_EQ(pArmy->m_ptDestination, bStops ? pArmy->GetPosition() : CastleOf(2).GetPosition())
                << nGarrison << " " << nSeed;
        }
    }
}

TEST_F(WorldArmyAITest, ArmiesRetreatBelowTheMoraleTheirLeadersTemperAllows)
{
    SetWar(false);
    struct SCase {
        int nTrait2;
        int nMorale;
        bool bRetreats;
    };
    // Trait factor 1.0 (trait 2 of 200) allows morale down to 15, trait factor 0.5 down to 25.
    const SCase cases[] = {{200, 14, true}, {200, 15, false}, {50, 24, true}, {50, 25, false}};
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    CPerson* pLeader = AddLeader(pArmy, 0);
    for (const SCase& c : cases) {
        pLeader->m_nTrait2 = c.nTrait2;
        // With these at 0, trait 2 alone moves the trait factor, so each case has a known morale
        // limit.
        pLeader->m_nAmbition = pLeader->m_nTrait3 = 0;
        pArmy->m_nMorale = c.nMorale;
        pArmy->m_ptDestination = pArmy->m_Position;
        const int nDraws = MATH_GetRandomDrawCount();
        pArmy->DecideTurn();
        // A retreat is decided before the first draw, while the other ways through DecideTurn
        // draw. An unchanged draw count is therefore the sign of a retreat, and the limit itself,
        // 15 or 25, still holds.
        EXPECT_EQ(MATH_GetRandomDrawCount() == nDraws, c.bRetreats) << c.nTrait2 << " " << c.nMorale;
        if (c.bRetreats) {
            EXPECT_EQ(pArmy->m_ptDestination, CastleOf(1).GetPosition());
        }
    }
}

// Flags, service and policy choose a row with a threshold and a factor. When the second draw
// exceeds the threshold, the army waits (1 - trait factor) x 15 x the row's factor: with 0.4 and
// 0.15 that is 0.6 x 15 x 0.15 = 1.35. Otherwise the delay is 0, which also proves that the value
// from the previous seed was cleared.
TEST_F(WorldArmyAITest, TheBehaviourRowSetsTheDelayFromTheSecondDraw)
{
    SetWar(false);
    struct SCase {
        int nAIFlags;
        bool bServesClan;
        int nPolicy;
        int nThreshold;
        double c;
    };
    const SCase cases[] = {
        {0x400 | 2, true, 2, 90, 0.15}, {2, true, 2, 75, 0.15}, {2, false, 1 | 2, 85, 0.15},
        {1, false, 2 | 4, 25, 0.25},    {4, false, 4, 25, 0.25}, {0x4000, false, 0, 50, 0.2},
    };
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    CPerson* pLeader = AddLeader(pArmy, 0);
    pLeader->m_nTrait2 = 20; // trait factor 0.4
    pLeader->m_nAmbition = pLeader->m_nTrait3 = 0;
    CastleOf(1).m_Resource.m_nAshigaruInventory = 100000; // the castle is not threatened: no defence draws
    for (const SCase& c : cases) {
        for (int nSeed = 1; nSeed <= 6; ++nSeed) {
            pArmy->m_nAIFlags = c.nAIFlags;
            pArmy->m_bServesClan = c.bServesClan ? 1 : 0;
            CastleOf(1).m_nPolicyFlags = c.nPolicy;
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            // Passes over the first draw, which does not decide the delay.
            MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            const int r2 = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            pArmy->DecideTurn();
            const double dExpected = r2 > c.nThreshold ? (1.0 - pLeader->GetTraitFactor()) * 15.0 * c.c : 0.0;
            EXPECT_DOUBLE_EQ(pArmy->m_dDelay, dExpected) << c.nAIFlags << " " << c.nPolicy << " " << nSeed;
        }
    }
}

// The closest armies are no targets: the fleet at (40, 40) belongs to neutral clan 3, and the army
// at (35, 35) is on land. Of the two enemy fleets the farther one is listed first, so taking the
// first match would fail. Without a war the fleet goes back to its base castle.
TEST_F(WorldArmyAITest, FleetsChaseTheNearestEnemyFleetElseReturnToBase)
{
    CWorldArmy* pFleet = AddArmy(1, CPt2i(30, 30), CWorldArmy::KIND_FLEET);
    AddArmy(3, CPt2i(40, 40), CWorldArmy::KIND_FLEET);
    AddArmy(2, CPt2i(500, 300), CWorldArmy::KIND_FLEET);
    CWorldArmy* pNearest = AddArmy(2, CPt2i(300, 100), CWorldArmy::KIND_FLEET);
    AddArmy(2, CPt2i(35, 35));
    pFleet->DecideTurn();
    EXPECT_EQ(pFleet->m_nTargetArmyId, pNearest->m_nId);
    EXPECT_EQ(pFleet->m_ptDestination, pNearest->GetPosition());
    SetWar(false);
    pFleet->DecideTurn();
    EXPECT_EQ(pFleet->m_ptDestination, CastleOf(1).GetPosition());
    EXPECT_EQ(pFleet->m_ptTarget, CastleOf(1).GetPosition());
}

TEST_F(WorldArmyAITest, DefendingWeighsTheThreatBoundAndDrawsFromOneToFive)
{
    SetWar(false);
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    CPerson* pLeader = AddLeader(pArmy, 0);
    // Trait factor 1/30: the army acts when 100 / 30 exceeds the draw, on draws 1 to 3.
    pLeader->m_nTrait2 = pLeader->m_nAmbition = 0;
    pLeader->m_nTrait3 = 90;
    // With a threat of 1, the garrison must stay below the bound for a draw to happen. At loyalty
    // 60 the bound is 3, so 2 draws and 3 does not; at 40 it is 1.5, so 1 draws and 2 does not; at
    // 30 it is 0.75, and even 1 does not.
    struct SCase {
        int nGarrison;
        int nLoyalty;
        bool bDraws;
    };
    // The capital's bound is 3 x 1.0, halved below loyalty 50, quartered below 35.
    const SCase cases[] = {{1, 60, true}, {2, 60, true}, {3, 60, false}, {2, 40, false}, {1, 40, true}, {1, 30, false}};
    for (const SCase& c : cases) {
        CastleOf(1).m_Resource.m_nAshigaruInventory = c.nGarrison;
        pLeader->m_nLoyalty = c.nLoyalty;
        for (int nSeed = 1; nSeed <= 6; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            const int r = MATH_RandInt(1, 5, RAND_STREAM_MAIN);
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            // Fortifying sets the destination to the army's own position, so it has to start
            // elsewhere for that order to be seen.
            pArmy->m_ptDestination = CPt2i(0, 0);
            const int nDraws = MATH_GetRandomDrawCount();
            // A larger garrison lowers the chance: 100 / 30 / 1 = 3.3 acts on draws 1 to 3, and
            // 100 / 30 / 2 = 1.7 on a draw of 1 alone.
            const bool bActs = c.bDraws && 100.0 / 30 / c.nGarrison > r;
            EXPECT_EQ(pArmy->DefendCastle(&CastleOf(1), 1, 1.0), bActs) << c.nGarrison << " " << c.nLoyalty;
            EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, c.bDraws ? 1 : 0) << c.nGarrison << " " << c.nLoyalty;
            EXPECT_EQ(pArmy->m_ptDestination, bActs ? pArmy->GetPosition() : CPt2i(0, 0)) << "fortifies at the castle";
        }
    }
}

TEST_F(WorldArmyAITest, RulersRetreatBelowHalfStrengthAndGreatLeadersOnlyBelowThreeTenths)
{
    SetWar(false);
    CWorldArmy* pArmy = AddArmy(1, CPt2i(30, 30));
    CPerson* pLeader = AddLeader(pArmy, 0);
    pLeader->m_nNationId = 1;
    pLeader->m_pCastle = &CastleOf(1);
    // Full morale keeps the morale retreat out, so the strength fill alone can send the army home.
    pArmy->m_nMorale = 100;
    enum ELeader { PLAIN, RULER, GREAT };
    int anSeen[3] = {};
    for (ELeader kind : {PLAIN, RULER, GREAT}) {
        // Sets or clears the ruler on each pass, so the great leader is not judged by the ruler's
        // higher limit as well.
        N(1).m_pRuler = kind == RULER ? pLeader : nullptr;
        pLeader->m_nLeadership = kind == GREAT ? 90 : 50;
        // Raises the soldiers in steps of 20 up to a full division, which takes the fill across
        // both limits.
        for (int nSoldiers = 0; nSoldiers <= CCastle::GetMaxDivisionSize(0); nSoldiers += 20) {
            pLeader->m_nSoldiers = nSoldiers;
            const double f = pArmy->GetStrengthFill();
            const bool bRetreats = (kind == RULER && f < 0.5) || (kind == GREAT && f < 0.3);
            pArmy->m_ptDestination = pArmy->m_Position;
            const int nDraws = MATH_GetRandomDrawCount();
            pArmy->DecideTurn();
            EXPECT_EQ(MATH_GetRandomDrawCount() == nDraws, bRetreats) << kind << " " << nSoldiers << " " << f;
            // Between 0.3 and 0.5 a ruler retreats and a great leader fights on. If no step landed
            // there, the two limits would not have been told apart.
            if (f > 0.3 && f < 0.5) ++anSeen[kind];
        }
    }
    EXPECT_GT(anSeen[RULER], 0) << "a fill between 0.3 and 0.5 was tried";
}
