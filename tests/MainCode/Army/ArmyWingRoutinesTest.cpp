// Tests of the wing routines on an army: where the steps aim in all four facings, the ordered moves' arguments,
// root 103's stage plan phase by phase with its in-place checks, and the zone intercepts' remembered targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MainCode/Army/WingSteps.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/DivisionFixture.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Bits of a formation's m_nFlags that put it into one wing's chain of stages below a root.
constexpr int CHAIN_CENTRE = 0x1000;
constexpr int CHAIN_LOW = 0x10000;
constexpr int CHAIN_HIGH = 0x20000;

// Army 0 facing the angle on the 2000 x 2000 field, its origin 400 behind the centre, its sector grid laid, on AI
// tick 8; formations of the roots the tests use, slot n 50 x n - 275 across the front; no enemy unless added.
struct SWingWorld : SDivisionWorld {
    CArmyFormationList list;

    // The facing must be set first, because Ahead reads it for the origin: facing east the origin
    // is (600, 1000), facing north (1000, 1400). The formations added here are roots, with parent
    // -1 and stage 0.
    explicit SWingWorld(float fFacing)
    {
        army().m_Facing.SetAngle(fFacing);
        army().InitSectors();
        for (int nId : {-999, -998, -997, -995, -993, -992, -991, -989, -984, 103}) Formation(nId, -1, 0, 0);
        army().m_pArmyFormationList = &list;
        army().m_ptOrigin = CPt2i(1000, 1000) - Ahead(400);
        army().m_nAITick = 8;
    }
    // This body runs before the base class and its armies are torn down, so the list is emptied
    // while the army that points at it still exists.
    ~SWingWorld() { list.Clear(true); }
    SWingWorld(const SWingWorld&) = delete;
    SWingWorld& operator=(const SWingWorld&) = delete;

    CArmy& army() { return *armies[0]; }
    CArmyFormation& Formation(int nId, int nParent, int nStage, int nFlags)
    {
        auto pFormation = std::make_unique<CArmyFormation>(nId);
        pFormation->m_nParentId = nParent;
        pFormation->m_nStage = static_cast<int8_t>(nStage);
        pFormation->m_nFlags = nFlags;
        for (int n = 0; n < CArmyFormation::SLOT_COUNT; ++n) {
            // Slots 1 to 10 lie at -225 to 225, each at a different place, so an order aimed from
            // the wrong slot misses the expected point.
            pFormation->SetSlotPosition(n, CPt2i(0, 50 * n - 275));
            pFormation->m_SlotDivFormations[n] = 8;
        }
        // The reference is taken before the move, which empties pFormation; the object itself
        // lives on in the list.
        CArmyFormation& formation = *pFormation;
        list.Add(std::move(pFormation));
        return formation;
    }
    void Use(int nId) { army().m_pFormation = list.FindById(nId); }
    // Divisions 1 to 10 of army 0 at the centre, left out of the in-place check (hands off).
    void AddLine()
    {
        for (int n = 1; n <= 10; ++n) AddDivision(0, n, 20, 1, CPt2i(1000, 1000)).m_bHandsOff = true;
    }
    CDivision* Own(int n) { return army().GetDivisionById(n); }
    CDivision& Enemy(int n, const CPt2i& at) { return AddDivision(1, n, 20, 1, at); }
    CPt2i Ahead(int n) const
    {
        // y grows southward, so north is minus y. Only the four quarter facings are told apart;
        // other angles would be treated as north.
        switch (MATH_RoundF(armies[0]->m_Facing.GetAngle())) {
        case 90: return CPt2i(n, 0);
        case 180: return CPt2i(0, n);
        case 270: return CPt2i(-n, 0);
        default: return CPt2i(0, -n);
        }
    }
    // Slot n's place plus the offset (x forward, y toward the high flank, only facing east or west), then the
    // distance straight ahead: where a dir8 0 step goes with no enemy near.
    CPt2i Aim(int nSlot, int x, int y, int nDistance)
    {
        const int f = MATH_RoundF(army().m_Facing.GetAngle());
        // For x 700, y -250 and 300 ahead, facing east adds (1000, -250) to the slot's place,
        // facing west the reverse (-1000, 250), and facing north just (0, -300).
        const CPt2i offset = f == 90 ? CPt2i(x, y) : f == 270 ? CPt2i(-x, -y) : CPt2i(0, 0);
        return army().m_ptOrigin + army().m_pFormation->GetSlotOffset(nSlot, army().m_Facing, 1.0f) + offset +
               Ahead(nDistance);
    }
    // Type -1 means no order; tests write it back to see whether a later call gives a new one.
    static bool Ordered(const CDivision* p) { return p->m_CurrentOrder.m_nType != -1; }
    static CPt2i Target(const CDivision* p) { return p->m_CurrentOrder.m_ptTarget; }
};

