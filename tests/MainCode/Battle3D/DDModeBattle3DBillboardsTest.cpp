// The battle's pictures: the id registry, the billboard, sheet and image-set tables, direction rows and highlight
// rows, the field instances made at start-up and their placement on a rendered frame, nation colours, terrain
// icons and dressing textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Common/AllocationCount.h"
#include "Common/DemoDataFolder.h"
#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/MemoryRenderer.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/Billboard.h"
#include "Engine3D/BillboardInst.h"
#include "Engine3D/DetailTextureObj.h"
#include "Engine3D/MeshFixture.h"
#include "Engine3D/MeshObject.h"
#include "Graphics/Image.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/PrecipitationObj.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Battlefield/WeatherFadeObj.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "MainCode/Units/UnitFixture.h"
#include "System/File.h"

namespace {

using Info = CDDModeBattle3D::SBillboardInfo;

// A range covers nFirst up to but not including nFirst + nCount, so 0 with 10 ids and 10 with 10
// ids are apart because 0 + 10 <= 10. The inner loop starts at i + 1, which compares each pair
// once and no range with itself.
void ExpectDisjoint(const char* pszKind, std::span<const SBattleIdRange> ranges)
{
    for (size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_GT(ranges[i].nCount, 0) << pszKind << " " << ranges[i].pszName;
        for (size_t j = i + 1; j < ranges.size(); ++j) {
            const bool bApart = ranges[i].nFirst + ranges[i].nCount <= ranges[j].nFirst ||
                                ranges[j].nFirst + ranges[j].nCount <= ranges[i].nFirst;
            EXPECT_TRUE(bApart) << pszKind << ": " << ranges[i].pszName << " meets " << ranges[j].pszName;
        }
    }
}

} // namespace

TEST(BattleSceneIdsTest, WithinEachKindNoTwoRangesMeet)
{
    // Copies several tables into one list, so that ranges from different tables of the same kind
    // are compared with each other too.
    const auto join = [](std::initializer_list<std::span<const SBattleIdRange>> tables) {
        std::vector<SBattleIdRange> all;
        for (const auto& table : tables) all.insert(all.end(), table.begin(), table.end());
        return all;
    };
    // Ids need to be distinct within one kind; an instance and a billboard may carry the same
    // number. The terrain object ids appear under two kinds because they are checked against both
    // the dressing meshes and the dressing objects.
    const std::pair<const char*, std::vector<SBattleIdRange>> kinds[] = {
        {"instances", join({BATTLE_INSTANCE_ID_RANGES})},
        {"billboards", join({BATTLE_BILLBOARD_ID_RANGES})},
        {"textures", join({BATTLE_TEXTURE_ID_RANGES, BATTLE_TERRAIN_TEXTURE_IDS})},
        {"meshes", join({BATTLE_DRESSING_MESH_RANGES, BATTLE_TERRAIN_OBJECT_IDS})},
        {"scene objects", join({BATTLE_DRESSING_OBJECT_RANGES, BATTLE_TERRAIN_OBJECT_IDS})},
        {"sprites", join({BATTLE_HUD_SPRITE_IDS, BATTLE_FIELD_SPRITE_IDS})},
        {"image sets", join({BATTLE_HUD_IMAGE_SET_IDS, BATTLE_FIELD_IMAGE_SET_IDS})},
    };
    for (const auto& [pszKind, ranges] : kinds) ExpectDisjoint(pszKind, ranges);
    // The dressing textures lie clear of every billboard's frames, unit sheet 15's (22500 to 22924) among them.
    EXPECT_GT(BATTLE_DRESSING_TEXTURE_ID_FIRST, 22924);
    // These are the highest numbers the key has room for: 3 * 2000 + 24 * 80 + 3 * 20 + 19 = 7999.
    // A larger battalion or division would run into the keys of the next one. The highlight of the
    // same unit lies 80044 higher, at 88043.
    CUnit last;
    last.m_nArmySlot = 3;
    last.m_nDivisionNo = 24;
    last.m_nBattalionNo = 3;
    last.m_nIndexInBattalion = 19;
    EXPECT_EQ(CDDModeBattle3D::GetUnitKey(last), 7999);
    EXPECT_EQ(CDDModeBattle3D::GetUnitHighlightId(last), 7999 + 80044);
}

// In many rows the texture base is the billboard id times 1500, as with file 7091: billboard 7091
// - 7076 = 15, base 22500. Files 9680, 9686, 9774, 5033 and 10114 break that pattern, so a base
// must not be derived from the id alone. A -1 stands for no billboard, colour, frame data or alpha
// file.
TEST(DDModeBattle3DBillboardsTest, DescribesEachPictureFileByItsId)
{
    const struct {
        int nFile;
        int nBillboard, nBase, nRows, nColumns, nColour, nFrameData, nAlpha;
        bool bKey;
        CPt2i anchor;
    } cases[] = {
        {7091, 15, 22500, 5, 85, 14, 9480, -1, false, {-102, -79}},
        {9062, 1986, 1986 * 1500, 9, 41, 3, 9590, -1, false, {-100, -80}},
        {9316, 2240, 2240 * 1500, 8, 51, -1, 9616, -1, false, {-102, -79}},
        {9330, 2254, 2254 * 1500, 9, 41, -1, 9630, -1, false, {-100, -80}},
        {7076, 0, 0, 1, 1, -1, -1, -1, false, {-102, -79}},
        {9478, 2402, 2402 * 1500, 1, 1, -1, -1, -1, false, {-102, -79}},
        {9654, 6415, 6415 * 1500, 1, 1, -1, -1, -1, true, {0, 0}},
        {9656, 6417, 6417 * 1500, 1, 1, -1, -1, 9659, false, {0, 0}},
        {9680, 6438, 6442 * 1500, 1, 1, -1, -1, -1, false, {-150, -160}},
        {9686, 6548, 6448 * 1500, 1, 10, -1, -1, -1, true, {-50, -100}},
        {9724, 6413, 6413 * 1500, 8, 3, -1, -1, -1, true, {0, 0}},
        {9774, 6545, 6546 * 1500, 10, 1, -1, -1, -1, false, {-9, 0}},
        {5033, 6536, 6537 * 1500, 1, 25, -1, -1, -1, true, {-89, -45}},
        {10114, 6549, 32663 * 1500, 8, 10, -1, -1, -1, true, {0, 0}},
        {9479, -1, -1, 1, 1, -1, -1, -1, true, {0, 0}},
        {3955, -1, -1, 1, 1, -1, -1, -1, true, {0, 0}},
    };
    for (const auto& c : cases) {
        Info info;
        // A value no case expects, so that a field left untouched shows up. Files 9479 and 3955
        // must set the id to -1 rather than leave 77.
        info.nBillboardId = 77;
        CDDModeBattle3D::GetBillboardInfo(c.nFile, info);
        EXPECT_EQ(info.nBillboardId, c.nBillboard) << c.nFile;
        EXPECT_EQ(info.nTextureBase, c.nBase) << c.nFile;
        EXPECT_EQ(info.nRows, c.nRows) << c.nFile;
        EXPECT_EQ(info.nColumns, c.nColumns) << c.nFile;
        EXPECT_EQ(info.nColourIndex, c.nColour) << c.nFile;
        EXPECT_EQ(info.nFrameDataFileId, c.nFrameData) << c.nFile;
        EXPECT_EQ(info.nAlphaFileId, c.nAlpha) << c.nFile;
        EXPECT_EQ(info.bColourKey, c.bKey) << c.nFile;
        EXPECT_EQ(info.anchor, c.anchor) << c.nFile;
    }
}

