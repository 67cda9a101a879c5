// Tests of the castle modes: the besieger's candidates and their early draw, the charges and claims, the siege
// target's concentrated charge and the scatter of the orders given; the garrison's posts at threatened, quiet and
// fallen structures and at oriented positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/DivisionFixture.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

constexpr unsigned GATE = 0x100000;
constexpr int NO_SCORE = 0x7FFFFFFF;

// Army 0 (facing east, temperament 2, AI tick 12) besieges the structures the test lays; army 1 holds them.
struct SCastleWorld : SDivisionWorld {
    int nNextId = 1;

    SCastleWorld()
    {
        for (auto& pArmy : armies) {
            pArmy->InitSectors();
            pArmy->m_nAITick = 12;
            pArmy->m_nTemperament = 2;
            // No flags are planted here.
            pArmy->m_bHasFlags = false;
        }
    }
    CArmy& attacker() { return *armies[0]; }
    CArmy& defender() { return *armies[1]; }
    CTerrain& AddStructure(const CPt2i& at, const CPt2i& approach, unsigned nFlags = GATE)
    {
        auto pNew = std::make_unique<CTerrain>(3, nNextId++, COrientation(), at, approach);
        pNew->m_nFlags = nFlags;
        CTerrain& structure = *pNew;
        field.GetStructures().Add(std::move(pNew));
        field.FinalizeTerrain();
        return structure;
    }
    // Main-stream draws the call makes.
    template <typename TCall>
    static int Draws(TCall call)
    {
        const int nBefore = MATH_GetRandomDrawCount();
        call();
        return MATH_GetRandomDrawCount() - nBefore;
    }
    static bool IsCandidate(const CDivision& division) { return division.m_nTargetScore != NO_SCORE; }
};

} // namespace

TEST(ArmyCastleModes, EarlyInTheSiegeADivisionJoinsOnADrawOf15OrLessTakenOnlyAfterThePlanAndStructureTests)
{
    // A seed whose first draw joins and whose second does not.
    uint32_t uSeed = 1;
    for (;; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const int a = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        const int b = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        if (a <= 15 && b > 15) break;
    }
    SCastleWorld world;
    CTerrain& gate = world.AddStructure(CPt2i(1000, 1000), CPt2i(950, 1000));
    CDivision& first = world.AddDivision(0, 1, 20, 0, CPt2i(300, 400));
    CDivision& planned = world.AddDivision(0, 2, 20, 0, CPt2i(300, 800));
    CDivision& charging = world.AddDivision(0, 3, 20, 0, CPt2i(300, 1200));
    CDivision& second = world.AddDivision(0, 4, 20, 0, CPt2i(300, 1600));
    planned.m_nPlanFlags = 0x4000;
    charging.m_pAssignedStructure = &gate;
    world.attacker().m_nAITick = 9;
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
    EXPECT_EQ(SCastleWorld::Draws([&] { world.attacker().RunSiegeAttack(); }), 2) << "no enemy: no rest order draws";
    EXPECT_TRUE(SCastleWorld::IsCandidate(first));
    EXPECT_FALSE(SCastleWorld::IsCandidate(second));
    EXPECT_FALSE(SCastleWorld::IsCandidate(planned));
    EXPECT_FALSE(SCastleWorld::IsCandidate(charging));

    // From tick 10 on there is no joining draw, and a fallen assigned structure frees its division; with no enemy
    // the three left over move on the far centre, each order scattered (dx, dy).
    gate.SetTargetState(3);
    second.m_nTargetScore = NO_SCORE;
    world.attacker().m_nAITick = 10;
    EXPECT_EQ(SCastleWorld::Draws([&] { world.attacker().RunSiegeAttack(); }), 6);
    EXPECT_TRUE(SCastleWorld::IsCandidate(second));
    EXPECT_TRUE(SCastleWorld::IsCandidate(charging));
}

TEST(ArmyCastleModes, ADivisionBelowAThirdAndAHalfOfItsStrengthIsNoCandidate)
{
    for (int nExtra : {0, 1}) {
        SCastleWorld world;
        CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(300, 400));
        // The strength is the combat value over the initial one: just 0.35, then just below.
        division.m_nInitialCombatValue = static_cast<int>(division.GetCombatValue(true, true) / 0.35) + nExtra;
        world.attacker().RunSiegeAttack();
        EXPECT_EQ(SCastleWorld::IsCandidate(division), nExtra == 0);
    }
}

