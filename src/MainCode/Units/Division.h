// CDivision: up to four battalions under one commander: captains, battalions, perimeters, orders and the cycle.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Units/DivAction.h"
#include "MainCode/Units/BattList.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderQueue.h"
#include "MainCode/Units/UnitList.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"

class CArmy;
class CBattalion;
class CBattlefield;
class CCampaignData;
class CDivFormation;
class CDivFormationlist;
class CDivisionBattleResults;
class CDivSetupInfo;
class CFormationSet;
class CPerson;
class CPersonList;
class CSoundX;
class CTerrain;
class CUnit;

class CDivision {
public:
    static constexpr int MAX_BATTALIONS = 4;
    static constexpr int ZONE_COUNT = 6;
    static constexpr int ZONE_RECTS = 3 * ZONE_COUNT;
    // Ids of the generated captains: this plus 0, 1, 2.
    static constexpr int CAPTAIN_BASE_ID = 50000;

    // A division with no battalions, for tests and tools that fill the fields themselves (Init not run).
    CDivision();
    // Takes the record's formation, commander, facing, position and army; makes the captains and the
    // battalions. The campaign may be null.
    CDivision(int nDivNo, CBattlefield* pBattlefield, const CFormationSet& formationSet,
              const CDivSetupInfo& setupInfo, CCampaignData* pCampaign);
    virtual ~CDivision();
    CDivision(const CDivision&) = delete;
    CDivision& operator=(const CDivision&) = delete;

    // Construction (Division.cpp, DivisionCaptains.cpp).
    void Init();
    void CreateCaptains(CCampaignData* pCampaign, CPersonList& candidates);
    void CreateBattalions(const CFormationSet& formationSet, CPersonList& candidates);
    // Kinds and sizes of the battalions that nTroops troops of a commander of the class make.
    struct SBattalionPlan {
        int nKind;
        int nSize;
    };
    static std::vector<SBattalionPlan> PlanBattalions(int nTroops, int nClass);

    // Queries.
    int GetFormationId() const;
    const CDivFormation* GetFormation() const { return m_pFormation; }
    int GetOrderType() const { return m_CurrentOrder.m_nType; }
    // The division's type for its units: the action's type once it has one, else m_nType.
    int GetType() const { return m_Action.m_nType >= 0 ? m_Action.m_nType : m_nType; }
    CPt2i GetPosition() const { return m_ptPosition; }
    COrientation GetFacing() const { return m_Facing; }
    CUnit* GetLeaderUnit() const;
    // The leading unit of its first battalion still in play whose leader is on the field and not lost.
    CUnit* GetActiveLeaderUnit() const;
    int GetCombatValue(bool bAlive, bool bUnrouted) const;
    // Units of its battalions (every unit).
    int CountUnits() const { return m_Battalions.SumSoldiers(false); }
    int CountUnits(bool bActive, bool bAlive) const;
    // A reserve division (numbered above 11, in no special state) still outside the field's bounds counts
    // its active units, those lost before arrival left out; any other division counts 0.
    int CountReserveUnitsOutside(const CBattlefield& field) const;
    int GetTotalUnits() const { return m_Battalions.SumSoldiers(true); }
    // The combat value now over the initial one (0 when that is 0); with bUnitsInPlay units in play over
    // listed units.
    double GetStrength(bool bUnitsInPlay) const;
    bool IsBelowStrength(double dRatio) const { return GetStrength(false) < dRatio; }
    void RecountInitialStrength();
    double GetSlotScale() const;
    bool IsClassEligible() const;
    bool IsLowTypeAndFresh() const;
    double GetCommandFactor() const;
    double GetEngagement() const;
    // Means over the battalions in play weighted by their units in play, divided by the same weights.
    int GetWeightedMorale() const;
    int GetWeightedFatigue() const;
    int GetWeightedHitPoints() const;
    double GetWeightedMoraleFactor() const;
    int UpdateCombatStrength();
    int UpdateSecondStrength();
    int GetPathMode() const { return 1; }
    int GetCommandValueForOrder(int nBit) const;
    // Refreshes the two kept counts: units in play and fit units over its battalions.
    void RefreshBattalionCounts();
    int GetBattalionCountSum() const { return m_nUnitsInPlay + m_nFitUnits; }

    // Commands.
    void AdjustMorale(int nDelta);
    void SetSound(int nVolume);
    void Select(bool bOn);
    void RefreshMarkers();
    void ApplyAttrition(double dLoss, double dSpread);
    void SnapToFreeGround();
    // Every battalion's tally under its number; the result score and the division's sums and class.
    void WriteResults(CDivisionBattleResults& results);
    // Every battalion computes its command quality and unit figures.
    void ComputeBattalionStats(double dMoraleFactor, double dFatigueFactor);

