// Tests of the battalion: its set-up, frame step, position, sums and routing units, and the list's passes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattList.h"
#include "MainCode/Units/BattalionFixture.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

namespace {

// A battalion of the given number with n units standing at (1000 + 10 i, 1000), slots in list order.
class BattalionTest : public testing::Test {
protected:
    // The frame counter is global and outlives the fixture, so it goes back to 0 here; otherwise a
    // test would start on the frame where the previous one stopped.
    void TearDown() override { B3D_SetFrameCounter(0); }

    // The fixture's vectors own the battalion and its units through unique_ptr, while m_Units gets
    // plain pointers. A later Make may grow the vectors without moving the objects, so references
    // returned earlier stay valid for the whole test.
    CBattalion& Make(int nNumber, int nUnits)
    {
        m_battalions.push_back(std::make_unique<CBattalion>());
        CBattalion& battalion = *m_battalions.back();
        battalion.m_nBattalionNo = nNumber;
        battalion.m_pDivision = &m_division;
        for (int i = 0; i < nUnits; ++i) {
            m_units.push_back(std::make_unique<CUnit>(0, CPt2i(1000 + 10 * i, 1000), COrientation(), 4));
            m_units.back()->m_nIndex = i;
            battalion.m_Units.Add(m_units.back().get());
        }
        battalion.m_nUnitsInPlay = nUnits;
        return battalion;
    }
    CUnit& UnitOf(const CBattalion& battalion, int i) const { return *battalion.m_Units.GetAt(i); }
    // Runs frames from..to, both included; the results of the battalion's step.
    static std::vector<int> Run(CBattalion& battalion, int nFrom, int nTo)
    {
        std::vector<int> results;
        for (int f = nFrom; f <= nTo; ++f) {
            B3D_SetFrameCounter(f);
            results.push_back(battalion.Action());
        }
        return results;
    }

    // One division serves every battalion of a test, so a state set on it reaches them all.
    CDivision m_division;
    std::vector<std::unique_ptr<CUnit>> m_units;
    std::vector<std::unique_ptr<CBattalion>> m_battalions;
};

} // namespace

TEST_F(BattalionTest, ActsInItsFrameOfEightAndCountsItsPasses)
{
    CBattalion& battalion = Make(2, 7);
    battalion.m_nHoldPasses = 2;
    Run(battalion, 0, 1);
    EXPECT_EQ(battalion.m_nPassCounter, 0) << "not its frame";
    // Battalion 2 acts where the frame modulo 8 is 2: from 8 x 1 - 6 = 2 up to 8 x 6 - 6 = 42. The
    // fifth pass puts the counter back to 0, so the sixth leaves it at 1.
    for (int nPass = 1; nPass <= 6; ++nPass)
        Run(battalion, 8 * nPass - 6, 8 * nPass - 6); // frames 2, 10, 18 ...
    EXPECT_EQ(battalion.m_nPassCounter, 1) << "the fifth pass is the slow one and starts the count again";
    EXPECT_FALSE(battalion.m_bHoldActive) << "two passes of hold, then none";
    EXPECT_EQ(battalion.m_nHoldPasses, 0);
    EXPECT_EQ(battalion.m_nZoneThreshold, 2) << "7 units in play";

    // A battalion numbered 0 has its turn in frames 0, 8, 16, so the single frame 8 below gives it
    // one pass, and the hold lasts through it.
    CBattalion& small = Make(0, 2);
    small.m_nHoldPasses = 1;
    // Units still under way: the queues do not run dry, which would end the hold.
    for (CUnit* pUnit : small.m_Units) pUnit->m_Action.m_bStarted = true;
    EXPECT_EQ(Run(small, 8, 8), std::vector<int>{1});
    EXPECT_TRUE(small.m_bHoldActive);
    EXPECT_EQ(small.m_nZoneThreshold, 1) << "2 units in play";
}

// Battalion 1 gets its turn in frames 1, 9 and 17. Out of turn, at frame 0, the step returns 1
// even for a battalion out of play; a refused turn returns 0.
TEST_F(BattalionTest, MayNotActOutOfPlayInASpecialStateOrWithoutFitUnits)
{
    CBattalion& battalion = Make(1, 3);
    EXPECT_EQ(Run(battalion, 0, 1), (std::vector<int>{1, 1}));
    battalion.m_bOutOfPlay = true;
    EXPECT_EQ(Run(battalion, 0, 1), (std::vector<int>{1, 0})) << "only its own frame reports";
    battalion.m_bOutOfPlay = false;
    m_division.m_nSpecialState = 3;
    EXPECT_EQ(Run(battalion, 9, 9), std::vector<int>{0});
    m_division.m_nSpecialState = -1;
    for (CUnit* pUnit : battalion.m_Units) pUnit->m_bRouted = true;
    EXPECT_EQ(Run(battalion, 17, 17), std::vector<int>{0});
    EXPECT_EQ(battalion.m_nPassCounter, 1) << "only the first pass counted";
}

