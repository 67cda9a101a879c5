// Tests of the battalion's engagement steps: the zone part chosen, rallies, holds and attacks on the general.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

// A battalion of army 0 on an open 2000 x 2000 field, and an enemy army 1 whose general stands at (1000, 600).
class BattalionEngagementTest : public testing::Test {
protected:
    // Links the two armies to each other by slot and puts one battalion in each. The enemy
    // battalion is in division 0, and its first unit serves as the general.
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        // The callback gives the same value for each cell, so the ground does not influence the
        // results.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int, int) { return 1; }));
        m_army.m_apArmies[1] = &m_enemy;
        m_enemy.m_apArmies[0] = &m_army;
        Join(m_army, m_battalion, 1);
        Join(m_enemy, m_enemyBattalion, 0);
        m_battalion.m_Action.m_nType = 2;
        m_pGeneral = Add(m_enemyBattalion, CPt2i(1000, 600));
    }

    // Sets by hand the links between army, division and battalion in both directions. The army
    // takes over the division, but the battalion is only listed by address and still belongs to
    // the caller.
    void Join(CArmy& army, CBattalion& battalion, int nDivision)
    {
        auto pNew = std::make_unique<CDivision>();
        pNew->m_nNumber = nDivision;
        CDivision& division = army.AddDivision(std::move(pNew));
        division.m_Battalions.Add(&battalion);
        battalion.m_pDivision = &division;
        battalion.m_pArmy = &army;
        battalion.m_pBattlefield = &m_field;
        battalion.m_nDivisionNo = nDivision;
        battalion.m_nArmyNo = army.m_nSlot;
    }

    // The unit's index is the battalion's size before it is added, so indices run from 0 without
    // gaps. The fixture owns the unit and the battalion holds a plain pointer; the count of units
    // in play is raised here as well.
    CUnit* Add(CBattalion& battalion, const CPt2i& at)
    {
        const int nIndex = battalion.m_Units.GetSize();
        m_units.push_back(std::make_unique<CUnit>(nIndex, &m_field, at, COrientation(), 4, &battalion));
        battalion.m_Units.Add(m_units.back().get());
        ++battalion.m_nUnitsInPlay;
        return m_units.back().get();
    }

    // A unit counts as sent when an order is waiting in its queue or when it has been told to act
    // at once.
    int CountSent() const
    {
        int n = 0;
        for (const CUnit* pUnit : m_battalion.m_Units)
            n += pUnit->m_OrderQueue.IsEmpty() && !pUnit->m_bActNow ? 0 : 1;
        return n;
    }

    // Declared first and therefore destroyed last, so the units outlive the battalions that point
    // to them.
    std::vector<std::unique_ptr<CUnit>> m_units;
    CBattlefield m_field;
    CArmy m_army{0};
    CArmy m_enemy{1};
    CBattalion m_battalion;
    CBattalion m_enemyBattalion;
    CUnit* m_pGeneral = nullptr;
};

TEST_F(BattalionEngagementTest, PartWithClearlyMoreEnemiesIsChosen)
{
    struct SCase {
        int anCounts[3];
        int nPart;
    };
    // Part 2 has the most in {3, 4, 5}, yet part 1 is chosen because a lead of one is too small
    // there. Equal parts, as in {2, 0, 2}, go to the earlier one.
    const SCase cases[] = {{{4, 5, 4}, 1}, {{7, 5, 4}, 0}, {{0, 0, 1}, 2}, {{2, 0, 2}, 0}, {{3, 4, 5}, 1}};
    // One unit is added as often as needed, since only the number of entries matters here.
    CUnit enemy;
    for (const SCase& c : cases) {
        for (int k = 0; k < 3; ++k) {
            m_battalion.m_ZoneUnits[1][k].Clear();
            for (int i = 0; i < c.anCounts[k]; ++i)
                m_battalion.m_ZoneUnits[1][k].Add(&enemy);
        }
        EXPECT_EQ(m_battalion.ChooseZonePart(1), c.nPart) << c.anCounts[0] << c.anCounts[1] << c.anCounts[2];
    }
}

TEST_F(BattalionEngagementTest, RallyDrawsFourTimesOnlyForUnitsAwayFromTheLeader)
{
    // The first unit of the battalion is its leader. The other two stand 100 and 300 away from it,
    // on either side of the distance at which a rally is needed.
    Add(m_battalion, CPt2i(1000, 1000));
    CUnit& nearUnit = *Add(m_battalion, CPt2i(1100, 1000));
    CUnit& farUnit = *Add(m_battalion, CPt2i(1300, 1000));
    const int nStart = MATH_GetRandomDrawCount();
    // Neither the leader itself nor the unit close to it rallies, so no random number is used.
    m_battalion.RallyOnLeader(*m_battalion.m_Units.GetAt(0));
    m_battalion.RallyOnLeader(nearUnit);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart);
    EXPECT_EQ(nearUnit.m_nBusyTicks, 0);
    m_battalion.RallyOnLeader(farUnit);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart + 4);
    EXPECT_EQ(farUnit.m_nBusyTicks, 80);
    // Without a living leader there is no one to rally on.
    m_battalion.m_Units.GetAt(0)->m_bAlive = false;
    // Takes away the 80 ticks of the first rally, so that a second one would show.
    farUnit.m_nBusyTicks = 0;
    m_battalion.RallyOnLeader(farUnit);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart + 4);
    EXPECT_EQ(farUnit.m_nBusyTicks, 0);
}