    // Perimeters and threat tests (DivisionPerimeters.cpp).
    COrientation GetFacingToTarget() const;
    CRect GetCoreRect() const;
    CRect GetProjectedRect(int nOffset, double dScale, bool bProjectedOnly, const CRect& rect) const;
    CRect GetContactRect(const CRect& rect) const;
    CRect GetGroupRect(int nZone) const;
    void SetPerimeters(const CRect& core);
    int CountZoneEnemies(int nZone) const;
    int CountZoneOwn(int nZone) const;
    int CountContactEnemies() const { return CountZoneEnemies(1); }
    bool IsThreatenedInContact() const;
    bool IsThreatenedNearFront() const { return IsZoneThreatened(0); }
    bool IsThreatenedFarFront() const { return IsZoneThreatened(3); }
    bool HasMoreEnemiesThan(int n) const;
    CPt2i GetFarFrontHotspot() const;
    void UpdateThreatLevel();
    bool IsInsideFieldMargin() const;
    bool IsInsideArmyArea() const;
    bool HasTimedPlanMark() const { return (m_nPlanFlags & 0x1000) != 0; }
    CDivision* FindClosestEnemyDivision(bool bOnlyClass2, bool bOnlyNumbered) const;
    CDivision* FindNearestEnemyDivision(int nDistance, int nArc, int nClass) const;
    // The zone's enemy (bEnemy) or own list of rectangle k (0 left, 1 centre, 2 right).
    CUnitList& GetZoneList(int nZone, int k, bool bEnemy)
    {
        return m_ZoneUnits[(bEnemy ? 0 : ZONE_RECTS) + 3 * nZone + k];
    }
    const CRect& GetZoneRect(int nZone, int k) const { return m_ZoneRects[3 * nZone + k]; }

    // Orders and route legs (DivisionOrders.cpp).
    int TakeOrder(COrder* pOrder, bool bClearPending, bool bUrgent);
    void PlanOrder(COrder* pOrder);
    COrder* MakeManoeuvreLeg(const CPt2i& start, const COrientation& startFacing, COrder* pLeg);
    bool HasOpenGround() const;
    void CheckLegDone();

    // Order execution and battalion placement (DivisionPlacement.cpp).
    void ExecuteOrder(const COrder& order);
    void ExecuteAction(bool bLast);
    void PlaceBattalion(CBattalion& battalion, int nBattalionType, bool bMark, bool bLast);
    void DeployInColumn(bool bLast);
    void ChangeFormation(bool bUseParent, bool bLongCooldown, int nFormationId);
    int GiveBattalionOrder(int nNumber, const COrder& order, bool bClearQueue, bool bReplaceQueue,
                           bool bCopyAsCurrent, bool bRepeat);
    const CDivFormation* GetVariantFormation(bool bUseParent, int nId, bool bKeepFlag) const;
    CPt2i GetStaggeredOffset(const CBattalion& battalion, const CDivFormation& formation, int nSlot,
                             const COrientation& facing) const;
    static CPt2i GetColumnPoint(int nSlot, int nUnits, const COrientation& facing, const CPt2i& centre, bool bFlag);
    static int GetChangeOrderType(int nSlot, int nActionType);

    // The frame step: the position every frame, the decision cycle in its slot (DivisionCycle.cpp).
    void Action();
    void Action(int nFrame);
    CPt2i ComputePosition() const;
    void UpdateStatus();
    void CheckSituation();
    void Retreat();
    void Regroup(const CPt2i* pPoint);
    bool FindRegroupPoint(CPt2i& point) const;
    void CounterAttack(const CPt2i* pPoint);
    void Withdraw(bool bReissue, double dScale);
    void SendSupport();
    void EnterBattle();
    void OnBattalionLost(CBattalion& battalion);

    // 0 to 24: 0 the general's division, 12 to 19 held back.
    int m_nNumber = 0;
    CPerson* m_pCommander = nullptr;
    CArmy* m_pArmy = nullptr;
    CBattlefield* m_pBattlefield = nullptr;
    CSoundX* m_pSoundManager = nullptr;
    bool m_bInPlay = true;
    bool m_bRouted = false;
    // Withdrawing to the rear.
    bool m_bRetreating = false;
    // Some battalion can still fight.
    bool m_bActive = true;
    int m_nMorale = 0;
    int m_nFatigue = 0;
    int m_nHitPoints = 200;
    double m_dMoraleFactor = 0.0;
    CPt2i m_ptPosition;
    COrientation m_Facing;
    // The type a division without an action shows its units.
    int m_nType = 1;
    // The commander's unit type, 0 to 6.
    int m_nClass = 0;
    // -1 none; -2 leave the field; 0 or more the frame at which a held-back division enters.
    int m_nSpecialState = -1;
    // The division keeps its formation (read by the units' engage range).
    bool m_bFormationFlag = false;
    int m_nPlanMark = 0;
    int m_nThinkPriority = 0;
    int m_nTargetScore = 0x7FFFFFFF;
    // Owned battalions in creation order (numbers 0 to 3).
    CBattList m_Battalions;
    // Kept by RefreshBattalionCounts.
    int m_nUnitsInPlay = 0;
    int m_nFitUnits = 0;

