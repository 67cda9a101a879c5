// The battle mode's placing of the mesh-built structures (type 1001) of a battlefield's terrain object records.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/Pt2i.h"

class CBattlefield;
class CBattlefieldInfo;
class CMesh;
class CMeshObject;
class CTerrainObjRecord;

// The folder of the structures' meshes under the data prefix, passed through the battlefield's file-name hook.
constexpr const char* B3D_MESH_FOLDER = "terrain\\";

// The display mesh of a record standing at the field point, or null when it has none (the structure then gets
// no extension rectangle).
using B3D_MeshLookup = std::function<const CMeshObject*(const CTerrainObjRecord& record, const CPt2i& ptField)>;

// The point lists of the battlefield file that hold the defence points of the gates and of the walls.
constexpr int B3D_GATE_POINT_LIST = 2;
constexpr int B3D_WALL_POINT_LIST = 1;

// The top-left corner of the scene's field: the battlefield file's records, flag points and defence points are
// scene points, the field's are the scene points minus this corner. It is the corner of the terrain tiles'
// frame-0 vertices, rounded; (0, 0) without tiles.
CPt2i B3D_GetSceneCorner(const CBattlefieldInfo& info);

// The structures' meshes as the battle and the tools find them: each file loaded once, from the data prefix,
// B3D_MESH_FOLDER and the record's mesh name through the file-name hook, and one mesh object per record at
// the record's position. A record without a mesh name, a name with a folder in it, or a file that does not
// load gives none.
class CStructureMeshes {
public:
    explicit CStructureMeshes(std::string dataPrefix = "");
    ~CStructureMeshes();
    CStructureMeshes(const CStructureMeshes&) = delete;
    CStructureMeshes& operator=(const CStructureMeshes&) = delete;

    // The record's mesh at the field point.
    const CMeshObject* Find(const CTerrainObjRecord& record, const CPt2i& ptField);
    // Whether the mesh of the name loads (tried once per name).
    bool CanLoad(const std::string& meshName) { return !meshName.empty() && Load(meshName) != nullptr; }
    // The look-up B3D_PlaceMeshStructures takes; valid while this object lives.
    B3D_MeshLookup GetLookup();
    // The path of a mesh name before the file-name hook.
    std::string GetPath(const std::string& meshName) const;

private:
    CMesh* Load(const std::string& meshName);

    std::string m_DataPrefix;
    // Null for a name whose file did not load, so that it is tried once.
    std::map<std::string, std::unique_ptr<CMesh>> m_Meshes;
    std::vector<std::unique_ptr<CMeshObject>> m_Objects;
};

// Builds a structure for every type-1001 record in list order, at the record's place turned into a field point:
// structure id = placement id + 100, the record's flags (0x8 added with 0x80000, 0x4 on gates), its height, the
// built-in states, the mesh's extension rectangles, and by the record's rectangles (field points): the
// collision rectangle of every state snapped outward to 16 (army slot 1 for kinds that can be destroyed), the
// back and gate rectangles extended by the facing, grown by 200 (0x2) or 150 (0x100), a gate moved by its mesh
// letter, a wall top's tag; the gate points of the gate rectangle, the wall points of the back rectangle (each
// taken once) or of a wall family's own rectangles; a wall family's state 0 from its state-2 bounds. Appends
// each to the structure list and registers the kinds of 0x1C3A018E in the cells. Returns how many were placed.
// The caller then runs ValidAllDefensePoints and FinalizeTerrain. With bDropUnreadable a record whose mesh the
// look-up does not find places no structure (logged).
// ptSceneCorner is B3D_GetSceneCorner of the battlefield as loaded (the scene takes the tiles over).
int B3D_PlaceMeshStructures(CBattlefield& battlefield, const B3D_MeshLookup& lookupMesh, const CPt2i& ptSceneCorner,
                            bool bDropUnreadable = false);
