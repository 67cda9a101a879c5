// Tests of the battalion's areas, enemy pressure, fatigue, attrition and battle-end tally.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattleResults.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

// A battalion without a battlefield whose units stand at the given points, slots in list order.
class BattalionMoraleTest : public testing::Test {
protected:
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 11);
        m_division.m_pArmy = &m_army;
        m_battalion.m_pDivision = &m_division;
        m_battalion.m_pArmy = &m_army;
    }

    void Place(const std::vector<CPt2i>& points)
    {
        for (const CPt2i& at : points) {
            const int nIndex = m_battalion.m_Units.GetSize();
            m_units.push_back(std::make_unique<CUnit>(nIndex, nullptr, at, COrientation(), 4, &m_battalion));
            m_battalion.m_Units.Add(m_units.back().get());
        }
        m_battalion.m_nUnitsInPlay = static_cast<int>(points.size());
    }
    CUnit& Unit(int i) { return *m_units[static_cast<size_t>(i)]; }
    static std::vector<CPt2i> Row(int n)
    {
        std::vector<CPt2i> points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(1000 + 100 * i, 1000);
        return points;
    }

    std::vector<std::unique_ptr<CUnit>> m_units;
    CArmy m_army;
    CDivision m_division;
    CBattalion m_battalion;
};

TEST_F(BattalionMoraleTest, ConcentrationSquareIsCutToTheUnits)
{
    // Six units of kind 2 in a row 500 long: a square of half size 120 around their mean (1250, 1000).
    m_battalion.m_nKind = 2;
    Place(Row(6));
    EXPECT_EQ(m_battalion.GetBattalionConcentrationRect(), CRect(1130, 1000, 1370, 1000));
}

TEST_F(BattalionMoraleTest, FewUnitsCentreOnTheLeaderAndNoneGiveNoRectangle)
{
    Place(Row(3));
    EXPECT_EQ(m_battalion.GetBattalionConcentrationRect(), CRect(1000, 1000, 1045, 1000));
    for (const auto& pUnit : m_units)
        pUnit->m_bActive = false;
    EXPECT_EQ(m_battalion.GetBattalionConcentrationRect(), CRect());
    m_battalion.m_bOutOfPlay = true;
    EXPECT_EQ(m_battalion.GetBattalionConcentrationRect(), CRect());
}

TEST_F(BattalionMoraleTest, PressureIsTheEnemiesShareOfTheCloseZone)
{
    struct SCase {
        int nEnemies;
        int nOwn;
        double dPressure;
    };
    const SCase cases[] = {{2, 6, 0.25}, {0, 4, 0.0}, {3, 0, 1.0}, {0, 0, 0.0}};
    for (const SCase& c : cases) {
        m_units.clear();
        m_battalion.m_Units.Clear();
        for (auto& list : m_battalion.m_ZoneUnits[1])
            list.Clear();
        Place(Row(c.nOwn));
        std::vector<std::unique_ptr<CUnit>> enemies;
        for (int i = 0; i < c.nEnemies; ++i) {
            enemies.push_back(std::make_unique<CUnit>());
            m_battalion.m_ZoneUnits[1][i % 3].Add(enemies.back().get());
        }
        m_battalion.SlowPass();
        EXPECT_DOUBLE_EQ(m_battalion.m_dEnemyPressure, c.dPressure) << c.nEnemies << " against " << c.nOwn;
    }
}

TEST_F(BattalionMoraleTest, FatigueKeepsItsFloorOnceReached)
{
    struct SCase {
        int nFatigue;
        int nAmount;
        int nAfter;
    };
    const SCase cases[] = {{900, -200, 800}, {700, -800, 0}, {9900, 500, 10000}, {100, 50, 150}};
    Place(Row(1));
    for (const SCase& c : cases) {
        Unit(0).m_nFatigue = c.nFatigue;
        CBattalion::AddFatigue(Unit(0), c.nAmount);
        EXPECT_EQ(Unit(0).m_nFatigue, c.nAfter);
    }
}

TEST_F(BattalionMoraleTest, AttritionDrawsThreeTimesPerActiveUnitAndSparesTheLeader)
{
    Place(Row(6));
    Unit(5).m_bActive = false;
    Unit(0).m_nFatigue = 0;
    const int nStart = MATH_GetRandomDrawCount();
    m_battalion.ApplyAttrition(0.0, 0.5);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart);
    // A loss of 2 takes every ordinary soldier whatever the draws (f <= 100 < d x e + 200 with d <= 20).
    m_battalion.ApplyAttrition(2.0, 0.2);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart + 15);
    EXPECT_TRUE(Unit(0).m_bAlive);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(Unit(i).m_bAlive);
        EXPECT_TRUE(Unit(i).m_bBeingRemoved);
        EXPECT_EQ(Unit(i).m_nHitPoints, 0);
    }
    EXPECT_EQ(m_battalion.m_nUnitsInPlay, 2);
    EXPECT_EQ(Unit(0).m_nFatigue, 2000);
}

