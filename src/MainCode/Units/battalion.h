// CBattalion: up to twenty units that act together: the fields and steps that the battlefield and its lists use.
#pragma once

#include "MainCode/Units/Action.h"
#include "MainCode/Units/UnitList.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CBattFormation;
class CBattlefield;
class CDivision;
class CUnit;

class CBattalion {
public:
    CBattalion() = default;
    virtual ~CBattalion() = default;
    CBattalion(const CBattalion&) = delete;
    CBattalion& operator=(const CBattalion&) = delete;

    // The battalion's step in every battle frame: its position; then, in its own frame of eight, 0 when
    // it may not act (its division in a special state, out of play, off the battlefield, no fit unit),
    // else its status, its hold count-down and its pass count, and 1.
    int Action();
    // 0.9 in division 0, else 1.25 (also without a division), times the kind's factor.
    double GetFormationScale() const;
    // The unit's slot in its formation, turned by the action's facing, scaled and added to the battalion's
    // position; the position itself for a unit without a slot.
    CPt2i GetSlotPoint(const CUnit& unit) const;
    // The units' fighting (attack) and strength (defence) values, with the flag only of units not
    // routed; doubled for kind 3.
    int GetFightingValue(bool bUnroutedOnly) const;
    int GetStrengthValue(bool bUnroutedOnly) const;
    // Over the active units (with bUnroutedOnly those not routed): (sum of the first combat figures +
    // sum of the second) / 2.
    int GetCombatValue(bool bActiveOnly, bool bUnroutedOnly) const;
    // Every alive unit recomputes its morale factor.
    void RefreshUnitMorale();

    // 0 to 3 within its division; also its frame slot.
    int m_nBattalionNo = 0;
    bool m_bOutOfPlay = false;
    // In a hold manoeuvre.
    bool m_bHoldActive = false;
    int m_nHoldPasses = 0;
    int m_nKind = 0;
    CPt2i m_ptPosition;
    COrientation m_Facing;
    // Its units; they are owned by whoever made them, not by the list.
    CUnitList m_Units;
    int m_nUnitsInPlay = 0;
    CDivision* m_pDivision = nullptr;
    // From its commanders, 0.001..1: scales the morale changes of its units.
    double m_dLeadershipFactor = 1.0;
    // The battalion keeps its formation.
    bool m_bFormationFlag = false;
    // Its army's last division with a leader stands here to the last.
    bool m_bLastStand = false;
    // Units counted lost, and the morale change those losses brought.
    int m_nLostCount = 0;
    double m_dMoraleChange = 0.0;
    // Counts the unit lost once: marks it, lowers the units in play and the morale, renumbers the rest.
    void CountCasualty(CUnit& unit);
    CBattlefield* m_pBattlefield = nullptr;
    const CBattFormation* m_pFormation = nullptr;
    // What it is doing now: its point (PT2I_NONE for none) and facing place the formation.
    CAction m_Action;
    // It has carried out all its orders.
    bool m_bIdle = true;
    bool m_bIsStillInTheBattlefield = true;
    bool m_bHasActiveUnits = true;
    // At least a fifth of the active units are fighting.
    bool m_bEngaged = false;
    // The least number of enemies that makes a sensing zone count.
    int m_nZoneThreshold = 1;
    // 0 to 4: its fifth pass is the slow one.
    int m_nPassCounter = 0;
    // The rectangle it holds in the battlefield cells' object lists; empty while out of play.
    CRect m_rcConcentration;

private:
    void RecomputePosition();
    void UpdateStatus();
};
