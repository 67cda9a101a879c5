// The battle mode's placing of the mesh-built structures of a battlefield's terrain object records.
#include "MainCode/Battle3D/MeshStructures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "Engine3D/FrameData.h"
#include "Engine3D/Mesh.h"
#include "Engine3D/MeshObject.h"
#include "Engine3D/ObjLoader.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "Math/Geometry.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

constexpr int COLLISION_GRID = 16;
constexpr int EXTENSION = 200;
constexpr int GROWTH_SCATTERED = 200;
constexpr int GROWTH_WIDE = 150;
constexpr int GATE_SHIFT = 40;
constexpr unsigned WALL_FAMILIES = 0x1C000000;
constexpr unsigned BACK_EXTENDED = 0x1C38000C;
constexpr unsigned BACK_WALL_POINTS = 0x1C38000E;
constexpr unsigned SCATTERED = 0x2;
constexpr unsigned WIDE = 0x100;
constexpr unsigned TURNED_GATE_KIND = 0x100000;
constexpr unsigned WALL_TOP = 0x4;

CPt2iList ToField(const CPt2iList& scenePoints, const CPt2i& corner)
{
    CPt2iList points;
    for (const CPt2i& pt : scenePoints) points.push_back(pt - corner);
    return points;
}

CRect Snapped(CRect rect)
{
    rect.SnapToGrid(COLLISION_GRID, true);
    return rect;
}

// The compass point of the facing: 0 north (smaller y), 1 east, 2 south, 3 west.
void ExtendBehind(CRect& rect, int k)
{
    switch (k) {
    case 0: rect.bottom += EXTENSION; break;
    case 1: rect.left -= EXTENSION; break;
    case 2: rect.top -= EXTENSION; break;
    default: rect.right += EXTENSION; break;
    }
}

void ExtendAhead(CRect& rect, int k)
{
    switch (k) {
    case 0: rect.top -= EXTENSION; break;
    case 1: rect.right += EXTENSION; break;
    case 2: rect.bottom += EXTENSION; break;
    default: rect.left -= EXTENSION; break;
    }
}

// The mesh file name's letter before ".obj" moves a gate 40 along its wall: E south, N east, S west, W north, and
// the other way round for a gate of the kind 0x100000.
CPt2i GateShift(const std::string& meshName, bool bTurnedKind)
{
    const char letter = meshName.size() >= 5 ? meshName[meshName.size() - 5] : '\0';
    const int s = bTurnedKind ? -GATE_SHIFT : GATE_SHIFT;
    switch (letter) {
    case 'E': return CPt2i(0, s);
    case 'N': return CPt2i(s, 0);
    case 'S': return CPt2i(-s, 0);
    case 'W': return CPt2i(0, -s);
    default: return CPt2i(0, 0);
    }
}

// A wall top's tag (the four letters before the last four of the name's stem, "TopN" and so on): the side its
// walkway looks to, and its back rectangle extended away from it. False for any other tag.
bool ApplyWallTopTag(const std::string& meshName, CRect& back, float& fFacing)
{
    if (meshName.size() < 8) return false;
    const std::string tag = meshName.substr(meshName.size() - 8, 4);
    if (tag == "TopE") {
        fFacing = 90.0f;
        back.left -= EXTENSION;
    } else if (tag == "TopN") {
        fFacing = 0.0f;
        back.bottom += EXTENSION;
    } else if (tag == "TopS") {
        fFacing = 180.0f;
        back.top -= EXTENSION;
    } else if (tag == "TopW") {
        fFacing = 270.0f;
        back.right += EXTENSION;
    } else {
        return false;
    }
    return true;
}

// The defence points of the castle as the structures take them, in field points: the gates' (each gate takes
// those of its gate rectangle) and the walls' (a structure with a back rectangle takes those inside it, and
// then nobody else does).
struct SDefencePoints {
    CPt2iList gate;
    CPt2iList wall;
};

void TakeWallPoints(CTerrain& structure, CPt2iList& wall, const CRect& back)
{
    structure.AddDefencePointsInRect(wall, back);
    CPt2iList left;
    for (const CPt2i& pt : wall)
        if (!structure.m_DefencePoints.Contains(pt)) left.push_back(pt);
    wall = std::move(left);
}