TEST_F(BattalionEngagementTest, HoldStartsOnceAndWaitsItsPasses)
{
    for (int i = 0; i < 5; ++i)
        Add(m_battalion, CPt2i(1000 + 30 * i, 1000));
    // The middle of the five units, which stand 30 apart from x = 1000 to x = 1120.
    m_battalion.m_ptPosition = CPt2i(1060, 1000);
    m_battalion.HoldAt(CPt2i(1060, 1200));
    EXPECT_TRUE(m_battalion.m_bHoldActive);
    EXPECT_TRUE(m_battalion.m_bRepeatLastOrder);
    EXPECT_EQ(m_battalion.m_nHoldPasses, 100);
    EXPECT_EQ(m_battalion.m_Action.m_nType, 4);
    // Lowered from 100 so that a restart could be seen: a second call that began the hold again
    // would put 100 back.
    m_battalion.m_nHoldPasses = 40;
    m_battalion.HoldAt(CPt2i(500, 500));
    EXPECT_EQ(m_battalion.m_nHoldPasses, 40);
}

TEST_F(BattalionEngagementTest, GeneralDrawsAttackersOnlyWhileMoreThanTwoAreNeeded)
{
    struct SCase {
        int nAttackers;
        int nSent;
    };
    // Five attackers leave two needed: none sent; four leave three: the walk stops once four are chosen.
    const SCase cases[] = {{5, 0}, {4, 4}};
    // Six units in a row at x = 960 to 1060, between 100 and about 117 away from the general. Six
    // are available, so the four sent show that the walk stops early.
    for (int i = 0; i < 6; ++i)
        Add(m_battalion, CPt2i(960 + 20 * i, 700))->m_Order.SetTarget(CPt2i(1000, 650));
    m_battalion.m_ptPosition = CPt2i(1000, 700);
    for (const SCase& c : cases) {
        // Empties the queues so that CountSent starts from 0. The flag to act at once is not
        // reset, but the case that sends no one comes first.
        for (CUnit* pUnit : m_battalion.m_Units)
            pUnit->m_OrderQueue.Clear(true);
        std::vector<std::unique_ptr<CUnit>> attackers;
        m_pGeneral->m_FirstAttackers.Clear();
        for (int i = 0; i < c.nAttackers; ++i) {
            // These units only fill the general's list of attackers; the battalion looks at how
            // many there are.
            attackers.push_back(std::make_unique<CUnit>());
            m_pGeneral->m_FirstAttackers.Add(attackers.back().get());
        }
        m_battalion.AttackEnemyGeneral();
        EXPECT_EQ(CountSent(), c.nSent) << c.nAttackers << " attackers";
    }
}

TEST_F(BattalionEngagementTest, NearnessToTheEnemyObjectiveLiftsMorale)
{
    struct SCase {
        int nDistance;
        bool bLifted;
    };
    // (2200 - d) / 300 from the army's enemy objective point: 0 at 1990, 3 at 1100. The enemy carries no flags,
    // so the objective is a point on the field.
    m_enemy.m_bHasFlags = false;
    // Whole-number division cuts off the rest: 210 / 300 gives 0 and no lift, 1100 / 300 gives 3.
    const SCase cases[] = {{1990, false}, {1100, true}};
    CUnit& unit = *Add(m_battalion, CPt2i(1000, 1500));
    for (const SCase& c : cases) {
        const CPt2i objective = m_army.GetEnemyObjectivePoint(CPt2i(1000, 1500));
        // Placed relative to the objective the army reports, so the distance is exact wherever
        // that point lies.
        m_battalion.m_ptPosition = objective + CPt2i(0, c.nDistance);
        // Set back for each case, so that a lift is measured from the same start.
        unit.m_dMorale = 1000.0;
        m_battalion.ApplyMoraleOfSurroundings();
        EXPECT_EQ(unit.m_dMorale > 1000.0, c.bLifted) << c.nDistance;
    }
}

