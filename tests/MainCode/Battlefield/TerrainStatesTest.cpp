// Tests of the structure state set-up: the built-in rows by flags word with their draws, and database
// objects built from their type's record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/LogFolderTest.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "Math/RandStream.h"

namespace {

// Fixture for InitStates, which turns a flags word and a type record into up to five state
// objects. MeshBuilt covers the built-in kinds and works without a battlefield, while the last
// test sets up a database object on a real one. Tests that depend on random angles seed the main
// stream first, because the number and order of draws are part of what is checked.
class TerrainStatesTest : public CLogFolderTest {
protected:
    TerrainStatesTest() : CLogFolderTest(0) {}
};

// Bit k set when the structure has state k.
int StateMask(const CTerrain& terrain)
{
    // For example, a structure with states 0, 3 and 4 gives 0b11001, the way the table below
    // writes it.
    int nMask = 0;
    for (int k = 0; k < TERRAIN_STATE_COUNT; ++k)
        if (terrain.GetState(k))
            nMask |= 1 << k;
    return nMask;
}

COrientation Facing(float fAngle)
{
    COrientation facing;
    facing.SetAngle(fAngle);
    return facing;
}

std::unique_ptr<CTerrain> MeshBuilt(unsigned nFlags, const CTerrainRectRecord& record)
{
    auto p = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 5, Facing(100.0f), CPt2i(1000, 1000), PT2I_NONE);
    // The flags must be in place before InitStates, which chooses the row by them.
    p->m_nFlags = nFlags;
    p->InitStates(record, nullptr);
    return p;
}

} // namespace

TEST_F(TerrainStatesTest, BuiltInRowsByFlags)
{
    CTerrainRectRecord record;
    // 77 and (3, 4) mark what comes from the type record. Rows that expect a strength of 77 take
    // it from there; the others bring their own.
    record.m_nStrength = 77;
    record.m_ptReference = CPt2i(3, 4);
    // One row for each flags word. The combined words matter: 0x1001000 gets the same result as
    // 0x1000000 with its seven draws, so that bit goes before 0x1000, and 0x880 has values of its
    // own that neither 0x80 nor 0x800 gives.
    const struct
    {
        unsigned nFlags;
        int nStates;
        int nHitPoints, nStrength;
        bool bDestructible;
        int nDraws;
        int nHitChance0;
    } aCases[] = {
        {0x2, 0b11001, 250, 1000, true, 0, 22},
        {0x100000, 0b11011, 350, 100, true, 0, 7},
        {0x1000000, 0b11011, 250, 500, true, 7, 1},
        {0x1001000, 0b11011, 250, 500, true, 7, 1},
        {0x1000, 0b11001, 250, 500, true, 2, 1},
        {0x880, 0b11001, 1, 1, true, 0, 1},
        {0x140, 0b11001, 250, 100, true, 0, 15},
        {0x80, 0b11001, 250, 1000, true, 0, 15},
        {0x20, 0b11001, 9999, 77, false, 0, 1},
        {0x20000000, 0b00011, 9999, 77, false, 0, 22},
        {0x40000000, 0b00111, 9999, 77, false, 0, 1},
        {0x800, 0b00001, 9999, 77, false, 0, 4},
        {0x20000, 0b00001, 9999, 77, false, 0, 3},
        {0x4000000, 0b00001, 9999, 77, false, 0, 4},
        // A kind of the destructible group without a row of its own gets the last row.
        {0x40, 0b00001, 9999, 77, false, 0, 4},
    };
    for (const auto& c : aCases)
    {
        // Seeding again before each build keeps the cases independent, so the count read
        // afterwards belongs to this row alone.
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        const auto pTerrain = MeshBuilt(c.nFlags, record);
        const CTerrain& t = *pTerrain;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << std::hex << c.nFlags;
        EXPECT_EQ(StateMask(t), c.nStates) << std::hex << c.nFlags;
        EXPECT_EQ(t.m_nHitPoints, c.nHitPoints) << std::hex << c.nFlags;
        EXPECT_EQ(t.m_nStrength, c.nStrength) << std::hex << c.nFlags;
        EXPECT_EQ(t.m_bDestructible, c.bDestructible) << std::hex << c.nFlags;
        EXPECT_EQ(t.GetState(0)->m_nHitChance, c.nHitChance0) << std::hex << c.nFlags;
        EXPECT_EQ(t.GetState(0)->m_nCompassIndex, 2) << std::hex << c.nFlags;
        EXPECT_EQ(t.GetState(0)->m_nDisplayB, 100);
        EXPECT_EQ(t.m_ptReference, CPt2i(3, 4));
        EXPECT_EQ(t.GetCurrentState(), 0);
        // A structure is active if it can be destroyed, has state 1 or 2, or has an animated state
        // 0. For 0x20000000, which is not destructible, state 1 is enough.
        EXPECT_EQ(t.m_bActive, c.bDestructible || (c.nStates & 0b110) != 0 || t.GetState(0)->m_bAnimated);
    }
}

