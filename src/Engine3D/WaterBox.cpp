// CWaterBox: the water box record and its versions.
#include "Engine3D/WaterBox.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

// Read gathers the fields in locals and copies them to the members only after the last check, so a
// failed read leaves the box as it was. Write must keep the field order that Read expects of
// version 3, so a change to one needs the same change in the other. Neither touches m_nId.
bool CWaterBox::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion < 1 || nVersion > 3) return E3D_FailRecord(file, "CWaterBox::Read", "unsupported version %d", nVersion);
    CFloatRect area, textureRect(0.0f, 0.0f, 20.0f, 20.0f);
    // The tilts stay 0 for versions 1 and 2, which do not store them.
    float fHeight = 0.0f, fTiltX = 0.0f, fTiltZ = 0.0f;
    std::string texture;
    // The version test comes first so that a version 1 record is not read for a second rectangle;
    // its next bytes are already the height.
    const bool bRects = area.Read(file) && (nVersion < 2 || textureRect.Read(file));
    if (!bRects) return file.Ok() ? E3D_FailRecord(file, "CWaterBox::Read", "bad rectangle record") : false;
    file.ReadValue(fHeight);
    if (file.Ok() && !file.ReadString(texture, MAX_TEXTURE_NAME))
        return E3D_FailRecord(file, "CWaterBox::Read", "texture name too long or cut short");
    if (nVersion == 3) {
        file.ReadValue(fTiltX);
        file.ReadValue(fTiltZ);
    }
    if (!file.Ok()) return false;
    if (!E3D_IsGamePath(texture.c_str()))
        return E3D_FailRecord(file, "CWaterBox::Read", "texture name '%s' leaves the game folder", texture.c_str());
    m_area = area;
    m_textureRect = textureRect;
    m_fHeight = fHeight;
    m_texture = texture;
    m_fTiltX = fTiltX;
    m_fTiltZ = fTiltZ;
    return true;
}

bool CWaterBox::Write(CFile& file) const
{
    file.WriteValue(int32_t(3));
    m_area.Write(file);
    m_textureRect.Write(file);
    file.WriteValue(m_fHeight);
    file.WriteFormatted(m_texture.c_str());
    file.WriteValue(m_fTiltX);
    file.WriteValue(m_fTiltZ);
    return file.Ok();
}
