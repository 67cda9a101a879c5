// CDDModeBattle3D: the dressing objects (flags, camps, the battlefield file's mesh structures) on the field
// and in the scene, and their animation per frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <cmath>
#include <memory>

#include "Engine/Renderer.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/Material.h"
#include "Engine3D/Mesh.h"
#include "Engine3D/MeshObject.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Battle3D/DressingFrames.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Battlefield/TerrainObjMeshInfo.h"
#include "MainCode/Battlefield/TerrainObjRecord.h"
#include "MainCode/Battlefield/TerrainObjRecordList.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/Mat3f.h"
#include "Math/Quatf.h"
#include "System/Log.h"

namespace {

// Puts flags, camps and mesh structures on the field and poses them in every frame. The methods
// for army, commander and castle flags and for camps each fill an SDressingSpec;
// MakeDressingObject turns it into a terrain record and, if there is a scroll scene, a mesh object
// through LoadTerrainObject. DressMeshStructures does the same for structures that already have a
// record. Both add the structure and its object to m_DressingObjects, which AnimateDressingObjects
// walks. Structures hold field coordinates while records and objects hold scene coordinates, and
// GetFieldCorner is the difference between them.
constexpr float DRESSING_DEGREES_TO_RADIANS = 0.017453292f;
// A height far under the terrain, which hides an object without taking it out of the scene.
constexpr float DRESSING_BELOW_GROUND = -50000.0f;
constexpr const char* DRESSING_DEFAULT_FAMILY = "Vorsan";
// The first index is 0 for the army in slot 0 and 1 for any other slot; the second is which of the
// army's two flags it is.
constexpr const char* DRESSING_ARMY_FLAG_MESHES[2][2] = {
    {"MeshObjFlag_BigFlag1_00.obj", "MeshObjFlag_BigFlag1a_00.obj"},
    {"MeshObjFlag_BigFlag1b_00.obj", "MeshObjFlag_BigFlag1c_00.obj"}};
constexpr int DRESSING_FLAG_FRAMES = 5;

// A name from data or a person that becomes part of a file name: no folder, drive or parent in it.
bool IsPlainDressingName(const std::string& name)
{
    // Single dots pass, so "MeshTex_camp.bmp" is accepted, while "a/b.bmp", "C:x.bmp" and "..x"
    // are refused.
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

// The rotation of a dressing object's present angles: roll about z, the swing about y, the tilt about x.
CQuatf DressingEulerRotation(const CTerrain& structure)
{
    // The stored angles are degrees, and the swing is reversed on the way: a swing of 90 becomes a
    // turn of 270.
    const CMat3f matrix = MATH_GetRotationMatrixZYX(structure.m_fTilt * DRESSING_DEGREES_TO_RADIANS,
                                                    (360.0f - structure.m_fSwing) * DRESSING_DEGREES_TO_RADIANS,
                                                    structure.m_fRoll * DRESSING_DEGREES_TO_RADIANS);
    CQuatf rotation;
    rotation.FromRotationMatrix(matrix);
    return rotation;
}

CQuatf DressingAxisRotation(float fDegrees, const CVec3f& axis)
{
    CQuatf rotation;
    rotation.FromAngleAxis(fDegrees * DRESSING_DEGREES_TO_RADIANS, axis);
    return rotation;
}

void SetDressingFrames(CMeshObject& object, int nCurrent, int nNext, float fBlend)
{
    object.m_nCurrentFrame = nCurrent;
    object.m_nNextFrame = nNext;
    object.m_fFrameWeight = fBlend;
}

} // namespace

// The mesh reader is made on the first call and needs no scene, so the answer can be had without a
// screen too.
bool CDDModeBattle3D::IsDressingMeshReadable(const std::string& meshName)
{
    if (!m_pDressingMeshes) m_pDressingMeshes = std::make_shared<CStructureMeshes>(GAME_GetDataPrefix());
    return m_pDressingMeshes->CanLoad(meshName);
}

int CDDModeBattle3D::GetDressingTexture(const std::string& textureName)
{
    const auto found = m_DressingTextureIds.find(textureName);
    if (found != m_DressingTextureIds.end()) return found->second;
    // Ids follow the order of first request: with three names in the map, the next one gets the
    // first id plus 3. This relies on names staying in the map, because removing one would make a
    // later name repeat an id in use.
    const int nId = BATTLE_DRESSING_TEXTURE_ID_FIRST + static_cast<int>(m_DressingTextureIds.size());
    if (nId >= BATTLE_DRESSING_TEXTURE_ID_FIRST + BATTLE_DRESSING_TEXTURE_ID_COUNT) {
        LOG_Write(LOG_LEVEL_WARNING, "Dressing texture %s: no texture id is left\n", textureName.c_str());
        // This -1 is not stored in the map, and LoadTerrainObject writes it into the material as
        // the texture id.
        return -1;
    }
    const std::string folder = std::string(GAME_GetDataPrefix()) + B3D_MESH_FOLDER;
    const bool bPlain = IsPlainDressingName(textureName);
    if (!bPlain)
        LOG_Write(LOG_LEVEL_WARNING, "Dressing texture \"%s\" names a folder; the default picture is used\n",
                  textureName.c_str());
    if (CRenderer* pRenderer = GAME_GetRenderer()) {
        // A name that is not plain fails the first test, so it is never joined to the folder and
        // loaded.
        if (!bPlain || !pRenderer->LoadTexture((folder + textureName).c_str(), nId, "", true)) {
            // The name's ending picks the stand-by picture: "MeshTex_FlagBig1_Vorsan1.bmp" falls
            // back to Default1, while "MeshTex_camp.bmp" and names ending in 2.bmp fall back to
            // Default2.
            const bool bFirst = textureName.find("1.bmp") != std::string::npos;
            const std::string fallback =
                folder + (bFirst ? "MeshTex_FlagBig1_Default1.bmp" : "MeshTex_FlagBig1_Default2.bmp");
            pRenderer->LoadTexture(fallback.c_str(), nId, "", false);
        }
    }
    // The id is remembered even when the fallback was used, so a missing file is tried only once.
    m_DressingTextureIds[textureName] = nId;
    return nId;
}

// Returns null, leaving no scene object for the record, if a precondition, the mesh or the object
// fails. The caller's structure stays on the field either way.
CMeshObject* CDDModeBattle3D::LoadTerrainObject(CTerrainObjRecord& record, bool bSeparateMesh)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !record.m_pMeshInfo || !m_pBattlefield) return nullptr;
    // The mesh id and the object id are both the record id plus a fixed offset, so the range is
    // checked before either is formed.
    if (record.m_nId < 0 || record.m_nId >= BATTLE_DRESSING_RECORD_ID_COUNT) {
        LOG_Write(LOG_LEVEL_WARNING, "Terrain object %d: its id gives no scene object\n", record.m_nId);
        return nullptr;
    }
    const CTerrainObjMeshInfo& info = *record.m_pMeshInfo;
    if (!IsDressingMeshReadable(info.m_MeshName)) return nullptr;
    const std::string path =
        CBattlefield::MapFileName(std::string(GAME_GetDataPrefix()) + B3D_MESH_FOLDER + info.m_MeshName);
    // A separate mesh is asked for when the picture must not be shared: texture and lighting are
    // written into the mesh's own materials below, so two flags using one mesh would overwrite
    // each other's.
    CMesh* pMesh = bSeparateMesh ? nullptr : pScene->FindMeshByFileName(path.c_str());
    if (pMesh == nullptr) {
        const int nMeshId = record.m_nId + BATTLE_DRESSING_MESH_ID_OFFSET;
        pMesh = pScene->NewMesh(nMeshId);
        if (pMesh == nullptr || !pScene->LoadMeshFile(pMesh, path.c_str(), 0)) {
            LOG_Write(LOG_LEVEL_WARNING, "Terrain object %d: mesh %s does not load\n", record.m_nId, path.c_str());
            // The mesh was registered before its file was read, so a failed load takes it out
            // again.
            if (pMesh != nullptr) pScene->RemoveMesh(nMeshId, true);
            return nullptr;
        }
        // Values from 2 to 11 are a number of animation frames to load; anything else leaves the
        // mesh without them. A mesh found by file name skips this, because it was set up on its
        // first load.
        if (info.m_nDisplayValue > 1 && info.m_nDisplayValue <= 11)
            pMesh->LoadAnimationFrames(path.c_str(), info.m_nDisplayValue);
    }
    // The object id comes from this record, but the mesh id is asked of the mesh, since a shared
    // mesh carries the id of the record that loaded it first.
    CMeshObject* pObject =
        pScene->NewObject(record.m_nId + BATTLE_DRESSING_OBJECT_ID_OFFSET, pMesh->GetId(), false, false);
    if (pObject == nullptr) return nullptr;
    // The record's position is in scene coordinates, while the altitude lookup takes field
    // coordinates. With the record at (1500, 900) and the corner at (500, 400), the lookup uses
    // (1000, 500).
    const CPt2i ptField = record.m_ptPosition - GetFieldCorner();
    pObject->m_vPosition = CVec3f(static_cast<float>(record.m_ptPosition.x),
                                  static_cast<float>(m_pBattlefield->GetAltitude(ptField, true, false, nullptr)) +
                                      record.m_fHeight,
                                  static_cast<float>(record.m_ptPosition.y));
    std::vector<CMaterial>& materials = pMesh->GetMaterials();
    // The lines below write to the first material, so a mesh that has none is given one.
    if (materials.empty()) materials.emplace_back();
    // A record without a picture keeps the one its mesh names.
    if (!info.m_TextureName.empty()) materials[0].m_nTextureId = GetDressingTexture(info.m_TextureName);
    // Keeps the texture id set just above, because CopyMaterialLighting puts the target's own
    // texture back.
    CopyMaterialLighting(materials[0], GetLightingMaterial(false));
    pMesh->Touch();
    // The object takes its copies only now, when the material has both its picture and its
    // lighting.
    pObject->m_material = materials[0];
    pObject->m_keptMaterial = materials[0];
    CMat3f matrix;
    matrix.FromEulerAnglesXYZ(0.0f, -record.m_Facing.GetAngle() * DRESSING_DEGREES_TO_RADIANS, 0.0f);
    pObject->m_qRotation.FromRotationMatrix(matrix);
    pObject->m_qRotation2 = pObject->m_qRotation;
    return pObject;
}

