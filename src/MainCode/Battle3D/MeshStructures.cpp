// The battle mode's placing of the mesh-built structures of a battlefield's terrain object records.
#include "MainCode/Battle3D/MeshStructures.h"

#include <cmath>
#include <memory>
#include <utility>

#include "Engine3D/Mesh.h"
#include "Engine3D/MeshObject.h"
#include "Engine3D/ObjLoader.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "System/Log.h"

namespace {

std::unique_ptr<CTerrain> MakeStructure(const CTerrainObjRecord& record, CBattlefield& battlefield,
                                        const CMeshObject* pMesh)
{
    const COrientation& facing = record.m_bHasSecondFacing ? record.m_SecondFacing : record.m_Facing;
    auto pTerrain = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, record.m_nId + 100, facing, record.m_ptPosition,
                                               PT2I_NONE);
    pTerrain->m_nRecordId = record.m_nId;
    unsigned nFlags = static_cast<unsigned>(record.m_nFlags);
    if (nFlags & 0x80000)
        nFlags |= 0x8;
    pTerrain->m_nFlags = nFlags;
    pTerrain->m_nHeight = std::isfinite(record.m_fHeight) && std::fabs(record.m_fHeight) < 1.0e9f
                              ? static_cast<int>(record.m_fHeight)
                              : 0;
    pTerrain->InitStates(CTerrainRectRecord(), &battlefield);
    if (pTerrain->HasFlag(TERRAIN_GATE))
        pTerrain->m_nFlags |= TERRAIN_FIXED_FOOTPRINT;
    pTerrain->BuildExtensionRects(pMesh, record.m_pMeshInfo ? record.m_pMeshInfo->m_MeshName.c_str() : "", true);
    const CBattlefieldInfo& info = battlefield.GetBattlefieldInfo();
    for (const CRect& rect : record.m_Rects)
    {
        pTerrain->AddRectToState(rect, -1);
        if (pTerrain->HasFlag(0x13010C2))
            pTerrain->m_nArmySlot = 1;
        pTerrain->AddDefencePointsInRect(info.m_PointLists[1], rect);
        pTerrain->AddAttackPointsInRect(info.m_PointLists[2], rect);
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

const CMeshObject* CStructureMeshes::Find(const CTerrainObjRecord& record)
{
    if (!record.m_pMeshInfo || record.m_pMeshInfo->m_MeshName.empty())
        return nullptr;
    CMesh* pMesh = Load(record.m_pMeshInfo->m_MeshName);
    if (!pMesh)
        return nullptr;
    auto pObject = std::make_unique<CMeshObject>();
    pObject->m_pMesh = pMesh;
    pObject->m_vPosition =
        CVec3f(static_cast<float>(record.m_ptPosition.x), 0.0f, static_cast<float>(record.m_ptPosition.y));
    m_Objects.push_back(std::move(pObject));
    return m_Objects.back().get();
}

B3D_MeshLookup CStructureMeshes::GetLookup()
{
    return [this](const CTerrainObjRecord& record) { return Find(record); };
}

int B3D_PlaceMeshStructures(CBattlefield& battlefield, const B3D_MeshLookup& lookupMesh, bool bDropUnreadable)
{
    const CTerrainObjRecordList& records = battlefield.GetBattlefieldInfo().m_TerrainObjRecords;
    int nPlaced = 0;
    for (int i = 0; i < records.GetCount(); ++i)
    {
        const CTerrainObjRecord& record = *records.GetAt(i);
        if (record.m_nType != TERRAIN_TYPE_MESH)
            continue;
        const CMeshObject* pMesh = lookupMesh ? lookupMesh(record) : nullptr;
        if (pMesh == nullptr && bDropUnreadable)
        {
            LOG_Write(LOG_LEVEL_WARNING, "Terrain object %d has no mesh that loads; it is left out\n", record.m_nId);
            continue;
        }
        std::unique_ptr<CTerrain> pTerrain = MakeStructure(record, battlefield, pMesh);
        CTerrain* pPlaced = pTerrain.get();
        battlefield.GetStructures().Add(std::move(pTerrain));
        if (pPlaced->HasFlag(0x1C3A018E))
            battlefield.AddStructureToCells(pPlaced);
        ++nPlaced;
    }
    return nPlaced;
}
