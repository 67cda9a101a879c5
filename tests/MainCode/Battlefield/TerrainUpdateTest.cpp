// Tests of the structures' frame: animation and switching, damage, gates, flags and the turning of
// mesh-built structures toward their target state's angles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Battle3D/DressingFrames.h"
#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

namespace {

// Steps CTerrain structures frame by frame and checks what they arrive at: animation frames, state
// switches, destruction, gate opening and flag sway. The plain tests give a lone CTerrain its
// states through AddState and call Update; the fixture tests mostly place structures and units in
// one battlefield and step it with B3D_RunStructureFrame. A change of state starts as a target
// state, which becomes the current one once the frames or the turning have arrived. Random streams
// are seeded, as some expectations count draws.
COrientation Facing(float fAngle)
{
    COrientation facing;
    facing.SetAngle(fAngle);
    return facing;
}

CTerrainState& AddState(CTerrain& terrain, int nState, int nFirst, int nLast, bool bLoop)
{
    // A state already in the slot is replaced; the terrain owns the new one, and the returned
    // reference lets a test set further fields such as m_fSwing.
    auto& pState = terrain.m_apStates[static_cast<size_t>(nState)];
    pState = std::make_unique<CTerrainState>();
    pState->m_nFirstFrame = nFirst;
    pState->m_nLastFrame = nLast;
    pState->m_bLoop = bLoop ? 1 : 0;
    return *pState;
}

std::vector<int> Frames(CTerrain& terrain, int nCount)
{
    std::vector<int> frames;
    for (int i = 0; i < nCount; ++i)
    {
        terrain.Update();
        frames.push_back(terrain.m_nAnimFrame);
    }
    return frames;
}

class TerrainUpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_field.InitCells(2000, 2000, 100));
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    }

    // A mesh-built structure set up as the battle mode places it, owned by the battlefield.
    CTerrain& Place(unsigned nFlags, const CPt2i& position, float fFacing)
    {
        auto pTerrain = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 1, Facing(fFacing), position, PT2I_NONE);
        pTerrain->m_nFlags = nFlags;
        pTerrain->InitStates(CTerrainRectRecord(), &m_field);
        pTerrain->AddRectToState(CRect(position.x - 50, position.y - 10, position.x + 50, position.y + 10), -1);
        pTerrain->m_nArmySlot = 1;
        // The reference is taken before the pointer moves into the structures; the terrain itself
        // does not move, so the caller can keep using it.
        CTerrain& terrain = *pTerrain;
        m_field.GetStructures().Add(std::move(pTerrain));
        m_field.AddStructureToCells(&terrain);
        return terrain;
    }

    CUnit& AddUnit(int nSlot, const CPt2i& at)
    {
        m_units.push_back(std::make_unique<CUnit>(nSlot, at, COrientation(), 0));
        // The battlefield gets a plain pointer, so m_units must keep the unit alive while frames
        // run.
        m_field.UpdateUnitCells(CRect(at.x - 5, at.y - 5, at.x + 5, at.y + 5), m_units.back().get());
        return *m_units.back();
    }

    CBattlefield m_field;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

} // namespace