TEST_F(BattalionTest, EngagedFromAFifthOfItsActiveUnitsFighting)
{
    // One unit of five is exactly 0.2 and meets the threshold; one of six is about 0.17 and does
    // not. Both battalions have number 0, so frame 0 is their turn.
    for (const auto& [nUnits, bEngaged] : {std::pair{5, true}, std::pair{6, false}}) {
        CBattalion& battalion = Make(0, nUnits);
        UnitOf(battalion, 0).m_bEngaged = true;
        Run(battalion, 0, 0);
        EXPECT_EQ(battalion.m_bEngaged, bEngaged) << "1 of " << nUnits;
        EXPECT_TRUE(battalion.m_bHasActiveUnits);
    }
}

TEST_F(BattalionTest, PositionFollowsTheUnitsOffTheirSlots)
{
    CBattFormation formation(1);
    // With every slot at the origin, each unit's proper place is the action point itself, so a
    // unit's distance from that point is its whole pull.
    for (int s = 0; s < CBattFormation::SLOT_COUNT; ++s) formation.SetSlotPosition(s, CPt2i());
    CBattalion& battalion = Make(3, 3);
    battalion.m_pFormation = &formation;
    battalion.m_ptPosition = CPt2i(5, 5);
    // Frame 0 is not the turn of battalion 3, so the later checks in this test also show that the
    // position is worked out outside the battalion's own frame.
    Run(battalion, 0, 0);
    EXPECT_EQ(battalion.m_ptPosition, CPt2i(5, 5)) << "no action point: the position stays";

    battalion.m_Action.Set(1, CPt2i(1000, 1000), COrientation());
    battalion.m_bIdle = false;
    for (int i = 0; i < 3; ++i) UnitOf(battalion, i).m_ptPosition = CPt2i(1010, 990);
    Run(battalion, 0, 0);
    EXPECT_EQ(battalion.m_ptPosition, CPt2i(1000, 1000)) << "10 off in both axes pulls nothing";
    // Units 0 and 1 are now 11 off in x and count, while unit 2 at (1010, 990) is within the
    // tolerance and adds nothing. It still belongs to the divisor: 22 / 3 = 7 whole, hence 1007.
    UnitOf(battalion, 0).m_ptPosition = CPt2i(1011, 1000);
    UnitOf(battalion, 1).m_ptPosition = CPt2i(1011, 1000);
    Run(battalion, 0, 0);
    EXPECT_EQ(battalion.m_ptPosition, CPt2i(1007, 1000)) << "the point minus the summed pull over the count";
    UnitOf(battalion, 1).m_bRouted = true;
    UnitOf(battalion, 2).m_bBeingRemoved = true;
    Run(battalion, 0, 0);
    EXPECT_EQ(battalion.m_ptPosition, CPt2i(1011, 1000)) << "one unit left: its position";
}

TEST_F(BattalionTest, ValuesAndMoraleOverTheUnitsAndTheList)
{
    CBattalion& foot = Make(0, 3);
    CBattalion& mounted = Make(1, 2);
    mounted.m_nKind = 3;
    for (const auto& pUnit : m_units) {
        pUnit->m_nStrengthBase = 20;
        pUnit->m_nSecondValue = 7;
    }
    UnitOf(foot, 2).m_bRouted = true;
    UnitOf(foot, 1).m_bActive = false;
    EXPECT_EQ(foot.GetFightingValue(true), 40);
    EXPECT_EQ(foot.GetFightingValue(false), 60);
    EXPECT_EQ(mounted.GetFightingValue(true), 80) << "kind 3 counts double";
    EXPECT_EQ(foot.GetStrengthValue(true), 14);
    EXPECT_EQ(mounted.GetStrengthValue(true), 28);
    EXPECT_EQ(foot.GetCombatValue(true, true), 13) << "(20 + 7) / 2 of the one active unrouted unit";
    EXPECT_EQ(foot.GetCombatValue(false, false), 40);

    CBattList list;
    EXPECT_EQ(list.SumFightingValue() + list.SumStrengthValue() + list.SumCombatValue(true, true), 0);
    list.Add(&foot);
    list.Add(&mounted);
    EXPECT_EQ(list.SumFightingValue(), 120);
    EXPECT_EQ(list.SumStrengthValue(), 42);
    // With the second argument false a routed unit still counts, so foot brings units 0 and 2: (40
    // + 14) / 2 = 27. The mounted battalion also gives 27, which shows that the combat value is
    // not doubled for kind 3.
    EXPECT_EQ(list.SumCombatValue(true, false), 27 + 27) << "(40 + 14) / 2 of each battalion's active units";

    UnitOf(foot, 0).m_dMorale = 3000.0;
    UnitOf(foot, 1).m_dMorale = 0.0;
    // The dead unit gets the same high morale as unit 0, so a refresh that failed to skip it would
    // show as a factor of about 1.445 instead of 1.0.
    UnitOf(foot, 2).m_bAlive = false;
    UnitOf(foot, 2).m_dMorale = 3000.0;
    list.RefreshUnitMorale();
    EXPECT_NEAR(UnitOf(foot, 0).m_dMoraleFactor, std::log(101 * 0.15) * 0.495 + 0.1, 1e-12);
    EXPECT_LT(UnitOf(foot, 1).m_dMoraleFactor, 0.0) << "no lower bound";
    EXPECT_EQ(UnitOf(foot, 2).m_dMoraleFactor, 1.0) << "the dead keep theirs";
}