// The rules of one record rectangle (in field points) for a structure outside the wall families.
void ApplyRecordRect(CTerrain& structure, const CRect& r, const std::string& meshName, bool bSecondFacing,
                     SDefencePoints& points)
{
    const unsigned nFlags = structure.m_nFlags;
    CRect back = r;
    CRect gate = r;
    const int k = structure.GetOrientation().GetCompass4();
    const bool bGate = (nFlags & TERRAIN_GATE) != 0;
    if (nFlags & BACK_EXTENDED) ExtendBehind(back, k);
    if (bGate) ExtendAhead(gate, k);
    if (nFlags & SCATTERED) gate.Inflate(GROWTH_SCATTERED, GROWTH_SCATTERED);
    if (nFlags & WIDE) {
        gate.Inflate(GROWTH_WIDE, GROWTH_WIDE);
        back.Inflate(GROWTH_WIDE, GROWTH_WIDE);
    }
    if (bGate) {
        structure.SetPosition(structure.GetPosition() + GateShift(meshName, (nFlags & TURNED_GATE_KIND) != 0));
    } else if (nFlags & WALL_TOP) {
        // The structure's facing is its second facing when the record gives one: the tag turns only that.
        float fFacing = 0.0f;
        if (ApplyWallTopTag(meshName, back, fFacing) && bSecondFacing) structure.m_Facing.SetAngle(fFacing);
    }
    if (bGate) structure.AddAttackPointsInRect(points.gate, gate);
    if (nFlags & BACK_WALL_POINTS) TakeWallPoints(structure, points.wall, back);
}

std::unique_ptr<CTerrain> MakeStructure(const CTerrainObjRecord& record, CBattlefield& battlefield,
                                        const CMeshObject* pMesh, const CPt2i& corner, SDefencePoints& points)
{
    const COrientation& facing = record.m_bHasSecondFacing ? record.m_SecondFacing : record.m_Facing;
    auto pTerrain = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, record.m_nId + 100, facing,
                                               record.m_ptPosition - corner, PT2I_NONE);
    CTerrain& structure = *pTerrain;
    structure.m_nRecordId = record.m_nId;
    unsigned nFlags = static_cast<unsigned>(record.m_nFlags);
    if (nFlags & 0x80000)
        nFlags |= 0x8;
    structure.m_nFlags = nFlags;
    structure.m_nHeight = std::isfinite(record.m_fHeight) && std::fabs(record.m_fHeight) < 1.0e9f
                              ? static_cast<int>(record.m_fHeight)
                              : 0;
    structure.InitStates(CTerrainRectRecord(), &battlefield);
    if (structure.HasFlag(TERRAIN_GATE))
        structure.m_nFlags |= TERRAIN_FIXED_FOOTPRINT;
    const std::string meshName = record.m_pMeshInfo ? record.m_pMeshInfo->m_MeshName : std::string();
    structure.BuildExtensionRects(pMesh, meshName.c_str(), true);
    const bool bWallFamily = structure.HasFlag(WALL_FAMILIES);
    // A wall family takes the wall points of its own rectangles, also those another structure took.
    if (bWallFamily)
        for (const CRect& rect : structure.m_ExtensionRects) structure.AddDefencePointsInRect(points.wall, rect);
    for (const CRect& sceneRect : record.m_Rects)
    {
        const CRect r = sceneRect.Translated(CPt2i(-corner.x, -corner.y));
        structure.AddRectToState(Snapped(r), -1);
        if (structure.HasFlag(0x13010C2))
            structure.m_nArmySlot = 1;
        if (!bWallFamily)
            ApplyRecordRect(structure, r, meshName, record.m_bHasSecondFacing, points);
    }
    if (bWallFamily) {
        CRectList raised;
        structure.GetStateShape(raised, 2, 1);
        if (CTerrainState* pState = structure.GetState(0); pState != nullptr && !raised.empty()) {
            pState->m_Footprint.clear();
            pState->m_Footprint.push_back(Snapped(raised.GetBoundingRect()));
        }
    }
    return pTerrain;
}

} // namespace

CStructureMeshes::CStructureMeshes(std::string dataPrefix) : m_DataPrefix(std::move(dataPrefix)) {}

CStructureMeshes::~CStructureMeshes() = default;

std::string CStructureMeshes::GetPath(const std::string& meshName) const
{
    return m_DataPrefix + B3D_MESH_FOLDER + meshName;
}

