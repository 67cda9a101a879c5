// CTerrainStateRecord: one state of a terrain object type as the object database stores it.
#pragma once

#include <array>

#include "Math/Rect.h"

class CFile;

class CTerrainStateRecord {
public:
    static constexpr int VERSION = 3;
    static constexpr int FOOTPRINT_RECTS = 10;
    // The stored size of one state.
    static constexpr unsigned RECORD_BYTES = 191;

    virtual ~CTerrainStateRecord() = default;

    // Version 3.
    bool Write(CFile& file) const;
    // Version 3 only: another version is logged and fails with nothing more read.
    bool Read(CFile& file);

    // Percentage chance that a missile crossing the structure in this state strikes it.
    int m_nHitChance = 100;
    bool m_bAnimated = false;
    bool m_bLoop = false;
    bool m_bPresent = false;
    int m_nFirstFrame = 0;
    // Below the first frame the animation runs backwards.
    int m_nLastFrame = 0;
    // Carried to the run-time state for the display.
    int m_nDisplayA = 1;
    int m_nDisplayB = 15;
    int m_nDisplayC = 0;
    // Laid out around the type's reference point; an all-zero rectangle is an empty slot.
    std::array<CRect, FOOTPRINT_RECTS> m_aFootprint{};
};
