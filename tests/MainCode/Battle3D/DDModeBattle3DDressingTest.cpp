// The battle's dressing on the demo battles (TORVASK_DEMO_DATA): flags, camps and the battlefield file's
// structures made alike headless and on screen, with their records, meshes and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/MeshObject.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainObjMeshInfo.h"
#include "MainCode/Battlefield/TerrainObjRecord.h"
#include "MainCode/Battlefield/TerrainObjRecordList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "Sound/SoundX.h"
#include "battlescenario/BattleScenario.h"

namespace {

using StructureKey = std::tuple<int, int, int, int, unsigned, int, int>;

// Flattens the structure list into comparable tuples. The vector keeps list order, so comparing
// two results with == demands the same structures in the same sequence, not just the same set.
// Pointers are left out, as they differ between two battles even when these are alike.
std::vector<StructureKey> Keys(const CBattlefield& field)
{
    std::vector<StructureKey> keys;
    for (const CTerrain* p : field.GetStructures())
        keys.emplace_back(p->m_nType, p->m_nId, p->GetPosition().x, p->GetPosition().y, p->m_nFlags, p->m_nArmySlot,
                          p->m_nMeshInstance);
    return keys;
}

// Goes back from a structure to its mesh info: the instance number is the record's id plus
// BATTLE_DRESSING_OBJECT_ID_OFFSET, so the record whose shifted id matches is the one that made
// it. Gives nullptr when no record matches. The pointer is borrowed from the record and must not
// outlive it.
const CTerrainObjMeshInfo* MeshOf(const CBattlefield& field, const CTerrain& structure)
{
    const CTerrainObjRecordList& records = field.GetBattlefieldInfo().m_TerrainObjRecords;
    for (int i = 0; i < records.GetCount(); ++i)
        if (records.GetAt(i)->m_nId + BATTLE_DRESSING_OBJECT_ID_OFFSET == structure.m_nMeshInstance)
            return records.GetAt(i)->m_pMeshInfo.get();
    return nullptr;
}

class DDModeBattle3DDressingDemo : public CDemoBattleModeTest {
protected:
    // The scene flag decides between an on-screen and a headless battle. The result can be null,
    // so each test asserts it before use.
    static std::unique_ptr<CDDModeBattle3D> Start(bool bCastle, bool bScene)
    {
        return StartDemoBattle({.bCastle = bCastle, .bScene = bScene});
    }
};

} // namespace

// Starts the same battle twice, headless first, and compares structures and random draws. A step
// that drew a random number only when a scene exists would make the two battles drift apart, and
// the draw count shows it.
TEST_F(DDModeBattle3DDressingDemo, HeadlessAndOnScreenTheBattleHoldsTheSameStructuresAndDraws)
{
    // The start's draws of the castle battle from seed 777, the carried flags' swings among them.
    constexpr int CASTLE_DRAWS_AFTER_INIT = 47571;
    for (const bool bCastle : {false, true}) {
        SCOPED_TRACE(bCastle ? "castle" : "field");
        std::unique_ptr<CDDModeBattle3D> pHeadless = Start(bCastle, false);
        ASSERT_NE(pHeadless, nullptr);
        // Must be read before the second start, which changes the global count.
        const int nDraws = MATH_GetRandomDrawCount();
        const std::vector<StructureKey> keys = Keys(*pHeadless->GetBattlefield());
        std::unique_ptr<CDDModeBattle3D> pShown = Start(bCastle, true);
        ASSERT_NE(pShown, nullptr);
        // Equality also needs the count to begin anew with each start; a running total would stand
        // at twice nDraws here.
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
        EXPECT_EQ(Keys(*pShown->GetBattlefield()), keys);
        if (bCastle) {
            EXPECT_EQ(nDraws, CASTLE_DRAWS_AFTER_INIT);
        }
        // Every structure whose mesh reads is drawn by its object; headless none is made.
        const C3DScrollScene* pScene = pShown->GetScrollScene();
        ASSERT_NE(pScene, nullptr);
        // Counts the structures with a mesh instance, a negative instance meaning that nothing is
        // drawn. Matching this count with the size of m_DressingObjects rules out surplus entries.
        int nDrawn = 0;
        for (const CTerrain* p : pShown->GetBattlefield()->GetStructures())
            if (p->m_nMeshInstance >= 0) {
                EXPECT_NE(pScene->GetObject(p->m_nMeshInstance), nullptr) << p->m_nId;
                ++nDrawn;
            }
        EXPECT_EQ(static_cast<int>(pShown->m_DressingObjects.size()), nDrawn);
        EXPECT_TRUE(pHeadless->m_DressingObjects.empty());
        // Flags share no mesh (each shows its own picture); the castle's structures share one per file.
        for (const auto& dressing : pShown->m_DressingObjects) {
            if (dressing.pStructure->IsFlagObject()) {
                // With both offsets taken off, the mesh id must equal the object's own number. An
                // object numbered offset + 7 needs mesh number 7 above the mesh offset, so no two
                // flags can land on one mesh.
                EXPECT_EQ(dressing.pObject->m_pMesh->GetId() - BATTLE_DRESSING_MESH_ID_OFFSET,
                          dressing.pObject->GetId() - BATTLE_DRESSING_OBJECT_ID_OFFSET);
            }
        }
    }
}

