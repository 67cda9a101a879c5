// The battle mode's placing of the mesh-built structures (type 1001) of a battlefield's terrain object records.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBattlefield;
class CMesh;
class CMeshObject;
class CTerrainObjRecord;

// The folder of the structures' meshes under the data prefix, passed through the battlefield's file-name hook.
constexpr const char* B3D_MESH_FOLDER = "terrain\\";

// The display mesh of a record, or null when it has none (the structure then gets no extension rectangle).
using B3D_MeshLookup = std::function<const CMeshObject*(const CTerrainObjRecord& record)>;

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

    const CMeshObject* Find(const CTerrainObjRecord& record);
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

// Builds a structure for every type-1001 record in list order: structure id = placement id + 100, the
// record's flags (0x8 added with 0x80000, 0x4 on gates), its height, the built-in states, the mesh's
// extension rectangles, the record's rectangles in every state (army slot 1 for kinds that can be
// destroyed once one is added), the defence and attack points of the battlefield's point lists 1 and 2
// inside those rectangles. Appends each to the structure list and registers the kinds of 0x1C3A018E in
// the cells. Returns how many were placed. The caller then runs ValidAllDefensePoints and FinalizeTerrain.
// With bDropUnreadable a record whose mesh the look-up does not find places no structure (logged).
int B3D_PlaceMeshStructures(CBattlefield& battlefield, const B3D_MeshLookup& lookupMesh,
                            bool bDropUnreadable = false);
