// Tests of the army's situation: the group sizes and hold-back tables, the early answers and draws of the choice,
// the plan roles it hands out and the sensing of one division.
#include <gtest/gtest.h>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/DivisionFixture.h"
#include "Math/RandStream.h"

namespace {

// One row of the size table: the situation code, the number of divisions and the values for low
// flank, centre and high flank, then the expected sizes in that same order. Here c is the centre,
// so a row filled in alphabetically would swap centre and high flank.
struct SGroupCase {
    int nCode, n, L, C, H;
    int a, c, b;
};

} // namespace

TEST(ArmySituation, GroupSizesFollowTheTableAndTheThirdsRule)
{
    // Code 2 shares by thirds and gives what is left over to the largest values: 7 divisions are 2
    // each, and the seventh goes to the side with 9. Code 2 still shares out 30, whereas code 64
    // gives three zeros for 12. No divisions, or code 8 with five, give zeros too.
    const SGroupCase cases[] = {
        {64, 1, 1, 1, 1, 1, 0, 0},     {1024, 1, 5, 1, 1, 1, 0, 0},  {1024, 1, 1, 1, 5, 0, 0, 1},
        {1024, 1, 1, 5, 5, 0, 1, 0},   {512, 2, 1, 1, 1, 0, 1, 1},   {64, 3, 1, 5, 1, 2, 1, 0},
        {64, 3, 1, 1, 5, 2, 0, 1},     {128, 3, 1, 5, 1, 0, 1, 2},   {128, 3, 5, 1, 1, 1, 0, 2},
        {4, 3, 5, 1, 1, 1, 2, 0},      {64, 6, 5, 1, 1, 4, 1, 1},    {64, 6, 1, 1, 5, 3, 1, 2},
        {64, 6, 1, 5, 1, 3, 2, 1},     {128, 6, 1, 1, 5, 1, 1, 4},   {128, 6, 5, 1, 1, 2, 1, 3},
        {4, 6, 1, 5, 1, 1, 4, 1},      {4, 6, 1, 1, 5, 1, 3, 2},     {4, 6, 5, 1, 1, 2, 3, 1},
        {512, 6, 5, 1, 1, 1, 1, 4},    {512, 6, 1, 1, 5, 1, 2, 3},   {1024, 7, 1, 5, 1, 2, 3, 2},
        {256, 9, 5, 1, 1, 5, 2, 2},    {256, 9, 1, 5, 1, 4, 3, 2},   {1024, 10, 1, 1, 5, 3, 3, 4},
        {4, 10, 5, 5, 1, 3, 5, 2},     {64, 11, 1, 1, 5, 6, 2, 3},   {1024, 11, 1, 1, 5, 3, 4, 4},
        {2, 7, 1, 1, 9, 2, 2, 3},      {2, 7, 1, 9, 1, 2, 3, 2},     {2, 7, 9, 1, 1, 3, 2, 2},
        {2, 8, 9, 1, 9, 3, 2, 3},      {2, 8, 1, 9, 9, 2, 3, 3},     {2, 8, 9, 9, 1, 3, 3, 2},
        {2, 30, 1, 1, 1, 10, 10, 10},  {64, 12, 1, 1, 1, 0, 0, 0},   {64, 0, 1, 1, 1, 0, 0, 0},
        {8, 5, 1, 1, 1, 0, 0, 0},
    };
    for (const SGroupCase& c : cases) {
        const CArmy::SGroupSizes sizes = CArmy::GetGroupSizes(c.nCode, c.n, c.L, c.C, c.H);
        EXPECT_EQ(sizes.nLow, c.a) << c.nCode << " n " << c.n << " L " << c.L << " C " << c.C << " H " << c.H;
        EXPECT_EQ(sizes.nCentre, c.c) << c.nCode << " n " << c.n << " L " << c.L << " C " << c.C << " H " << c.H;
        EXPECT_EQ(sizes.nHigh, c.b) << c.nCode << " n " << c.n << " L " << c.L << " C " << c.C << " H " << c.H;
    }
    // Every cell hands out exactly the divisions it is given, whatever the enemy's defence.
    for (int nCode : {2, 4, 64, 128, 256, 512, 1024})
        for (int n = 1; n <= 11; ++n)
            for (int L : {1, 2, 3})
                for (int C : {1, 2, 3})
                    for (int H : {1, 2, 3}) {
                        const CArmy::SGroupSizes s = CArmy::GetGroupSizes(nCode, n, L, C, H);
                        EXPECT_EQ(s.nLow + s.nCentre + s.nHigh, n) << nCode << " n " << n;
                    }
}

