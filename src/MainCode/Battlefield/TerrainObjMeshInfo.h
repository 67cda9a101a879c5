// CTerrainObjMeshInfo: the mesh and texture file names of a terrain object placement, with display values.
#pragma once

#include <string>

class CFile;

class CTerrainObjMeshInfo {
public:
    // Version 4.
    bool Write(CFile& file) const;
    // Versions 1 to 4; members the version does not hold keep their values. False (logged, file marked)
    // on another version, a record cut short or a name that would lead outside the game folder.
    bool Read(CFile& file);

    std::string m_TextureName;
    std::string m_MeshName;
    int m_nDisplayValue = 1;
    bool m_bDisplayFlag = true;
    int m_nDisplayIndex = -1;
};