TEST(ArmyCastleModes, TheFirstChargeReachesStructuresWhoseApproachIsCloserThan2000)
{
    for (int nDistance : {1999, 2000}) {
        SCastleWorld world;
        CTerrain& gate = world.AddStructure(CPt2i(1900, 1000), CPt2i(100 + nDistance, 1000));
        gate.m_nOwnUnitsNear = 1;
        CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(100, 1000));
        world.attacker().RunSiegeAttack();
        EXPECT_EQ(division.m_nTargetScore, nDistance);
        EXPECT_EQ(division.m_pAssignedStructure, nDistance < 2000 ? &gate : nullptr);
        EXPECT_EQ(gate.HasFlag(TERRAIN_MARK), nDistance < 2000) << "the claim";
    }
}

TEST(ArmyCastleModes, TheSiegeTargetIsChosenOnceAndTakesAThirdOfTheCandidatesInThatCallOnly)
{
    const struct {
        int nTemperament;
        int nCandidates;
        int nLow, nHigh;
        bool bTargetLow;
    } cases[] = {{3, 7, 4, 2, true}, {4, 7, 2, 4, false}, {5, 7, 2, 4, false}, {3, 3, 2, 1, true}};
    for (const auto& c : cases) {
        SCastleWorld world;
        CArmy& army = world.attacker();
        army.m_nTemperament = c.nTemperament;
        const CPt2i low = army.GetSectorRect(0, 1, 5, 11).GetCenter();
        const CPt2i high = army.GetSectorRect(4, 5, 5, 11).GetCenter();
        CTerrain& lowGate = world.AddStructure(low, low);
        CTerrain& highGate = world.AddStructure(high, high);
        std::vector<CDivision*> divisions;
        for (int i = 0; i < c.nCandidates; ++i)
            divisions.push_back(&world.AddDivision(0, i + 1, 20, 0, CPt2i(300, 700 + 100 * i)));
        army.RunSiegeAttack();
        int nLow = 0, nHigh = 0;
        for (const CDivision* p : divisions) {
            nLow += p->m_pAssignedStructure == &lowGate;
            nHigh += p->m_pAssignedStructure == &highGate;
        }
        EXPECT_EQ(army.m_pSiegeTarget, c.bTargetLow ? &lowGate : &highGate) << c.nTemperament;
        EXPECT_EQ(nLow, c.nLow) << c.nTemperament << " " << c.nCandidates;
        EXPECT_EQ(nHigh, c.nHigh) << c.nTemperament << " " << c.nCandidates;

        // The next call keeps the target and concentrates no more.
        for (CDivision* p : divisions) {
            p->m_pAssignedStructure = nullptr;
            p->m_nPlanFlags = 0;
        }
        army.RunSiegeAttack();
        nLow = nHigh = 0;
        for (const CDivision* p : divisions) {
            nLow += p->m_pAssignedStructure == &lowGate;
            nHigh += p->m_pAssignedStructure == &highGate;
        }
        EXPECT_EQ(nLow + nHigh, std::min(c.nCandidates, 4)) << "one each in the two structure passes";
    }
}

TEST(ArmyCastleModes, TheEnemyInTheOwnHalfIsMetUntilTwiceItsStrengthIsSentAndTheRestMoveOnWithScatter)
{
    SCastleWorld world;
    CArmy& army = world.attacker();
    // The enemy general gives the rest their objective.
    world.AddDivision(1, 0, 20, 0, CPt2i(1800, 1000));
    CDivision& intruder = world.AddDivision(1, 5, 20, 0, army.GetSectorRect(2, 2, 3, 3).GetCenter());
    std::vector<CDivision*> own;
    for (int i = 0; i < 5; ++i) own.push_back(&world.AddDivision(0, i + 1, 20, 0, CPt2i(300, 400 + 250 * i)));
    // Equal scores: each new candidate goes before the earlier ones, so the list runs 5, 4, 3, 2, 1; three
    // equals make (0.5 + 0.5) x 3 > 2, so divisions 2 and 1 are left for the rest.
    const int nDraws = SCastleWorld::Draws([&] { army.RunSiegeAttack(); });
    for (int i = 2; i < 5; ++i) EXPECT_EQ(own[i]->m_CurrentOrder.m_ptTarget, intruder.GetPosition()) << i;
    for (int i = 0; i < 2; ++i) EXPECT_NE(own[i]->m_CurrentOrder.m_ptTarget, intruder.GetPosition()) << i;
    EXPECT_EQ(nDraws, 4) << "the two rest orders scatter (dx, dy); the orders against the intruder do not";
}