// A clan can replace the coloured sheet: civilisation 9, type 9, colour 4 gives 9025 without a
// clan and 9316 with clan 12. A civilisation or type outside the tables gives -1, which leads to a
// unit without an instance.
TEST(DDModeBattle3DBillboardsTest, ChoosesAUnitSheetByCivilisationTypeColourAndClan)
{
    const struct {
        int nCivilization, nType, nColour, nClan, nSheet;
    } cases[] = {
        {1, 0, 0, -1, 7191},  {1, 7, 2, -1, 7136},  {2, 8, 5, -1, 7672},  {2, 3, 1, -1, 7478},
        {9, 9, 4, -1, 9025},  {9, 9, 4, 12, 9316},  {9, 7, 0, 9, 9321},   {9, 5, 3, 22, 9327},
        {9, 4, 0, 22, 9328},  {9, 8, 0, 22, -1},    {1, 8, 0, -1, -1},    {1, 9, 0, -1, -1},
        {0, 0, 0, -1, -1},    {10, 0, 0, -1, -1},   {3, 10, 0, -1, -1},   {4, 0, 12, 12, 8346},
        // A colour outside the 19 slots takes the uncoloured one rather than the next group's first.
        {1, 0, 19, -1, 7209}, {1, 0, -1, -1, 7209},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDDModeBattle3D::GetUnitSheetFileId(c.nCivilization, c.nType, c.nColour, c.nClan), c.nSheet)
            << c.nCivilization << " " << c.nType << " " << c.nColour << " " << c.nClan;
}

// The unit dot files map to their sets by a fixed distance, 9733 - 295 = 9438, with the colour
// counting from 0 at file 9733 to 18 at 9751. Portraits lie 10 below their file id, so 328 becomes
// 318. The neighbours 9752, 327 and 9781 check that the blocks end where they should.
TEST(DDModeBattle3DBillboardsTest, DescribesTheImageSetsOfUnitDotsPortraitsAndButtons)
{
    const struct {
        int nFile, nSet, nColumns, nColour;
        bool bKey;
    } cases[] = {
        {9733, 295, 2, 0, false}, {9751, 313, 2, 18, false}, {9752, -1, 1, -1, true}, {328, 318, 1, -1, false},
        {1328, 1318, 1, -1, false}, {327, -1, 1, -1, true}, {9777, 314, 2, -1, true}, {9780, 317, 2, -1, true},
        {9781, -1, 1, -1, true},
    };
    for (const auto& c : cases) {
        CDDModeBattle3D::SImageSetInfo info;
        // Preset to a value that no case expects, so the files without a set must write -1
        // themselves.
        info.nSetId = 5;
        CDDModeBattle3D::GetImageSetInfo(c.nFile, info);
        EXPECT_EQ(info.nSetId, c.nSet) << c.nFile;
        EXPECT_EQ(info.nRows, 1) << c.nFile;
        EXPECT_EQ(info.nColumns, c.nColumns) << c.nFile;
        EXPECT_EQ(info.nColourIndex, c.nColour) << c.nFile;
        EXPECT_EQ(info.bColourKey, c.bKey) << c.nFile;
        EXPECT_EQ(info.nShrinkFileId, -1) << c.nFile;
        EXPECT_EQ(info.nAlphaFileId, -1) << c.nFile;
    }
}

// The row comes from the facing minus the camera angle, wrapped to a full turn. Eight rows step by
// 45 degrees: 0 - 90 wraps to 270, row 6. Five rows cover half a turn and mirror the rest: 225 is
// step 5, drawn as row 8 - 5 = 3 mirrored. Nine rows do the same in steps of 22.5, so 202.5 is
// step 9, row 16 - 9 = 7. A mirror value of -1 comes back for the other row counts.
TEST(DDModeBattle3DBillboardsTest, TurnsRowsToTheCameraMirroringOnlyFiveAndNineRowSheets)
{
    const struct {
        int nRows;
        float fFacing, fCamera;
        int nRow, nMirror;
    } cases[] = {
        {5, 225.0f, 0.0f, 3, 1},  {5, 180.0f, 0.0f, 4, 0},  {5, 45.0f, 90.0f, 1, 1},   {9, 180.0f, 0.0f, 8, 0},
        {9, 202.5f, 0.0f, 7, 1},  {9, 0.0f, 22.5f, 1, 1},   {8, 315.0f, 0.0f, 7, -1},  {8, 0.0f, 90.0f, 6, -1},
        {16, 22.5f, 0.0f, 1, -1}, {16, 0.0f, 22.5f, 15, -1}, {1, 90.0f, 0.0f, 2, -1},
    };
    for (const auto& c : cases) {
        COrientation facing, camera;
        facing.SetAngle(c.fFacing);
        camera.SetAngle(c.fCamera);
        const auto row = CDDModeBattle3D::GetDirectionRow(c.nRows, facing, camera);
        EXPECT_EQ(row.nRow, c.nRow) << c.nRows << " " << c.fFacing << " " << c.fCamera;
        EXPECT_EQ(row.nMirror, c.nMirror) << c.nRows << " " << c.fFacing << " " << c.fCamera;
    }
    // Row 0 is full health and row 9 the worst. One point lost out of 200 already leaves row 0,
    // half gives row 5, and values below zero or above the maximum are held to the ends. A maximum
    // of 0 gives the last row instead of a division by zero.
    const struct {
        int nHitPoints, nMax, nRow;
    } health[] = {{200, 200, 0}, {0, 200, 9}, {-5, 200, 9}, {100, 200, 5}, {199, 200, 1}, {300, 200, 0}, {5, 0, 9}};
    for (const auto& h : health)
        EXPECT_EQ(CDDModeBattle3D::GetHighlightRow(10, h.nHitPoints, h.nMax), h.nRow) << h.nHitPoints << "/" << h.nMax;
}

