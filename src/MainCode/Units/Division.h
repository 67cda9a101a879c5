// CDivision: up to four battalions under one commander: the fields that the battlefield and its armies read.
#pragma once

#include "MainCode/Units/BattList.h"
#include "Math/Pt2i.h"

class CArmy;
class CPerson;

class CDivision {
public:
    CDivision() = default;
    virtual ~CDivision() = default;
    CDivision(const CDivision&) = delete;
    CDivision& operator=(const CDivision&) = delete;

    CPt2i GetPosition() const { return m_ptPosition; }
    // Units of its battalions.
    int CountUnits() const { return m_Battalions.SumSoldiers(false); }
    void AdjustMorale(int nChange) { m_nMorale += nChange; }

    // 0 to 24: 0 the general's division, 12 to 19 held back.
    int m_nNumber = 0;
    CPerson* m_pCommander = nullptr;
    CArmy* m_pArmy = nullptr;
    bool m_bInPlay = true;
    bool m_bRouted = false;
    // -1 for none; a division in a special state does not act.
    int m_nSpecialState = -1;
    int m_nMorale = 0;
    CPt2i m_ptPosition;
    CBattList m_Battalions;
};
