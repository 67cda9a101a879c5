// CSkyBoxInfo: the textures, colour and size of the box around the battlefield.
#pragma once

#include "DataStructures/MyString.h"

class CFile;

class CSkyBoxInfo {
public:
    CSkyBoxInfo() { Reset(); }

    // No textures, a light blue colour, box side the field width, height half of it.
    void Reset();
    // Version 1 or 2: six names, colour; version 2 adds size and height factors. False (settings
    // unchanged) on another version, a name that leaves the game folder or a broken record.
    bool Read(CFile& file);
    // Version 2.
    bool Write(CFile& file) const;

    // Texture file names in record order: top, bottom, then four walls.
    CMyString m_names[6];
    // Colour of sides without a texture: bytes red, green, blue; the fourth byte is carried.
    int m_nColour;
    int m_nSizeFactor;          // box side = field width times this
    double m_dHeightFactor;     // box height = side times this, less 10
};