// Creates the record behind a structure and links the two. A null pRecord means that the
// structure's states are already set and must not be initialised again.
void CDDModeBattle3D::MakeDressingObject(CTerrain& structure, const SDressingSpec& spec,
                                         const CTerrainRectRecord* pRecord)
{
    CBattlefield& field = *m_pBattlefield;
    CTerrainObjRecordList& records = field.GetBattlefieldInfo().m_TerrainObjRecords;
    auto pNew = std::make_unique<CTerrainObjRecord>();
    // The free id is looked up before the record joins the list below.
    pNew->m_nId = records.GetFirstFreeId();
    pNew->m_nType = TERRAIN_TYPE_MESH;
    pNew->m_ptPosition = structure.GetPosition() + GetFieldCorner();
    pNew->m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
    pNew->m_pMeshInfo->m_MeshName = spec.meshName;
    pNew->m_pMeshInfo->m_TextureName = spec.textureName;
    pNew->m_pMeshInfo->m_nDisplayValue = spec.nFrameCount;
    pNew->m_pMeshInfo->m_bDisplayFlag = false;
    pNew->m_nFlags = static_cast<int>(spec.nFlags);
    structure.m_nFlags = spec.nFlags;
    structure.m_nArmySlot = spec.nArmySlot;
    // Without a bearer the structure keeps the operator it already has.
    if (spec.pBearer != nullptr) structure.m_pOperator = spec.pBearer;
    // The reference is taken before the pointer is moved into the list, since pNew is empty after
    // that; the record itself stays where it is.
    CTerrainObjRecord& record = *pNew;
    records.Add(std::move(pNew));
    // The id is the same headless and on screen: the simulation's copy of a structure does not depend on the
    // screen.
    const bool bReadable = record.m_nId >= 0 && record.m_nId < BATTLE_DRESSING_RECORD_ID_COUNT &&
                           IsDressingMeshReadable(spec.meshName);
    // The same sum as the object id in LoadTerrainObject, so record 7 gives the offset plus 7. It
    // is -1 when the id is out of range or the mesh cannot be read.
    structure.m_nMeshInstance = bReadable ? record.m_nId + BATTLE_DRESSING_OBJECT_ID_OFFSET : -1;
    if (bReadable && GetScrollScene() != nullptr) {
        CMeshObject* pObject = LoadTerrainObject(record, spec.bSeparateMesh);
        // The turn count is stored as it stands now, so the first animated frame does not take an
        // old turn for a new one.
        if (pObject != nullptr)
            m_DressingObjects.push_back({&structure, pObject, structure.m_LastTurnStep.nCount});
    }
    if (pRecord != nullptr) structure.InitStates(*pRecord, &field);
}