TEST(ArmySituation, TheHoldBackCountFollowsModeCodeAndBusyReserve)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    CDivision& reserve = world.AddDivision(0, 12, 20, 0, CPt2i(400, 400));
    struct SCase {
        int nMode, nCode, n;
        bool bBusy, bDefender;
        int nExpected;
    };
    // In mode 1 the code and the reserve shift the count: of 10 divisions one is held back, or two
    // while the reserve is busy, and a single division is held back under codes 1 and 1024 but not
    // under 64. The defender flag overrides mode 2, so nine divisions then give 0.
    const SCase cases[] = {
        {2, 64, 4, false, false, 2}, {2, 64, 3, false, false, 1}, {4, 64, 2, false, false, 0},
        {0, 64, 9, false, false, 0}, {3, 64, 9, false, false, 0}, {2, 64, 9, false, true, 0},
        {1, 64, 0, false, false, 0}, {1, 64, 1, false, false, 0}, {1, 1024, 1, false, false, 1},
        {1, 1, 1, false, false, 1},  {1, 64, 2, true, false, 1},  {1, 64, 2, false, false, 0},
        {1, 1, 5, false, false, 2},  {1, 64, 10, true, false, 2}, {1, 64, 10, false, false, 1},
        {1, 64, 11, false, false, 2}, {1, 64, 6, true, false, 1}, {7, 64, 6, false, false, 0},
    };
    for (const SCase& c : cases) {
        army.m_nAIMode = c.nMode;
        army.m_bDefender = c.bDefender;
        // 400 puts the reserve into a special state, the largest int leaves it free. The rows
        // share one world, so each sets mode, defender flag and reserve anew and inherits nothing.
        reserve.m_nSpecialState = c.bBusy ? 400 : 0x7fffffff;
        EXPECT_EQ(army.GetHoldBackCount(c.nCode, c.n), c.nExpected) << c.nMode << " " << c.nCode << " " << c.n;
    }
}

TEST(ArmySituation, TheChoiceAnswersEarlyWithoutDrawsAndDrawsOnceOtherwise)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    world.AddDivision(0, 1, 20, 0, CPt2i(500, 500));
    army.m_nAILevel = 5;
    const int nEarly = MATH_GetRandomDrawCount();
    EXPECT_EQ(army.ChooseSituation(), 4096) << "no enemy division left";
    EXPECT_EQ(MATH_GetRandomDrawCount(), nEarly);
    world.AddDivision(1, 1, 20, 0, CPt2i(1500, 500));
    // Read again after the enemy is placed, so that whatever AddDivision draws stays out of the
    // comparison. The early answers for AI level 0 and for the opening of root 133 must leave the
    // count at this value.
    const int nStart = MATH_GetRandomDrawCount();
    army.m_nAILevel = 0;
    EXPECT_EQ(army.ChooseSituation(), 2);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart);
    army.m_nRootFormationId = 133;
    B3D_SetFrameCounter(7000);
    EXPECT_EQ(army.ChooseSituationForRoot(), 1024) << "the opening of root 133 holds";
    army.m_bEngaged = true;
    B3D_SetFrameCounter(3700);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStart);
    // The AI level is still 0, at which ChooseSituation answers 2 without a draw; the choice for
    // the root draws all the same.
    army.ChooseSituationForRoot();
    EXPECT_GE(MATH_GetRandomDrawCount(), nStart + 1) << "an engaged army chooses after frame 3600";
    army.m_nRootFormationId = -1;
    B3D_SetFrameCounter(10 * 360);
    army.m_nAILevel = 1;
    army.m_fOwnShare = 1.0f;
    const int nBefore = MATH_GetRandomDrawCount();
    army.ChooseSituation();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1) << "a strong army makes only the late draw";
}