// The demo castle's scene lies away from the scene's origin: its records and defence points are scene points. The
// structures stand at the same field points as on a castle at the origin, each drawn at its field point plus
// the corner, and the gate's and walls' defence points lie in the field.
TEST_F(DDModeBattle3DDressingDemo, OnAFieldAwayFromTheScenesOriginStructuresAndTheirDrawnPlacesAgree)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true, true);
    ASSERT_NE(pMode, nullptr);
    const CPt2i corner = pMode->GetFieldCorner();
    ASSERT_EQ(corner, CPt2i(1000, 600));
    EXPECT_EQ(pMode->GetScrollScene()->GetFieldRect().GetTopLeft(), corner);
    const CBattlefield& field = *pMode->GetBattlefield();
    const CTerrainObjRecordList& records = field.GetBattlefieldInfo().m_TerrainObjRecords;
    int nChecked = 0;
    for (const CTerrain* pStructure : field.GetStructures()) {
        // Only mesh structures that came from a record can be compared; a negative m_nRecordId
        // marks one without such a record.
        if (pStructure->m_nType != TERRAIN_TYPE_MESH || pStructure->m_nRecordId < 0) continue;
        const CTerrainObjRecord* pRecord = nullptr;
        for (int i = 0; i < records.GetCount() && pRecord == nullptr; ++i)
            if (records.GetAt(i)->m_nId == pStructure->m_nRecordId) pRecord = records.GetAt(i);
        ASSERT_NE(pRecord, nullptr);
        // The gate's position is exempt from the plain shift. For the others, a record at scene
        // point (16600, 8600) with the corner (1000, 600) must stand at field point (15600, 8000).
        if (!pStructure->HasFlag(TERRAIN_GATE)) {
            EXPECT_EQ(pStructure->GetPosition(), pRecord->m_ptPosition - corner) << pStructure->m_nId;
        }
        for (const CPt2iList* pList : {&pStructure->m_DefencePoints, &pStructure->m_AttackPoints})
            for (const CPt2i& pt : *pList) EXPECT_TRUE(field.GetBounds().Contains(pt)) << pStructure->m_nId;
        ++nChecked;
    }
    // Keeps the loop from passing by having skipped nearly everything.
    EXPECT_GT(nChecked, 10);
    // The gate takes the gate points before it.
    const CTerrain* pGate = field.GetStructures().GetAt(0);
    // The gate is expected at the head of the structure list, so a change in the order of creation
    // breaks this lookup.
    ASSERT_TRUE(pGate->HasFlag(TERRAIN_GATE));
    EXPECT_FALSE(pGate->m_AttackPoints.empty());
    int nDrawn = 0;
    for (const auto& dressing : pMode->m_DressingObjects) {
        // The reverse shift, from field to scene. The field's y becomes the scene's z, as the
        // scene's y is the height.
        const CPt2i at = dressing.pStructure->GetPosition() + corner;
        EXPECT_NEAR(dressing.pObject->m_vPosition.x, float(at.x), 1.0f) << dressing.pStructure->m_nId;
        EXPECT_NEAR(dressing.pObject->m_vPosition.z, float(at.y), 1.0f) << dressing.pStructure->m_nId;
        ++nDrawn;
    }
    EXPECT_GT(nDrawn, 10);
}

