// CDetailTextureObj: the detail-texture record and its versions.
#include "Engine3D/DetailTextureObj.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

// Loads and saves one detail-texture record, with a mesh of its own inside it from version 4 on.
// Read collects the fields in locals, tests file.Ok() before it trusts them, and assigns the
// members last, so a refused record changes nothing. Write produces only the newest layout, so an
// object read from an older version is saved with the later fields filled in.
bool CDetailTextureObj::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion < 2 || nVersion > 5)
        return E3D_FailRecord(file, "CDetailTextureObj::Read", "unsupported version %d", nVersion);
    // These starting values stand for fields that an older version lacks: a version-2 record sets
    // priority 0, no mesh and extra -1, replacing whatever the object held before.
    int32_t nId = 0, nPriority = 0, nExtra = -1;
    CPt2i centre;
    CSize2i size;
    double dAngle = 0.0;
    std::string texture;
    uint8_t nHasMesh = 0;
    std::unique_ptr<CMesh> pMesh;
    file.ReadValue(nId);
    centre.Read(file);
    if (!size.Read(file)) return file.Ok() ? E3D_FailRecord(file, "CDetailTextureObj::Read", "bad size record") : false;
    file.ReadValue(dAngle);
    if (file.Ok() && !file.ReadString(texture, MAX_TEXTURE_NAME))
        return E3D_FailRecord(file, "CDetailTextureObj::Read", "texture name too long or cut short");
    if (nVersion >= 3) file.ReadValue(nPriority);
    if (nVersion >= 4) {
        file.ReadValue(nHasMesh);
        if (nHasMesh && file.Ok()) {
            pMesh = std::make_unique<CMesh>();
            if (!pMesh->Read(file)) return false;
        }
    }
    if (nVersion >= 5) file.ReadValue(nExtra);
    if (!file.Ok()) return false;
    if (!E3D_IsGamePath(texture.c_str()))
        return E3D_FailRecord(file, "CDetailTextureObj::Read", "texture name '%s' leaves the game folder", texture.c_str());
    m_nId = nId;
    m_centre = centre;
    m_size = size;
    m_dAngle = dAngle;
    m_texture = texture;
    m_nPriority = nPriority;
    m_pOwnMesh = std::move(pMesh);
    m_nExtra = nExtra;
    return true;
}

bool CDetailTextureObj::Write(CFile& file) const
{
    file.WriteValue(int32_t(5));
    file.WriteValue(int32_t(m_nId));
    m_centre.Write(file);
    m_size.Write(file);
    file.WriteValue(m_dAngle);
    file.WriteFormatted(m_texture.c_str());
    file.WriteValue(int32_t(m_nPriority));
    // The flag and the mesh must agree, because Read takes a mesh record from the file exactly
    // when this byte is non-zero.
    file.WriteValue(uint8_t(m_pOwnMesh ? 1 : 0));
    if (m_pOwnMesh) m_pOwnMesh->Write(file);
    file.WriteValue(int32_t(m_nExtra));
    return file.Ok();
}
