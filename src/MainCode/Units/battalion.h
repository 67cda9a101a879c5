// CBattalion: up to twenty units that act together: the fields and steps that the battlefield and its lists use.
#pragma once

#include <vector>

#include "MainCode/Campaign/Reward.h"
#include "MainCode/Units/BattalionAction.h"
#include "MainCode/Units/OrderQueue.h"
#include "MainCode/Units/UnitList.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CArmy;
class CFlag;
class CBattFormation;
class CBattFormationList;
class CBattalionSetup;
class CFormationSet;
class CSoundX;
class CTerrain;
class CBattleResults;
class CPerson;
class CProjectile;
class CBattlefield;
class CDivision;
class CFlag;
class CUnit;

class CBattalion {
public:
    CBattalion() = default;
    virtual ~CBattalion();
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
    // Marks every unit selected or not.
    void Select(bool bSelected);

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
    CBattalionAction m_Action;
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

    // Record, construction, queries, orders, steps and situation check (battalion.cpp, BattalionOrders.cpp,
    // BattalionOrderSteps.cpp, BattalionMovement.cpp, BattalionSituation.cpp).
    static constexpr int ZONE_PARTS = 3;
    // Units from the set-up, placed by the formation; the battalion owns them. Needs the set-up's division
    // and its army.
    CBattalion(int nBattalionNo, CBattlefield* pField, const CFormationSet* pFormations, const CBattalionSetup& setup);
    // Kinds 3 and 6 ride; kinds 0 and 1 are foot.
    bool IsMountedKind() const { return m_nKind == 3 || m_nKind == 6; }
    bool IsFootKind() const { return m_nKind == 0 || m_nKind == 1; }
    CPt2i GetPosition() const { return m_ptPosition; }
    COrientation GetFacing() const { return m_Facing; }
    CPt2i GetCurrentOrderTarget() const { return m_CurrentOrder.m_ptTarget; }
    // The first unit when it passes the filters; null for an empty list.
    CUnit* GetLeaderUnit(bool bAllowInactive, bool bRequireAlive, bool bAllowRouted) const;
    // The position of slot 0's unit while it is alive, else PT2I_NONE.
    CPt2i GetLeaderPosition() const;
    // Means over the unrouted units, 0 without any.
    double GetMoraleFactor() const;
    int GetMeanMorale() const;
    int GetMeanHitPoints() const;
    int GetMeanFatigue() const;
    // Active units inside the battlefield's bounds shrunk by 150 on each side.
    int CountUnitsInBounds() const;
    // Appends the enemies seen in the far front zone.
    void AddFarZoneUnitsTo(CUnitList& list) const;
    void GiveOrderToUnitInSlot(int nSlot, COrder* pOrder, bool bStanding, int nHold);
    // Every unit takes the battalion's sound manager.
    void SetSound(int nVolume);
    bool IsAtRest() const;
    // Bit 0x10 of the flags (and of every unit's flag word) says the division's path mode is 2.
    void SetPathModeBit();
    // Unrouted units take slots 0, 1, 2 ... in list order, routed ones the slots from the units in play on.
    void RenumberSlots();
    // A unit routs: the morale blow to the others, the slots and the counts.
    void OnUnitRouted(CUnit& unit);

    // Orders and movement. Both take ownership of the order (TakeOrder: null goes on with what is queued).
    void TakeOrder(COrder* pOrder, bool bReplaceQueue);
    // A locked unit or one being taken out gets nothing.
    void GiveOrderToUnit(CUnit& unit, COrder* pOrder, bool bStanding, int nHold);
    void SetTargetReach();
    // The path from the point to the current order's target is longer than the reach plus the margin.
    bool IsBeyondReach(const CPt2i& point, int nMargin) const;
    void PlaceUnitsDirectly(int nBehaviour);
    void DeployAtDefences(int nBehaviour);
    void FollowUpOrders();
    bool IsReadyForNextOrder();
    void KeepLeaderBehind();
    // Share of the unrouted units in a fighting behaviour (7, 8 or 10).
    double GetFightingShare() const;
    // The direction in which it looks out for enemies.
    COrientation GetHeading() const;
    // Splits the order into steps of about 200 on the step queue; false without an order. The queue owns
    // the order from now on.
    bool PlanSteps(COrder* pOrder);
    // The next step from the start and facing: the order itself or a new step.
    COrder* MakeStep(const CPt2i& start, const COrientation& facing, COrder* pOrder);
    // The formation of the id; a missing one keeps the current formation, else the list's first (logged).
    const CBattFormation* FindFormation(int nId) const;