TEST(ArmySituation, AttackRolesHoldBackSlotSevenAndGroupAcrossTheFront)
{
    // Roles are given by elimination: division 0, the reserve 12 and the weakened 3 get fixed
    // ones, then the held-back divisions leave, and the rest are grouped. Of the eight line
    // divisions 0 and 3 drop out, two of the remaining six are held back and four form the groups.
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    CDivision* apLine[8] = {};
    for (int n = 0; n < 8; ++n) apLine[n] = &world.AddDivision(0, n, 20, 0, CPt2i(500, 200 + 200 * n));
    CDivision& reserve = world.AddDivision(0, 12, 20, 0, CPt2i(300, 300));
    world.AddDivision(1, 1, 20, 0, CPt2i(1500, 500));
    army.InitSectors();
    army.UpdateSectorStrengths();
    // 35% of 1000 is 350, so raising the recorded start puts division 3 under the limit without
    // removing any of its units.
    apLine[3]->m_nInitialTroops = 1000;
    apLine[5]->m_nPlanFlags = 0x1000;
    army.m_nAIMode = 2;
    army.ApplySituation(64);
    EXPECT_EQ(apLine[0]->m_nPlanFlags, 0x100);
    EXPECT_EQ(reserve.m_nPlanFlags, 0x808);
    EXPECT_EQ(apLine[3]->m_nPlanFlags, 0x200) << "below 35% of its starting units";
    EXPECT_EQ(apLine[7]->m_nPlanFlags, 0x101) << "division 7 is held back first";
    // Five left, one more held back (the nearest to the rear's centre), then 64 with n = 4: 2, 1, 1 handed out
    // from the high flank (greatest y for an army facing east).
    int nHeld = 0, nLow = 0, nCentre = 0, nHigh = 0;
    for (int n : {1, 2, 4, 5, 6}) {
        const int f = apLine[n]->m_nPlanFlags & ~0x1000;
        nHeld += f == 0x101;
        nLow += f == 0x20;
        nCentre += f == 0x80;
        nHigh += f == 0x40;
    }
    EXPECT_EQ(nHeld, 1);
    EXPECT_EQ(nLow, 2);
    EXPECT_EQ(nCentre, 1);
    EXPECT_EQ(nHigh, 1);
    // Division 5 may itself be the one held back, and then the mark is not asked for.
    if (apLine[5]->m_nPlanFlags != 0x101) {
        EXPECT_NE(apLine[5]->m_nPlanFlags & 0x1000, 0) << "a grouped division keeps its timed mark";
    }
    // Code 4096, the answer when no enemy division is left, replaces the roles given before: the
    // exact comparison also requires that 0x101, 0x200 and the timed mark are gone.
    army.ApplySituation(4096);
    for (CDivision* p : apLine) EXPECT_EQ(p->m_nPlanFlags, 0x8);
}

TEST(ArmySituation, GroupsGoFromTheHighFlankInwardOnlyForAnArmyCloseToACompassPoint)
{
    // Code 64 with three divisions and no enemy: two for the low flank, one for the high flank, handed out by the
    // greatest x. Facing north the high flank (greatest x) comes first; facing 30 degrees the low flank does.
    for (const float fFacing : {0.0f, 30.0f}) {
        SDivisionWorld world;
        CArmy& army = *world.armies[0];
        army.m_Facing.SetAngle(fFacing);
        CDivision& east = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 500));
        world.AddDivision(0, 2, 20, 0, CPt2i(800, 500));
        CDivision& west = world.AddDivision(0, 3, 20, 0, CPt2i(600, 500));
        army.m_nAIMode = 0;
        army.ApplySituation(64);
        const bool bNorth = fFacing == 0.0f;
        // Facing north the order from east to west is high, low, low; at 30 degrees it is low,
        // low, high. The middle division gets 0x20 both times, so only the outer two tell the
        // orders apart.
        EXPECT_EQ(east.m_nPlanFlags, bNorth ? 0x40 : 0x20) << fFacing;
        EXPECT_EQ(west.m_nPlanFlags, bNorth ? 0x20 : 0x40) << fFacing;
    }
}