// The frame is the count since the start divided by the period: 35 / 3 is step 11, which wraps to
// 1 of 10 frames when looping and is held at 9 otherwise. A period of 0 behaves as 1, so count 5
// over 4 frames gives frame 1.
TEST(DDModeBattle3DBillboardsTest, EffectFramesWrapWhenLoopingAndHoldTheLastOtherwise)
{
    const struct {
        int nCounter, nStart, nPeriod;
        bool bLoops;
        int nFrames, nFrame;
    } cases[] = {
        {0, 0, 3, true, 10, 0},   {35, 0, 3, true, 10, 1},  {35, 0, 3, false, 10, 9}, {29, 2, 3, false, 10, 9},
        {5, 0, 0, true, 4, 1},    {20, 10, 2, false, 8, 5}, {7, 7, 1, true, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDDModeBattle3D::GetEffectFrame(c.nCounter, c.nStart, c.nPeriod, c.bLoops, c.nFrames), c.nFrame)
            << c.nCounter << " " << c.nStart << " " << c.nPeriod << " " << c.bLoops;
}

namespace {

// Not zero, so that the division number shows in the ids: the first unit has key 3 * 80 = 240 and
// the markers sit 3 above their first id.
constexpr int LOCAL_DIVISION = 3;
// Given by hand to the highlight billboard, which has a single row when its picture file is
// absent.
constexpr int HIGHLIGHT_ROWS = 10;

// The game's renderer for the test: no display, and a note of every texture it is asked to load.
class CTextureNotes : public CMemoryRenderer {
public:
    CTextureNotes() { Init(nullptr, 1024, 768, false); }
    // Reports success without opening the file, so icons and detail textures count as loaded
    // although no picture exists. Path and texture id are kept in call order for CountLoads.
    bool LoadTexture(const char* pszPath, int nTextureId, const char*, bool) override
    {
        loaded.emplace_back(pszPath, nTextureId);
        return true;
    }
    std::vector<std::pair<std::string, int>> loaded;
};

// A battle on the open 2000 x 2000 field: the local army (slot 0, civilisation 2, colour 4) with one division
// of one battalion, and a scroll scene on a renderer without a display.
struct SSceneBattle {
    // The raw pointers below only observe: the game owns the renderer, and the mode owns the field
    // and, after Start, the scene. pScene is null until then.
    CTextureNotes* pRenderer = nullptr;
    std::unique_ptr<CDDModeBattle3D> pMode;
    CBattlefield* pField = nullptr;
    C3DScrollScene* pScene = nullptr;
    // The arguments are army slot, civilisation and division number. Start moves pArmy out of both
    // forces, so changes made through it have to come before Start; pDivision stays usable
    // afterwards.
    SUnitForce force{0, 2, LOCAL_DIVISION};
    SUnitForce other{1, 1, 0};
    CBattalion* pBattalion = nullptr;

    // The renderer is installed before the mode is built. The side colours set here, 4 and 0,
    // decide which image sets Start loads, and a test that wants others changes them before
    // calling it.
    SSceneBattle()
    {
        auto pNewRenderer = std::make_unique<CTextureNotes>();
        pRenderer = pNewRenderer.get();
        GAME_SetRenderer(std::move(pNewRenderer));
        pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::make_unique<CBattleInfo>()));
        pMode->m_BattleInfo.m_Sides[0].m_nNationColor = 4;
        pMode->m_BattleInfo.m_Sides[1].m_nNationColor = 0;
        pMode->m_nLocalArmySlot = 0;
        auto pNewField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pNewField, [](int, int) { return 1; }));
        pField = pNewField.get();
        pMode->AdoptBattlefield(std::move(pNewField));
        pMode->InitEffectIds();
        pBattalion = &force.AddBattalion(0);
        force.pArmy->m_bLocalHuman = true;
        TEST_ResetBattleClock(1);
    }

    // The mode is destroyed first because its scene was built on the renderer, which the second
    // call lets go.
    ~SSceneBattle()
    {
        pMode.reset();
        GAME_SetRenderer(nullptr);
    }

    // Call this before Start: instances are made there for the units already in the armies, so a
    // unit added later would have none.
    CUnit& AddUnit(const CPt2i& at) { return force.AddUnit(*pBattalion, pField, at, 0); }

    // The armies join the field and the scene is built: image sets, billboards, instances.
    void Start()
    {
        // The second army gets one unit, slot 1, division 0, and so key 2000. It is added while
        // the army is still held here, as the next lines hand both armies to the field.
        other.AddUnit(other.AddBattalion(0), pField, CPt2i(900, 900), 1);
        pField->AddArmy(std::move(force.pArmy));
        pField->AddArmy(std::move(other.pArmy));
        auto pNewScene = std::make_unique<C3DScrollScene>(pRenderer);
        // The pointer is taken before the move, which empties the unique_ptr. The field must have
        // its armies by now, since the set-up calls below work from them.
        pScene = pNewScene.get();
        pMode->AdoptScene(std::move(pNewScene));
        pMode->MoveSceneStructuresToField();
        pMode->InitImageSets();
        pMode->InitSprites();
    }

    // Gives null for an id without an instance, which the tests use to check that something was
    // not created.
    CBillboardInst* Instance(int nId) const { return pScene->GetBillboardInst(nId); }
};

} // namespace

TEST(DDModeBattle3DBillboardsTest, StartUpMakesEveryFieldInstanceWithHighlightsMarkersAndParticlesHidden)
{
    SSceneBattle battle;
    CUnit& unit = battle.AddUnit(CPt2i(500, 600));
    // The particles have to exist before Start, as it makes one instance for each of them. Rain
    // uses billboard 6415, which is checked below.
    battle.pField->GetWeatherParams().CreateParticles(CWeatherParams::PRECIPITATION_RAIN);
    battle.Start();
    const int nKey = CDDModeBattle3D::GetUnitKey(unit);
    EXPECT_EQ(nKey, LOCAL_DIVISION * 80);
    const CBillboardInst* pUnit = battle.Instance(nKey);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_TRUE(pUnit->m_bVisible);
    // Civilisation 2's type 0 in colour 4: file 7576, billboard 500.
    ASSERT_NE(pUnit->m_pBillboard, nullptr);
    EXPECT_EQ(pUnit->m_pBillboard->GetId(), 7576 - 7076);
    EXPECT_EQ(pUnit->m_vPosition.x, 500.0f);
    EXPECT_EQ(pUnit->m_vPosition.z, 600.0f);
    const CBillboardInst* pHighlight = battle.Instance(nKey + 80044);
    ASSERT_NE(pHighlight, nullptr);
    EXPECT_FALSE(pHighlight->m_bVisible);
    EXPECT_EQ(pHighlight->m_material.m_afEmission[3], 1.0f);
    EXPECT_EQ(pHighlight->m_pBillboard->GetId(), 6545);
    // The two markers of a division have id blocks of their own, 100045 for its centre and 100070
    // for its objective, each plus the division number.
    for (int nId : {100045 + LOCAL_DIVISION, 100070 + LOCAL_DIVISION}) {
        ASSERT_NE(battle.Instance(nId), nullptr) << nId;
        EXPECT_FALSE(battle.Instance(nId)->m_bVisible) << nId;
    }
    EXPECT_GT(battle.Instance(100045 + LOCAL_DIVISION)->m_fDepthBias, 0.0f);
    for (int i : {0, 2499}) {
        ASSERT_NE(battle.Instance(100596 + i), nullptr) << i;
        EXPECT_FALSE(battle.Instance(100596 + i)->m_bVisible) << i;
        EXPECT_EQ(battle.Instance(100596 + i)->m_pBillboard->GetId(), 6415);
    }
    // The minimap dot comes from the unit dot set of its army's colour, and the unit keeps it.
    const CDDSprite* pDot = battle.pScene->GetSprite(nKey + 306);
    ASSERT_NE(pDot, nullptr);
    EXPECT_NE(pDot->GetFlags() & 0x800u, 0u);
    // Two blocks of sets are indexed by nation colour, from 276 and from 295. Colour 4 belongs to
    // the local army and 0 to the other one.
    EXPECT_NE(battle.pScene->GetImageSet(295 + 4), nullptr);
    EXPECT_NE(battle.pScene->GetImageSet(276 + 4), nullptr);
    EXPECT_NE(battle.pScene->GetImageSet(276 + 0), nullptr);
    // The other army's unit has its instance but no highlight; the end button waits hidden.
    const int nOtherKey = 2000;
    EXPECT_NE(battle.Instance(nOtherKey), nullptr);
    EXPECT_EQ(battle.Instance(nOtherKey + 80044), nullptr);
    ASSERT_NE(battle.pScene->GetSprite(4), nullptr);
    EXPECT_TRUE(battle.pScene->GetSprite(4)->IsHidden());
    EXPECT_EQ(battle.pMode->GetDustIds().Take(), 110597 + 9999);
}

