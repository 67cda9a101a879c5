// Tests of the battle plans' dispatcher: the fall back to the general attack, the staged formation's steps, and the
// root formation's draws, in-place checks and advances by temperament, gap and countdown.
#include <gtest/gtest.h>

#include "FormationWorld.h"

namespace {

// Army 0 in AI mode 2 on root formation 1 with six reserve divisions (12 to 17): no line division counts for the
// in-place check, so each check fails and counts one call until more than 100 were made.
struct SPlanWorld : SFormationWorld {
    explicit SPlanWorld(int nStanding = 6)
    {
        for (int n = 0; n < nStanding; ++n) Line(12 + n, CPt2i(600 + 100 * n, 1000));
        army().m_nAIMode = 2;
        army().m_nSituation = 1;
        army().m_dEngagementLevel = 0.0;
        army().m_nLastAdvanceDistance = -1;
    }
    CArmyFormation& AddFormation(int nId, int nParentId, int nStage, int nFlags)
    {
        auto pFormation = std::make_unique<CArmyFormation>(nId);
        pFormation->m_nParentId = nParentId;
        pFormation->m_nStage = static_cast<int8_t>(nStage);
        pFormation->m_nFlags = nFlags;
        CArmyFormation& formation = *pFormation;
        list.Add(std::move(pFormation));
        return formation;
    }
    // The next in-place check passes.
    void InPlace() { army().m_nInPlaceCalls = 100; }
};

} // namespace

TEST(ArmyBattlePlanTest, GeneralAttackOrTooFewDivisionsLeaveThePlan)
{
    const struct {
        int nSituation;
        int nStanding;
        int nRouted;
        int nFormationId;
        bool bDefender;
        int nMode;
    } cases[] = {
        {2, 8, 0, 1, true, 1},    {1, 5, 0, 1, false, 1},  {1, 4, 2, 1, false, 1}, {1, 6, 0, 1, false, 2},
        {1, 5, 0, 1, true, 2},    {1, 3, 0, 133, false, 2}, {1, 2, 0, 133, false, 1},
    };
    for (const auto& c : cases) {
        SPlanWorld world(c.nStanding + c.nRouted);
        for (int n = 0; n < c.nRouted; ++n) world.army().GetDivisionById(12 + n)->m_bRouted = true;
        world.AddFormation(133, -1, 0, 0);
        world.army().m_pFormation = world.list.FindById(c.nFormationId);
        world.army().m_nSituation = c.nSituation;
        world.army().m_bDefender = c.bDefender;
        world.army().m_nFrontGap = 5000;
        world.army().RunBattlePlan();
        EXPECT_EQ(world.army().m_nAIMode, c.nMode) << c.nSituation << " " << c.nStanding << " " << c.nFormationId;
        EXPECT_EQ(world.army().m_bAdvanced, c.nMode == 1) << c.nStanding;
    }
}

TEST(ArmyBattlePlanTest, StagedFormationStepsOnInPlace)
{
    // Root 103 with stages 2, 3 and 4 of chain 0x1000; the second code asks for that chain.
    struct SStage : SPlanWorld {
        SStage()
        {
            AddFormation(103, -1, 0, 0);
            AddFormation(50, 103, 2, 0x1000);
            AddFormation(51, 103, 3, 0x1000);
            AddFormation(52, 51, 4, 0x1000);
            army().m_nSituation2 = 0x1000;
            army().m_nSituation = 4;
            army().m_dEngagementLevel = 0.5;
        }
    };
    {
        // A frozen stage phase: no check, no draw, no order.
        SStage world;
        world.army().m_pFormation = world.list.FindById(50);
        world.army().m_nStagePhase = -1;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunBattlePlan(); }), 0);
        EXPECT_EQ(world.army().m_nInPlaceCalls, 0);
        EXPECT_EQ(world.army().m_pFormation->GetID(), 50);
    }
    {
        SStage world;
        world.army().m_pFormation = world.list.FindById(50);
        world.army().RunBattlePlan();
        EXPECT_EQ(world.army().m_nInPlaceCalls, 1);
        EXPECT_EQ(world.army().m_pFormation->GetID(), 50);
        world.InPlace();
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunBattlePlan(); }), 0);
        EXPECT_EQ(world.army().m_pFormation->GetID(), 51);
        EXPECT_EQ(world.army().m_nLastAdvanceDistance, 200);
        EXPECT_EQ(world.army().m_nStagePhase, 0);
    }
    {
        // Stage 3 without a follow-on under another chain gives the plan up.
        SStage world;
        world.army().m_pFormation = world.list.FindById(51);
        world.army().m_nSituation2 = 0x10000;
        world.InPlace();
        world.army().RunBattlePlan();
        EXPECT_EQ(world.army().m_nAIMode, 1);
    }
    {
        // The last stage is its own follow-on: the root's selector leads (engaged, in contact: the stage phase).
        SStage world;
        world.army().m_pFormation = world.list.FindById(52);
        world.InPlace();
        world.army().RunBattlePlan();
        EXPECT_EQ(world.army().m_nAIMode, 2);
        EXPECT_GT(world.army().m_nStagePhase, 0);
    }
}