    bool m_bVisible = true;
    bool m_bSelected = false;
    CPt2iList m_Path;
    int m_nCombatStrength = 0;
    int m_nSecondStrength = 0;
    int m_nFormationCooldown = 0;
    int m_nLongFormationCooldown = 0;
    bool m_bHold = false;
    CDivision* m_pCounterAttackTarget = nullptr;
    int m_nBattalionsInField = 0;
    int m_nActiveBattalions = 0;
    int m_nPlanTimer = 0;
    int m_nArmyHoldOff = 0;
    int m_nOrderPopupTimer = 0;
    int m_nResultScore = 0;
    // 0x4000 in a plan, 0x1000 a timed plan mark, 0x0101 hold-ground marks.
    int m_nPlanFlags = 0;
    bool m_bAvailable = true;
    int m_nInitialCombatValue = 0;
    int m_nWithdrawalDelay = 0;
    int m_nSoundVolume = 0;
    int m_nInitialTroops = 0;
    bool m_bReissue = false;
    COrder m_CurrentOrder;
    bool m_bHandsOff = false;
    bool m_bUrgent = true;
    bool m_bActionDone = true;
    int m_nCycleCounter = 0;
    int m_nThreatLevel = 0;
    COrderQueue m_IncomingOrders;
    COrderQueue m_PendingLegs;
    CDivAction m_Action;
    const CDivFormationlist* m_pFormationList = nullptr;
    const CDivFormation* m_pFormation = nullptr;
    bool m_bGeneralsDivision = false;
    int m_nBattalionCount = -1;
    bool m_bRegrouping = false;
    int m_nContactCounter = 0;
    bool m_bSpecialOrderUsed = false;
    bool m_bEngaged = false;
    int m_nArmyId = -1;
    bool m_bSupportSent = false;
    // Its last action was deployed in columns (broken ground).
    bool m_bColumn = false;
    // The castle structure its army sent it to charge; not owned.
    CTerrain* m_pAssignedStructure = nullptr;

    // Formation keeping, flag guard and the general's guard (DivisionArmyChecks.cpp).
    // Fewer than half of its battalions at the start are left.
    bool HasLostHalfBattalions() const;
    // Living units over its units at the start (bBattalionBased: battalions left over battalions at the start).
    double GetRemainingStrength(bool bBattalionBased) const;
    // The centre of its core rectangle lies in its army's zone 4.
    bool IsInArmyFieldZone() const;
    // Neither routed nor in a special state, and inside the field's bounds shrunk by 300.
    bool IsWellInsideField() const;
    // No enemy division within 1000 in the 160 degrees ahead.
    bool HasNoEnemyAhead() const { return FindNearestEnemyDivision(1000, 160, -1) == nullptr; }
    // It stands in its slot of the army formation.
    bool m_bInPlace = false;
    // Kept out of formation orders.
    bool m_bHalt = false;
    int m_nUnderAttack = 0;
    // The general's division has called a division to the flag; the general's guard marks it threatened; its
    // pressure measure is above 0.3.
    bool m_bHelpCalled = false;
    bool m_bThreatMarker = false;
    bool m_bHardPressed = false;

    // Hands over the captains it generated (the battle's tallies keep pointing to them).
    std::vector<std::unique_ptr<CPerson>> TakeCaptains();

private:
    bool IsZoneThreatened(int nZone) const;
    void CheckSupport();
    void CheckClassTactics();
    void ContactStep(int nLimit, double dScale);
    void ReleaseBattalions();

    // 6 zones of 3 lists of enemy units, then 6 zones of 3 lists of own units.
    CUnitList m_ZoneUnits[2 * ZONE_RECTS];
    CRect m_ZoneRects[ZONE_RECTS];
    // The battalions and captains it made; m_Battalions refers to the battalions in play order.
    std::vector<std::unique_ptr<CBattalion>> m_OwnedBattalions;
    std::vector<std::unique_ptr<CPerson>> m_Captains;
};