TEST_F(BattalionEngagementTest, MountedSlowPassFeelsEnemiesWithinAThousand)
{
    m_battalion.m_nKind = 3;
    m_pGeneral->SetPosition(CVector2D(m_pGeneral->GetPosition()), true, true);
    CUnit& rider = *Add(m_battalion, CPt2i(1000, 1500));
    // Cleared first, so that finding it set afterwards shows that the pass asked for a new order.
    rider.m_bNeedsOrder = false;
    // 900 from the general at (1000, 600), within reach.
    m_battalion.m_ptPosition = CPt2i(1000, 1500);
    m_battalion.SlowPass();
    EXPECT_EQ(m_battalion.m_dEnemyPressure, 1.0);
    EXPECT_TRUE(m_battalion.m_NearEnemies.Contains(m_pGeneral));
    EXPECT_TRUE(rider.m_bNeedsOrder);
    // Now 1100 away. The pass must work out the pressure and the near enemies afresh, as values
    // kept from the first pass would leave 1.0 and the general in place.
    m_battalion.m_ptPosition = CPt2i(1000, 1700);
    m_battalion.SlowPass();
    EXPECT_EQ(m_battalion.m_dEnemyPressure, 0.0);
    EXPECT_EQ(m_battalion.m_NearEnemies.GetSize(), 0);
}

} // namespace

TEST_F(BattalionEngagementTest, UpToThreeOfTheNearestFreeUnitsWithinAHundredAreSentToAnEnemyFlag)
{
    // Units at these distances from army 1's flag at (1500, 1500), the even ones east of it and the odd ones
    // west; the battalion stands north of it. Marks: 't' already taking the flag, 'r' routed, 'e' fighting,
    // '.' free. The units sent, by index.
    struct SCase {
        const char* pszWhat;
        std::vector<int> distances;
        const char* pszMarks;
        int nBattalionDistance;
        bool bFallen;
        std::vector<int> sent;
    };
    // In the first case 30, 60 and 80 are the nearest, units 3, 2 and 4, listed here by index and
    // not by distance. In the third case units 0 to 2 fill the three places, and unit 3 at 60 only
    // equals unit 1, so it does not displace it. Units already taking the flag use up places: two
    // of them leave one, three leave none.
    const SCase cases[] = {
        {"the three nearest within reach", {99, 150, 60, 30, 80}, ".....", 100, false, {2, 3, 4}},
        {"99 is within reach, 150 is not", {150, 99}, "..", 100, false, {1}},
        {"a later unit must be nearer to displace one", {40, 60, 50, 60}, "....", 100, false, {0, 1, 2}},
        {"a flag beyond 600 of the battalion", {50}, ".", 601, false, {}},
        {"a flag just within 600 of the battalion", {50}, ".", 599, false, {0}},
        {"a fallen flag", {50}, ".", 100, true, {}},
        {"two already taking it: one more", {20, 40, 50, 60}, "tt..", 100, false, {2}},
        {"three already taking it: none more", {20, 40, 45, 50}, "ttt.", 100, false, {}},
        {"routed and fighting units stay", {10, 20, 70}, "re.", 100, false, {2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // A new battalion for each case, so that no unit or action carries over.
        CBattalion battalion;
        Join(m_army, battalion, 2);
        battalion.m_ptPosition = CPt2i(1500, 1500 - c.nBattalionDistance);
        CFlag flag(500, 2, CPt2i(1500, 1500), &m_enemy);
        flag.m_nHitPoints = 100;
        if (c.bFallen) flag.SetTargetState(3);
        m_enemy.m_pFlag[0] = &flag;
        for (size_t i = 0; i < c.distances.size(); ++i) {
            // Units on both sides of the flag check that the distance counts and not its sign:
            // index 0 at 99 stands at x = 1599, index 1 at 150 stands at x = 1350.
            const int dx = i % 2 == 0 ? c.distances[i] : -c.distances[i];
            CUnit& unit = *Add(battalion, CPt2i(1500 + dx, 1500));
            unit.m_bRouted = c.pszMarks[i] == 'r';
            unit.m_bEngaged = c.pszMarks[i] == 'e';
            if (c.pszMarks[i] == 't') {
                // Action type 14 at the flag's position is what marks a unit as already taking
                // this flag.
                unit.m_Action.m_nType = 14;
                unit.m_Action.m_ptPosition = flag.GetPosition();
            }
        }
        battalion.TakeEnemyFlags();
        std::vector<int> sent;
        int i = 0;
        for (const CUnit* pUnit : battalion.m_Units) {
            // Type 14 alone does not tell who was sent, since the units marked 't' had it before
            // the call; they are left out.
            if (c.pszMarks[i] != 't' && pUnit->m_Action.m_nType == 14) sent.push_back(i);
            ++i;
        }
        EXPECT_EQ(sent, c.sent);
        // The flag is a local of this pass, so the army must let go of the pointer before the flag
        // is destroyed.
        m_enemy.m_pFlag[0] = nullptr;
    }
}