TEST_F(DDModeBattle3DDressingDemo, FlagsTakeTheirMeshesBySlotAndCommandersFlagsTheirBattalionsLeaders)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(false, false);
    ASSERT_NE(pMode, nullptr);
    const CBattlefield& field = *pMode->GetBattlefield();
    // Rows go by army, slot 0 first and any other slot second; columns go by the army's flag
    // index.
    const char* const meshes[2][2] = {{"MeshObjFlag_BigFlag1_00.obj", "MeshObjFlag_BigFlag1a_00.obj"},
                                      {"MeshObjFlag_BigFlag1b_00.obj", "MeshObjFlag_BigFlag1c_00.obj"}};
    int nCarried = 0;
    for (const CTerrain* p : field.GetStructures()) nCarried += p->HasFlag(TERRAIN_CARRIED_FLAG) ? 1 : 0;
    int nLeaders = 0;
    for (const CArmy* pArmy : field.GetArmies()) {
        for (int i = 0; i < 2; ++i) {
            const CTerrainObjMeshInfo* pMesh = MeshOf(field, *pArmy->m_pFlag[i]);
            ASSERT_NE(pMesh, nullptr);
            EXPECT_EQ(pMesh->m_MeshName, meshes[pArmy->m_nSlot == 0 ? 0 : 1][i]);
            EXPECT_EQ(pMesh->m_nDisplayValue, 5);
            // Compares the last five characters of the picture's name, which must be at least that
            // long or substr throws.
            EXPECT_EQ(pMesh->m_TextureName.substr(pMesh->m_TextureName.size() - 5), i == 0 ? "1.bmp" : "2.bmp");
        }
        for (const auto& pDivision : pArmy->GetDivisions()) {
            if (pDivision->m_pCommander == nullptr) continue;
            // Cleared only after a battalion with a leader has been checked. A leaderless
            // battalion is skipped before that, so the next one with a leader still counts as
            // first and is expected to show the general's flag.
            bool bFirst = true;
            for (const CBattalion* pBattalion : pDivision->m_Battalions) {
                const CUnit* pLeader = pBattalion->GetLeaderUnit(true, false, true);
                if (pLeader == nullptr) continue;
                ++nLeaders;
                const CTerrain* pFlag = nullptr;
                for (const CTerrain* p : field.GetStructures())
                    if (p->m_pOperator == pLeader && p->HasFlag(TERRAIN_CARRIED_FLAG)) pFlag = p;
                ASSERT_NE(pFlag, nullptr);
                EXPECT_EQ(pFlag->m_nArmySlot, pArmy->m_nSlot);
                const CTerrainObjMeshInfo* pMesh = MeshOf(field, *pFlag);
                ASSERT_NE(pMesh, nullptr);
                EXPECT_EQ(pMesh->m_MeshName, bFirst ? "MeshObjFlag_BigFlag1_00.obj" : "MeshObjFlag_General_A00.obj");
                // rfind with start position 0 can match only at the beginning, which makes this a
                // prefix test.
                EXPECT_EQ(pMesh->m_TextureName.rfind(bFirst ? "MeshTex_flagGeneral_" : "MeshTex_flagCaptain_", 0), 0u);
                bFirst = false;
            }
        }
    }
    EXPECT_GT(nLeaders, 0);
    // Each leader was found to have a carried flag above; equal totals add that no carried flag is
    // left over.
    EXPECT_EQ(nCarried, nLeaders);
}

// Runs the start's steps by hand instead of through Start, because the commander has to be removed
// after the armies exist and before InitFlags looks at them.
TEST_F(DDModeBattle3DDressingDemo, ADivisionWithoutCommanderCarriesNoFlagAndNewRecordsTakeTheNextIds)
{
    std::string reason;
    CDDModeBattle3D mode(std::make_unique<CModeTransition>(CBattleScenario::MakeDemoBattleInfo(false, reason)));
    mode.InitRandomSeed();
    ASSERT_TRUE(mode.InitBattlefield());
    mode.InitWeather();
    mode.InitArmyData();
    ASSERT_TRUE(mode.LoadTerrainObjectDB());
    mode.InitStructureDressing();
    CBattlefield& field = *mode.GetBattlefield();
    CDivision* pBare = field.GetArmies().FindBySlot(0)->GetDivisionById(1);
    ASSERT_NE(pBare, nullptr);
    pBare->m_pCommander = nullptr;
    CTerrainObjRecordList& records = field.GetBattlefieldInfo().m_TerrainObjRecords;
    // Id and count are taken before InitFlags adds its records, as the check at the end measures
    // against them.
    const int nFirstFree = records.GetFirstFreeId();
    const int nBefore = records.GetCount();
    mode.InitFlags();
    for (const CTerrain* p : field.GetStructures()) {
        if (p->m_pOperator != nullptr) {
            EXPECT_NE(p->m_pOperator->m_pDivision, pBare);
        }
    }
    std::vector<int> ids;
    for (int i = 0; i < records.GetCount(); ++i) ids.push_back(records.GetAt(i)->m_nId);
    // Sorting puts the new records last, since their ids follow on from the first free one. With
    // nBefore 12 and nFirstFree 30, places 12 and 13 must hold 30 and 31.
    std::sort(ids.begin(), ids.end());
    // At least one record must have been added, or the loop below would check nothing.
    ASSERT_GT(static_cast<int>(ids.size()), nBefore);
    for (int k = 0; k < static_cast<int>(ids.size()) - nBefore; ++k)
        EXPECT_EQ(ids[static_cast<size_t>(nBefore + k)], nFirstFree + k);
}

