// The battle's sound: the sound zones over the field, the weather loop's choice, the battle music's playlist,
// the order acknowledgement's cries; and the dressing objects' drawing per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Renderer.h"
#include "Engine3D/MeshObject.h"
#include "Graphics/Image.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Units/Unit.h"
#include "Math/Quatf.h"
#include "Sound/SoundX.h"

namespace {

// A battle mode on an empty field of the size, its ground rising from 0 at x = 0 to the top at the far edge.
std::unique_ptr<CDDModeBattle3D> ModeOnField(int nWidth, int nHeight)
{
    auto pMode = std::make_unique<CDDModeBattle3D>(nullptr);
    auto pField = std::make_unique<CBattlefield>();
    // InitCells takes the height before the width, the reverse of this helper's own parameters and
    // of SetPicture below.
    EXPECT_TRUE(pField->InitCells(nHeight, nWidth, 100));
    CMyImage ramp;
    // The picture is one row of two pixels, 0 on the left and 255 on the right. Stretched over the
    // whole field it gives a height that grows with x and does not depend on y.
    EXPECT_EQ(ramp.Create(1, 2, 4, IMAGE_FORMAT_PAL8), S_OK);
    ramp.SetPixel8(0, 0, 0);
    ramp.SetPixel8(1, 0, 255);
    EXPECT_TRUE(pField->GetBattlefieldInfo().m_AltitudeMap.SetPicture(std::move(ramp), nWidth, nHeight));
    // The mode owns the field from here on, so its cells and altitudes are set up first; tests
    // reach it through GetBattlefield.
    pMode->AdoptBattlefield(std::move(pField));
    return pMode;
}

} // namespace

TEST(DDModeBattle3DSoundTest, ZonesTileTheFieldBy500AndMeasureOnlyTheField)
{
    // The number of columns and rows is the field's size over 500, rounded to the nearest: 1249
    // gives 2 and 600 gives 1, so 2 zones; 1300 gives 3 and 1000 gives 2, so 6. A side under 250
    // rounds to 0, which leaves no zone at all however long the other side is.
    const struct {
        int nWidth, nHeight, nZones;
    } cases[] = {{1249, 600, 2}, {1300, 1000, 6}, {249, 2000, 0}, {2000, 240, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nWidth << " x " << c.nHeight);
        std::unique_ptr<CDDModeBattle3D> pMode = ModeOnField(c.nWidth, c.nHeight);
        CSoundX sound;
        pMode->InitSoundZones(sound);
        CRect rect;
        for (int k = 0; k < c.nZones; ++k) EXPECT_TRUE(sound.GetZoneRect(k, rect)) << k;
        // Zones are numbered from 0 without gaps, so the index equal to their count is the first
        // to be refused.
        EXPECT_FALSE(sound.GetZoneRect(c.nZones, rect));
    }
    // The third column of a field 1300 wide reaches to 1500: its height is the mean of the points on the field.
    std::unique_ptr<CDDModeBattle3D> pMode = ModeOnField(1300, 1000);
    CSoundX sound;
    pMode->InitSoundZones(sound);
    const CBattlefield& field = *pMode->GetBattlefield();
    double dSum = 0.0;
    int nPoints = 0;
    // The expected mean uses the grid the zone is measured on, a point every 16 units: 32 rows
    // from y = 0 to 496 and 19 columns from x = 1000 to 1288. The columns stop at the field's
    // edge, not at the zone's.
    for (int y = 0; y < 500; y += 16)
        for (int x = 1000; x < 1300; x += 16, ++nPoints) dSum += field.GetAltitude(CPt2i(x, y), true, false, nullptr);
    CRect third;
    // Zones run along x first, so index 2 is the third column of the first row.
    ASSERT_TRUE(sound.GetZoneRect(2, third));
    EXPECT_EQ(third, CRect(1000, 0, 1500, 500));
    EXPECT_NEAR(sound.GetZoneHeight(2), dSum / nPoints, 0.01);
    // The ground rises toward the far edge, so a mean over the zone must stay below the height
    // found there.
    EXPECT_LT(sound.GetZoneHeight(2), field.GetAltitude(CPt2i(1299, 0), true, false, nullptr));
}

