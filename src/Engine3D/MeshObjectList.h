// CMeshObjectList: a list of placed mesh objects found by id and sorted in draw order.
#pragma once

#include "Engine3D/MeshObject.h"
#include "Engine3D/PtrList.h"

class CMeshObjectList : public CPtrList<CMeshObject> {
public:
    explicit CMeshObjectList(bool bOwns) : CPtrList<CMeshObject>(bOwns) {}

    // Stable sort by CMeshObject::IsDrawnBefore.
    void Sort() { StableSort(CMeshObject::IsDrawnBefore); }
};