// Finds the name that goes into the flag's picture file. With a nation it is the family name of
// the person in charge; with a commander but no nation, in game kind 2, it is the table name of
// side 0's nation. In every other case, a nation without such a person included, the default
// stays.
std::string CDDModeBattle3D::GetFlagFamilyName(const CArmy& army) const
{
    const CDivision* pFirst = army.GetDivisionById(0);
    const CPerson* pCommander = pFirst != nullptr ? pFirst->m_pCommander : nullptr;
    const CNation* pClan = pCommander != nullptr ? pCommander->GetNation() : nullptr;
    std::string name = DRESSING_DEFAULT_FAMILY;
    if (pClan != nullptr) {
        if (const CPerson* pHead = pClan->GetPersonInCharge(true)) name = pHead->m_szFamilyName;
    } else if (pCommander != nullptr && m_BattleInfo.m_nGameKind == 2) {
        name = CNation::GetTableName(m_BattleInfo.m_Sides[0].m_nNationID);
    }
    // Checked here as well as in GetDressingTexture, so that a bad name still gives the default
    // family's flag and not the general fallback picture.
    if (!IsPlainDressingName(name)) {
        LOG_Write(LOG_LEVEL_WARNING, "Flag family name \"%s\" names a folder; the flag shows \"%s\"\n", name.c_str(),
                  DRESSING_DEFAULT_FAMILY);
        name = DRESSING_DEFAULT_FAMILY;
    }
    return name;
}

