// CDDModeBattle3D: the battlefield's dressing textures (detail-texture objects, water boxes) and the terrain
// icons of its structures.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "BattleSceneIds.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/Billboard.h"
#include "Engine3D/DetailTextureObj.h"
#include "Engine3D/MeshObject.h"
#include "Engine3D/WaterBox.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/Log.h"

namespace {

constexpr const char* SHADOW_SUFFIX = "shadow.bmp";
// Must equal the length of SHADOW_SUFFIX, since IsShadowName cuts exactly this many characters
// from the end of a name.
constexpr size_t SHADOW_SUFFIX_LENGTH = 10;
// Moves the ids of water meshes and objects away from those of the detail textures, which enter
// the same scene under their own m_nId.
constexpr int WATER_OBJECT_OFFSET = 15001;

// The index of a picture name in the pass's map: a new name gets the next index.
int DressingNameIndex(CStrToIntMap& names, const std::string& name, bool& bNew)
{
    int nIndex = -1;
    bNew = !names.Lookup(name.c_str(), nIndex);
    if (bNew) {
        // The count is read before the name is added, so indices run from 0 without gaps in order
        // of first appearance. The names a, b, a give 0, 1, 0, with bNew false for the last.
        nIndex = names.GetCount();
        names.Set(name.c_str(), nIndex);
    }
    return nIndex;
}

// The length test comes first because the subtraction would wrap round for a shorter name. The
// comparison is case-sensitive: "Shadow.bmp" does not count as a shadow.
bool IsShadowName(const std::string& name)
{
    return name.size() >= SHADOW_SUFFIX_LENGTH &&
           name.compare(name.size() - SHADOW_SUFFIX_LENGTH, SHADOW_SUFFIX_LENGTH, SHADOW_SUFFIX) == 0;
}

// Returns a reference into the mesh's own material list, adding a default entry to an empty one.
// It must not be kept across a change to that list.
CMaterial& DressingFirstMaterial(CMesh& mesh)
{
    if (mesh.GetMaterials().empty()) mesh.GetMaterials().emplace_back();
    return mesh.GetMaterials().front();
}

} // namespace

// Accepts a bare file name only: null, empty, and names holding a slash, backslash, colon or two
// dots in a row are refused. The name thus can't lead out of the folder it is appended to. A
// harmless "a..b" is refused as well.
bool CDDModeBattle3D::IsSafeDataName(const char* pszName)
{
    if (pszName == nullptr || *pszName == '\0') return false;
    return std::strpbrk(pszName, "/\\:") == nullptr && std::strstr(pszName, "..") == nullptr;
}

// Gives the id of the structure's billboard instance, or -1 when its kind or its id is out of
// range. Flagged and other structures have separate id ranges, so the result changes when the
// flags do.
int CDDModeBattle3D::GetStructureInstanceId(const CTerrain& structure)
{
    // Only a kind of the database has an icon to show (the dressing objects' kind 1001 lies outside it).
    if (structure.m_nType < 0 || structure.m_nType >= CTerrainRectDB::SLOT_COUNT) return -1;
    if (structure.m_nId < 0 || structure.m_nId >= BATTLE_STRUCTURE_ID_COUNT) return -1;
    // Either of the two bits is enough. A structure with id 12 and only 0x1000 set gets the first
    // flagged id plus 12.
    const bool bFlagged = (structure.m_nFlags & 0x1001000u) != 0;
    return (bFlagged ? BATTLE_FLAGGED_STRUCTURE_INSTANCE_FIRST : BATTLE_STRUCTURE_INSTANCE_FIRST) + structure.m_nId;
}

// Loads one icon sheet per kind, not per structure, and leaves the scene unchanged for a kind
// without a record or with a refused name.
void CDDModeBattle3D::LoadTerrainIcon(const CTerrain& structure)
{
    C3DScene* pScene = Get3DScene();
    const int k = structure.m_nType;
    if (pScene == nullptr || k == DRESSING_KIND) return;
    // The kind comes from the battlefield file: only an existing record of the database gives an icon.
    const CTerrainRectRecord* pRecord =
        k >= 0 && k < m_TerrainRectDB.GetCount() ? m_TerrainRectDB.GetRecord(k) : nullptr;
    if (pRecord == nullptr) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::LoadTerrainIcon - structure %d of kind %d: no such kind\n",
                  structure.m_nId, k);
        return;
    }
    const int b = k + BATTLE_TERRAIN_ICON_BILLBOARD_FIRST;
    // The billboard itself marks the kind as loaded: a second structure of the same kind ends
    // here, and texture and grid are built once.
    if (pScene->GetBillboard(b) != nullptr) return;
    // The name field may fill its array without a terminating zero, so its length is bounded by
    // the array's size.
    const std::string name(pRecord->m_acName.data(), strnlen(pRecord->m_acName.data(), pRecord->m_acName.size()));
    if (!IsSafeDataName(name.c_str())) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::LoadTerrainIcon - kind %d: refused icon name \"%s\"\n", k,
                  name.c_str());
        return;
    }
    char szPath[512];
    std::snprintf(szPath, sizeof szPath, "%simages\\bttl\\terrain\\bttl_icon_%s.bmp", GAME_GetDataPrefix(),
                  name.c_str());
    // Each billboard owns a block of BATTLE_TEXTURES_PER_BILLBOARD texture numbers and uses the
    // first. Detail textures and water boxes compute theirs by the same product.
    const int nTexture = b * BATTLE_TEXTURES_PER_BILLBOARD;
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->LoadTexture(szPath, nTexture, "", false);
    CBillboard* pSheet = pScene->NewBillboard(b, nTexture, true);
    if (pSheet == nullptr) return;
    // A record with a frame count of zero or less is treated as a single picture.
    const int nFrames = std::max(pRecord->m_nThirdValue, 1);
    pSheet->BuildGrid(nFrames, 1, szPath);
    const int nFrameHeight = pSheet->GetTileCount() > 0 ? pSheet->GetTileRect(0).GetHeight() : 0;
    // With a first value of 40, a second of 10 and frames 64 high, the offset becomes (-40, -54).
    // An empty grid counts as height 0.
    pSheet->m_offset = CPt2i(-pRecord->m_nValueA, pRecord->m_nValueB - nFrameHeight);
}