    // Situation check; the zone tests read the zone lists as they stand.
    void CheckSituation();
    bool IsEnemyInFront() const { return IsZoneThreat(0); }
    bool IsEnemyClose() const;
    bool IsEnemyBehind() const { return IsZoneThreat(2); }
    bool IsEnemyFarAhead() const { return IsZoneThreat(3); }
    bool IsEnemyOnLeft() const { return IsZoneThreat(4); }
    bool IsEnemyOnRight() const { return IsZoneThreat(5); }
    bool MayEngage() const;
    bool IsAwayFromTarget() const;

    CSoundX* m_pSoundManager = nullptr;
    CArmy* m_pArmy = nullptr;
    int m_nArmyNo = 0;
    int m_nDivisionNo = 0;
    // The steps of the order being carried out.
    COrderQueue m_StepQueue;
    // Kept by the division's leg check.
    int m_nIdleCounter = 0;
    bool m_bStuck = false;
    // A step sent the units to defence points instead of their slots.
    bool m_bManningDefences = false;
    int m_nUnitsAlive = 0;
    int m_nUnitsActive = 0;
    bool m_bMayAdvance = true;
    int m_nTargetReach = 0;
    // Its concentration point has come within 100 of its order's target.
    bool m_bTargetReached = false;
    // The set-up's unit count.
    int m_nFullStrength = 0;
    // The current order is taken again when the queues run dry.
    bool m_bRepeatLastOrder = false;
    COrder m_CurrentOrder;
    // The current order before the division's latest.
    COrder m_LastOrder;
    COrderQueue m_IncomingOrders;
    bool m_bAllUnitsLost = false;
    const CBattFormationList* m_pFormationList = nullptr;
    int m_nFlags = 0;
    // Gates its units have broken (raised once, by the unit whose blow broke the first).
    int m_nGatesBroken = 0;
    // Its units hold their fire and do not close in.
    bool m_bHoldFire = false;
    // Set by the set-up constructor: the units are deleted with the battalion.
    bool m_bOwnsUnits = false;
    // Missiles that hit its units (BattalionMissileHits.cpp): the shooter's battalion remembered, the hits of
    // flat shots (elevation below 128) counted.
    void NoteMissileHit(const CProjectile& projectile);
    CBattalion* m_pLastShooterBattalion = nullptr;
    int m_nMissileHits = 0;
    // Where the player told its shooters to aim (the first preferred); PT2I_NONE when unset.
    CPt2i m_ptFirstAimPoint = PT2I_NONE;
    CPt2i m_ptSecondAimPoint = PT2I_NONE;

    // Areas, slow pass, morale, battle-end figures and sensing zones (BattalionAreas.cpp, BattalionMorale.cpp,
    // BattalionZones.cpp).
    static constexpr int ZONE_COUNT = 6;
    // Bounds of the positions of the units neither routed nor being taken out; inverted without any.
    CRect GetBattalionOccupiedRect() const;
    // A square of 15 (kind 2: 20) per fit unit around its centre, cut to the occupied rectangle.
    CRect GetBattalionConcentrationRect() const;
    // Mean of the alive units' positions (routed ones only when asked), PT2I_NONE without any.
    static CPt2i GetMeanPosition(const CUnitList& units, bool bIncludeRouted);
    CPt2i GetUnitsMeanPosition(bool bIncludeRouted) const { return GetMeanPosition(m_Units, bIncludeRouted); }
    // The base (the concentration rectangle when all zero) grown to 200 and moved along the heading turned
    // by the offset: the far rectangle alone, or joined with the once-moved one.
    CRect GetDirectionalZoneRect(const COrientation& offset, double dScale, bool bReplace, CRect base) const;
    CRect GetAroundZoneRect(CRect base) const;
    void SlowPass();
    void AdjustMoraleOfUnits(int nDelta);
    void ApplyMoraleOfSurroundings();
    // The fatigue held within 0 (800 once it has reached 800) and 10000.
    static void AddFatigue(CUnit& unit, int nAmount);
    // Three main-stream draws per active unit when the loss is not 0.
    void ApplyAttrition(double dLoss, double dSpread);
    // Up to two draws per dead or routed unit that is not its commander's figure.
    void WriteResults(CBattleResults& tally);
    void ComputeUnitStats(double dMoraleFactor, double dFatigueFactor);
    // Attrition's loss of a unit: no hit points, off the field and out of the cells, then routed.
    void TakeOut(CUnit& unit);
    // Lays out the six zones (a degenerate base: the concentration rectangle) and empties their lists.
    void LayOutZones(const CRect& base);
    // Groups 0 to 5: the enemies of zone g; 6 to 11: the own units of zone g - 6; each left, centre, right.
    CUnitList m_ZoneUnits[2 * ZONE_COUNT][3];
    CRect m_ZoneRects[ZONE_COUNT][3];
    // Enemies around a mounted battalion at its last slow pass.
    CUnitList m_NearEnemies;
    double m_dEnemyPressure = 0.0;
    CReward m_Reward;
    // May be null; not owned.
    CPerson* m_pCommander = nullptr;