constexpr float FACINGS[] = {0.0f, 90.0f, 180.0f, 270.0f};

} // namespace

TEST(ArmyWingRoutines, StepsAimFromTheSlotWithTheOffsetOnlyFacingEastOrWest)
{
    const struct {
        EWingRoutine eRoutine;
        int nRoot;
        int nDivision;
        int x, y, nDistance;
    } cases[] = {{WING_HIGH, -999, 3, 600, 0, 300},       {WING_HIGH, -997, 3, 300, 200, 300},
                 {WING_LOW, -997, 5, 700, -250, 300},     {WING_HOLD_LOW, -999, 2, -300, 0, 300},
                 {WING_HOLD_LOW, -993, 9, -200, 100, 200}, {WING_HOLD_HIGH, -984, 3, -150, 150, 150},
                 {WING_HOLD_CENTRE, -995, 4, -300, -200, 300}, {WING_CENTRE, -984, 1, 500, 0, 200},
                 {WING_HOLD_LOW, -989, 5, -200, 0, 200},       {WING_HOLD_CENTRE, 103, 4, -200, 0, 100}};
    for (float fFacing : FACINGS) {
        for (const auto& c : cases) {
            // A fresh world for each of the 40 combinations, so that no order left by an earlier
            // row can pass for the right one.
            SWingWorld world(fFacing);
            world.AddLine();
            world.Use(c.nRoot);
            WING_GiveOrders(world.army(), c.eRoutine, c.nRoot);
            EXPECT_EQ(SWingWorld::Target(world.Own(c.nDivision)), world.Aim(c.nDivision, c.x, c.y, c.nDistance))
                << fFacing << " " << WING_GetRoutineName(c.eRoutine) << " " << c.nRoot;
        }
    }
}

TEST(ArmyWingRoutines, OrderedMovesScatterAndHoldTheDivisionsAndRoutedDivisionsAreLeftOut)
{
    SWingWorld world(270.0f);
    world.AddLine();
    world.Own(6)->m_bRouted = true;
    world.Use(-998);
    int nBefore = MATH_GetRandomDrawCount();
    // Measures what one move order draws by itself, so that the count below isolates the scatter.
    // Division 1 takes this order because 3, 6 and 10 are checked afterwards.
    world.army().OrderDivisionMove(world.Own(1), 2, CPt2i(1000, 1000), 0, 0, false, 0, 0);
    const int nIntake = MATH_GetRandomDrawCount() - nBefore;
    nBefore = MATH_GetRandomDrawCount();
    world.army().RunHighFlankWing();
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2 * (nIntake + 2)) << "a scatter of x and y for each of two";
    EXPECT_FALSE(SWingWorld::Ordered(world.Own(6)));
    for (int n : {3, 10}) {
        const CDivision* p = world.Own(n);
        const CPt2i aim = world.Aim(n, 1000, -300, 0);
        // The scatter may move each axis by up to 20, so the target is checked as a range. Facing
        // west, the offset (1000, -300) becomes (-1000, 300).
        EXPECT_LE(std::abs(SWingWorld::Target(p).x - aim.x), 20) << n;
        EXPECT_LE(std::abs(SWingWorld::Target(p).y - aim.y), 20) << n;
        EXPECT_EQ(p->m_nArmyHoldOff, 500) << n;
        EXPECT_EQ(p->m_nPlanFlags, 0x4000) << n;
        EXPECT_EQ(p->m_CurrentOrder.m_nType, 2) << n;
    }
}