TEST(DDModeBattle3DBillboardsTest, WithoutALocalArmyTheColoursComeFromTheArmyListAndNothingIsMarked)
{
    SSceneBattle battle;
    CUnit& unit = battle.AddUnit(CPt2i(500, 500));
    unit.m_bSelected = true;
    // Both the slot and the army's own flag are cleared before Start, for the choice of what gets
    // highlights and markers is made there.
    battle.pMode->m_nLocalArmySlot = -1;
    battle.force.pArmy->m_bLocalHuman = false;
    battle.Start();
    const int nKey = CDDModeBattle3D::GetUnitKey(unit);
    EXPECT_NE(battle.Instance(nKey), nullptr);
    EXPECT_EQ(battle.Instance(nKey + 80044), nullptr);
    EXPECT_EQ(battle.Instance(100045 + LOCAL_DIVISION), nullptr);
    EXPECT_NE(battle.pScene->GetImageSet(295 + 4), nullptr);
    EXPECT_NE(battle.pScene->GetImageSet(295 + 0), nullptr);
    // Unit and division are selected but have no highlight or marker instance. The two calls must
    // cope with that absence and still show the unit itself.
    battle.force.pDivision->m_bSelected = true;
    battle.pMode->UpdateUnitBillboard(unit);
    battle.pMode->PlaceDivisionMarkers(*battle.force.pDivision);
    EXPECT_TRUE(battle.Instance(nKey)->m_bVisible);
}

TEST(DDModeBattle3DBillboardsTest, AUnitIsShownFiveOutsideTheFieldAndHiddenElevenOutside)
{
    SSceneBattle battle;
    CUnit& unit = battle.AddUnit(CPt2i(500, 500));
    unit.m_bSelected = true;
    // The rectangle is relative to the unit's position. At x = -15 it ends at -5, five outside the
    // field, and the unit is shown; at -21 it ends at -11 and the unit is hidden. On the far side
    // 2014 begins at 2004 and is shown, while 2021 begins at 2011 and is not.
    unit.m_rcOccupied = CRect(-10, -10, 10, 10);
    battle.Start();
    const int nKey = CDDModeBattle3D::GetUnitKey(unit);
    const struct {
        int x;
        bool bShown;
    } cases[] = {{-15, true}, {-21, false}, {2000 + 14, true}, {2000 + 21, false}, {1000, true}};
    for (const auto& c : cases) {
        // The unit's rectangle reaches 10 either side of its position.
        unit.m_ptPosition = CPt2i(c.x, 500);
        // The whole-number and the fractional position are set together, as the simulation's two
        // views of one place must agree.
        unit.m_vPosition = CVector2D(c.x, 500);
        battle.pMode->UpdateUnitBillboard(unit);
        EXPECT_EQ(battle.Instance(nKey)->m_bVisible, c.bShown) << c.x;
        // The unit is selected, so its highlight would be visible on the field; it has to follow
        // the unit out of sight.
        EXPECT_EQ(battle.Instance(nKey + 80044)->m_bVisible, c.bShown) << c.x;
    }
    EXPECT_EQ(battle.Instance(nKey)->m_fScale, 0.8f);
}

TEST(DDModeBattle3DBillboardsTest, AUnitWithoutASheetHasNoInstanceButItsMinimapDotFollowsIt)
{
    SSceneBattle battle;
    CUnit& unit = battle.AddUnit(CPt2i(500, 600));
    // No civilisation has sheets of number 0.
    battle.force.pArmy->m_nCivilization = 0;
    battle.Start();
    const int nKey = CDDModeBattle3D::GetUnitKey(unit);
    EXPECT_EQ(battle.Instance(nKey), nullptr);
    const CDDSprite* pDot = battle.pScene->GetSprite(nKey + 306);
    ASSERT_NE(pDot, nullptr);
    battle.pMode->PlaceUnitBillboards();
    EXPECT_TRUE(unit.m_bMarkerOnMap);
    // The pass stores the marker's place in the unit as well as in the sprite, and the two must
    // match even though there is no billboard to place.
    EXPECT_EQ(CPt2i(pDot->GetX(), pDot->GetY()), unit.m_ptMarker);
    EXPECT_NE(unit.m_ptMarker, CPt2i(-1, -1));
}

TEST(DDModeBattle3DBillboardsTest, TheHighlightFollowsSelectionHealthAndRoutAndTheDeadDarken)
{
    SSceneBattle battle;
    CUnit& unit = battle.AddUnit(CPt2i(500, 500));
    battle.Start();
    const int nKey = CDDModeBattle3D::GetUnitKey(unit);
    CBillboardInst& instance = *battle.Instance(nKey);
    CBillboardInst& highlight = *battle.Instance(nKey + 80044);
    // Without picture files the sheet falls back to one row, which would leave the health rows
    // nothing to choose from. Ten rows are set by hand.
    ASSERT_EQ(highlight.m_pBillboard->m_nRows, 1);
    highlight.m_pBillboard->m_nRows = HIGHLIGHT_ROWS;
    battle.pMode->UpdateUnitBillboard(unit);
    EXPECT_FALSE(highlight.m_bVisible);
    unit.m_bSelected = true;
    unit.m_nFlagWord &= ~0x10;
    unit.m_nMaxHitPoints = 200;
    // Half of 200 hit points gives row 5 of 10. Setting the maximum first matters to the reader
    // only: both values are read in the same update.
    unit.m_nHitPoints = 100;
    battle.pMode->UpdateUnitBillboard(unit);
    EXPECT_TRUE(highlight.m_bVisible);
    EXPECT_EQ(highlight.m_nRow, 5);
    EXPECT_EQ(highlight.m_vPosition.y, instance.m_vPosition.y);
    // With this flag bit set the highlight is drawn 5 higher than the unit; with it clear, at the
    // same height.
    unit.m_nFlagWord |= 0x10;
    battle.pMode->UpdateUnitBillboard(unit);
    EXPECT_EQ(highlight.m_vPosition.y, instance.m_vPosition.y + 5.0f);
    unit.m_bRouted = true;
    battle.pMode->UpdateUnitBillboard(unit);
    EXPECT_FALSE(highlight.m_bVisible);
    unit.m_bRouted = false;
    EXPECT_EQ(instance.m_nGroup, 0);
    unit.m_bAlive = false;
    float fLastRed = 1.0f;
    // Each update darkens the dead a little more, so the loop gives it time to settle and checks
    // that red never rises. The limits checked below fit a step of 0.9 that stops at or under 0.6,
    // reached after five steps (0.590), and one of 0.97 for alpha that stops at or under 0.85,
    // reached after six (0.833). Twelve updates cover both.
    for (int i = 0; i < 12; ++i) {
        battle.pMode->UpdateUnitBillboard(unit);
        EXPECT_LE(instance.m_material.m_afColourFactor[0], fLastRed);
        fLastRed = instance.m_material.m_afColourFactor[0];
    }
    EXPECT_FALSE(highlight.m_bVisible);
    EXPECT_TRUE(instance.m_material.m_bTint);
    // The dead are drawn first, under the living.
    EXPECT_EQ(instance.m_nGroup, -1);
    EXPECT_LE(fLastRed, 0.6f);
    EXPECT_GT(fLastRed, 0.6f * 0.9f);
    EXPECT_LE(instance.m_material.m_afColourFactor[3], 0.85f);
    EXPECT_GT(instance.m_material.m_afColourFactor[3], 0.85f * 0.97f);
    // The row turns with the camera: a five-row sheet seen from behind-left is drawn mirrored.
    instance.m_pBillboard->m_nRows = 5;
    // With the camera at 0 this is step 5 of 8, drawn as row 3 mirrored. Turning the camera by an
    // eighth leaves 225 - 45 = 180 degrees, which is row 4 and needs no mirror.
    unit.SetFacingAngle(225.0f);
    battle.pMode->UpdateUnitBillboard(unit);
    EXPECT_EQ(instance.m_nRow, 3);
    EXPECT_TRUE(instance.m_bMirror);
    battle.pScene->SetCameraOrientation(COrientation(8, 1));
    battle.pMode->UpdateUnitBillboard(unit);
    EXPECT_EQ(instance.m_nRow, 4);
    EXPECT_FALSE(instance.m_bMirror);
}

