// CDivision: up to four battalions under one commander: the fields the battlefield, armies, units and lists read.
#pragma once

#include "MainCode/Units/BattList.h"
#include "MainCode/Units/Order.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CArmy;
class CDivFormation;
class CPerson;
class CUnit;

class CDivision {
public:
    CDivision() = default;
    virtual ~CDivision() = default;
    CDivision(const CDivision&) = delete;
    CDivision& operator=(const CDivision&) = delete;

    CPt2i GetPosition() const { return m_ptPosition; }
    COrientation GetFacing() const { return m_Facing; }
    // The type bit (1, 2, 4, ..., 4096); a division of type 256 takes no orders.
    int GetType() const { return m_nType; }
    // Units of its battalions.
    int CountUnits() const { return m_Battalions.SumSoldiers(false); }
    void AdjustMorale(int nChange) { m_nMorale += nChange; }
    // The leading unit of its first battalion still in play whose leader is on the field and not lost.
    CUnit* GetActiveLeaderUnit() const;
    // Refreshes the two kept counts: units in play and fit units over its battalions.
    void RefreshBattalionCounts();
    int GetBattalionCountSum() const { return m_nUnitsInPlay + m_nFitUnits; }
    // The per-frame step: its battalions' steps in order.
    void Action();

    // 0 to 24: 0 the general's division, 12 to 19 held back.
    int m_nNumber = 0;
    CPerson* m_pCommander = nullptr;
    CArmy* m_pArmy = nullptr;
    bool m_bInPlay = true;
    bool m_bRouted = false;
    // Withdrawing to the rear.
    bool m_bRetreating = false;
    // Some battalion can still fight.
    bool m_bActive = true;
    int m_nMorale = 0;
    CPt2i m_ptPosition;
    COrientation m_Facing;
    int m_nType = 1;
    int m_nClass = 0;
    // -1: none.
    int m_nSpecialState = -1;
    // The division keeps its formation (read by the units' engage range).
    bool m_bFormationFlag = false;
    int m_nPlanMark = 0;
    int m_nEngagementLevel = 0;
    int m_nThinkPriority = 0;
    int m_nTargetScore = 0x7FFFFFFF;
    CBattList m_Battalions;
    // Kept by RefreshBattalionCounts.
    int m_nUnitsInPlay = 0;
    int m_nFitUnits = 0;

    // What its battalions read of it.
    int GetOrderType() const { return m_CurrentOrder.m_nType; }
    int GetPathMode() const { return 1; }
    COrder m_CurrentOrder;
    bool m_bUrgent = true;
    bool m_bActionDone = true;
    bool m_bColumn = false;
    const CDivFormation* m_pFormation = nullptr;
};