TEST_F(BattalionTest, ListRunsEveryBattalionInItsOwnFrame)
{
    CBattList list;
    for (int n = 0; n < 4; ++n) list.Add(&Make(n, 2));
    // Eight frames hold exactly one turn for each of the numbers 0 to 3, so every counter must end
    // at 1; a battalion skipped or run twice would show.
    for (int f = 0; f < 8; ++f) {
        B3D_SetFrameCounter(f);
        EXPECT_TRUE(list.ActionAll());
    }
    for (const CBattalion* pBattalion : list) EXPECT_EQ(pBattalion->m_nPassCounter, 1);
}

TEST(BattalionRecord, SetUpMakesItsUnitsByKindAndPlacesThemByTheFormation)
{
    struct SCase {
        int nKind;
        int nBattalionNo;
        int nDivisionNo;
        int nClass;
        int nLeaderType;
        int nOtherType;
        bool bOnPoint;
    };
    const SCase cases[] = {
        {0, 0, 0, 0, 0, 4, false}, {1, 0, 1, 0, 1, 5, false}, {2, 1, 1, 2, 2, 7, false}, {3, 2, 1, 0, 3, 6, false},
        {4, 3, 1, 6, 8, 8, true},  {5, 1, 1, 0, 3, 4, false}, {6, 1, 1, 0, 3, 9, false}, {7, 1, 1, 0, 3, 4, true},
    };
    for (const SCase& c : cases) {
        SBattalionFixture fixture;
        fixture.pDivision->m_nNumber = c.nDivisionNo;
        fixture.pDivision->m_nClass = c.nClass;
        CBattalion& battalion = fixture.Make(c.nKind, 3, CPt2i(1000, 1000), 1, c.nBattalionNo);
        ASSERT_EQ(battalion.m_Units.GetSize(), 3);
        EXPECT_EQ(battalion.m_Units.GetAt(0)->m_nUnitType, c.nLeaderType) << "kind " << c.nKind;
        EXPECT_EQ(battalion.m_Units.GetAt(2)->m_nUnitType, c.nOtherType) << "kind " << c.nKind;
        const CBattFormation* pFormation = fixture.formations.GetBattFormations().Get(0);
        const CPt2i slot = pFormation->GetSlotOffset(2, COrientation(), float(battalion.GetFormationScale()));
        const CPt2i expected = c.bOnPoint ? CPt2i(1000, 1000) : CPt2i(1000, 1000) + slot;
        EXPECT_EQ(battalion.m_Units.GetAt(2)->GetPosition(), expected) << "kind " << c.nKind;
        EXPECT_EQ(battalion.m_nUnitsAlive + battalion.m_nUnitsInPlay + battalion.m_nFullStrength, 9);
        EXPECT_EQ(battalion.m_pArmy, fixture.pArmy.get());
    }
}