TEST(DDModeBattle3DBillboardsTest, DivisionMarkersShowOnlyForASelectedDivisionWithBattalions)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    CDivision& division = *battle.force.pDivision;
    battle.Start();
    division.m_ptPosition = CPt2i(700, 800);
    // The objective marker is placed from the order's target. With the target equal to the
    // position, the two markers differ just by the fixed 0.1 in z checked below.
    division.m_CurrentOrder.m_ptTarget = division.m_ptPosition;
    CBillboardInst& centre = *battle.Instance(100045 + LOCAL_DIVISION);
    CBillboardInst& objective = *battle.Instance(100070 + LOCAL_DIVISION);
    battle.pMode->PlaceDivisionMarkers(division);
    EXPECT_FALSE(centre.m_bVisible);
    EXPECT_FALSE(objective.m_bVisible);
    division.m_bSelected = true;
    battle.pMode->PlaceDivisionMarkers(division);
    EXPECT_TRUE(centre.m_bVisible);
    EXPECT_TRUE(objective.m_bVisible);
    EXPECT_EQ(centre.m_vPosition.x, 700.0f);
    EXPECT_FLOAT_EQ(objective.m_vPosition.z, centre.m_vPosition.z - 0.1f);
    CBattalion* pBattalion = battle.pBattalion;
    // The division stays selected, so the empty battalion list alone must hide both markers. The
    // battalion is put back at the end, before the battle is torn down.
    division.m_Battalions.Remove(pBattalion);
    battle.pMode->PlaceDivisionMarkers(division);
    EXPECT_FALSE(centre.m_bVisible);
    EXPECT_FALSE(objective.m_bVisible);
    division.m_Battalions.Add(pBattalion);
}

TEST(DDModeBattle3DBillboardsTest, ASelectedDivisionOnTheFieldHidesItsReserveMarker)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    CDivision& division = *battle.force.pDivision;
    battle.Start();
    // The test makes the reserve marker itself, and a sprite needs an image set. The file name
    // leads nowhere, which does not matter as only the hidden flag is checked.
    CDDImageSet* pSet = battle.pScene->NewImageSet("none.bmp", 9999, 1, 1, nullptr, false);
    CDDSprite* pReserve = battle.pScene->NewSprite2(pSet, BATTLE_RESERVE_MARKER_SPRITE_FIRST + LOCAL_DIVISION, 0, 0, 0);
    ASSERT_NE(pReserve, nullptr);
    division.m_bSelected = true;
    const CRect bounds = battle.pField->GetBounds();
    // The bounds are half-open: their right edge lies outside.
    division.m_ptPosition = CPt2i(bounds.right, bounds.top);
    battle.pMode->PlaceDivisionMarkers(division);
    EXPECT_FALSE(pReserve->IsHidden());
    // One step left of the right edge is the last column inside the field, so here the marker must
    // disappear.
    division.m_ptPosition = CPt2i(bounds.right - 1, bounds.top);
    battle.pMode->PlaceDivisionMarkers(division);
    EXPECT_TRUE(pReserve->IsHidden());
}

TEST(DDModeBattle3DBillboardsTest, ProjectilesTurnWithTheCameraAndTakeTheirFrameFromTheFlightPhase)
{
    SSceneBattle battle;
    CUnit& archer = battle.AddUnit(CPt2i(500, 500));
    battle.Start();
    auto pShot = std::make_unique<CProjectile>(1, 100.0, 10.0, 0, 5, CPt2i(0, -1), archer.GetPosition(), &archer,
                                               nullptr);
    CProjectile& shot = battle.pField->GetProjectiles().Add(std::move(pShot));
    // This id ties the shot to the instance made below; the placing pass finds the instance
    // through it.
    shot.m_nInstanceId = 150609 + 2499;
    ASSERT_EQ(shot.GetStep().GetOrientation().GetAngle(), 0.0f);
    CBillboardInst* pInstance = battle.pScene->NewBillboardInst(shot.m_nInstanceId, 6412, false);
    ASSERT_NE(pInstance, nullptr);
    // The step (0, -1) is angle 0, so camera 90 leaves 270 degrees, row 6, and camera 180 leaves
    // row 4. The frame depends on vertical against horizontal speed: 0 is level, 1 rising and 2
    // falling. A vertical 3.4 against a horizontal 10 already counts as rising.
    const struct {
        float fCamera;
        double dVertical;
        int nRow, nFrame;
    } cases[] = {{0.0f, 10.0, 0, 1}, {90.0f, 0.0, 6, 0}, {90.0f, -10.0, 6, 2}, {180.0f, 3.4, 4, 1}};
    for (const auto& c : cases) {
        COrientation camera;
        camera.SetAngle(c.fCamera);
        battle.pScene->SetCameraOrientation(camera);
        shot.m_dVerticalSpeed = c.dVertical;
        shot.m_dHorizontalSpeed = 10.0;
        battle.pMode->PlaceProjectileInstances();
        EXPECT_EQ(pInstance->m_nRow, c.nRow) << c.fCamera;
        EXPECT_EQ(pInstance->m_nColumn, c.nFrame) << c.dVertical;
        EXPECT_EQ(pInstance->m_vPosition.y, static_cast<float>(shot.GetHeight()) + 4.0f);
    }
    // The id taken again by a shot heading east: its row comes from its own step, not the last one's.
    const int nId = shot.m_nInstanceId;
    // With its id gone the first shot no longer drives the instance. The camera is still at 180
    // from the last case, so the eastward shot gives 90 - 180, wrapped to 270, row 6; the old
    // shot's step would have given 4.
    shot.m_nInstanceId = -1;
    battle.pField->GetProjectiles().Add(std::make_unique<CProjectile>(1, 100.0, 10.0, 0, 5, CPt2i(1, 0),
                                                                      archer.GetPosition(), &archer, nullptr))
        .m_nInstanceId = nId;
    battle.pMode->PlaceProjectileInstances();
    EXPECT_EQ(pInstance->m_nRow, 6);
}

TEST(DDModeBattle3DBillboardsTest, WeatherEffectsTakeTheirFrameAlphaAndScaleAndInactiveParticlesHide)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    CWeatherParams& weather = battle.pField->GetWeatherParams();
    weather.CreateParticles(CWeatherParams::PRECIPITATION_SNOW);
    battle.Start();
    // The counter is set before the effect is created and moved on afterwards, which fixes the
    // effect's age at 30 for the frames below.
    B3D_SetFrameCounter(0);
    CWeatherFadeObj* pDust = weather.CreateDustEffect(110597, CPt2i(300, 300), 0.5f, 0.9f, 3, 0, 1.0f, 2.0f, 0.1f, false);
    ASSERT_NE(pDust, nullptr);
    CBillboardInst* pInstance = battle.pScene->NewBillboardInst(110597, 6420, false);
    ASSERT_NE(pInstance, nullptr);
    // Four columns are set by hand. At three counts a frame, 30 counts make step 10, which is held
    // at the last frame, 3. With style 1 it wraps instead: 10 modulo 4 is 2.
    pInstance->m_pBillboard->m_nColumns = 4;
    B3D_SetFrameCounter(30);
    battle.pMode->PlaceWeatherInstances();
    EXPECT_EQ(pInstance->m_nColumn, 3);
    pDust->m_nStyle = 1;
    battle.pMode->PlaceWeatherInstances();
    EXPECT_EQ(pInstance->m_nColumn, 2);
    EXPECT_FLOAT_EQ(pInstance->m_material.m_afColourFactor[3], 0.5f);
    EXPECT_FLOAT_EQ(pInstance->m_fScale, static_cast<float>(pDust->m_dSize));
    // Snow takes billboard 6414, where rain takes 6415.
    EXPECT_EQ(battle.Instance(100596)->m_pBillboard->GetId(), 6414);
    CPrecipitationObj& particle = weather.GetParticle(0);
    particle.m_ptPosition = CPt2i(10, 20);
    particle.SetActive(false);
    // Made visible by hand, so that the pass has to hide the inactive particle itself.
    battle.Instance(100596)->m_bVisible = true;
    battle.pMode->PlaceWeatherInstances();
    EXPECT_FALSE(battle.Instance(100596)->m_bVisible);
    particle.SetActive(true);
    battle.pMode->PlaceWeatherInstances();
    EXPECT_TRUE(battle.Instance(100596)->m_bVisible);
    // A particle's position is relative to the camera's eye, so the precipitation moves along with
    // the view.
    EXPECT_EQ(battle.Instance(100596)->m_vPosition.x, 10.0f + battle.pScene->GetCamera().m_vEye.x);
}