TEST(DDModeBattle3DSoundTest, TheWeatherSoundsItsLoop)
{
    // The result -1 means no loop. For kind 2, a precipitation of 0.01 is too little for loop 29,
    // and then even a fog of 0.001 brings loop 28; with 0.5 and fog together, 29 wins. Kind 0
    // stays silent even at a precipitation of 0.9.
    const struct {
        int nKind;
        float fPrecipitation, fFog;
        int nSound;
    } cases[] = {{2, 0.5f, 0.0f, 29},    {2, 0.01f, 0.0f, -1}, {2, 0.01f, 0.001f, 28}, {1, 0.02f, 0.1f, 30},
                 {1, 0.0f, 0.00001f, -1}, {0, 0.9f, 0.0f, -1},  {2, 0.5f, 0.1f, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(CDDModeBattle3D::ChooseWeatherSound(c.nKind, c.fPrecipitation, c.fFog), c.nSound)
            << c.nKind << " " << c.fPrecipitation << " " << c.fFog;
}

TEST(DDModeBattle3DSoundTest, EachDivisionOrderIsAcknowledgedByItsCry)
{
    // Each pair is an order and its sound, with -1 for no cry. The order is matched as a whole
    // value and not bit by bit: -1 has every bit set and still gets no cry.
    const int cases[][2] = {{0x10, 27}, {1, 21},    {2, 23},     {0x80, 24}, {0x200, 25},
                            {0x40, 22}, {0x100, 26}, {0x10000, 20}, {-1, -1},  {4, -1}};
    for (const auto& c : cases) EXPECT_EQ(CDDModeBattle3D::GetOrderAcknowledgementSound(c[0]), c[1]) << c[0];
}

TEST(DDModeBattle3DSoundTest, TheMusicStartsOnceAndPlaysTracksOneToFive)
{
    // SDL reads the driver's name when audio is initialised, so it has to be set before Init; the
    // dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SGameGlobals& globals = GAME_Globals();
    globals.pSound = std::make_unique<CSoundX>();
    CSoundX& sound = *globals.pSound;
    ASSERT_EQ(sound.Init(nullptr, true), S_OK);
    CDDModeBattle3D mode(nullptr);
    mode.StartBattleMusic();
    // The second start must change nothing. Were the tracks appended again, the position after 5
    // would be 6 and not 1.
    mode.StartBattleMusic();
    // Every track is a name only (no file): the playlist moves on by position, one entry a step.
    const int expected[] = {1, 2, 3, 4, 5, 1, 2};
    // After track 5 the list goes back to position 1, so position 0 does not come round again.
    for (int nPosition : expected) {
        sound.UpdatePlaylist();
        EXPECT_EQ(sound.GetPlaylistPosition(), nPosition);
    }
    // The globals outlive the test, so the sound object is taken out again before other tests run.
    globals.pSound.reset();
}

TEST(DDModeBattle3DDressingFrameTest, ACarriedFlagLeavesTheFieldWithItsBearerAndComesBack)
{
    std::unique_ptr<CDDModeBattle3D> pMode = ModeOnField(2000, 2000);
    CUnit bearer;
    bearer.m_ptPosition = CPt2i(700, 900);
    CTerrain flag(TERRAIN_TYPE_MESH, 5, COrientation(), CPt2i(700, 900), PT2I_NONE);
    flag.m_nFlags = TERRAIN_CARRIED_FLAG;
    flag.m_pOperator = &bearer;
    CMeshObject object;
    pMode->m_DressingObjects.push_back({&flag, &object, 0u});
    const float fGround =
        static_cast<float>(pMode->GetBattlefield()->GetAltitude(CPt2i(700, 900), true, false, nullptr));
    // At x = -20 the bearer is off the field. The object is then sunk to -50000 but keeps the
    // flag's own x and z, and the third step shows that it returns to the ground once the bearer
    // is back.
    const struct {
        CPt2i ptBearer;
        float fHeight;
    } steps[] = {{CPt2i(700, 900), fGround}, {CPt2i(-20, 900), -50000.0f}, {CPt2i(700, 900), fGround}};
    for (const auto& step : steps) {
        bearer.m_ptPosition = step.ptBearer;
        pMode->AnimateDressingObjects();
        EXPECT_FLOAT_EQ(object.m_vPosition.y, step.fHeight);
        EXPECT_FLOAT_EQ(object.m_vPosition.x, 700.0f);
        EXPECT_FLOAT_EQ(object.m_vPosition.z, 900.0f);
    }
}

// A self-placing object turns in the simulation; its drawn rotation is set by the angle that stepped last alone,
// about that angle's own axis, and stays as it is while angles only snap onto their target or stand still.
TEST(DDModeBattle3DDressingFrameTest, ASelfPlacingObjectIsRotatedByItsLastSteppedAngleAlone)
{
    std::unique_ptr<CDDModeBattle3D> pMode = ModeOnField(2000, 2000);
    const CBattlefield& field = *pMode->GetBattlefield();
    CTerrain structure(TERRAIN_TYPE_MESH, 5, COrientation(), CPt2i(300, 300), PT2I_NONE);
    structure.m_nFlags = TERRAIN_SELF_PLACING;
    structure.m_fSwing = 90.0f;
    // Both states get the same angles. The swing already equals its target of 90, so at first only
    // tilt and roll have a way to go.
    for (int nState : {0, 1}) {
        structure.m_apStates[static_cast<size_t>(nState)] = std::make_unique<CTerrainState>();
        CTerrainState& state = *structure.m_apStates[static_cast<size_t>(nState)];
        state.m_fTilt = 20.0f;
        state.m_fRoll = 30.0f;
        state.m_fSwing = 90.0f;
    }
    structure.SetTargetState(1);
    CMeshObject object;
    // A unit quaternion unlike any rotation expected later, so an untouched object can be told
    // from one that was set again.
    const CQuatf made(0.5f, 0.5f, 0.5f, 0.5f);
    object.m_qRotation = made;
    // The entry starts with the structure's present step count, so no step counts as new and the
    // first drawing leaves the rotation alone.
    pMode->m_DressingObjects.assign(1, {&structure, &object, structure.m_LastTurnStep.nCount});
    const auto expectRotation = [&](const CQuatf& q, const char* pszWhen) {
        EXPECT_NEAR(object.m_qRotation.w, q.w, 1e-6f) << pszWhen;
        EXPECT_NEAR(object.m_qRotation.x, q.x, 1e-6f) << pszWhen;
        EXPECT_NEAR(object.m_qRotation.y, q.y, 1e-6f) << pszWhen;
        EXPECT_NEAR(object.m_qRotation.z, q.z, 1e-6f) << pszWhen;
    };
    pMode->AnimateDressingObjects();
    expectRotation(made, "before any turn");
    // Tilt and roll step by 3, the swing is already there: the roll, stepped last, rotates about z alone.
    B3D_TurnStructure(structure, field);
    EXPECT_EQ(structure.m_fTilt, 3.0f);
    EXPECT_EQ(structure.m_fRoll, 3.0f);
    pMode->AnimateDressingObjects();
    CQuatf aboutZ;
    // The angles are kept in degrees and the quaternion takes radians: 3 degrees are about 0.0524.
    aboutZ.FromAngleAxis(3.0f * 0.017453292f, CVec3f(0.0f, 0.0f, 1.0f));
    expectRotation(aboutZ, "tilt and roll stepped");
    // All three within their snap: they take their targets and the rotation is left.
    structure.m_fTilt = 17.0f;
    structure.m_fRoll = 27.0f;
    structure.m_fSwing = 86.0f;
    // The gaps are 3 for tilt and roll and 4 for the swing, none larger than a step (3, 3 and 5).
    // Each angle takes its target at once, which does not count as a step for the drawing.
    B3D_TurnStructure(structure, field);
    EXPECT_EQ(structure.m_fRoll, 30.0f);
    pMode->AnimateDressingObjects();
    expectRotation(aboutZ, "all snapped");
    // The swing alone steps: the rotation is about y by the swing's new angle.
    structure.m_fSwing = 0.0f;
    // Tilt and roll rest on their targets, so the swing, going from 0 to 5, is the last angle to
    // step.
    B3D_TurnStructure(structure, field);
    pMode->AnimateDressingObjects();
    CQuatf aboutY;
    aboutY.FromAngleAxis(5.0f * 0.017453292f, CVec3f(0.0f, 1.0f, 0.0f));
    expectRotation(aboutY, "swing stepped");
    // No structure stands under it: nothing lifts it.
    EXPECT_DOUBLE_EQ(pMode->GetHeightAbovePlatform(CPt2i(300, 300), 250.0), 0.0);
    // The entry points at the structure and the object, which are destroyed before the mode
    // because they were declared after it.
    pMode->m_DressingObjects.clear();
}

// Records the textures asked for; a file named "Missing..." is not there.
class CTextureRecorder : public CRenderer {
public:
    bool LoadTexture(const char* pszPath, int nTextureId, const char*, bool bMustExist) override
    {
        const std::string path = pszPath;
        // Only the file name after the last backslash is kept. Without a backslash the search
        // gives npos, and adding 1 wraps to 0, so the whole name stays. The load is noted before
        // its result is known, so failed tries are listed too.
        m_Loads.push_back(path.substr(path.find_last_of('\\') + 1) + " " + std::to_string(nTextureId));
        // A missing file fails only when the caller insists on it; an optional load reports
        // success.
        return !bMustExist || path.find("Missing") == std::string::npos;
    }
    std::vector<std::string> m_Loads;
};

TEST(DDModeBattle3DDressingFrameTest, DressingTexturesTakeOneIdPerNameFromTheirOwnRangeWithTheDefaultsForMissingOnes)
{
    SGameGlobals& globals = GAME_Globals();
    globals.pRenderer = std::make_unique<CTextureRecorder>();
    // The reference is good only while the global renderer lives, which is until the reset at the
    // end.
    auto& loads = static_cast<CTextureRecorder&>(*globals.pRenderer).m_Loads;
    CDDModeBattle3D mode(nullptr);
    const int n = BATTLE_DRESSING_TEXTURE_ID_FIRST;
    const std::string id[] = {std::to_string(n), std::to_string(n + 1), std::to_string(n + 2), std::to_string(n + 3)};
    // The cases share one mode and depend on their order. A new name takes the next id even if its
    // file is missing, and the default is loaded under that same id. The third case repeats the
    // first name, so it gets the first id back without a load. The digit that ends the name picks
    // the default: Captain_2 gets Default2, Castle1 gets Default1.
    const struct {
        const char* pszName;
        int nId;
        std::vector<std::string> loads;
    } cases[] = {
        {"MeshTex_FlagBig1_Vorsan1.bmp", n, {"MeshTex_FlagBig1_Vorsan1.bmp " + id[0]}},
        {"Missing_Captain_2.bmp", n + 1, {"Missing_Captain_2.bmp " + id[1], "MeshTex_FlagBig1_Default2.bmp " + id[1]}},
        {"MeshTex_FlagBig1_Vorsan1.bmp", n, {}},
        {"Missing_Castle1.bmp", n + 2, {"Missing_Castle1.bmp " + id[2], "MeshTex_FlagBig1_Default1.bmp " + id[2]}},
        // A name with a folder in it is never opened: the default picture stands for it.
        {"..\\..\\x1.bmp", n + 3, {"MeshTex_FlagBig1_Default1.bmp " + id[3]}},
    };
    for (const auto& c : cases) {
        loads.clear();
        EXPECT_EQ(mode.GetDressingTexture(c.pszName), c.nId) << c.pszName;
        EXPECT_EQ(loads, c.loads) << c.pszName;
    }
    globals.pRenderer.reset();
}

TEST(DDModeBattle3DDressingFrameTest, ACommandersFlagTakesTheColourOfThePlayerOfItsOwnArmy)
{
    CDDModeBattle3D mode(nullptr);
    for (const auto& player : {std::pair{0, 3}, std::pair{1, 7}}) {
        auto pPlayer = std::make_shared<CMultiPlayerInfo>();
        pPlayer->m_nSlot = player.first;
        pPlayer->m_nColour = player.second;
        mode.m_BattleInfo.m_Players.m_ConnectedPlayers.InsertSorted(pPlayer);
    }
    // The local army is slot 1, yet slot 0 must still give colour 3: the flag's own slot decides,
    // not the local player's.
    mode.m_nLocalArmySlot = 1;
    const struct {
        // Slot 2 has no player and gives -1. With game kind 1 even slot 0, which has a player,
        // gives -1.
        int nGameKind, nSlot, nColour;
    } cases[] = {{2, 0, 3}, {2, 1, 7}, {2, 2, -1}, {1, 0, -1}};
    for (const auto& c : cases) {
        mode.m_BattleInfo.m_nGameKind = c.nGameKind;
        EXPECT_EQ(mode.GetFlagColour(c.nSlot), c.nColour) << c.nGameKind << " " << c.nSlot;
    }
}

TEST(DDModeBattle3DDressingFrameTest, AGateTurnsOneDegreeAFrameAcrossNorthAndIsDrawnByItsPresentSwing)
{
    std::unique_ptr<CDDModeBattle3D> pMode = ModeOnField(2000, 2000);
    CBattlefield& field = *pMode->GetBattlefield();
    // The gate turns the shorter way round and its angle stays within 0 to 359. From 359 toward 2
    // it goes up and wraps to 0; from 0 toward 350 it goes down and wraps to 359; at its target it
    // stays.
    const struct {
        float fPresent, fTarget, fStored;
    } cases[] = {{359.0f, 2.0f, 0.0f}, {0.0f, 350.0f, 359.0f}, {10.0f, 10.0f, 10.0f}};
    for (const auto& c : cases) {
        CTerrain gate(TERRAIN_TYPE_MESH, 5, COrientation(), CPt2i(800, 800), PT2I_NONE);
        gate.m_nFlags = 0x100000;
        gate.InitStates(CTerrainRectRecord(), &field);
        ASSERT_NE(gate.GetState(gate.GetTargetState()), nullptr);
        gate.m_apStates[static_cast<size_t>(gate.GetTargetState())]->m_fSwing = c.fTarget;
        gate.m_fSwing = c.fPresent;
        B3D_TurnStructure(gate, field);
        EXPECT_EQ(gate.m_fSwing, c.fStored) << c.fPresent << " toward " << c.fTarget;
        CMeshObject object;
        // Assigning replaces the entry of the case before, whose gate and object no longer exist.
        // The step count can stay 0, since a gate is drawn from its present swing even when
        // nothing has turned, as in the third case.
        pMode->m_DressingObjects.assign(1, {&gate, &object, 0u});
        pMode->AnimateDressingObjects();
        CQuatf expected;
        // A gate's swing is drawn with its sign reversed, unlike the self-placing object's swing.
        expected.FromAngleAxis(-c.fStored * 0.017453292f, CVec3f(0.0f, 1.0f, 0.0f));
        EXPECT_NEAR(object.m_qRotation.w, expected.w, 1e-6);
        EXPECT_NEAR(object.m_qRotation.y, expected.y, 1e-6);
    }
    pMode->m_DressingObjects.clear();
}