TEST_F(TerrainStatesTest, GateAndLadderAngles)
{
    const CTerrainRectRecord record;
    // The two gate bits differ in the direction of the open state: 0x100000 swings to 275 degrees
    // and 0x200000 to 85.
    const auto gate275 = MeshBuilt(0x100000, record);
    const auto gate85 = MeshBuilt(0x200000, record);
    EXPECT_EQ(gate275->GetState(0)->m_fSwing, 0.0f);
    EXPECT_EQ(gate275->GetState(1)->m_fSwing, 275.0f);
    EXPECT_EQ(gate85->GetState(1)->m_fSwing, 85.0f);
    EXPECT_EQ(gate85->GetState(4)->m_fTilt, 90.0f);
    EXPECT_EQ(gate85->GetState(4)->m_nDisplayA, 5);
    // The ladder has the same tilt of 270 degrees in states 0 and 2 and stands at 17.75 in state
    // 1.
    const auto ladder = MeshBuilt(0x40000000, record);
    EXPECT_EQ(ladder->GetState(0)->m_fTilt, 270.0f);
    EXPECT_EQ(ladder->GetState(1)->m_fTilt, 17.75f);
    EXPECT_EQ(ladder->GetState(2)->m_fTilt, 270.0f);
}

TEST_F(TerrainStatesTest, FlagAnglesComeFromTheDrawsInOrder)
{
    const CTerrainRectRecord record;
    MATH_SeedRandom(RAND_STREAM_MAIN, 4321);
    // States 1 and 3 two dropped draws each; state 4 its tilt, a dropped draw and its roll.
    const int anHigh[7] = {1, 1, 1, 1, 360, 360, 1};
    int anDraws[7];
    // Repeats the expected draws with the same ranges, since a draw of another range could give
    // other numbers. An entry of 1 stands for 0 to 1, an entry of 360 for 1 to 360.
    for (int i = 0; i < 7; ++i)
        anDraws[i] = MATH_RandInt(anHigh[i] == 1 ? 0 : 1, anHigh[i], RAND_STREAM_MAIN);
    // Goes back to the start of the sequence, so that InitStates receives the numbers just
    // recorded.
    MATH_SeedRandom(RAND_STREAM_MAIN, 4321);
    const auto carried = MeshBuilt(0x1000000, record);
    EXPECT_EQ(carried->GetState(4)->m_fTilt, static_cast<float>(anDraws[4]));
    // The seventh draw picks the roll: 1 gives 85 degrees, 0 gives 275. The sixth is drawn and
    // dropped, and leaving it out would shift this one.
    EXPECT_EQ(carried->GetState(4)->m_fRoll, anDraws[6] == 1 ? 85.0f : 275.0f);
    // Fixed at 45, whatever the two draws made for this state were.
    EXPECT_EQ(carried->GetState(1)->m_fTilt, 45.0f);
    EXPECT_EQ(carried->GetState(4)->m_nFirstFrame, 1);

    MATH_SeedRandom(RAND_STREAM_MAIN, 4321);
    // The tilt is drawn before the roll. Two separate statements keep that order certain.
    const int nTilt = MATH_RandInt(1, 360, RAND_STREAM_MAIN);
    const int nRoll = MATH_RandInt(0, 1, RAND_STREAM_MAIN);
    MATH_SeedRandom(RAND_STREAM_MAIN, 4321);
    const auto standing = MeshBuilt(0x1000, record);
    // This kind makes two draws in total, so states 3 and 4 share one tilt and one roll and differ
    // in looping.
    for (int k : {3, 4})
    {
        EXPECT_EQ(standing->GetState(k)->m_fTilt, static_cast<float>(nTilt));
        EXPECT_EQ(standing->GetState(k)->m_fRoll, nRoll == 1 ? 85.0f : 275.0f);
    }
    EXPECT_FALSE(standing->GetState(3)->m_bLoop);
    EXPECT_TRUE(standing->GetState(4)->m_bLoop);
}

