// CTerrainState: one state of a battlefield structure: its animation range, hit chance, angles and footprint.
#pragma once

#include "Math/Pt2i.h"
#include "Math/RectList.h"

class CTerrainRectRecord;

class CTerrainState {
public:
    CTerrainState() = default;
    // State nState of a database type, its footprint (all-zero rectangles left out) moved by
    // position - the type's reference point.
    CTerrainState(int nState, const CPt2i& position, const CTerrainRectRecord& record);
    virtual ~CTerrainState() = default;

    // The display values A to C are carried for the display; the structure does not read them.
    int m_nDisplayC = 0;
    // Nearest 8-point compass index of the structure's facing; -1 for database states.
    int m_nCompassIndex = -1;
    int m_nDisplayB = 0;
    int m_bAnimated = 0;
    int m_nDisplayA = 0;
    int m_nStateIndex = 0;
    // The animation returns to its first frame.
    int m_bLoop = 0;
    int m_nFirstFrame = 0;
    int m_nLastFrame = 0;
    // Percentage chance that a missile crossing the structure in this state strikes it.
    int m_nHitChance = 0;
    // The angles that the display turns the structure toward in this state, in degrees.
    float m_fTilt = 0.0f;
    float m_fSwing = 0.0f;
    float m_fRoll = 0.0f;
    CPt2i m_ptSpare;
    int m_nSpare = 0;
    // The rectangles occupied in this state, in battlefield units.
    CRectList m_Footprint;
};