TEST(ArmyWingRoutines, TheCentreWalksRoot103sChainOneStageEachTimeTheDivisionsAreInPlace)
{
    SWingWorld world(90.0f);
    CArmy& army = world.army();
    CArmyFormation& s2 = world.Formation(1032, 103, 2, CHAIN_CENTRE);
    CArmyFormation& s3 = world.Formation(1033, 103, 3, CHAIN_CENTRE);
    CArmyFormation& s4 = world.Formation(1034, 103, 4, CHAIN_CENTRE);
    world.Use(103);
    // Without line divisions an in-place check passes once its calls exceed the patience: one call before that
    // fails, one at it passes.
    const struct {
        bool bInPlace;
        const CArmyFormation* pFormation;
        int nPhase;
        bool bAdvanced;
    } steps[] = {{false, &s2, 2, false}, {false, &s2, 2, false}, {true, &s3, 2, true}, {true, &s4, 2, true},
                 {false, &s4, 2, false}, {true, &s4, 3, false},  {false, &s4, 3, true}};
    // The first call finds stage 2 and waits. Each passed check then moves to the next stage and
    // advances, until there is none after stage 4: that pass changes the phase to 3 without an
    // advance, and the call after it advances.
    int nStep = 0;
    for (const auto& s : steps) {
        // Both fields are set again before each call: a count of 100 uses up the patience, 0 does
        // not, and -1 shows whether this very call advanced.
        army.m_nInPlaceCalls = s.bInPlace ? 100 : 0;
        army.m_nLastAdvanceDistance = -1;
        army.RunCentreWing();
        EXPECT_EQ(army.m_pFormation, s.pFormation) << nStep;
        EXPECT_EQ(army.m_nStagePhase, s.nPhase) << nStep;
        EXPECT_EQ(army.m_nLastAdvanceDistance, s.bAdvanced ? 200 : -1) << nStep;
        ++nStep;
    }
    EXPECT_EQ(army.m_nInPlaceCalls, 0) << "phase 3 advances without an in-place check";
}

TEST(ArmyWingRoutines, AFlankHoldsRoot103InPhase2AndAttacksWithNineDivisionsFromPhase4)
{
    SWingWorld world(90.0f);
    CArmy& army = world.army();
    world.AddLine();
    CArmyFormation& high = world.Formation(1042, 103, 2, CHAIN_HIGH);
    world.Formation(1043, 103, 2, CHAIN_LOW);
    world.Use(103);
    army.RunHighFlankWing();
    EXPECT_EQ(army.m_pFormation, &high) << "the root lacks the chain bit: phase 1 at once";
    EXPECT_EQ(army.m_nStagePhase, 2);
    army.m_nInPlaceCalls = 100;
    army.RunHighFlankWing();
    EXPECT_EQ(army.m_nInPlaceCalls, 0) << "one in-place check with patience 100";
    EXPECT_EQ(army.m_nStagePhase, 2) << "no later stage is ever found";
    // Unlike the centre, the flank stays in phase 2 when it finds no later stage, so the test sets
    // phase 3 by hand.
    army.m_nStagePhase = 3;
    army.m_nInPlaceCalls = 29;
    army.RunHighFlankWing();
    EXPECT_EQ(army.m_nStagePhase, 3) << "patience 30 not yet out";
    army.m_nInPlaceCalls = 30;
    army.m_nLastAdvanceDistance = -1;
    army.RunHighFlankWing();
    EXPECT_EQ(army.m_nStagePhase, 4);
    EXPECT_EQ(army.m_nLastAdvanceDistance, 200);
    // The step from phase 3 to 4 advances the formation but orders no division yet; the orders
    // come with the next call.
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(SWingWorld::Ordered(world.Own(n))) << n;
    army.m_nLastAdvanceDistance = -1;
    army.RunHighFlankWing();
    EXPECT_EQ(army.m_nLastAdvanceDistance, 200) << "phase 4 advances on every call";
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(SWingWorld::Ordered(world.Own(n)), n != 7) << n;
        if (n == 7) continue;
        const int nType = n == 1 || n == 2 || n == 3 || n == 5 ? 512 : 2;
        EXPECT_EQ(world.Own(n)->m_CurrentOrder.m_nType, nType) << n;
    }
    const int nNear = 300;
    // Slot 2 is aimed 200 back and then 300 ahead, so 100 ahead of its place, and the formation's
    // shift comes on top.
    EXPECT_EQ(SWingWorld::Target(world.Own(2)), world.Aim(2, -200, 0, nNear) + army.m_ptFormationShift);
    // The army is still in phase 4 on the high flank's stage 1042, which is not in the low chain,
    // so the walk goes back to root 103 and ends at 1043 in phase 2.
    army.RunLowFlankWing();
    EXPECT_EQ(army.m_pFormation->GetID(), 1043) << "the other flank's chain starts again from the root";
    EXPECT_EQ(army.m_nStagePhase, 2);
}