TEST(ArmyCastleModes, TheGarrisonPostsOnlyOnceEngagedAndTakesAStructureFallen50UpdatesAgo)
{
    for (int nFallen : {-1, 49, 50}) {
        SCastleWorld world;
        CArmy& army = world.defender();
        CTerrain& gate = world.AddStructure(CPt2i(1500, 1000), CPt2i(1450, 1000));
        gate.m_nFlags |= 0x4;
        CDivision& division = world.AddDivision(1, 1, 20, 0, CPt2i(1600, 1000));
        if (nFallen >= 0) {
            gate.SetTargetState(3);
            gate.m_nDestroyedFrames = nFallen;
        }
        army.RunSiegeDefence();
        EXPECT_EQ(division.m_CurrentOrder.m_nType, -1) << "not engaged";
        army.m_bEngaged = true;
        army.RunSiegeDefence();
        EXPECT_EQ(gate.HasFlag(TERRAIN_MARK), nFallen != 49) << nFallen;
    }
}

TEST(ArmyCastleModes, TheGarrisonMansAThreatenedStructureWithin1500)
{
    for (int nDistance : {1500, 1501}) {
        SCastleWorld world;
        CArmy& army = world.defender();
        army.m_bEngaged = true;
        // Farther than 250 (the near step) and 1000 (the positions' search) from the gate.
        CTerrain& gate = world.AddStructure(CPt2i(1900, 200), CPt2i(1900, 200));
        gate.m_nOtherUnitsNear = 2;
        world.AddDivision(1, 1, 20, 0, CPt2i(1900 - nDistance, 200));
        army.RunSiegeDefence();
        EXPECT_EQ(gate.HasFlag(TERRAIN_MARK), nDistance <= 1500) << nDistance;
    }
}

TEST(ArmyCastleModes, TheGarrisonTakesOrientedPositionsFacingAwayFromTheirOrientation)
{
    for (bool bOriented : {true, false}) {
        SCastleWorld world;
        CArmy& army = world.defender();
        army.m_bEngaged = true;
        CTerrain& post = world.AddStructure(CPt2i(1000, 700), CPt2i(1000, 700), 0x10);
        post.m_bPlaced = bOriented;
        CDivision& division = world.AddDivision(1, 1, 20, 0, CPt2i(1000, 1000));
        army.RunSiegeDefence();
        EXPECT_EQ(post.HasFlag(TERRAIN_MARK), bOriented);
        if (!bOriented) continue;
        // 30 behind the post (it faces north), then 5 along the army's facing (west) turned by the code:
        // (270 - 0) / 45 = 6 eighths, so the division steps south.
        EXPECT_EQ(division.m_CurrentOrder.m_ptTarget, CPt2i(1000, 735));
    }
}

TEST(ArmyCastleModes, TheGarrisonsRestSallyWithScatterWhenTheForwardAreaIsStrongerElseHoldWhereTheyStand)
{
    for (bool bStronger : {true, false}) {
        SCastleWorld world;
        CArmy& army = world.defender();
        army.m_bEngaged = true;
        // The besieger's general far off gives the sally its objective; no structure takes a post.
        world.AddDivision(0, 0, 20, 0, CPt2i(300, 1000));
        CDivision& first = world.AddDivision(1, 1, 20, 0, CPt2i(1500, 800));
        CDivision& second = world.AddDivision(1, 2, 20, 0, CPt2i(1500, 1200));
        army.m_nSectorOwnAttack.fill(0);
        army.m_nSectorEnemyDefence.fill(bStronger ? 0 : 1000000);
        const int nDraws = SCastleWorld::Draws([&] { army.RunSiegeDefence(); });
        EXPECT_EQ(nDraws, bStronger ? 4 : 0) << "each sally order scatters (dx, dy)";
        for (const CDivision* p : {&first, &second}) {
            ASSERT_NE(p->m_CurrentOrder.m_nType, -1);
            // The sally heads for the general; the others step 300 back and as far forward again.
            EXPECT_EQ(p->m_CurrentOrder.m_ptTarget.x < 1000, bStronger) << bStronger;
        }
    }
}

TEST(ArmyCastleModes, TheCastleModeRunsTheSiegeOfItsModeUnlessTheSituationCallsForAttackOrEngagement)
{
    const struct {
        int nMode;
        int nSituation;
        bool bCharges;
    } cases[] = {{4, 1, true}, {4, 4096, false}, {3, 1, false}, {4, 2, false}};
    for (const auto& c : cases) {
        SCastleWorld world;
        CArmy& army = world.attacker();
        army.m_nAIMode = c.nMode;
        army.m_nSituation = c.nSituation;
        CTerrain& gate = world.AddStructure(CPt2i(1000, 1000), CPt2i(950, 1000));
        CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(300, 1000));
        army.RunCastleModeAI();
        EXPECT_EQ(division.m_pAssignedStructure == &gate, c.bCharges) << c.nMode << " " << c.nSituation;
    }
}