TEST_F(TerrainStatesTest, DatabaseObjectTakesItsTypeRecord)
{
    CBattlefield field;
    ASSERT_TRUE(field.InitCells(1000, 2000, 100));
    CTerrainRectRecord record;
    record.m_ptReference = CPt2i(100, 100);
    record.m_nHitPoints = 50;
    record.m_bSolid = true;
    record.m_aStates[0].m_bPresent = true;
    record.m_aStates[0].m_nLastFrame = 6;
    record.m_aStates[0].m_nHitChance = 40;
    // The second rectangle is used while the first stays all zero, so the set-up has to skip a gap
    // rather than stop at it.
    record.m_aStates[0].m_aFootprint[1] = CRect(80, 90, 120, 110);
    record.m_aStates[2].m_bPresent = true;
    // Moved like the other footprint, its left edge would lie at -500, outside the field. State 2
    // is still created, and the test expects an error in the log.
    record.m_aStates[2].m_aFootprint[0] = CRect(-1000, 0, 10, 10);

    CTerrain t(7, 1, Facing(0.0f), CPt2i(600, 300), PT2I_NONE);
    t.m_nFlags = TERRAIN_DATABASE_OBJECT;
    t.InitStates(record, &field);
    EXPECT_EQ(StateMask(t), 0b00101);
    ASSERT_EQ(t.GetState(0)->m_Footprint.size(), 1u) << "all-zero rectangles are left out";
    // The shift is position minus reference point, (600, 300) - (100, 100) = (500, 200), which
    // turns (80, 90, 120, 110) into this rectangle.
    EXPECT_EQ(t.GetState(0)->m_Footprint.begin()[0], CRect(580, 290, 620, 310));
    EXPECT_EQ(t.GetState(0)->m_nHitChance, 40);
    EXPECT_EQ(t.GetState(0)->m_nCompassIndex, -1);
    EXPECT_EQ(t.GetState(2)->m_nStateIndex, 2);
    // The animation starts at the last frame of state 0.
    EXPECT_EQ(t.m_nAnimFrame, 6);
    EXPECT_TRUE(t.m_bSolid);
    EXPECT_TRUE(t.m_bDestructible) << "every database object can be destroyed";
    // The record says 50, but the built structure ends up with 350.
    EXPECT_EQ(t.m_nHitPoints, 350);
    EXPECT_TRUE(t.m_bActive);
    EXPECT_EQ(t.m_FirstExtraPoints.Front(), CPt2i(600 + 1000, 300 + 500));
    EXPECT_EQ(t.m_nSecondListCount, 1);
    EXPECT_NE(LogText().find("Error loading in terrain state for terrain of type 7"), std::string::npos);
}