TEST(TerrainAnimationTest, LoopsForwardAndBackward)
{
    CTerrain forward;
    forward.m_bActive = true;
    AddState(forward, 0, 0, 3, true);
    EXPECT_EQ(Frames(forward, 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
    CTerrain backward;
    backward.m_bActive = true;
    AddState(backward, 0, 3, 0, true);
    // A first frame of 3 and a last frame of 0 make the state run backward; the start is put at 3
    // by hand, and after 0 the frame wraps to 3.
    backward.m_nAnimFrame = 3;
    EXPECT_EQ(Frames(backward, 5), (std::vector<int>{2, 1, 0, 3, 2}));
}

TEST(TerrainAnimationTest, PlainKindSwitchesAtTheTargetsLastFrame)
{
    CTerrain terrain;
    terrain.m_bActive = true;
    AddState(terrain, 0, 0, 0, false);
    AddState(terrain, 1, 0, 2, false);
    terrain.SetTargetState(1);
    // The switch comes in the same update that reaches frame 2, so two updates are enough.
    EXPECT_EQ(Frames(terrain, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(terrain.GetCurrentState(), 1);
}

TEST(TerrainAnimationTest, DamageDestroysOnlyIntoStatesTheStructureHas)
{
    CTerrain hut;
    hut.m_bActive = hut.m_bDestructible = true;
    hut.m_nHitPoints = 350;
    AddState(hut, 0, 0, 0, false);
    AddState(hut, 3, 0, 1, false);
    AddState(hut, 4, 1, 1, false);
    // 349 of 350 leaves one point, which still counts as standing. The next point of damage sends
    // the hut to state 3 and drops its priority from 50 to 0.
    hut.TakeDamage(349, nullptr);
    EXPECT_EQ(hut.m_nHitPoints, 1);
    EXPECT_EQ(hut.GetTargetState(), 0);
    EXPECT_EQ(hut.GetAttackPriority(), 50);
    hut.TakeDamage(1, nullptr);
    EXPECT_EQ(hut.m_nHitPoints, 0);
    EXPECT_EQ(hut.GetTargetState(), 3);
    EXPECT_EQ(hut.GetAttackPriority(), 0);
    // A destroyed structure refuses a new target, so a late order cannot bring it back.
    hut.SetTargetState(0);
    EXPECT_EQ(hut.GetTargetState(), 3);
    Frames(hut, 3);
    EXPECT_EQ(hut.GetCurrentState(), 4) << "state 3 ends in the ruin";
    EXPECT_EQ(hut.m_nDestroyedFrames, 3);

    CTerrain tree;
    tree.m_bActive = tree.m_bDestructible = true;
    tree.m_nHitPoints = 10;
    AddState(tree, 0, 0, 0, false);
    // The damage exceeds the ten hit points, but only state 0 exists. Entering an absent state
    // would leave GetState with null for the current state.
    tree.TakeDamage(50, nullptr);
    Frames(tree, 5);
    EXPECT_EQ(tree.GetCurrentState(), 0) << "a tree without a state 3 never enters it";
    EXPECT_NE(tree.GetState(tree.GetCurrentState()), nullptr);
}

TEST(TerrainAnimationTest, TurnStepAndOpenness)
{
    // The results fit the second angle minus the third, taken the short way round: 90 - 0 = 90 and
    // 350 - 10 = -20. A first argument of 200 gives two thirds of that, 82 one third and 0
    // nothing.
    EXPECT_DOUBLE_EQ(CTerrain::TurnStep(200, 90, 0), 60.0);
    EXPECT_DOUBLE_EQ(CTerrain::TurnStep(82, 350, 10), -20.0 / 3.0);
    EXPECT_DOUBLE_EQ(CTerrain::TurnStep(0, 90, 0), 0.0);

    CTerrain gate;
    AddState(gate, 0, 0, 0, false).m_fSwing = 0.0f;
    AddState(gate, 1, 0, 0, false).m_fSwing = 85.0f;
    gate.m_nHitPoints = 350;
    gate.SetTargetState(1);
    gate.m_fSwing = 42.5f;
    EXPECT_DOUBLE_EQ(gate.GetOpenness(true), 0.5);
    EXPECT_DOUBLE_EQ(gate.GetOpenness(false), 0.5);
    gate.m_fSwing = 20.0f;
    EXPECT_TRUE(gate.IsBarred());

    // With equal swings the span between the states is zero, so openness cannot be a share of it
    // and must come out as 0.
    CTerrain scenery;
    AddState(scenery, 0, 0, 0, false);
    AddState(scenery, 1, 0, 0, false);
    scenery.m_nHitPoints = 350;
    scenery.SetTargetState(1);
    EXPECT_DOUBLE_EQ(scenery.GetOpenness(true), 0.0) << "one swing in both states: nothing has moved";
    EXPECT_TRUE(scenery.IsBarred());
}

TEST(StructureTurningTest, TurnAngleTable)
{
    // The turn takes the short way: 350 toward 10 goes up to 355, and 355 + 5 is stored as 0, not
    // 360. An exact half turn, 0 toward 180, goes down to 357. Within the snap the target is taken
    // exactly: 5 toward 9.5 is 4.5 away and gives 9.5, not 8. Targets are normalised first: 360
    // acts as 0, so 2 snaps to 0, and -1 acts as 359, so 200 climbs to 206.
    const struct
    {
        float fPresent, fTarget, fStep;
        int nSnap;
        float fExpected;
    } aCases[] = {
        {350.0f, 10.0f, 5.0f, 5, 355.0f}, {355.0f, 10.0f, 5.0f, 5, 0.0f}, {0.0f, 10.0f, 5.0f, 5, 5.0f},
        {5.0f, 10.0f, 5.0f, 5, 10.0f},    {0.0f, 180.0f, 3.0f, 5, 357.0f}, {5.0f, 9.5f, 3.0f, 5, 9.5f},
        {100.0f, 360.0f, 3.0f, 5, 97.0f}, {2.0f, 360.0f, 3.0f, 5, 0.0f},   {200.0f, -1.0f, 6.0f, 6, 206.0f},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(B3D_TurnAngle(c.fPresent, c.fTarget, c.fStep, c.nSnap), c.fExpected)
            << c.fPresent << " toward " << c.fTarget;
}

TEST_F(TerrainUpdateTest, GateOpensByItsSwingClosesAfterItsDelayAndFallsIntoItsRuin)
{
    CTerrain& gate = Place(0x200000 | 0x4, CPt2i(1000, 1000), 0.0f);
    gate.SetTargetState(1);
    gate.m_nCloseDelay = 25;
    AddUnit(1, CPt2i(1000, 1100));
    int nFrames = 0;
    // The cap of 200 makes a gate that never opens fail the test instead of hanging it.
    while (gate.GetCurrentState() != 1 && nFrames < 200)
    {
        B3D_RunStructureFrame(m_field);
        ++nFrames;
    }
    EXPECT_EQ(nFrames, 86) << "85 degrees at one a frame, then the switch";
    EXPECT_EQ(gate.m_fSwing, 85.0f);
    // 30 frames outlast the delay of 25, so it is the unit of the gate's own slot 1 that keeps it
    // open.
    for (int i = 0; i < 30; ++i)
        B3D_RunStructureFrame(m_field);
    EXPECT_EQ(gate.GetTargetState(), 1) << "own units are near";
    EXPECT_EQ(gate.m_nOwnUnitsNear, 1) << "a unit on a cell border counts once";
    // With the unit out of the cells and the delay set anew, 25 frames use the delay up and the
    // next one turns the target back to 0.
    m_field.UpdateUnitCells(UNIT_UNREGISTERED_RECT, m_units.back().get());
    gate.m_nCloseDelay = 25;
    for (int i = 0; i < 25; ++i)
        B3D_RunStructureFrame(m_field);
    EXPECT_EQ(gate.GetTargetState(), 1) << "the close delay runs first";
    B3D_RunStructureFrame(m_field);
    EXPECT_EQ(gate.GetTargetState(), 0);

    gate.TakeDamage(350, nullptr);
    for (int i = 0; i < 200 && gate.GetCurrentState() != 4; ++i)
        B3D_RunStructureFrame(m_field);
    EXPECT_EQ(gate.GetCurrentState(), 4) << "the ruin's tilt does not hold a gate back";
}

TEST_F(TerrainUpdateTest, GateCheckAreaLiesOnItsFacingSideAndSetsItsFlags)
{
    // The facing picks one side along an axis: 100 looks toward larger x, 135, halfway between two
    // axes, toward larger y, and 0 toward smaller y. Each enemy stands 550 or 600 out on that
    // side.
    const struct
    {
        float fFacing;
        CPt2i enemyAt;
    } aCases[] = {{100.0f, CPt2i(1600, 1000)}, {135.0f, CPt2i(1000, 1550)}, {0.0f, CPt2i(1000, 450)}};
    for (const auto& c : aCases)
    {
        // A field of its own for each case keeps the enemies of earlier cases out of the count.
        CBattlefield field;
        ASSERT_TRUE(field.InitCells(2000, 2000, 100));
        CTerrain gate(TERRAIN_TYPE_MESH, 1, Facing(c.fFacing), CPt2i(1000, 1000), PT2I_NONE);
        gate.m_nFlags = 0x100000;
        gate.InitStates(CTerrainRectRecord(), &field);
        gate.AddRectToState(CRect(950, 990, 1050, 1010), -1);
        gate.m_nArmySlot = 1;
        CUnit enemy(0, c.enemyAt, COrientation(), 0);
        field.UpdateUnitCells(CRect(c.enemyAt.x - 5, c.enemyAt.y - 5, c.enemyAt.x + 5, c.enemyAt.y + 5), &enemy);
        gate.Update();
        EXPECT_EQ(gate.m_nOtherUnitsNear, 1) << c.fFacing;
        EXPECT_TRUE(gate.IsEnemyAtGate()) << c.fFacing;
    }

    CTerrain& gate = Place(0x100000, CPt2i(500, 500), 0.0f);
    for (int i = 0; i < 6; ++i)
        gate.m_DefencePoints.push_back(CPt2i(i, 0));
    // The units stand 60 behind a gate that faces smaller y, and all ten are still counted; 6
    // defence points ask for more than 9.
    for (int i = 0; i < 10; ++i)
        AddUnit(1, CPt2i(420 + 15 * i, 560));
    gate.Update();
    EXPECT_EQ(gate.m_nOwnUnitsNear, 10);
    EXPECT_TRUE(gate.HasFlag(TERRAIN_GATE_HELD)) << "10 own units above 1.5 x 6 defence points";
    EXPECT_FALSE(gate.IsEnemyAtGate());
}

TEST_F(TerrainUpdateTest, FlagsSwayWithOneDrawEachAndSwitchWithNormalisedAngles)
{
    CTerrain& standing = Place(0x1000, CPt2i(300, 300), 0.0f);
    CTerrain& carried = Place(0x1000000, CPt2i(600, 300), 0.0f);
    m_field.GetWeatherParams().GetCurrentSet().m_ptWind = CPt2i(1, 0);
    const int nBefore = MATH_GetRandomDrawCount();
    for (int i = 0; i < 30; ++i)
        B3D_RunStructureFrame(m_field);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 60) << "one draw per flag per frame";
    EXPECT_GE(standing.GetState(0)->m_fSwing, 87.0f);
    EXPECT_LE(standing.GetState(0)->m_fSwing, 93.0f);
    EXPECT_GE(standing.m_fSwing, 85.0f);
    EXPECT_LE(standing.m_fSwing, 95.0f);

    // Turning stores 360 as 0, so comparing the flag's tilt with the raw 360 would never match and
    // the flag would never reach its ruin.
    standing.GetState(3)->m_fTilt = 360.0f;
    standing.GetState(4)->m_fTilt = 360.0f;
    standing.m_nHitPoints = 1;
    standing.TakeDamage(5, nullptr);
    for (int i = 0; i < 200 && standing.GetCurrentState() != 4; ++i)
        B3D_RunStructureFrame(m_field);
    EXPECT_EQ(standing.GetCurrentState(), 4) << "a tilt of 360 is reached as 0";
    EXPECT_EQ(carried.GetCurrentState(), 0);
}

TEST_F(TerrainUpdateTest, FlagFramesDrawOnceOnTheEffectsStreamOnlyWhileAnimated)
{
    CTerrain& flag = Place(0x1000, CPt2i(300, 300), 0.0f);
    CTerrainState& state = *flag.GetState(0);
    state.m_nFirstFrame = 0;
    state.m_nLastFrame = 5;
    flag.m_nAnimFrame = 2;
    ASSERT_NE(flag.GetNextFrame(), flag.m_nAnimFrame);
    const int nMainDraws = MATH_GetRandomDrawCount();

    // The odd starting values show which fields are written: a still state sets the current frame
    // only and takes no draw.
    SDressingFrames frames{-1, 9, 0.25f};
    const int nEffectDraws = g_EffectsRandStream.GetDrawCount();
    state.m_bAnimated = 0;
    B3D_AnimateFlagFrames(flag, 0.5f, frames);
    EXPECT_EQ(frames.nCurrentFrame, 2);
    EXPECT_EQ(frames.nNextFrame, 9) << "a still state keeps the next frame";
    EXPECT_EQ(frames.fBlend, 0.25f);
    EXPECT_EQ(g_EffectsRandStream.GetDrawCount(), nEffectDraws);

    state.m_bAnimated = 1;
    int nHeld = 0;
    for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) {
        MATH_SeedRandom(RAND_STREAM_EFFECTS, nSeed);
        // The draw is looked at first and the stream seeded again, so the call meets the same
        // number: up to 75 holds frame 2, above that the flag moves on.
        const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_EFFECTS);
        MATH_SeedRandom(RAND_STREAM_EFFECTS, nSeed);
        B3D_AnimateFlagFrames(flag, 0.5f, frames);
        EXPECT_EQ(g_EffectsRandStream.GetDrawCount(), 1) << nSeed;
        EXPECT_EQ(frames.nNextFrame, nDraw <= 75 ? 2 : flag.GetNextFrame()) << nSeed;
        EXPECT_EQ(frames.fBlend, 0.5f);
        nHeld += nDraw <= 75 ? 1 : 0;
    }
    // Both outcomes must occur among the 40 seeds, or one branch would go untested.
    EXPECT_GT(nHeld, 0);
    EXPECT_LT(nHeld, 40);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nMainDraws) << "drawing never draws on the main stream";
}