TEST(DDModeBattle3DBillboardsTest, ADustEffectHasItsInstanceUntilItEndsAndItsIdIsFreeAgain)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    battle.Start();
    // The pool hands out its highest id first, the last of 10000 starting at 110597.
    const int nId = 110597 + 9999;
    battle.pMode->CreateDust(CPt2i(300, 300), 6421, 0.5, 0.9, 1.0, 1.0, 0.1);
    ASSERT_NE(battle.Instance(nId), nullptr);
    EXPECT_EQ(battle.Instance(nId)->m_pBillboard->GetId(), 6421);
    EXPECT_TRUE(battle.Instance(nId)->m_material.m_bTint);
    // An intensity of zero marks the effect as faded; it is removed in the next weather step and
    // not here.
    for (const auto& pEffect : battle.pField->GetWeatherParams().GetActiveEffects()) pEffect->m_dIntensity = 0.0;
    // The effects' step (with the effects option on) ends the faded effect and takes its id back.
    battle.pMode->SetFogOption(true);
    battle.pMode->ProcessWeather();
    EXPECT_EQ(battle.Instance(nId), nullptr);
    // The count is back at the full 10000, so the id was returned once and not lost.
    EXPECT_EQ(battle.pMode->GetDustIds().GetCount(), 10000);
    // The same id comes out again, this time with billboard 6420 instead of 6421, which shows that
    // the instance was made anew.
    battle.pMode->CreateDust(CPt2i(300, 300), 6420, 0.5, 0.9, 1.0, 1.0, 0.1);
    ASSERT_NE(battle.Instance(nId), nullptr);
    EXPECT_EQ(battle.Instance(nId)->m_pBillboard->GetId(), 6420);
}

TEST(DDModeBattle3DBillboardsTest, TheRenderedFramesPassesAllocateNothing)
{
    if (!TEST_CanCountAllocations()) GTEST_SKIP() << "allocations cannot be counted in this build";
    SSceneBattle battle;
    // Twenty units fill one battalion, whose indices run from 0 to 19. They are selected so that
    // the highlight path is measured as well.
    for (int i = 0; i < 20; ++i) battle.AddUnit(CPt2i(400 + 10 * i, 500)).m_bSelected = true;
    battle.pField->GetWeatherParams().CreateParticles(CWeatherParams::PRECIPITATION_RAIN);
    battle.Start();
    battle.force.pDivision->m_bSelected = true;
    for (int i = 0; i < 50; ++i) battle.pField->GetWeatherParams().GetParticle(i).SetActive(true);
    // Set-up stays outside the counted function, since creating units, instances and particles
    // does allocate. Three rounds also catch a container that grows after the first frame.
    const long nAllocations = TEST_CountAllocations([&] {
        for (int nFrame = 0; nFrame < 3; ++nFrame) {
            for (CUnit* pUnit : battle.pField->GetUnits()) battle.pMode->UpdateUnitBillboard(*pUnit);
            for (CDivision* pDivision : battle.pField->GetDivisions()) battle.pMode->PlaceDivisionMarkers(*pDivision);
            battle.pMode->SetStructureFrames();
            battle.pMode->PlaceProjectileInstances();
            battle.pMode->PlaceWeatherInstances();
        }
    });
    EXPECT_EQ(nAllocations, 0);
}

namespace {

// The cache lines the fields' bytes lie in.
template <typename... TFields>
int CacheLines(const TFields&... fields)
{
    std::set<uintptr_t> lines;
    const auto add = [&](const void* p, size_t nBytes) {
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (uintptr_t n = a / 64; n <= (a + nBytes - 1) / 64; ++n) lines.insert(n);
    };
    (add(&fields, sizeof fields), ...);
    return static_cast<int>(lines.size());
}

} // namespace

// The unit pass walks thousands of soldiers that the simulation has pushed out of the cache: what it reads of each
// is kept to a few lines.
TEST(DDModeBattle3DBillboardsTest, TheUnitPassReadsASoldierInSixCacheLinesAndWritesItsInstanceInOne)
{
    // The object is allocated on its own, because the number of lines depends on its address as
    // well as on the order of its fields. Moving or adding a field in CUnit can therefore break
    // these counts.
    const auto pUnit = std::make_unique<CUnit>(0, CPt2i(), COrientation(), 0);
    const CUnit& u = *pUnit;
    EXPECT_LE(CacheLines(u.m_nArmySlot, u.m_nDivisionNo, u.m_nBattalionNo, u.m_nIndexInBattalion, u.m_rcOccupied,
                         u.m_ptPosition, u.m_vPosition, u.m_dHeight, u.m_nAnimFrame, u.m_Facing, u.m_bAlive,
                         u.m_bSelected, u.m_bRouted, u.m_nHitPoints, u.m_nMaxHitPoints, u.m_nFlagWord, u.m_pMapMarker,
                         u.m_pBattlefield, u.m_bMarkerVisible, u.m_ptMarker, u.m_bMarkerOnMap),
              6);
    // These fields must sit together within 64 bytes. A new display field belongs beside them, and
    // a simulation field placed between them could push one onto a second line.
    EXPECT_EQ(CacheLines(u.m_nDivisionNo, u.m_nBattalionNo, u.m_nIndexInBattalion, u.m_rcOccupied, u.m_bSelected,
                         u.m_nMaxHitPoints, u.m_pMapMarker, u.m_bMarkerVisible, u.m_ptMarker, u.m_bMarkerOnMap),
              1)
        << "the fields only the display reads share one line";

    const auto pInstance = std::make_unique<CBillboardInst>();
    const CBillboardInst& i = *pInstance;
    // Here the count must be exactly one, so the fields that the pass writes for a living unit
    // have to stay adjacent. The darkening of the dead may use another line, checked separately
    // below.
    EXPECT_EQ(CacheLines(i.m_vPosition, i.m_bVisible, i.m_bMirror, i.m_nGroup, i.m_fDepthBias, i.m_nId, i.m_fScale,
                         i.m_pBillboard, i.m_nColumn, i.m_nRow),
              1);
    EXPECT_EQ(CacheLines(i.m_material.m_bTint, i.m_material.m_afColourFactor), 1) << "a dead soldier's darkening";
}