// Gives -1 when the game kind is not 2 or no connected player holds the slot.
int CDDModeBattle3D::GetFlagColour(int nArmySlot) const
{
    if (m_BattleInfo.m_nGameKind != 2) return -1;
    const CMultiPlayerInfoList& players = m_BattleInfo.m_Players;
    // Held until the method returns, so the player list cannot change during the walk by anyone
    // who takes the same lock.
    std::lock_guard<std::recursive_mutex> lock(players.GetLock());
    for (const auto& pPlayer : players.m_ConnectedPlayers)
        if (pPlayer != nullptr && pPlayer->m_nSlot == nArmySlot) return pPlayer->m_nColour;
    return -1;
}

void CDDModeBattle3D::DressArmyFlags(CArmy& army)
{
    const std::string family = GetFlagFamilyName(army);
    const auto& meshes = DRESSING_ARMY_FLAG_MESHES[army.m_nSlot == 0 ? 0 : 1];
    for (int i = 0; i < 2; ++i) {
        CFlag* pFlag = army.m_pFlag[i];
        if (pFlag == nullptr) continue;
        SDressingSpec spec;
        spec.meshName = meshes[i];
        // For the family Vorsan the two flags use "MeshTex_FlagBig1_Vorsan1.bmp" and
        // "MeshTex_FlagBig1_Vorsan2.bmp".
        spec.textureName = "MeshTex_FlagBig1_" + family + (i == 0 ? "1.bmp" : "2.bmp");
        spec.nFrameCount = DRESSING_FLAG_FRAMES;
        // Flags and slot are copied from the flag itself because MakeDressingObject writes the
        // spec's values back to it; left unset, they would replace the flag's own.
        spec.nFlags = pFlag->m_nFlags;
        spec.nArmySlot = pFlag->m_nArmySlot;
        spec.bSeparateMesh = true;
        // The flag's states come from its kind's database record already.
        MakeDressingObject(*pFlag, spec, nullptr);
    }
}

// Adds an empty mesh structure and returns it for the caller to place. The id is one above the
// highest in the list and is read before the new structure joins it.
CTerrain& CDDModeBattle3D::AddDressingStructure()
{
    CTerrainList& structures = m_pBattlefield->GetStructures();
    auto pStructure = std::make_unique<CTerrain>();
    pStructure->m_nType = TERRAIN_TYPE_MESH;
    pStructure->m_nId = structures.GetMaxId() + 1;
    CTerrain& structure = *pStructure;
    structures.Add(std::move(pStructure));
    return structure;
}