TEST_F(DDModeBattle3DDressingDemo, CampsStandBehindDivisionZeroByTheArmysFacingAndNotInTheCastle)
{
    for (const bool bCastle : {false, true}) {
        std::unique_ptr<CDDModeBattle3D> pMode = Start(bCastle, false);
        ASSERT_NE(pMode, nullptr);
        const CBattlefield& field = *pMode->GetBattlefield();
        std::vector<int> slots;
        for (const CTerrain* p : field.GetStructures())
            if (p->HasFlag(TERRAIN_CAMP)) slots.push_back(p->m_nArmySlot);
        // The slots are compared as a list, so this also demands exactly one camp per listed army,
        // slot 0 first. In the castle only slot 0 has one.
        const std::vector<int> expected = bCastle ? std::vector<int>{0} : std::vector<int>{0, 1};
        EXPECT_EQ(slots, expected);
    }
    std::unique_ptr<CDDModeBattle3D> pMode = Start(false, false);
    ASSERT_NE(pMode, nullptr);
    const CBattlefield& field = *pMode->GetBattlefield();
    CArmy& army = *field.GetArmies().FindBySlot(0);
    const CPt2i ptFirst = army.GetDivisionById(0)->GetPosition();
    // Offsets are from division 0's position: facing 0 puts the camp 80 further along y, facing
    // 180 puts it 80 back with the other mesh, and facing 90 leaves it on the division's own
    // point.
    const struct {
        float fFacing;
        CPt2i offset;
        const char* pszMesh;
    } cases[] = {{0.0f, CPt2i(0, 80), "MeshObjCamp_CampS_00.obj"},
                 {180.0f, CPt2i(0, -80), "MeshObjCamp_CampN_00.obj"},
                 {90.0f, CPt2i(0, 0), "MeshObjCamp_CampS_00.obj"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fFacing);
        // The angle has to be set before InitCamps, which places the camp by it.
        army.m_Facing.SetAngle(c.fFacing);
        pMode->InitCamps();
        // The start already made a camp for slot 0, so the search runs through the whole list and
        // keeps the last match instead of stopping at the first.
        const CTerrain* pCamp = nullptr;
        for (const CTerrain* p : field.GetStructures())
            if (p->HasFlag(TERRAIN_CAMP) && p->m_nArmySlot == 0) pCamp = p;
        ASSERT_NE(pCamp, nullptr);
        EXPECT_EQ(pCamp->GetPosition(), ptFirst + c.offset);
        ASSERT_NE(MeshOf(field, *pCamp), nullptr);
        EXPECT_EQ(MeshOf(field, *pCamp)->m_MeshName, c.pszMesh);
    }
}

TEST_F(DDModeBattle3DDressingDemo, AStructureWhoseMeshDoesNotReadIsLeftOutHeadlessAndOnScreen)
{
    // Both paths are relative, so the test depends on the working directory being the demo data
    // folder.
    const std::filesystem::path mesh = "terrain/MeshObjKeep_PalaceBase1.obj";
    const std::filesystem::path moved = "keep.obj.away";
    std::unique_ptr<CDDModeBattle3D> pWhole = Start(true, false);
    ASSERT_NE(pWhole, nullptr);
    const size_t nWhole = Keys(*pWhole->GetBattlefield()).size();
    std::filesystem::rename(mesh, moved);
    std::unique_ptr<CDDModeBattle3D> pHeadless = Start(true, false);
    std::unique_ptr<CDDModeBattle3D> pShown = Start(true, true);
    // The file goes back before any assertion on the two battles: a failing ASSERT returns at once
    // and would leave the data without this mesh for later tests.
    std::filesystem::rename(moved, mesh);
    ASSERT_NE(pHeadless, nullptr);
    ASSERT_NE(pShown, nullptr);
    // One structure fewer, so exactly one structure of the castle uses this mesh.
    EXPECT_EQ(Keys(*pHeadless->GetBattlefield()).size(), nWhole - 1);
    EXPECT_EQ(Keys(*pShown->GetBattlefield()), Keys(*pHeadless->GetBattlefield()));
}

