// CBattalion: up to twenty units that act together: the fields that the battlefield and its lists read.
#pragma once

#include "MainCode/Units/UnitList.h"
#include "Math/Pt2i.h"

class CDivision;

class CBattalion {
public:
    CBattalion() = default;
    virtual ~CBattalion() = default;
    CBattalion(const CBattalion&) = delete;
    CBattalion& operator=(const CBattalion&) = delete;

    // 0 to 3 within its division.
    int m_nBattalionNo = 0;
    bool m_bOutOfPlay = false;
    // In a hold manoeuvre.
    bool m_bHoldActive = false;
    int m_nKind = 0;
    CPt2i m_ptPosition;
    // Its units; they are owned by whoever made them, not by the list.
    CUnitList m_Units;
    int m_nUnitsInPlay = 0;
    CDivision* m_pDivision = nullptr;
};