TEST(BattalionRecord, AMissingFormationOrTooManyUnitsAreRefusedSafely)
{
    SBattalionFixture fixture;
    // Formation 99 is not in the list and 25 exceeds the number of slots. Set-up falls back to the
    // first formation and makes only as many units as there are slots, and that number also
    // becomes the full strength.
    CBattalion& battalion = fixture.Make(0, 25, CPt2i(1000, 1000), 99);
    EXPECT_EQ(battalion.m_pFormation, fixture.formations.GetBattFormations().Get(0)) << "the list's first";
    EXPECT_EQ(battalion.m_Units.GetSize(), CBattFormation::SLOT_COUNT);
    EXPECT_EQ(battalion.m_nFullStrength, CBattFormation::SLOT_COUNT);

    // The first battalion points into this list, so it is not used again once the list is emptied.
    fixture.formations.GetBattFormations().Clear(true);
    CBattalion& bare = fixture.Make(0, 3, CPt2i(500, 500), 1);
    EXPECT_EQ(bare.m_pFormation, nullptr);
    EXPECT_EQ(bare.m_Units.GetAt(2)->GetPosition(), CPt2i(500, 500)) << "no formation: all on the point";
}

TEST(BattalionRecord, ARoutedUnitShakesTheOthersMoreWhenItHadKills)
{
    struct SCase {
        int nKind;
        // Loss with one kill divided by the loss with none: for kind 0 the kill makes no
        // difference, for kind 3 it doubles the loss and for kind 6 it triples it.
        double dRatio;
    };
    for (const SCase& c : {SCase{0, 1.0}, SCase{3, 2.0}, SCase{6, 3.0}}) {
        double adLoss[2] = {};
        for (int nKills = 0; nKills < 2; ++nKills) {
            SBattalionFixture fixture;
            CBattalion& battalion = fixture.Make(c.nKind, 4);
            for (CUnit* pUnit : battalion.m_Units) pUnit->m_dMorale = 1500.0;
            CUnit& routed = *battalion.m_Units.GetAt(1);
            routed.m_nKills = nKills;
            battalion.OnUnitRouted(routed);
            battalion.OnUnitRouted(routed);
            adLoss[nKills] = 1500.0 - battalion.m_Units.GetAt(2)->m_dMorale;
            EXPECT_EQ(routed.m_dMorale, 1500.0) << "the routed unit itself is spared";
            EXPECT_EQ(battalion.m_nUnitsInPlay, 3) << "counted once";
            // m_nIndex is renumbered while the list keeps its order: the routed unit goes from 1
            // to 3 and the unit at list place 3 moves down to 2.
            EXPECT_EQ(routed.m_nIndex, 3) << "routed units after those in play";
            EXPECT_EQ(battalion.m_Units.GetAt(3)->m_nIndex, 2);
        }
        EXPECT_GT(adLoss[0], 0.0);
        EXPECT_NEAR(adLoss[1] / adLoss[0], c.dRatio, 1e-9) << "kind " << c.nKind;
    }
}

TEST(BattalionRecord, TheLastUnitInPlayRoutsTheWholeBattalion)
{
    SBattalionFixture fixture;
    CBattalion& battalion = fixture.Make(0, 2);
    battalion.OnUnitRouted(*battalion.m_Units.GetAt(0));
    EXPECT_FALSE(battalion.m_bOutOfPlay);
    // The unit is dead before its rout is reported, so this one call lowers both counts. The first
    // unit routed alive and still counts as living, hence 1 alive and 0 in play.
    battalion.m_Units.GetAt(1)->m_bAlive = false;
    battalion.OnUnitRouted(*battalion.m_Units.GetAt(1));
    EXPECT_EQ(battalion.m_nUnitsInPlay, 0);
    EXPECT_EQ(battalion.m_nUnitsAlive, 1);
    EXPECT_TRUE(battalion.m_bOutOfPlay) << "handed to the division as lost";
}

TEST(BattalionRecord, TheLastUnitLostWithoutRoutingAlsoPutsTheBattalionOutOfPlay)
{
    // Killed outright (no rout first), or one routed and the other killed: the battalion leaves play with
    // its last unit either way, and each unit counts once.
    for (const bool bFirstRouts : {false, true}) {
        SBattalionFixture fixture;
        CBattalion& battalion = fixture.Make(0, 2);
        CUnit& first = *battalion.m_Units.GetAt(0);
        if (bFirstRouts) battalion.OnUnitRouted(first);
        else battalion.CountCasualty(first);
        // The same unit is reported a second time, after a rout or a first casualty; the in-play
        // count must stay at 1 and not reach 0 early.
        battalion.CountCasualty(first);
        EXPECT_EQ(battalion.m_nUnitsInPlay, 1) << bFirstRouts;
        EXPECT_FALSE(battalion.m_bOutOfPlay) << bFirstRouts;
        battalion.CountCasualty(*battalion.m_Units.GetAt(1));
        EXPECT_EQ(battalion.m_nUnitsInPlay, 0) << bFirstRouts;
        EXPECT_TRUE(battalion.m_bOutOfPlay) << "handed to the division as lost; first routs " << bFirstRouts;
    }
}