TEST(ArmyBattlePlanTest, RootFormationDrawsAndInPlaceChecks)
{
    // Draws: d on every pass reaching it, the countdown only when re-forming; checks: as many as the rules ask.
    const struct {
        int nTemperament;
        int nSituation;
        int g;
        int nCountdown;
        int nDraws;
        int nChecks;
        int nMode;
    } cases[] = {
        {1, 1, 1300, 0, 1, 1, 2},  {1, 1, 1200, 0, 1, 1, 2},  {1, 1, 1199, 0, 2, 0, 2},  {2, 1, 1801, 0, 1, 1, 2},
        {2, 1, 1800, 0, 1, 0, 2},  {4, 4, 900, 0, 1, 1, 2},   {3, 1, 2000, 0, 1, 1, 2},  {3, 1, 2300, 0, 1, 1, 2},
        {3, 1, 2301, 0, 1, 2, 2},  {5, 1, 2799, 0, 1, 2, 2},  {5, 1, 2800, 0, 1, 1, 2},  {3, 1, 1800, 0, 1, 0, 2},
        {2, 1, 799, 0, 2, 0, 2},   {2, 1, 799, 5, 1, 0, 2},   {1, 1, -1, 0, 1, 0, 1},    {2, 1, -1, 0, 1, 0, 2},
        {1, 1, -1, 3, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SPlanWorld world;
        world.army().m_nTemperament = c.nTemperament;
        world.army().m_nSituation = c.nSituation;
        world.army().m_nFrontGap = c.g;
        world.army().m_nPlanCountdown = c.nCountdown;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunBattlePlan(); }), c.nDraws) << c.nTemperament << " "
                                                                                            << c.g;
        EXPECT_EQ(world.army().m_nInPlaceCalls, c.nChecks) << c.nTemperament << " " << c.g;
        EXPECT_EQ(world.army().m_nAIMode, c.nMode) << c.nTemperament << " " << c.g;
        if (c.nDraws == 2) {
            EXPECT_GE(world.army().m_nPlanCountdown, 10);
            EXPECT_LE(world.army().m_nPlanCountdown, 40);
            EXPECT_EQ(world.army().m_nLastAdvanceDistance, 0);
        } else {
            EXPECT_EQ(world.army().m_nPlanCountdown, c.nCountdown);
        }
    }
}

TEST(ArmyBattlePlanTest, AdvanceTakesTheDrawnDistanceOrTheLastOneWhenLarger)
{
    for (int nLast : {0, 850}) {
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        const int nDrawn = MATH_RandInt(2, 8, RAND_STREAM_MAIN) * 100;
        SPlanWorld world;
        world.army().m_nFrontGap = 5000;
        world.army().m_nLastAdvanceDistance = nLast;
        world.InPlace();
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        world.army().RunBattlePlan();
        EXPECT_EQ(world.army().m_nLastAdvanceDistance, std::max(nDrawn, nLast)) << nLast;
    }
    // Temperament 3 in place advances 300 whatever was drawn.
    SPlanWorld world;
    world.army().m_nTemperament = 3;
    world.army().m_nFrontGap = 2000;
    world.InPlace();
    world.army().RunBattlePlan();
    EXPECT_EQ(world.army().m_nLastAdvanceDistance, 300);
}

TEST(ArmyBattlePlanTest, RootKindsSpecialFormationsAndConditionalChanges)
{
    {
        // Root kind 7: the advance is checked only beyond the near distance; closer the plan of the kind runs.
        for (int g : {801, 800}) {
            SPlanWorld world;
            world.AddFormation(7, -1, 0, 0);
            world.army().m_pFormation = world.list.FindById(7);
            world.army().m_nTemperament = 2;
            world.army().m_nFrontGap = g;
            EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunBattlePlan(); }), 1) << g;
            EXPECT_EQ(world.army().m_nInPlaceCalls, g > 800 ? 1 : 0) << g;
        }
    }
    for (int nId : {40, 43, 133}) {
        // Special layouts and the special field battle's formations are neither changed nor advanced.
        SPlanWorld world;
        world.AddFormation(nId, -1, 0, 0).m_IntValues.push_back(2);
        world.army().m_pFormation = world.list.FindById(nId);
        world.army().m_nFrontGap = 5000;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunBattlePlan(); }), 0) << nId;
        EXPECT_EQ(world.army().m_pFormation->GetID(), nId);
        EXPECT_EQ(world.army().m_nInPlaceCalls, 0);
    }
    for (int nCooldown : {0, 1}) {
        // A follow-up is taken only without a cooldown, and then nothing is drawn.
        SPlanWorld world;
        world.list.FindById(1)->m_IntValues.push_back(2);
        world.army().m_nFormationChangeCooldown = nCooldown;
        world.army().m_nFrontGap = 5000;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunBattlePlan(); }), nCooldown) << nCooldown;
        EXPECT_EQ(world.army().m_pFormation->GetID(), nCooldown == 0 ? 2 : 1);
    }
}