// Gives a flag to each battalion that has a leader unit, in divisions that have a commander. The
// leader carries the flag, and the picture is always built from the division's commander.
void CDDModeBattle3D::InitCommanderFlags(CArmy& army)
{
    const int nColour = GetFlagColour(army.m_nSlot);
    for (const auto& pDivision : army.GetDivisions()) {
        CPerson* pCommander = pDivision->m_pCommander;
        if (pCommander == nullptr) continue;
        int nBattalion = 0;
        for (const CBattalion* pBattalion : pDivision->m_Battalions) {
            // The count goes up before the leader is checked, so only the battalion listed first
            // can have the big flag. If that one has no leader, the next battalion does not take
            // over the big flag.
            const bool bGeneral = nBattalion++ == 0;
            CUnit* pLeader = pBattalion != nullptr ? pBattalion->GetLeaderUnit(true, false, true) : nullptr;
            if (pLeader == nullptr) continue;
            SDressingSpec spec;
            spec.meshName = bGeneral ? "MeshObjFlag_BigFlag1_00.obj" : "MeshObjFlag_General_A00.obj";
            spec.textureName = pCommander->BuildFlagTextureNames(!bGeneral, nColour);
            spec.nFrameCount = DRESSING_FLAG_FRAMES;
            spec.nFlags = TERRAIN_CARRIED_FLAG;
            spec.nArmySlot = army.m_nSlot;
            // The bearer becomes the structure's operator, whose position decides in
            // AnimateDressingObject whether the flag is shown.
            spec.pBearer = pLeader;
            spec.bSeparateMesh = true;
            CTerrain& structure = AddDressingStructure();
            structure.SetPosition(pLeader->GetPosition());
            // A new structure has no states yet, so it gets those of a default record, unlike the
            // army flags, which pass null.
            const CTerrainRectRecord defaults;
            MakeDressingObject(structure, spec, &defaults);
        }
    }
}

// Plants a flag at every point of the battlefield's first two point lists, each list with its own
// mesh. The picture's name joins the nation's colour name and the family name of the person in
// charge; if that file does not load, GetDressingTexture uses its Default1 picture.
void CDDModeBattle3D::InitCastleFlags(CArmy& army)
{
    const CBattlefieldInfo& info = m_pBattlefield->GetBattlefieldInfo();
    const CDivision* pFirst = army.GetDivisionById(0);
    const CPerson* pCommander = pFirst != nullptr ? pFirst->m_pCommander : nullptr;
    const CNation* pClan = pCommander != nullptr ? pCommander->GetNation() : nullptr;
    std::string name;
    std::string colour;
    if (pClan != nullptr) {
        if (const CPerson* pHead = pClan->GetPersonInCharge(true)) name = pHead->m_szFamilyName;
        colour = CNation::GetColorName(pClan->m_nColourId);
    }
    // The point lists are held by reference, so the table copies no points.
    const struct {
        const CPt2iList& points;
        const char* pszMesh;
    } lists[] = {{info.m_GroupPointLists[0], "MeshObjFlag_BigFlag1_04.obj"},
                 {info.m_GroupPointLists[1], "MeshObjFlag_CastleSmallFlag2_00.obj"}};
    for (const auto& list : lists)
        for (const CPt2i& point : list.points) {
            SDressingSpec spec;
            spec.meshName = list.pszMesh;
            spec.textureName = "MeshTex_FlagBig1_" + colour + "_" + name + "1.bmp";
            spec.nFrameCount = DRESSING_FLAG_FRAMES;
            spec.nFlags = TERRAIN_CARRIED_FLAG;
            spec.nArmySlot = 1;
            spec.bSeparateMesh = true;
            CTerrain& structure = AddDressingStructure();
            // The battlefield's flag points are scene points, like its two big-flag points.
            structure.SetPosition(point - m_ptFieldCorner);
            const CTerrainRectRecord defaults;
            MakeDressingObject(structure, spec, &defaults);
        }
}