TEST(ArmySituation, NoDivisionNearTheRearIsHeldBackAndAllAreGrouped)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    CDivision* apLine[4] = {};
    for (int n = 0; n < 4; ++n) apLine[n] = &world.AddDivision(0, n + 1, 20, 0, CPt2i(500, 200 + 200 * n));
    world.AddDivision(1, 1, 20, 0, CPt2i(1500, 500));
    army.InitSectors();
    army.UpdateSectorStrengths();
    // The rear zone is moved far from the line, after the sector calls so that they cannot
    // overwrite it. Mode 2 asks for two of four divisions to be held back, but with none near the
    // rear they are grouped instead.
    army.m_rcZone[0] = CRect(20000, 20000, 20400, 20400);
    army.m_nAIMode = 2;
    army.ApplySituation(64);
    for (CDivision* p : apLine) {
        const int f = p->m_nPlanFlags & ~0x1000;
        EXPECT_TRUE(f == 0x20 || f == 0x40 || f == 0x80) << p->m_nNumber << " " << f;
    }
}

TEST(ArmySituation, TheUpdateSetsBothCodes)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    world.AddDivision(0, 1, 20, 0, CPt2i(500, 500));
    army.m_nAIMode = 1;
    army.m_nAILevel = 0;
    army.m_nSituation2 = 0x1234;
    world.AddDivision(1, 1, 20, 0, CPt2i(1500, 500));
    army.UpdateSituation();
    EXPECT_EQ(army.m_nSituation, 2);
    EXPECT_EQ(army.m_nSituation2, 0x1234) << "code 2 keeps the second code";
    EXPECT_EQ(army.m_bSituationSet, 1);
    // The AI level is still 0, which gave code 2 a moment ago, so the root's opening must take
    // precedence over the level.
    army.m_nRootFormationId = 134;
    army.m_nAIMode = 0;
    army.UpdateSituation();
    EXPECT_EQ(army.m_nSituation, 1024);
    EXPECT_EQ(army.m_nSituation2, 0x20000000);
}

TEST(ArmySituation, SensingAnUnknownOrRoutedDivisionChangesNothing)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    CDivision& own = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 1000));
    world.AddDivision(1, 1, 20, 0, CPt2i(1050, 1000));
    // The field takes the armies over, so world.armies must not be dereferenced from here on; the
    // references army and own still name the same objects.
    for (auto& pArmy : world.armies) world.field.AddArmy(std::move(pArmy));
    const auto listed = [&own] {
        int n = 0;
        for (int nZone = 0; nZone < 4; ++nZone)
            for (int k = 0; k < 3; ++k)
                for (bool bEnemy : {false, true}) n += own.GetZoneList(nZone, k, bEnemy).GetSize();
        return n;
    };
    // Passing -1 senses the whole army. The baseline must not be empty, since unchanged empty
    // lists would prove nothing.
    army.UpdateIntelligence(-1);
    const CRect before = own.GetZoneRect(0, 0);
    const int nListed = listed();
    EXPECT_GT(nListed, 0);
    // Moving the division makes a new sensing visible in its zone rectangle. The unknown number 30
    // is tried before the rout, while the division could still be sensed; afterwards both its own
    // number and -1 must skip it.
    own.m_ptPosition = CPt2i(400, 400);
    army.UpdateIntelligence(30);
    own.m_bRouted = true;
    army.UpdateIntelligence(1);
    army.UpdateIntelligence(-1);
    EXPECT_EQ(own.GetZoneRect(0, 0), before);
    EXPECT_EQ(listed(), nListed);
}