namespace {

CTerrain& AddStructure(CBattlefield& field, int nKind, int nId, const CPt2i& at, unsigned nFlags = 0)
{
    auto pStructure = std::make_unique<CTerrain>();
    pStructure->m_nType = nKind;
    pStructure->m_nId = nId;
    pStructure->m_nFlags = nFlags;
    pStructure->SetPosition(at);
    // The structure itself does not move when its unique_ptr does, so the reference stays valid
    // while the field keeps it.
    CTerrain& structure = *pStructure;
    field.GetStructures().Add(std::move(pStructure));
    return structure;
}

void SetIconRecord(CTerrainRectDB& db, int nKind, const char* pszName, int nFrames)
{
    // The kind must be below the count given to SetCount. The name is cut to the record's array
    // and always ends in a zero byte.
    CTerrainRectRecord& record = *db.GetRecord(nKind);
    std::snprintf(record.m_acName.data(), record.m_acName.size(), "%s", pszName);
    record.m_nThirdValue = nFrames;
    record.m_nValueA = 8;
    record.m_nValueB = 30;
}

// Counts exact pairs, so a load of the right file under another texture id is not counted.
int CountLoads(const CTextureNotes& renderer, const std::string& path, int nTexture)
{
    return static_cast<int>(std::count(renderer.loaded.begin(), renderer.loaded.end(), std::make_pair(path, nTexture)));
}

} // namespace

TEST(DDModeBattle3DBillboardsTest, StructureKindsShareOneIconAndUnsafeKindsOrNamesGetNone)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    CTerrainRectDB& db = battle.pMode->m_TerrainRectDB;
    // Nine records make kinds 0 to 8 valid; 9, 2000 and -1 lie outside the table.
    db.SetCount(9);
    SetIconRecord(db, 5, "tree", 2);
    SetIconRecord(db, 7, "..\\..\\secret", 1);
    SetIconRecord(db, 8, "c:tower", 1);
    CBattlefield& field = *battle.pField;
    AddStructure(field, 5, 101, CPt2i(100, 100));
    AddStructure(field, 5, 102, CPt2i(200, 100));
    // The flag 0x1000 gives this structure an instance id from the block at 400000 instead of
    // 40003.
    AddStructure(field, 5, 103, CPt2i(300, 100), 0x1000);
    // The ids come out as 117, 118, 119, 110 and 111, so each of these structures can be looked up
    // separately below.
    for (int nKind : {7, 8, 9, 2000, -1}) AddStructure(field, nKind, 110 + std::abs(nKind) % 50, CPt2i(400, 100));
    AddStructure(field, CDDModeBattle3D::DRESSING_KIND, 120, CPt2i(500, 100));
    battle.Start();
    const CBillboard* pIcon = battle.pScene->GetBillboard(5 + 2404);
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->m_nFirstTile, (5 + 2404) * 1500);
    // The record's 8 and 30 become the offset, with the first value negated.
    EXPECT_EQ(pIcon->m_offset, CPt2i(-8, 30));
    EXPECT_EQ(CountLoads(*battle.pRenderer, "images\\bttl\\terrain\\bttl_icon_tree.bmp", (5 + 2404) * 1500), 1);
    for (int nId : {40003 + 101, 40003 + 102, 400000 + 103}) {
        ASSERT_NE(battle.Instance(nId), nullptr) << nId;
        EXPECT_EQ(battle.Instance(nId)->m_pBillboard, pIcon) << nId;
        EXPECT_TRUE(battle.Instance(nId)->m_bVisible) << nId;
    }
    EXPECT_EQ(battle.Instance(40003 + 103), nullptr);
    for (int nKind : {7, 8, 9, 2000})
        EXPECT_EQ(battle.pScene->GetBillboard(nKind + 2404), nullptr) << nKind;
    for (int nId : {110 + 7, 110 + 8, 110 + 9, 110 + 0, 110 + 1, 120}) EXPECT_EQ(battle.Instance(40003 + nId), nullptr);
    // Across the whole start-up the tree icon is the one texture loaded: the three structures of
    // kind 5 share it, and the other kinds asked for none.
    EXPECT_EQ(battle.pRenderer->loaded.size(), 1u);
    // The structure's frame is shown on the next rendered frame.
    field.GetStructures().GetAt(1)->m_nAnimFrame = 1;
    battle.pMode->SetStructureFrames();
    EXPECT_EQ(battle.Instance(40003 + 102)->m_nColumn, 1);
}

TEST(DDModeBattle3DBillboardsTest, DetailTexturesShareALoadPerNameAndOnlyALowerCaseShadowIsAShadow)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    CBattlefieldInfo& info = battle.pField->GetBattlefieldInfo();
    // An ambient value that stands out, so that an object which took over material 1 can be
    // recognised by it.
    info.m_Materials[1].m_afAmbient[0] = 0.25f;
    const std::pair<int, const char*> decals[] = {
        {1, "rock.bmp"}, {2, "rock.bmp"}, {3, "bttl_icon_ford.bmp"}, {4, "treeshadow.bmp"}, {5, "TREESHADOW.BMP"},
        {6, "shadow.bmp"}};
    for (const auto& [nId, pszName] : decals) {
        auto pDecal = std::make_unique<CDetailTextureObj>();
        pDecal->m_nId = nId;
        pDecal->m_texture = pszName;
        pDecal->m_size = CSize2i(50, 50);
        info.m_DetailTextures.Add(std::move(pDecal));
    }
    battle.Start();
    // Each new name takes the next block of 1500 texture ids: rock.bmp the first,
    // bttl_icon_ford.bmp the second, and so on. The second rock.bmp reuses the first block. Names
    // are compared with case, so TREESHADOW.BMP gets a block of its own, the fourth, and is not
    // treated as a shadow.
    const int nFirst = 6549 * 1500;
    EXPECT_EQ(CountLoads(*battle.pRenderer, "terrain\\rock.bmp", nFirst), 1);
    // A name beginning with bttl_icon_ is looked up in the battle's terrain pictures rather than
    // in the terrain folder.
    EXPECT_EQ(CountLoads(*battle.pRenderer, "Images\\bttl\\terrain\\bttl_icon_ford.bmp", nFirst + 1500), 1);
    EXPECT_EQ(CountLoads(*battle.pRenderer, "terrain\\treeshadow.bmp", nFirst + 3000), 1);
    const struct {
        int nId, nTexture;
        float fLift;
        bool bShadow;
    } cases[] = {{1, nFirst, 2.0f, false},       {2, nFirst, 2.0f, false},       {3, nFirst + 1500, 2.0f, false},
                 {4, nFirst + 3000, 3.0f, true}, {5, nFirst + 4500, 2.0f, false}, {6, nFirst + 6000, 3.0f, true}};
    for (const auto& c : cases) {
        const CMeshObject* pObject = battle.pScene->GetObject(c.nId);
        ASSERT_NE(pObject, nullptr) << c.nId;
        EXPECT_EQ(pObject->m_material.m_nTextureId, c.nTexture) << c.nId;
        EXPECT_EQ(pObject->m_vPosition.y, c.fLift) << c.nId;
        // A shadow takes its ambient colour from material 1 and lies 3 high instead of 2; the
        // comparison makes the others fail if they took it too.
        EXPECT_EQ(pObject->m_material.m_afAmbient[0] == 0.25f, c.bShadow) << c.nId;
    }
}