// Pitches one camp for each army at the position of its division 0. Garrisons of a castle get
// none.
void CDDModeBattle3D::InitCamps()
{
    for (CArmy* pArmy : m_pBattlefield->GetArmies()) {
        if (pArmy->m_bCastleGarrison) continue;
        // An army without its first division has nowhere to pitch its camp: it gets none.
        const CDivision* pFirst = pArmy->GetDivisionById(0);
        if (pFirst == nullptr) {
            LOG_Write(LOG_LEVEL_WARNING, "InitCamps: army %d has no division 0 and no camp\n", pArmy->m_nSlot);
            continue;
        }
        const int nCompass = pArmy->m_Facing.GetCompass8();
        SDressingSpec spec;
        spec.meshName = nCompass == 4 ? "MeshObjCamp_CampN_00.obj" : "MeshObjCamp_CampS_00.obj";
        spec.textureName = "MeshTex_camp.bmp";
        spec.nFlags = TERRAIN_CAMP;
        spec.nArmySlot = pArmy->m_nSlot;
        // Only compass values 0 and 4 move the camp, by 80 along y. For a division at (1000,
        // 2000), value 4 gives (1000, 1920) and value 0 gives (1000, 2080); any other value puts
        // the camp on the division itself.
        const CPt2i offset = nCompass == 0 ? CPt2i(0, 80) : nCompass == 4 ? CPt2i(0, -80) : CPt2i(0, 0);
        CTerrain& structure = AddDressingStructure();
        structure.SetPosition(pFirst->GetPosition() + offset);
        const CTerrainRectRecord defaults;
        MakeDressingObject(structure, spec, &defaults);
    }
}

// The result is negative when the height lies below the platform: 100 against a platform at 130
// gives -30. It is zero where there is no platform, so zero does not prove that one is there.
double CDDModeBattle3D::GetHeightAbovePlatform(const CPt2i& ptField, double dHeight)
{
    if (!m_pBattlefield) return 0.0;
    if (!m_pPlatformStructures) m_pPlatformStructures = std::make_shared<CTerrainList>();
    // The list is a scratch list kept between calls, so it is emptied before each search. Only the
    // first platform found counts.
    m_pPlatformStructures->Clear();
    m_pBattlefield->FindPlatformAt(ptField, *m_pPlatformStructures);
    const CTerrain* pFirst = m_pPlatformStructures->GetAt(0);
    return pFirst != nullptr ? dHeight - pFirst->GetPlatformAltitude() : 0.0;
}

// Updates every dressing object for one frame. The phase falls from 1 towards 0 within each second
// and then starts again: 250 milliseconds into the second it is 0.75.
void CDDModeBattle3D::AnimateDressingObjects()
{
    if (!m_pBattlefield) return;
    const CBattlefield& field = *m_pBattlefield;
    const CRect bounds = field.GetBounds();
    const CPt2i corner = GetFieldCorner();
    // One reading of the clock a frame: every object turns at the frame's phase.
    const float fPhase = 1.0f - static_cast<float>(s_pfnMillisecondClock() % 1000) * 0.001f;
    for (SDressingObject& dressing : m_DressingObjects)
        AnimateDressingObject(dressing, bounds, corner, fPhase);
}

