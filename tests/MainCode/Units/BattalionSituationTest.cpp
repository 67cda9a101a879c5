// Tests of the battalion's situation check: when a sensing zone counts, which manoeuvre each kind chooses,
// and the melee of a battalion that holds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Units/BattalionFixture.h"

namespace {

// Fills a battalion's zone lists by hand and checks what it makes of them. The lists take plain
// pointers, while m_figures owns the figures and outlives the battalion that each test creates
// locally. Enemy groups come first in the lists and the own groups follow, ZONE_COUNT further on.
// The tests go from the plain question whether a zone counts, through the choice of a manoeuvre,
// to single units sent into melee.
class BattalionSituation : public testing::Test {
protected:
    // Puts n enemy (or own) figures standing at the point into part k of the zone.
    void Fill(CBattalion& battalion, int nZone, int k, int n, bool bEnemy, const CPt2i& at = CPt2i(1000, 900))
    {
        for (int i = 0; i < n; ++i) {
            m_figures.push_back(std::make_unique<CUnit>(bEnemy ? 1 : 0, at, COrientation(), 4));
            battalion.m_ZoneUnits[nZone + (bEnemy ? 0 : CBattalion::ZONE_COUNT)][k].Add(m_figures.back().get());
        }
    }
    static void Empty(CBattalion& battalion)
    {
        // Only the lists are emptied; the figures stay in m_figures until the test ends.
        for (auto& group : battalion.m_ZoneUnits)
            for (CUnitList& part : group) part.Clear();
    }

    std::vector<std::unique_ptr<CUnit>> m_figures;
};

} // namespace

TEST_F(BattalionSituation, AZoneCountsWithEnoughEnemiesAndNotTooManyOwnUnits)
{
    struct SCase {
        int nEnemies;
        int nOwn;
        int nThreshold;
        bool bCounts;
    };
    // The threshold alone does not decide. With a threshold of 1, two enemies against 6 own units
    // do not count but three against 7 do, and 21 own units outweigh five enemies. An empty zone
    // does not count even with a threshold of 0.
    const SCase cases[] = {{3, 0, 3, true}, {2, 0, 3, false}, {5, 21, 1, false}, {2, 6, 1, false},
                           {3, 7, 1, true},  {0, 0, 0, false}};
    SBattalionFixture fixture(false);
    CBattalion& battalion = fixture.Make(0, 3);
    for (const SCase& c : cases) {
        Empty(battalion);
        battalion.m_nZoneThreshold = c.nThreshold;
        // The enemies are split over two parts, 3 into 2 and 1, so a threshold of 3 is met only if
        // the parts are added up.
        Fill(battalion, 0, 1, c.nEnemies - c.nEnemies / 2, true);
        Fill(battalion, 0, 2, c.nEnemies / 2, true);
        Fill(battalion, 0, 0, c.nOwn, false);
        EXPECT_EQ(battalion.IsEnemyInFront(), c.bCounts)
            << c.nEnemies << " enemies, " << c.nOwn << " own, threshold " << c.nThreshold;
    }
}

TEST_F(BattalionSituation, CloseEnemiesCountForScoutsAndForDefendingDivisions)
{
    SBattalionFixture fixture(false);
    CBattalion& battalion = fixture.Make(0, 9);
    battalion.m_nZoneThreshold = 3;
    Fill(battalion, 1, 0, 1, true);
    EXPECT_FALSE(battalion.IsEnemyClose()) << "one enemy below the threshold";
    // The same single figure, still below the threshold of 3, now counts because of its role.
    battalion.m_ZoneUnits[1][0].GetAt(0)->m_anRoleIds[1] = 7;
    EXPECT_TRUE(battalion.IsEnemyClose()) << "a figure with only its second role";
    Empty(battalion);
    Fill(battalion, 1, 1, 3, true);
    Fill(battalion, 1, 1, 21, false);
    EXPECT_FALSE(battalion.IsEnemyClose()) << "crowded by own units";
    // Zone and threshold stay the same, 3 enemies among 21 own units; only the division's order
    // changes the answer.
    fixture.pDivision->m_CurrentOrder.m_nType = 512;
    EXPECT_TRUE(battalion.IsEnemyClose()) << "a defending division meets them whatever the crowd";
}

TEST_F(BattalionSituation, KindAndOrderChooseTheManoeuvre)
{
    struct SCase {
        const char* pszName;
        int nKind;
        int nOrder;
        int nZone;
        int nActionType;
    };
    // Action types: 8 rear attack, 7 left, 2 front; -1 nothing done.
    const SCase cases[] = {
        {"kind 5 never manoeuvres", 5, 2, 0, -1},
        {"defending foot looks only behind: front", 0, 8, 0, -1},
        {"defending foot looks only behind: rear", 0, 8, 2, 8},
        {"riders defending meet the left flank", 3, 8, 4, 7},
        {"stand ground: rear only", 1, 2048, 4, -1},
        {"unknown order: nothing", 0, 16384, 0, -1},
    };
    for (const SCase& c : cases) {
        SBattalionFixture fixture;
        CBattalion& battalion = fixture.Make(c.nKind, 6, CPt2i(1000, 1000));
        battalion.m_CurrentOrder = COrder(c.nOrder, CPt2i(1000, 1000), 1, COrientation());
        // A target reached and a very wide reach keep distance from deciding, so that kind, order
        // and zone do. The action -1 shows afterwards whether anything was started.
        battalion.m_bTargetReached = true;
        battalion.m_nTargetReach = 10000;
        battalion.m_Action.m_nType = -1;
        Fill(battalion, c.nZone, 1, 4, true);
        battalion.CheckSituation();
        EXPECT_EQ(battalion.m_Action.m_nType, c.nActionType) << c.pszName;
    }
}

TEST_F(BattalionSituation, AHoldingBattalionSendsItsIdleUnitsAtTheCloseEnemy)
{
    SBattalionFixture fixture;
    CBattalion& battalion = fixture.Make(0, 4, CPt2i(1000, 1000));
    battalion.m_bHoldActive = true;
    battalion.m_Action.m_nType = 4;
    // Set by hand, as no sensing runs here; it encloses the enemies at (1000, 900).
    battalion.m_ZoneRects[1][1] = CRect(900, 850, 1100, 1000);
    Fill(battalion, 1, 1, 2, true, CPt2i(1000, 900));
    // Leaves units 0 to 2 idle, and 3 x 2 draws make the 6 expected below. The leader is among
    // those sent.
    battalion.m_Units.GetAt(3)->m_nBusyTicks = 5;
    const int nBefore = MATH_GetRandomDrawCount();
    battalion.CheckSituation();
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 6) << "x and y of the scatter for each of three idle units";
    // A unit sent starts its order at once (to act on its next step) or keeps it queued.
    const auto Sent = [&](int i) {
        const CUnit* pUnit = battalion.m_Units.GetAt(i);
        return !pUnit->m_OrderQueue.IsEmpty() || pUnit->m_bActNow;
    };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Sent(i)) << "unit " << i;
    EXPECT_FALSE(Sent(3)) << "busy";
    EXPECT_EQ(battalion.m_Action.m_nType, 4) << "the hold goes on";
}
