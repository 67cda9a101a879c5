// CDetailTextureObj: a decal laid over a rotated rectangle of the terrain, optionally with a mesh
// of its own.
#pragma once

#include <memory>
#include <cstddef>
#include <string>

#include "Math/Pt2i.h"
#include "Math/Size2i.h"
#include "Engine3D/Mesh.h"

class CFile;

class CDetailTextureObj {
public:
    // Longest texture file name (the name buffer of the record holds 260 bytes with the zero).
    static constexpr size_t MAX_TEXTURE_NAME = 259;

    CDetailTextureObj() = default;

    // Versions 2 to 5: id, centre, size record, angle, texture name, priority (3 on), own mesh
    // (4 on, after a flag byte), extra (5). False (object unchanged) on another version, a texture
    // name that leaves the game folder or a broken record.
    bool Read(CFile& file);
    // Version 5.
    bool Write(CFile& file) const;

    int m_nId = -1;
    CPt2i m_centre;              // field point (x, z) of the rectangle's centre
    CSize2i m_size;              // width along x before rotation, and depth
    double m_dAngle = 0.0;       // rotation of the rectangle, degrees
    std::string m_texture;       // file name of the decal's texture
    int m_nPriority = 0;         // priority of the decal's mesh object
    std::unique_ptr<CMesh> m_pOwnMesh;  // a ready mesh read with the record
    int m_nExtra = -1;
};
