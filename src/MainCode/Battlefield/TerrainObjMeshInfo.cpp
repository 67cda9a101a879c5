// CTerrainObjMeshInfo: the mesh and texture file names of a terrain object placement, with display values.
#include "MainCode/Battlefield/TerrainObjMeshInfo.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {
// Stores two file names and three display values as a versioned record and restores them. Write
// produces the newest layout, and Read takes the fields in the same order, stopping earlier for
// older versions. Versions 2, 3 and 4 each appended one field, so a further field belongs at the
// end with its own version test. Read fills the members directly, so a failed read can leave them
// partly replaced.
constexpr int MESH_INFO_VERSION = 4;
// File names, not paths of any length.
constexpr size_t MAX_NAME_LENGTH = 259;
} // namespace

bool CTerrainObjMeshInfo::Write(CFile& file) const
{
    file.WriteValue<int32_t>(MESH_INFO_VERSION);
    file.WriteFormatted(m_TextureName.c_str());
    file.WriteFormatted(m_MeshName.c_str());
    file.WriteValue<uint8_t>(m_bDisplayFlag ? 1 : 0);
    file.WriteValue<int32_t>(m_nDisplayIndex);
    file.WriteValue<int32_t>(m_nDisplayValue);
    return file.Ok();
}

bool CTerrainObjMeshInfo::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion))
        return E3D_FailRecord(file, "Terrain object mesh record", "cut short before its version");
    if (nVersion < 1 || nVersion > MESH_INFO_VERSION)
        return E3D_FailRecord(file, "Terrain object mesh record", "unknown version %d", nVersion);
    file.ReadString(m_TextureName, MAX_NAME_LENGTH);
    file.ReadString(m_MeshName, MAX_NAME_LENGTH);
    if (nVersion >= 2) {
        uint8_t nFlag = 0;
        file.ReadValue(nFlag);
        m_bDisplayFlag = nFlag != 0;
    }
    // A version 2 record ends before this field: read into a new object, it leaves the index at -1
    // and the value at 1.
    if (nVersion >= 3) file.ReadValue(m_nDisplayIndex);
    if (nVersion >= 4) file.ReadValue(m_nDisplayValue);
    // The reads above are not checked one by one; this single test covers them before the names
    // are judged.
    if (!file.Ok()) return E3D_FailRecord(file, "Terrain object mesh record", "cut short or a name too long");
    if (!E3D_IsGamePath(m_TextureName.c_str()) || !E3D_IsGamePath(m_MeshName.c_str()))
        return E3D_FailRecord(file, "Terrain object mesh record", "a file name leads outside the game folder");
    return true;
}