CMesh* CStructureMeshes::Load(const std::string& meshName)
{
    const auto found = m_Meshes.find(meshName);
    if (found != m_Meshes.end())
        return found->second.get();
    std::unique_ptr<CMesh> pMesh;
    // The name comes from the battlefield file: it names a file of the mesh folder, nothing outside it.
    if (meshName.find_first_of("/\\:") == std::string::npos && meshName.find("..") == std::string::npos)
    {
        pMesh = std::make_unique<CMesh>();
        CObjLoader loader;
        if (!loader.LoadObj(pMesh.get(), 0, CBattlefield::MapFileName(GetPath(meshName)).c_str()))
            pMesh.reset();
    }
    if (!pMesh)
        LOG_Write(LOG_LEVEL_WARNING, "Structure mesh %s%s does not load; the structure has no extension\n",
                  B3D_MESH_FOLDER, meshName.c_str());
    return (m_Meshes[meshName] = std::move(pMesh)).get();
}

const CMeshObject* CStructureMeshes::Find(const CTerrainObjRecord& record, const CPt2i& ptField)
{
    if (!record.m_pMeshInfo || record.m_pMeshInfo->m_MeshName.empty())
        return nullptr;
    CMesh* pMesh = Load(record.m_pMeshInfo->m_MeshName);
    if (!pMesh)
        return nullptr;
    auto pObject = std::make_unique<CMeshObject>();
    pObject->m_pMesh = pMesh;
    pObject->m_vPosition = CVec3f(static_cast<float>(ptField.x), 0.0f, static_cast<float>(ptField.y));
    m_Objects.push_back(std::move(pObject));
    return m_Objects.back().get();
}

B3D_MeshLookup CStructureMeshes::GetLookup()
{
    return [this](const CTerrainObjRecord& record, const CPt2i& ptField) { return Find(record, ptField); };
}

CPt2i B3D_GetSceneCorner(const CBattlefieldInfo& info)
{
    int nLeft = INT_MAX, nTop = INT_MAX;
    for (const CMesh* pMesh : info.m_Meshes) {
        const CFrameData* pFrame = pMesh->GetFrame(0);
        if (pFrame == nullptr || pFrame->m_vertices.empty()) continue;
        CVec3f vMin, vMax;
        MATH_GetBoundingBox(pFrame->GetVertexCount(), pFrame->m_vertices.data(), vMin, vMax);
        nLeft = std::min(nLeft, MATH_RoundF(vMin.x));
        nTop = std::min(nTop, MATH_RoundF(vMin.z));
    }
    return nLeft == INT_MAX ? CPt2i(0, 0) : CPt2i(nLeft, nTop);
}

int B3D_PlaceMeshStructures(CBattlefield& battlefield, const B3D_MeshLookup& lookupMesh, const CPt2i& ptSceneCorner,
                            bool bDropUnreadable)
{
    CBattlefieldInfo& info = battlefield.GetBattlefieldInfo();
    CTerrainObjRecordList& records = info.m_TerrainObjRecords;
    const CPt2i corner = ptSceneCorner;
    // Working copies: the battlefield's own lists stay as the file gave them.
    SDefencePoints points{ToField(info.m_PointLists[B3D_GATE_POINT_LIST], corner),
                          ToField(info.m_PointLists[B3D_WALL_POINT_LIST], corner)};
    int nPlaced = 0;
    for (int i = 0; i < records.GetCount(); ++i)
    {
        CTerrainObjRecord& record = *records.GetAt(i);
        if (record.m_nType != TERRAIN_TYPE_MESH)
            continue;
        const CMeshObject* pMesh = lookupMesh ? lookupMesh(record, record.m_ptPosition - corner) : nullptr;
        if (pMesh == nullptr && bDropUnreadable)
        {
            LOG_Write(LOG_LEVEL_WARNING, "Terrain object %d has no mesh that loads; it is left out\n", record.m_nId);
            continue;
        }
        // The record's pending rectangle joins its rectangles before they shape the structure.
        record.CommitRect();
        std::unique_ptr<CTerrain> pTerrain = MakeStructure(record, battlefield, pMesh, corner, points);
        CTerrain* pPlaced = pTerrain.get();
        battlefield.GetStructures().Add(std::move(pTerrain));
        if (pPlaced->HasFlag(0x1C3A018E))
            battlefield.AddStructureToCells(pPlaced);
        ++nPlaced;
    }
    return nPlaced;
}