// Decals with the same picture name share one texture, but each has a mesh and a scene object of
// its own under its own id.
void CDDModeBattle3D::LoadDetailTextures()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    CStrToIntMap names;
    const CDetailTextureObjList& decals = m_pBattlefield->GetBattlefieldInfo().m_DetailTextures;
    for (int i = 0; i < decals.GetCount(); ++i) {
        CDetailTextureObj& decal = *decals.GetAt(i);
        bool bNew = false;
        const int nIndex = DressingNameIndex(names, decal.m_texture, bNew);
        // Only the slots below the first water slot are available, and a higher index would
        // overwrite water textures. The name stays in the map, so later decals using it are
        // skipped too.
        if (nIndex >= BATTLE_WATER_TEXTURE_SLOT_FIRST - BATTLE_DETAIL_TEXTURE_SLOT_FIRST) continue;
        const int nTexture = (nIndex + BATTLE_DETAIL_TEXTURE_SLOT_FIRST) * BATTLE_TEXTURES_PER_BILLBOARD;
        const bool bShadow = IsShadowName(decal.m_texture);
        if (bNew) {
            // Searching with rfind from position 0 is a prefix test: names beginning with
            // "bttl_icon" come from the terrain picture folder, others from the terrain folder.
            const char* pszFolder = decal.m_texture.rfind("bttl_icon", 0) == 0 ? "Images\\bttl\\terrain\\" : "terrain\\";
            const std::string path = std::string(GAME_GetDataPrefix()) + pszFolder + decal.m_texture;
            if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->LoadTexture(path.c_str(), nTexture, "", false);
        }
        // Remembered before the mesh is moved into the scene, because the pointer can't answer the
        // question afterwards and the last step still needs it.
        const bool bOwnMesh = decal.m_pOwnMesh != nullptr;
        CMesh* pMesh = nullptr;
        if (bOwnMesh) {
            decal.m_pOwnMesh->SetId(decal.m_nId);
            pMesh = pScene->GetMeshes().Append(std::move(decal.m_pOwnMesh));
        } else {
            pMesh = pScene->NewMesh(decal.m_nId);
        }
        if (pMesh == nullptr) continue;
        DressingFirstMaterial(*pMesh).m_nTextureId = nTexture;
        CMeshObject* pSceneObject = pScene->NewObject(decal.m_nId, decal.m_nId, true, true);
        if (pSceneObject == nullptr) continue;
        pSceneObject->m_nPriority = decal.m_nPriority;
        // The texture is set and the lighting copied before the material goes to the object.
        // Copied earlier, both of the object's materials would lack the lighting.
        CopyMaterialLighting(DressingFirstMaterial(*pMesh), GetLightingMaterial(bShadow));
        pSceneObject->m_material = DressingFirstMaterial(*pMesh);
        pSceneObject->m_keptMaterial = DressingFirstMaterial(*pMesh);
        // Shadows are lifted by 3 and other decals by 2, so the two kinds don't lie at the same
        // height. A decal's own mesh is lifted through the object's position, a built one by the
        // builder.
        const CVec3f lift(0.0f, bShadow ? 3.0f : 2.0f, 0.0f);
        if (bOwnMesh) pSceneObject->m_vPosition = lift;
        else pScene->BuildDecalMesh(&decal, pSceneObject, lift);
    }
}

void CDDModeBattle3D::LoadWaterBoxes()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    // This map starts from 0 independently of the one for detail textures, so a picture used by
    // both is loaded twice, once in each slot range.
    CStrToIntMap names;
    const CWaterBoxList& boxes = m_pBattlefield->GetBattlefieldInfo().m_WaterBoxes;
    for (int i = 0; i < boxes.GetCount(); ++i) {
        CWaterBox* pBox = boxes.GetAt(i);
        // Each box gets its own mesh and scene object: the boxes are numbered in list order (the file keeps
        // no id), else every box after the first would rebuild the first one's mesh.
        pBox->m_nId = i;
        bool bNew = false;
        const int nIndex = DressingNameIndex(names, pBox->m_texture, bNew);
        // A box without a texture slot gets no mesh, but it has already taken its number, so the
        // ids of the boxes after it don't shift.
        if (nIndex >= BATTLE_WATER_TEXTURE_SLOT_COUNT) continue;
        const int nTexture = (nIndex + BATTLE_WATER_TEXTURE_SLOT_FIRST) * BATTLE_TEXTURES_PER_BILLBOARD;
        // Box 0 becomes mesh and object 15001, box 3 becomes 15004.
        const int nId = pBox->m_nId + WATER_OBJECT_OFFSET;
        if (bNew) {
            const std::string path = std::string(GAME_GetDataPrefix()) + "terrain\\" + pBox->m_texture;
            if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->LoadTexture(path.c_str(), nTexture, "", false);
        }
        CMesh* pMesh = pScene->NewMesh(nId);
        DressingFirstMaterial(*pMesh).m_nTextureId = nTexture;
        CMeshObject* pSceneObject = pScene->NewObject(nId, nId, true, true);
        if (pSceneObject == nullptr) continue;
        pScene->BuildWaterMesh(pBox, pSceneObject);
        pSceneObject->m_bNeverCulled = true;
    }
}
