// CWrldAnimatedObj: a drifting decoration of the world map (a cloud) and its stored record.
#pragma once

#include <cstdint>

#include "DataStructures/MyString.h"

class CDDSprite;
class CFile;

class CWrldAnimatedObj {
public:
    static constexpr int32_t ANIMATED_OBJ_VERSION = 2;

    // Version 2.
    bool Write(CFile& file) const;
    // Versions 1 and 2. Another version or a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);
    bool operator==(const CWrldAnimatedObj& other) const;

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    CDDSprite* m_pSprite = nullptr; // owned by the world map's scene; rebuilt after loading
    CMyString m_sImageSet;
    float m_fZoom = 1.0f;
    uint8_t m_bOutOfView = 0;
};
