// CWaterBox: a flat, optionally tilted, textured rectangle that stands for a water surface.
#pragma once

#include <cstddef>
#include <string>

#include "Math/FloatRect.h"

class CFile;

class CWaterBox {
public:
    // Longest texture file name (the name buffer of the record holds 256 bytes with the zero).
    static constexpr size_t MAX_TEXTURE_NAME = 255;

    CWaterBox() = default;

    // Versions 1 to 3: area, texture rectangle (2 on; version 1 repeats the texture 20 times each
    // way), height, texture name, tilts (3). False (box unchanged) on another version, a texture
    // name that leaves the game folder or a broken record.
    bool Read(CFile& file);
    // Version 3.
    bool Write(CFile& file) const;

    CFloatRect m_area;            // world x (left, right) and z (top, bottom)
    float m_fHeight = 0.0f;       // world y of the surface
    float m_fTiltX = 0.0f;        // degrees; raises one z side and lowers the other
    float m_fTiltZ = 0.0f;        // degrees; raises one x side and lowers the other
    CFloatRect m_textureRect;     // texture coordinates at the corners
    int m_nId = -1;               // set by the battle mode; not part of the record
    std::string m_texture;
};