TEST_F(DDModeBattle3DDressingDemo, ALadderOnAPlatformIsLiftedOntoItsTop)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true, false);
    ASSERT_NE(pMode, nullptr);
    const CBattlefield& field = *pMode->GetBattlefield();
    // The demo castle's platform stands at (15600, 8000), its top 300 + 1000 above the ground.
    const CPt2i at(15600, 8000);
    const double dGround = field.GetAltitude(at, true, false, nullptr);
    // The result is measured from the platform's top: 30 below it gives -30.
    EXPECT_DOUBLE_EQ(pMode->GetHeightAbovePlatform(at, dGround + 1300.0 - 30.0), -30.0);
    CUnit* pCarrier = *field.GetUnits().begin();
    // Heights are above the ground. 1270 lies 30 under the top at 1300 and is raised to it; 1330
    // is already above and stays.
    const struct {
        int nHeight;
        double dDrawn;
    } cases[] = {{1270, dGround + 1300.0}, {1330, dGround + 1330.0}};
    for (const auto& c : cases) {
        CTerrain ladder(TERRAIN_TYPE_MESH, 9999, COrientation(), at, PT2I_NONE);
        ladder.m_nFlags = TERRAIN_LADDER;
        ladder.m_nHeight = c.nHeight;
        ladder.m_pOperator = pCarrier;
        CMeshObject object;
        // Replaces the whole list with one entry that points at this pass's local ladder and
        // object, so that AnimateDressingObjects handles nothing else.
        pMode->m_DressingObjects.assign(1, {&ladder, &object, 0u});
        pMode->AnimateDressingObjects();
        EXPECT_NEAR(object.m_vPosition.y, c.dDrawn, 0.01) << c.nHeight;
    }
    // The last entry still points at locals that are gone, so it must not stay in the mode.
    pMode->m_DressingObjects.clear();
}

TEST_F(DDModeBattle3DDressingDemo, TheSoundTableLoadsWithTheSameThreeDrawsAsWithoutSound)
{
    // Set before Init, because SDL reads the driver's name when audio starts. The dummy driver
    // needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Both arrays are indexed by bSound: 0 for the silent pass, 1 for the pass with sound.
    int anFiles[2][3] = {};
    int anDraws[2] = {};
    for (const bool bSound : {false, true}) {
        if (bSound) {
            GAME_Globals().pSound = std::make_unique<CSoundX>();
            ASSERT_EQ(GAME_GetSound()->Init(nullptr, true), S_OK);
            GAME_GetSound()->SetFileNameFunction([](int nFileId) { return FILE_GetFileName(nFileId); });
        }
        std::string reason;
        CDDModeBattle3D mode(std::make_unique<CModeTransition>(CBattleScenario::MakeDemoBattleInfo(false, reason)));
        mode.InitRandomSeed();
        ASSERT_TRUE(mode.InitBattlefield());
        mode.InitWeather();
        mode.InitArmyData();
        // Taken right before InitSound, so the draws of the earlier steps don't count.
        const int nBefore = MATH_GetRandomDrawCount();
        mode.InitSound();
        anDraws[bSound] = MATH_GetRandomDrawCount() - nBefore;
        // Copied out because the mode ends with this pass, while the two passes are compared after
        // the loop.
        std::copy(std::begin(mode.m_anBattleSoundFiles), std::end(mode.m_anBattleSoundFiles), anFiles[bSound]);
    }
    EXPECT_EQ(anDraws[0], 3);
    EXPECT_EQ(anDraws[1], 3);
    EXPECT_TRUE(std::equal(std::begin(anFiles[0]), std::end(anFiles[0]), anFiles[1]));
    CSoundX& sound = *GAME_GetSound();
    // Ids 0 to 14 and 20 to 30 must be loaded and 15 to 19 must not: 14 is found, 15 is not, 20 is
    // again.
    for (int nId = 0; nId <= 30; ++nId)
        EXPECT_EQ(sound.FindSound(nId) != nullptr, nId <= 14 || nId >= 20) << nId;
    // The demo field is split into its zones.
    CRect zone;
    EXPECT_TRUE(sound.GetZoneRect(0, zone));
    // The sound object is global, so it is dropped here to let later tests in the same process
    // start without it.
    GAME_Globals().pSound.reset();
}