TEST(ArmyWingRoutines, BothHoldingFlanksInterceptTheOneRememberedHighZoneEnemy)
{
    SWingWorld world(90.0f);
    CArmy& army = world.army();
    world.AddLine();
    army.m_nAILevel = 2;
    world.Use(-995);
    CDivision& enemy = world.Enemy(3, army.GetSectorRect(4, 4, 1, 1).GetCenter());
    // The high flank finds the enemy and stores it; the low flank then works from the same stored
    // target rather than one of its own, which is why m_pLowZoneTarget stays null.
    army.HoldHighFlankWing();
    EXPECT_EQ(army.m_pHighZoneTarget, &enemy);
    EXPECT_EQ(SWingWorld::Target(world.Own(6)), enemy.GetPosition()) << "in the attack zone: straight at it";
    world.Own(6)->m_CurrentOrder.m_nType = -1;
    army.HoldLowFlankWing();
    EXPECT_EQ(SWingWorld::Target(world.Own(6)), enemy.GetPosition());
    EXPECT_FALSE(SWingWorld::Ordered(world.Own(5))) << "the low flank's intercept is division 6's";
    EXPECT_EQ(army.m_pLowZoneTarget, nullptr);
}

// A remembered target is kept for the rest of the battle: once it has routed the intercept orders nothing, no
// other enemy in the zone is sought and no fallback move follows.
TEST(ArmyWingRoutines, ARememberedZoneEnemyIsKeptAfterItRoutedAndNoFallbackFollows)
{
    SWingWorld world(270.0f);
    CArmy& army = world.army();
    world.AddLine();
    army.m_nAILevel = 3;
    world.Use(-992);
    CDivision& first = world.Enemy(2, army.GetSectorRect(1, 1, 1, 1).GetCenter());
    army.HoldLowFlankWing();
    ASSERT_EQ(army.m_pLowZoneTarget, &first);
    first.m_bRouted = true;
    // A second enemy in the same zone would be a valid find if the routine searched again.
    // Clearing division 5's order makes a new one, intercept or fallback, visible.
    world.Enemy(4, army.GetSectorRect(1, 1, 2, 2).GetCenter());
    world.Own(5)->m_CurrentOrder.m_nType = -1;
    army.HoldLowFlankWing();
    EXPECT_EQ(army.m_pLowZoneTarget, &first);
    EXPECT_FALSE(SWingWorld::Ordered(world.Own(5)));
}

TEST(ArmyWingRoutines, AnEmptyZoneGivesTheFallbackAndAnAbsentDivisionNeitherSearchesNorFallsBack)
{
    SWingWorld world(90.0f);
    CArmy& army = world.army();
    world.AddLine();
    army.m_nAILevel = 3;
    world.Use(-992);
    army.HoldLowFlankWing();
    EXPECT_EQ(army.m_pLowZoneTarget, nullptr);
    // 212 is 300 x cos 45 degrees (212.1) in whole numbers: facing east, direction 7 points half
    // ahead and half to the left, which is plus x and minus y.
    EXPECT_EQ(SWingWorld::Target(world.Own(5)), world.Aim(5, -300, -200, 0) + CPt2i(212, -212))
        << "300 along dir8 7";
    // The failed search stored no target, so the next call searches again and finds this enemy.
    CDivision& enemy = world.Enemy(2, army.GetSectorRect(1, 1, 1, 1).GetCenter());
    army.HoldLowFlankWing();
    EXPECT_EQ(army.m_pLowZoneTarget, &enemy);
    EXPECT_EQ(SWingWorld::Target(world.Own(5)), enemy.GetPosition());

    SWingWorld other(90.0f);
    other.AddLine();
    other.army().m_nAILevel = 2;
    other.Use(-995);
    // The enemy stands in the same sector in which the high flank finds it when division 6 is fit.
    // With that division routed the target stays empty.
    other.Own(6)->m_bRouted = true;
    other.Enemy(3, other.army().GetSectorRect(4, 4, 1, 1).GetCenter());
    other.army().HoldHighFlankWing();
    EXPECT_EQ(other.army().m_pHighZoneTarget, nullptr);
}

TEST(ArmyWingRoutines, BothFlanksInOneTickOrderDivision1TwiceTheLowFlankLast)
{
    for (float fFacing : {90.0f, 270.0f}) {
        SWingWorld world(fFacing);
        world.AddLine();
        world.Use(-991);
        // The wings share division 1 and the later order replaces the earlier, so the order of the
        // calls decides its target: the sideways offset goes from 300 to -300, while the way ahead
        // stays 500 + 200 = 700.
        world.army().RunHighFlankWing();
        EXPECT_EQ(SWingWorld::Target(world.Own(1)), world.Aim(1, 500, 300, 200)) << fFacing;
        world.army().RunLowFlankWing();
        EXPECT_EQ(SWingWorld::Target(world.Own(1)), world.Aim(1, 500, -300, 200)) << fFacing;
        EXPECT_EQ(SWingWorld::Target(world.Own(9)), world.Aim(9, 500, 0, 200)) << "the low flank attacks with 9";
    }
}
