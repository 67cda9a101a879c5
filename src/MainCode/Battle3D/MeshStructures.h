// The battle mode's placing of the mesh-built structures (type 1001) of a battlefield's terrain object records.
#pragma once

#include <functional>

class CBattlefield;
class CMeshObject;
class CTerrainObjRecord;

// The folder of the structures' meshes, passed through the battlefield's file-name hook.
constexpr const char* B3D_MESH_FOLDER = "data\\bttl\\mesh\\";

// The display mesh of a record, or null when it has none (the structure then gets no extension rectangle).
using B3D_MeshLookup = std::function<const CMeshObject*(const CTerrainObjRecord& record)>;

// Builds a structure for every type-1001 record in list order: structure id = placement id + 100, the
// record's flags (0x8 added with 0x80000, 0x4 on gates), its height, the built-in states, the mesh's
// extension rectangles, the record's rectangles in every state (army slot 1 for kinds that can be
// destroyed once one is added), the defence and attack points of the battlefield's point lists 1 and 2
// inside those rectangles. Appends each to the structure list and registers the kinds of 0x1C3A018E in
// the cells. Returns how many were placed. The caller then runs ValidAllDefensePoints and FinalizeTerrain.
int B3D_PlaceMeshStructures(CBattlefield& battlefield, const B3D_MeshLookup& lookupMesh);