    // Engagement steps (BattalionEngagement.cpp) and the gate assault (BattalionGates.cpp). Every unit order
    // goes through GiveOrderToUnit as a passing order.
    void AttackFront();
    void AttackLeft();
    void AttackRight();
    void AttackRear();
    void FightAtClose();
    bool AdvanceOnEnemy();
    void PushIntoFront();
    void HoldAt(const CPt2i& point);
    void RallyOnLeader(CUnit& unit);
    // Every standing enemy flag within 600 draws up to three of the nearest units within 100 of it that are
    // neither routed nor fighting, less those already going for it (BattalionFlags.cpp).
    void TakeEnemyFlags();
    void SendAgainstFlag(CFlag& flag);
    // The unit's target is the flag, or it is taking the enemy flag nearest its action point.
    bool IsGoingForFlag(const CUnit& unit, const CFlag& flag) const;
    void AttackEnemyGeneral();
    void AttackEnemyLeaders();
    void JoinAttacks();
    // The battalion's position plus (the rectangle's centre - the position) x scale, rounded.
    CPt2i FormationPointFor(const CRect& rect, double dScale) const;
    CRect GetFrontZoneArea() const;
    CRect GetFarZoneArea() const;
    // Fills the list with the distinct fit enemies the unrouted units attack; their count over those units.
    double GetAttackedEnemies(CUnitList& list) const;
    // The part (0 left, 1 centre, 2 right) of the zone whose enemies outnumber the chosen one's 1.3 times.
    int ChooseZonePart(int nZone) const;
    // Sends up to three units to the attack points of a closed gate near the battalion; true when one went.
    bool AssaultGates();
    // Helpers of the engagement steps and the gate assault.
    void AttackZone(int nZone, bool bScatter, int nActionType);
    // Units may pick any enemy unless the division marches in column or the battalion mans defences.
    bool MayPickFreely() const;
    // A passing attack order to the target's position (scattered when asked), facing it.
    void SendToAttack(CUnit& unit, const CUnit& target, bool bScatter);
    // With fewer than four fit units a rally on the leader, else back to its slot when it strayed.
    void RallyOrReturn(CUnit& unit);
    // The current formation's id; 1 without one.
    int CurrentFormationId() const;
    // The order as the only one to carry out, taken again when done, and a hold of the passes.
    void StartHold(int nOrderType, const CPt2i& point, const COrientation& facing, int nPasses);
    // Units near the leader sent against him until more than needed are chosen (for the general also
    // until none is needed any more).
    void SendAgainstLeader(CUnit& leader, int nNeeded, bool bGeneral);
    bool AssaultGate(const CTerrain& gate);
    // Enemy leaders near the battalion, and the enemies its units attack; filled anew by each pass.
    CUnitList m_LeaderScratch;

private:
    void RecomputePosition();
    void UpdateStatus();
    // Zone g counts: enough enemies, not too many own units.
    bool IsZoneThreat(int nZone) const;
    bool MayPlaceDirectly() const;
    void HoldMelee();
    void DecideFoot();
    void DecideMounted();
    void WheelToThreat();
    // Left, else right, else rear, each when its zone counts.
    void AttackFlanksOrRear();
    // Away from the target only a close enemy is met; else a push, a front attack, then the flanks (and
    // without bFlanksOnly the rear).
    void HoldOrAttackFront(bool bFlanksOnly);
    void TakeOrderWhenDry();
    COrder* LengthenStep(const CPt2i& start, const COrientation& facing, COrder* pStep, COrder* pOrder);
    void StartFirstStep();
    void HandOutDefencePlaces(int nBehaviour, const COrientation& facing, const CTerrain* pStructure,
                              const std::vector<CPt2i>& points, int nStride);
};

// The 16-point compass index of a facing: the nearest integer to angle / 22.5, modulo 16.
int BATT_GetCompass16(const COrientation& facing);
// The facing turned by n x 22.5 degrees, within [0, 360).
COrientation BATT_TurnBySectors(const COrientation& facing, int nSectors);
