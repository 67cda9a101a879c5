// CMeshList: a list of meshes found by id, with the reader of mesh and mesh-list files.
#pragma once

#include "Engine3D/Mesh.h"
#include "Engine3D/PtrList.h"

class CFile;

class CMeshList : public CPtrList<CMesh> {
public:
    // The tag of a mesh-list file; a file that starts with 1 is a single mesh record.
    static constexpr int LIST_TAG = 20001;

    explicit CMeshList(bool bOwns) : CPtrList<CMesh>(bOwns) {}

    // Appends the meshes of a file (owning lists only). Tag 1: one mesh, given id 0 and texture 0;
    // tag 20001: a count and that many mesh records, ids and textures as stored. False on another
    // tag or a broken mesh; the list then holds what it held before.
    bool Read(CFile& file);
    // Tag 20001, the count and each mesh's record.
    bool Write(CFile& file) const;
};