TEST_F(BattalionMoraleTest, ResultsDrawOnlyForDeadOrRoutedSoldiers)
{
    Place(Row(6));
    Unit(0).m_bAlive = false; // the commander's figure, fallen
    Unit(0).m_bActive = false;
    Unit(1).m_bAlive = false; // fallen and off the field
    Unit(1).m_bActive = false;
    Unit(2).m_bAlive = false;
    Unit(3).m_bRouted = true;
    Unit(5).m_bRouted = true;
    Unit(5).m_bAlive = false;
    // Commanders whose weights sum beyond 180: no draw exceeds them, so every soldier returns, and the dead
    // and routed unit 5 draws twice. Without commanders (weight 0) the seed's draws all exceed it.
    CPerson commander(false);
    CPerson leader(false);
    commander.m_Abilities.m_nAttribute5 = 127;
    leader.m_Abilities.m_nAttribute5 = 127;
    struct SCase {
        bool bCommanders;
        int nDraws;
        int nLost;
    };
    const SCase cases[] = {{true, 4, 0}, {false, 3, 3}};
    for (const SCase& c : cases) {
        m_battalion.m_pCommander = c.bCommanders ? &commander : nullptr;
        m_division.m_pCommander = c.bCommanders ? &leader : nullptr;
        CBattleResults tally;
        const int nStart = MATH_GetRandomDrawCount();
        m_battalion.WriteResults(tally);
        EXPECT_EQ(MATH_GetRandomDrawCount() - nStart, c.nDraws);
        EXPECT_EQ(tally.m_nDead, 2);
        EXPECT_TRUE(tally.m_bLeaderKilled);
        EXPECT_EQ(tally.m_nLost, c.nLost);
        EXPECT_EQ(tally.m_nReturned, 4 - c.nLost);
        EXPECT_EQ(tally.m_Reward.GetDeed(7), 2);
        EXPECT_EQ(tally.m_Reward.GetDeed(8), c.nLost);
        EXPECT_EQ(tally.m_pLeader, m_battalion.m_pCommander);
    }
}

// A unit off the field is killed only when it fell there; one that walked off alive (a rout over the edge, a
// retreat) did not fall: the commander's figure comes home, a soldier comes home or is missing by the rout's
// chance, as a routed soldier still on the field. A strong command (weights beyond 180) brings every soldier
// home; without one the seed's draw makes the soldier who walked off missing.
TEST_F(BattalionMoraleTest, AUnitThatWalkedOffAliveIsNotKilled)
{
    enum EFate { STANDS, FELL, WALKED_OFF };
    struct SCase {
        EFate commander;
        EFate soldier;
        bool bStrong;
        bool bKilled;
        int nDead;
        int nLost;
        int nReturned;
    };
    const SCase cases[] = {
        {STANDS, STANDS, true, false, 0, 0, 2},      {FELL, STANDS, true, true, 1, 0, 1},
        {WALKED_OFF, STANDS, true, false, 0, 0, 2},  {WALKED_OFF, WALKED_OFF, true, false, 0, 0, 2},
        {WALKED_OFF, FELL, true, false, 1, 0, 1},    {FELL, WALKED_OFF, true, true, 1, 0, 1},
        {STANDS, WALKED_OFF, false, false, 0, 1, 1}, {STANDS, FELL, false, false, 1, 0, 1},
    };
    CPerson commander(false);
    CPerson leader(false);
    commander.m_Abilities.m_nAttribute5 = 127;
    leader.m_Abilities.m_nAttribute5 = 127;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.commander << " " << c.soldier << " " << c.bStrong);
        m_battalion.m_pCommander = c.bStrong ? &commander : nullptr;
        m_division.m_pCommander = c.bStrong ? &leader : nullptr;
        m_battalion.m_Units.Clear();
        m_units.clear();
        Place(Row(2));
        for (int i = 0; i < 2; ++i) {
            const EFate fate = i == 0 ? c.commander : c.soldier;
            if (fate == FELL) {
                Unit(i).m_bAlive = false;
                Unit(i).m_bActive = false;
            } else if (fate == WALKED_OFF) {
                ASSERT_TRUE(Unit(i).LeaveBattlefield());
                ASSERT_TRUE(Unit(i).m_bAlive);
            }
        }
        CBattleResults tally;
        m_battalion.WriteResults(tally);
        EXPECT_EQ(tally.m_bLeaderKilled, c.bKilled);
        EXPECT_EQ(tally.m_nDead, c.nDead);
        EXPECT_EQ(tally.m_nLost, c.nLost);
        EXPECT_EQ(tally.m_nReturned, c.nReturned);
    }
}

} // namespace

// At the battle's start the leading figure takes its division commander's int value x 0.02 as its command; the
// soldiers keep theirs, and so does every figure of a division without a commander.
TEST_F(BattalionMoraleTest, TheLeadingFigureTakesItsDivisionCommandersCommand)
{
    CPerson commander(false);
    CPerson leader(false);
    for (const auto& [nInt, bLeader, dCommand] :
         {std::tuple{75, true, 1.5}, std::tuple{25, true, 0.5}, std::tuple{75, false, 1.0}}) {
        m_battalion.m_Units.Clear();
        m_units.clear();
        Place(Row(3));
        leader.m_Abilities.m_nAttributeInt = nInt;
        m_battalion.m_pCommander = &commander;
        m_division.m_pCommander = bLeader ? &leader : nullptr;
        m_battalion.ComputeUnitStats(1.0, 0.0);
        EXPECT_DOUBLE_EQ(Unit(0).m_dCommand, dCommand) << nInt << " " << bLeader;
        for (int i : {1, 2}) EXPECT_DOUBLE_EQ(Unit(i).m_dCommand, 1.0) << "soldier " << i;
    }
}