TEST(DDModeBattle3DBillboardsTest, TheFieldCornerComesFromTheTerrainTilesAsTheSceneTakesIt)
{
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    CBattlefieldInfo& info = battle.pField->GetBattlefieldInfo();
    CMeshList tiles(true);
    // The smallest x and the smallest z come from different tiles, so the corner has to be
    // gathered over both. Rounding to the nearest whole number turns -100.4 into -100 and -200.6
    // into -201.
    for (const auto& corner : {std::pair{-100.4f, -50.0f}, std::pair{0.0f, -200.6f}}) {
        // The same two tiles go into the battlefield's own list and into one handed straight to a
        // scene, so that both ways of finding the corner start from equal data.
        for (CMeshList* pList : {&info.m_Meshes, &tiles}) {
            auto pTile = std::make_unique<CMesh>();
            FillGrid(*pTile, corner.first, corner.second, corner.first + 1000.0f, corner.second + 1000.0f, 3);
            pList->Append(std::move(pTile));
        }
    }
    // The flag 0x40 marks a position still counted from the scene's corner. Subtracting (-100,
    // -201) moves (300, 400) to (400, 601), while the structure without the flag stays put.
    CTerrain& moved = AddStructure(*battle.pField, 1, 101, CPt2i(300, 400), 0x40);
    CTerrain& kept = AddStructure(*battle.pField, 1, 102, CPt2i(300, 400));
    battle.pMode->MoveSceneStructuresToField();
    EXPECT_EQ(battle.pMode->GetFieldCorner(), CPt2i(-100, -201));
    EXPECT_EQ(moved.GetPosition(), CPt2i(400, 601));
    EXPECT_EQ(kept.GetPosition(), CPt2i(300, 400));
    C3DScrollScene scene(battle.pRenderer);
    scene.CreateTerrainObjects(tiles, CIntToStrMap(), 0, 0, 0);
    // Mode and scene work the corner out separately. If their rounding differed, structures and
    // terrain would be shifted against each other.
    EXPECT_EQ(CPt2i(scene.GetFieldRect().left, scene.GetFieldRect().top), battle.pMode->GetFieldCorner());
}

namespace {

constexpr uint32_t PURPLE = 0xCC2996;
// Colours as the pictures hold them: 0x00BBGGRR.
constexpr uint32_t BLUE = 0xF02010;
constexpr uint32_t RED = 0x1010E0;

// A game folder holding a purple unit dot picture and the colour table "Purple to blue", "Purple to red"; the
// working folder while it lives.
struct SColourFolder {
    // Read before the constructor body changes the working folder, so the destructor can go back
    // to it.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("bill-colours-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));

    SColourFolder()
    {
        std::filesystem::create_directories(folder / "images/bttl/interface");
        std::filesystem::create_directories(folder / "data/cmn");
        std::filesystem::current_path(folder);
        CMyImage picture;
        // The height comes first: 2 rows of 4 pixels, each row 12 bytes long. The dot set has two
        // columns, so each frame is 2 x 2.
        EXPECT_TRUE(SUCCEEDED(picture.Create(2, 4, 12, IMAGE_FORMAT_BGR24)));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, PURPLE);
        EXPECT_TRUE(SUCCEEDED(picture.Save("images/bttl/interface/bttl_anim_IfcUnitdotGeneric.bmp")));
        CColorConversionDB table;
        // One entry for each target colour, found by name. Two colours are enough to tell a
        // converted set from one whose colour the table does not have.
        for (const auto& [pszName, nTo] : {std::pair{"blue", BLUE}, std::pair{"red", RED}}) {
            CColorConversion entry;
            entry.Set("Purple", pszName, {static_cast<int32_t>(PURPLE)}, {static_cast<int32_t>(nTo)});
            table.Add(entry);
        }
        CFile file;
        EXPECT_TRUE(file.Open("data/cmn/cmn_data_PurpleToAll18.cdb", "wb") && table.Write(file) && file.Close());
    }
    ~SColourFolder()
    {
        // The working folder is left before it is removed.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

// Gives 0 when the set or its picture is missing, a value that none of the colours here has.
uint32_t FirstPixel(const C3DScrollScene& scene, int nSet)
{
    const CDDImageSet* pSet = scene.GetImageSet(nSet);
    return pSet != nullptr && pSet->GetImage() != nullptr ? pSet->GetImage()->GetPixelColour(0, 0) : 0;
}


} // namespace

TEST(DDModeBattle3DBillboardsTest, ArmiesOfOneColourShareOneRecolouredSetAndTheTableIsReadOnce)
{
    // Declared before the battle, so that the table is in place when the mode is built and the
    // folder outlives the mode.
    SColourFolder folder;
    SSceneBattle battle;
    battle.AddUnit(CPt2i(500, 500));
    battle.pMode->m_BattleInfo.m_Sides[1].m_nNationColor = 4;
    battle.Start();
    int nSets = 0;
    // The range spans both colour blocks, 276 to 294 and 295 to 313. With both sides on colour 4,
    // just sets 280 and 299 may exist.
    for (int nSet = 276; nSet <= 313; ++nSet) nSets += battle.pScene->GetImageSet(nSet) != nullptr ? 1 : 0;
    EXPECT_EQ(nSets, 2);
    EXPECT_EQ(FirstPixel(*battle.pScene, 295 + 4), BLUE);
    // The table was read with the battle: taken away now, it still recolours.
    std::filesystem::remove("data/cmn/cmn_data_PurpleToAll18.cdb");
    battle.pMode->LoadImageSet(9733 + 0);
    EXPECT_EQ(FirstPixel(*battle.pScene, 295 + 0), RED);
    // Colour 18 has no name and stays purple, as does a colour whose record the table lacks.
    battle.pMode->LoadImageSet(9733 + 18);
    EXPECT_EQ(FirstPixel(*battle.pScene, 295 + 18), PURPLE);
    battle.pMode->LoadImageSet(9733 + 1);
    EXPECT_EQ(FirstPixel(*battle.pScene, 295 + 1), PURPLE);
}

namespace {

using CDemoBillboardsTest = CDemoDataFolderTest<>;

} // namespace

TEST_F(CDemoBillboardsTest, DemoBattleBillboardsLoadWithTheirFramesAndColours)
{
    SSceneBattle battle;
    CUnit& unit = battle.AddUnit(CPt2i(500, 500));
    // Civilisation and nation are set before Start because the sheets are chosen there. Nation 12
    // leads civilisation 9 to a sheet of its own, file 9314.
    battle.force.pArmy->m_nCivilization = 9;
    battle.force.pArmy->m_nNationID = 12;
    battle.other.pArmy->m_nCivilization = 6;
    battle.Start();
    // The tile count is rows times columns: 9 * 51 = 459 for the unit sheets, 8 * 3 = 24 for the
    // projectiles of billboard 6412.
    const struct {
        int nBillboard, nTiles;
    } sheets[] = {{9314 - 7076, 9 * 51}, {8944 - 7076, 9 * 51}, {6548, 10}, {6545, 10}, {6412, 24}, {6415, 1}};
    for (const auto& s : sheets) {
        const CBillboard* pSheet = battle.pScene->GetBillboard(s.nBillboard);
        ASSERT_NE(pSheet, nullptr) << s.nBillboard;
        EXPECT_EQ(pSheet->GetTileCount(), s.nTiles) << s.nBillboard;
    }
    EXPECT_EQ(battle.Instance(CDDModeBattle3D::GetUnitKey(unit))->m_pBillboard->GetId(), 9314 - 7076);
    // The minimap dots of colour 4 (the local army) and 0 are recoloured from the team purple.
    for (int nColour : {4, 0}) {
        // FirstPixel gives 0 for a missing set, which would pass the comparison with purple below,
        // so a real picture is required first.
        EXPECT_NE(FirstPixel(*battle.pScene, 295 + nColour), 0u) << nColour;
        EXPECT_NE(FirstPixel(*battle.pScene, 295 + nColour), CWrldClanColors::SOURCE_PURPLE) << nColour;
    }
}