// The kinds are tested in a fixed order (flag, gate, self-placing, ladder) and the first match
// decides. A structure of none of these kinds stays as LoadTerrainObject placed it.
void CDDModeBattle3D::AnimateDressingObject(SDressingObject& dressing, const CRect& bounds, const CPt2i& corner,
                                            float fPhase)
{
    const CTerrain& structure = *dressing.pStructure;
    CMeshObject& object = *dressing.pObject;
    const CPt2i at = structure.GetPosition();
    const auto ground = [&]() {
        return static_cast<float>(m_pBattlefield->GetAltitude(at, true, false, nullptr));
    };
    // Field x and y become scene x and z, with the corner added; the height is the scene's y.
    const auto placeOnField = [&](float fHeight) {
        object.m_vPosition = CVec3f(static_cast<float>(at.x + corner.x), fHeight, static_cast<float>(at.y + corner.y));
    };
    if (structure.IsFlagObject()) {
        if (structure.HasFlag(TERRAIN_CARRIED_FLAG) && structure.m_pOperator != nullptr) {
            // When the bearer is off the field the flag is sunk out of sight, and its frames and
            // rotation are left alone. It comes back up once the bearer is inside again, because
            // the placing below sets the whole position.
            if (!bounds.Contains(structure.m_pOperator->GetPosition())) {
                object.m_vPosition.y = DRESSING_BELOW_GROUND;
                return;
            }
            placeOnField(ground());
        }
        // The object's present frames go in as starting values, so whatever B3D_AnimateFlagFrames
        // leaves unchanged stays as it was.
        SDressingFrames frames{object.m_nCurrentFrame, object.m_nNextFrame, object.m_fFrameWeight};
        B3D_AnimateFlagFrames(structure, fPhase, frames);
        SetDressingFrames(object, frames.nCurrentFrame, frames.nNextFrame, frames.fBlend);
        // In state 4 the flag keeps the rotation it had last.
        if (structure.GetCurrentState() != 4) object.m_qRotation = DressingEulerRotation(structure);
    } else if (structure.HasFlag(TERRAIN_GATE)) {
        // A gate stays where it was placed; only its frames and its turn about the vertical axis
        // change.
        SetDressingFrames(object, structure.m_nAnimFrame, structure.GetNextFrame(), fPhase);
        object.m_qRotation = DressingAxisRotation(-structure.m_fSwing, CVec3f(0.0f, 1.0f, 0.0f));
    } else if (structure.HasFlag(TERRAIN_SELF_PLACING)) {
        placeOnField(ground() + static_cast<float>(structure.m_nHeight));
        SetDressingFrames(object, structure.m_nAnimFrame, structure.GetNextFrame(), fPhase);
        // The angle stepped last sets the rotation alone, about its own axis; angles that snapped onto their
        // target or stood still leave it.
        const CTerrain::STurnStep& step = structure.m_LastTurnStep;
        // A count that differs from the stored one means that the structure has turned since this
        // object was last animated. Axis 0 is x, 1 is z and 2 is y.
        if (step.nCount != dressing.nTurnSteps && step.nAxis >= 0 && step.nAxis < 3) {
            const CVec3f axes[3] = {CVec3f(1.0f, 0.0f, 0.0f), CVec3f(0.0f, 0.0f, 1.0f), CVec3f(0.0f, 1.0f, 0.0f)};
            object.m_qRotation = DressingAxisRotation(step.fDegrees, axes[step.nAxis]);
        }
        // Stored on every pass, so that one turn is applied once.
        dressing.nTurnSteps = step.nCount;
    } else if (structure.HasFlag(TERRAIN_LADDER)) {
        if (!bounds.Contains(at)) {
            object.m_vPosition.y = DRESSING_BELOW_GROUND;
            return;
        }
        const int nTarget = structure.GetTargetState();
        const int nCurrent = structure.GetCurrentState();
        const float h = ground() + static_cast<float>(structure.m_nHeight);
        // In these states the ladder stands at ground height plus its own height.
        if (nTarget == 3 || nTarget == 4 || nCurrent == 2) {
            placeOnField(h);
        } else if (structure.m_pOperator != nullptr && nCurrent == 0) {
            // A ladder with an operator is lifted onto a platform above it: at height 100 under a
            // platform at 130, d is -30 and the ladder goes to 130. Where d is zero or more it
            // stays at h.
            const double d = GetHeightAbovePlatform(at, h);
            placeOnField(d < 0.0 ? static_cast<float>(h - d) : h);
        }
        SetDressingFrames(object, 0, 0, fPhase);
        // For target states above 2 the last rotation is kept.
        if (nTarget <= 2) object.m_qRotation = DressingEulerRotation(structure);
    }
}

// Links the structures that come with a record to scene objects. Structures of other types,
// without a record or with a record id out of range are passed over.
void CDDModeBattle3D::DressMeshStructures()
{
    CTerrainObjRecordList& records = m_pBattlefield->GetBattlefieldInfo().m_TerrainObjRecords;
    for (CTerrain* pStructure : m_pBattlefield->GetStructures()) {
        if (pStructure->m_nType != TERRAIN_TYPE_MESH || pStructure->m_nRecordId < 0) continue;
        const int nRecordId = pStructure->m_nRecordId;
        if (nRecordId >= BATTLE_DRESSING_RECORD_ID_COUNT) continue;
        // Set before the scene is tested, so the structure holds the same value with or without a
        // screen.
        pStructure->m_nMeshInstance = nRecordId + BATTLE_DRESSING_OBJECT_ID_OFFSET;
        if (GetScrollScene() == nullptr) continue;
        for (int i = 0; i < records.GetCount(); ++i) {
            CTerrainObjRecord* pRecord = records.GetAt(i);
            if (pRecord == nullptr || pRecord->m_nId != nRecordId || pRecord->m_nType != TERRAIN_TYPE_MESH) continue;
            // Meshes may be shared here, so structures that use the same mesh file can show one
            // mesh.
            if (CMeshObject* pObject = LoadTerrainObject(*pRecord, false))
                m_DressingObjects.push_back({pStructure, pObject, pStructure->m_LastTurnStep.nCount});
            // The first matching record ends the search, even if its object could not be made.
            break;
        }
    }
}
