// CUnit: one soldier figure on the battlefield: its record, statistics, movement, ratings, morale, searches and orders.
#pragma once

#include <cstdint>

#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Units/AttackableObj.h"
#include "MainCode/Units/OrderQueue.h"
#include "MainCode/Units/UnitAction.h"
#include "Math/Orientation.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"
#include "Math/Vector2D.h"

class CArmy;
class CBattalion;
class CBattlefield;
class CDDSprite;
class CDivision;
class CMyWideString;
class CPerson;
class CProjectile;
class CSoundX;
class CTerrain;
class CTerrainList;

// Bits of the unit's state flags (m_nStructureFlags).
constexpr int UNIT_RAISES_LADDER = 0x1;
constexpr int UNIT_CLIMBING = 0x2;
// Set by the battalion: the unit takes hold of the ladder standing at its action point.
constexpr int UNIT_TAKES_LADDER = 0x4;
constexpr int UNIT_FALLING = 0x8;
constexpr int UNIT_UPPER_LEVEL = 0x10;
constexpr int UNIT_ON_STRUCTURE = 0x20;
// The mounted class bit of the unit's flag word.
constexpr int UNIT_MOUNTED = 0x10;
// The rectangle of a unit that is not registered in the battlefield cells.
constexpr CRect UNIT_UNREGISTERED_RECT{-1000, -1000, -1000, -1000};
// The elevation that says no shot is possible.
constexpr int UNIT_NO_ELEVATION = 166;
// The altitude that says "not yet known".
constexpr double UNIT_ALTITUDE_UNKNOWN = -5000.0;

// Bits of the cell query that movement reads.
constexpr int CELL_ALLY = 0x2;
constexpr int CELL_STRUCTURE_IN_WAY = 0x4000;
constexpr int CELL_BLOCKED = 0x8000;
constexpr int CELL_SLOW_GROUND = 0x20000;
constexpr int CELL_MOUNTED_REFUSED = 0x80;
constexpr int CELL_NEEDS_PATH = 0x1000000;
constexpr int CELL_STRUCTURE_ENTRY = 0x4000000;
constexpr int CELL_CROSSING = 0x8000000;

class alignas(64) CUnit : public CAttackableObj {
public:
    static constexpr int TYPE_COUNT = 10;
    static constexpr int ANIM_PAIRS = 12;

    // A bare figure for the battlefield's own tests: no battalion, no statistics.
    CUnit() = default;
    CUnit(int nArmySlot, const CPt2i& position, const COrientation& facing, int nUnitType);
    // A figure of a battalion; the position lies within -12000..12000 on both axes.
    CUnit(int nIndex, CBattlefield* pField, const CPt2i& position, const COrientation& facing, int nUnitType,
          CBattalion* pBattalion);
    ~CUnit() override = default;

    int GetAttackPriority() const override;
    int GetMaxAttackers() const override { return 5; }

    // The per-tick step run by the unit pass of every battle frame: counters, the behaviour step in the unit's
    // slot (more often near enemies, every tick when routing, dead or told to act now), movement, altitude and
    // momentum (UnitStep.cpp).
    void Action();
    // Per-tick pieces (UnitStep.cpp, UnitRout.cpp): the behaviour of the action type, the twenty-tick update,
    // the trail of recent positions, the rout check with its one draw and the start of a rout.
    void RunBehaviour();
    void UpdateEveryTwentyTicks();
    void RecordTrail();
    void CheckRout();
    void StartRout();
    // Movement behaviours (UnitMovers.cpp, UnitRout.cpp): 0 hold, 4 run, 5 rout, 6 march, 12 walk.
    void BHVR_Hold();
    void BHVR_Run();
    void BHVR_Rout();
    void BHVR_March();
    void BHVR_Walk();
    static constexpr int TRAIL_LENGTH = 10;

    // Record and statistics (Unit.cpp).
    void Reset();
    void InitStats();
    void UpdateSkillFactor();
    void UpdateEnduranceMax();
    void UpdateEndurance();
    void ApplyArmyBonus(double dBonus);
    void UpdateCounters();
    bool IsArmyGeneral() const { return m_nIndexInBattalion == 0 && m_nBattalionNo == 0 && m_nDivisionNo == 0; }
    bool IsDivisionCommander() const { return m_nIndexInBattalion == 0 && m_nBattalionNo == 0 && m_nDivisionNo != 0; }
    bool IsBattalionLeader() const { return m_nIndexInBattalion == 0 && m_nBattalionNo != 0; }
    bool IsLeader() const { return m_nIndexInBattalion == 0; }
    bool IsMountedType() const { return m_nUnitType <= 2 || m_nUnitType == 7; }
    bool IsMissileType() const { return m_nUnitType == 6 || m_nUnitType == 9; }
    bool IsRifleman() const { return m_nUnitType == 9; }
    bool CanBraceAgainstCharge() const;
    bool IsInFastDivision() const;
    int GetDivisionType() const;
    int GetDivisionClass() const;
    int GetCivilization() const;
    int GetBattalionKind() const;
    bool IsMissileBattalion() const;
    int GetDefenceValue() const { return m_nDefence; }
    int GetAttackValue() const { return std::max(14, static_cast<int>(m_nAttack * m_dMoraleFactor * m_dSkillFactor)); }
    double GetSpeed() const { return m_vVelocity.GetLength(); }
    double GetMomentum(bool bLive) const { return bLive ? GetSpeed() * m_dMass : m_nMomentum; }
    int GetCombinedMorale() const;
    bool IsCloseToEnemies() const { return m_bCloseToEnemies; }
    bool SetHoldPair(int nA, int nB);
    void SetMapMarker(CDDSprite* pMarker) { m_pMapMarker = pMarker; }
    static int RandInt(int nLo, int nHi);
    int GetBattleTick() const;

    // Movement, facing and altitude (UnitMovement.cpp, UnitAltitude.cpp).
    void SetPosition(const CVector2D& position, bool bRegisterInCells, bool bNormalFootprint);
    bool PlaceOnField(CBattlefield* pField, const CPt2i& position, const COrientation& facing);
    bool TryMoveTo(const CVector2D& position);
    void TryMoveAround(const CVector2D& direction, int nAngle, double dLength, CVector2D* pStep, int* pCellFlags);
    bool Move(double dSpeed, CPt2i aim, bool bForced);
    void MoveStep();
    bool TryStepBack(int nLength);
    void UpdateSpeed(double dFactor);
    void UpdateAltitude();
    void UpdateDisplay();
    bool IsFacing(const COrientation& direction) const;
    void Turn(bool bClockwise, int nSteps);
    void SetFacingAngle(float fDegrees) { m_Facing.SetAngle(fDegrees); }
    void SetArrivalFacing(const COrientation& facing) { m_ArrivalFacing = facing; }
    void TurnTowardsArrivalFacing(bool bShuffle);
    bool IsAlignedWithDivision() const;
    bool IsFacingAwayFrom(const CUnit* pOther) const;
    bool UsesNormalFootprint() const;
    // The cell query of the rectangle with the slow-ground bit of the battlefield.
    int QueryCells(const CRect& rect) const;
    // The level the unit's lines and paths are tested on: 2 on a structure's upper level, else 1.
    int GetLayer() const { return (m_nStructureFlags & UNIT_UPPER_LEVEL) != 0 ? 2 : 1; }

    // Combat ratings (UnitRatings.cpp).
    int GetEngageRange() const;
    int GetPursuitRange() const;
    CPt2i GetPositionAhead(int nTicks) const;
    int GetMissileFlightTicks(const CPt2i& point) const;
    int GetMissileElevation(const CPt2i& point, const CUnit* pTarget, bool bFlat) const;
    bool CanShootAt(const CPt2i& point, int nMaxDistance) const;
    bool HasClearLineTo(const CAttackableObj* pOther) const;
    bool IsFacingOpposite(const CUnit* pOther) const;
    int GetMissileProtection() const;
    int GetActionProtection() const;
    int GetMeleeHitChance(const CUnit* pTarget) const;
    int GetMeleeWinChance(const CUnit* pOther, int nDistance) const;
    int GetReactionChance(const CUnit* pAttacker) const;
    int GetDisengageChance() const;
    int GetEvadeChance(const CUnit* pAttacker) const;
    int GetChargeImpact(const CUnit* pOther, int* pOtherImpact) const;
    double GetLeaderSkillFactor(double dWeight, int nKind) const;
    void ScalePressure(double dFactor);
    bool IsChargeable() const;

    // Morale, fatigue, casualties and death (UnitMorale.cpp).
    void ChangeMorale(double dDelta);
    void UpdateMoraleFactor();
    void UpdateFatigue();
    void AddFatigue(int nDelta);
    void BurnStep();
    void AddBurn(int n) { m_nBurn += n; }
    bool IsDying() const;
    bool Die();
    void CountAsLost();
    bool LeaveBattlefield();
    bool ReactToAttack(CUnit* pAttacker);

    // Target search, threats and structures (UnitSearch.cpp).
    bool IsNearOrderTarget(const CPt2i& point, int nReach) const;
    bool IsOrderTargetNear() const;
    bool IsActionPointNearer() const;
    CUnit* FindMissileTarget(const CUnitList& list) const;
    CUnit* FindMissileTargetInArc(const CUnitList& list, const COrientation& facing) const;
    CUnit* ChooseTargetInRect(const CRect& area, const CUnitList& list, bool bIgnoreLine) const;
    bool IsThreatenedFrom(int nRadius, bool bWide) const;
    CPt2i FindEscapePoint(int nRadius, const CPt2i& goal, int nDistance) const;
    CTerrain* FindNearestStructure(int nFlags, int nRadius, CTerrainList* pOut) const;
    CTerrain* FindStructureWithin(int nRadius) const;
    CTerrain* FindCastleStructureHere() const;
    bool CanReachStructure(const CTerrain* pStructure) const;
    CPt2i GetStructureApproachPoint(const CTerrain* pStructure) const;
    bool HandleNearbyStructures();

    // Combat resolution (UnitCombat.cpp). The nearest unit of another army within the radius of the point
    // that is on the field, alive, in sight, on this unit's level (missile units: any level), with room
    // among its attackers and, unless bIgnoreFacing, ahead within nMaxSectors sixteenths of the facing
    // relative to the action's facing or within nNearDistance; with bLineTest also with a free line from
    // the point. Ties keep the earlier unit.
    CUnit* FindEnemyTarget(const CPt2i& point, int nRadius, bool bLineTest, bool bIgnoreFacing,
                           const COrientation& facing, int nMaxSectors, int nNearDistance) const;
    CUnit* FindEnemyTargetAround(const CPt2i& point, int nRadius, bool bLineTest) const;

    // Pieces of the behaviour step (UnitBehaviours.cpp): the action by animation range number, the action's
    // flags, holding the first frame of a range, the direct switch of behaviour, the arrival test (near the
    // action point by the speed, reach added, and facing the arrival facing) and running 33.6 away.
    void SetAction(int nRange, int nMode, const CPt2i& point, bool bReverse);
    void SetActionFlags(bool bStarted, bool bFlagA, int nCounter);
    void HoldFirstFrame(int nRange);
    void SwitchBehaviour(int nType, bool bEngaged, bool bRunning);
    bool HasArrived() const;
    void RunFrom(const CUnit& enemy);
    // The army's morale bonus plus the unit's morale, truncated.
    int GetEffectiveMorale() const;

    // Siege behaviours (UnitSiege.cpp): 16 strike a gate, 18 set a ladder against a wall, 19 climb a ladder.
    void BHVR_AttackGate();
    void BHVR_PlaceLadder();
    void BHVR_ClimbLadder();

    // Attack behaviours (UnitAttack.cpp): 1 close in, 3 attack move, 11 skirmish move, 13 advance.
    void BHVR_Engage();
    void BHVR_AttackMove();
    void BHVR_SkirmishMove();
    void BHVR_Advance();
    // Switches to hand-to-hand fighting (missile units to their skirmish move), to act at once.
    void SwitchToMelee();

    // Hits, blows and missiles (UnitHits.cpp, UnitMelee.cpp, UnitMissiles.cpp). A blow or a charge of the
    // attacker (never blocked with bNoBlock); true always.
    bool TakeHit(double dDamage, CUnit* pAttacker, bool bNoBlock);
    // The projectile that reached this unit: penetration, damage, a leader's escape and the kill's credit.
    void MissileHit(int nDamage, CProjectile* pProjectile);
    // One blow at a unit or a structure; true when damage was dealt.
    bool MeleeStrike(CAttackableObj* pTarget);
    // One exchange with the action's target; false when the unit cannot fight.
    bool MeleeExchange();
    // Turns to the point and shoots when no projectile of its own waits; false when it cannot shoot.
    bool AimAndFire(const CPt2i& point);
    // Makes the projectile and hands it to the battlefield, which flies it from the next frame; false for a
    // unit that does not shoot.
    bool LaunchMissile(const CPt2i& point);
    // The shot unit and some of its comrades charge the shooter.
    void ReactToMissile(CUnit* pShooter);
    // This unit's army is friendly to the other unit's army slot.
    bool IsAlliedWith(const CUnit& other) const;
    // Fighting behaviours (UnitCharge.cpp, UnitMelee.cpp, UnitShoot.cpp): 2 charge, 7 hand to hand,
    // 8 shoot, 14 strike an enemy flag.
    void BHVR_Charge();
    void BHVR_Melee();
    void BHVR_Shoot();
    void BHVR_AttackFlag();
    // The battle mode's person-name look-up for the history record of a fallen commander; without one the
    // record's local name stays empty.
    using LocalNameLookup = void (*)(const CPerson& person, CMyWideString& name);
    static void SetLocalNameLookup(LocalNameLookup pfnLookup);
    // The first role id is not set.
    bool LacksPrimaryRole() const { return m_anRoleIds[0] == 0; }

    // Orders, actions and paths (UnitOrders.cpp).
    void SetAction(uint8_t nAnimFirst, uint8_t nAnimLast, int nMode, const CPt2i& point, bool bReverse);
    void SetActionType(int nType);
    void StartNextOrder();
    bool IsNear(const CPt2i& point, int nDistance, bool bAddReach) const;
    bool IsAtActionPoint(bool bSkipLevel, bool bCheckFacing) const;
    // On the point or within the melee reach of it, at its level unless bSkipLevel, facing the arrival facing
    // with bCheckFacing.
    bool IsAtPoint(const CPt2i& point, bool bSkipLevel, bool bCheckFacing) const;
    void UpdateMeleeReach();
    bool IsUnavailable() const;
    void UpdatePath(bool bFlag);
    bool FollowPath(const COrder& order, const CPt2i& start, COrderQueue& queue, bool bFlag);

    // The ambient sounds of its steps, in the order reported (a charging rider's charge first); their count.
    int GetFootstepSounds(int anIds[2]) const;

    // Billboard animation and map marker (UnitAnimation.cpp).
    void InitAnimRanges();
    void AdvanceAnimFrame(int nFirst, int nLast);
    void AdvanceAnimPair(int nPair) { AdvanceAnimFrame(m_nAnimRanges[2 * nPair], m_nAnimRanges[2 * nPair + 1]); }
    bool IsAnimFrameInRange(uint8_t nFirst, uint8_t nLast) const
    {
        return nFirst <= m_nAnimFrame && m_nAnimFrame <= nLast;
    }
    void HideMarkers();
    void SetMarkerShown(bool bShown) { m_bMarkerShown = bShown; }
    void UpdateMapMarker();
    // The battle mode's field-to-screen mapping of the mini-map; without one markers stand at the field point.
    using MarkerMapping = CPt2i (*)(const CPt2i& fieldPoint);
    static void SetMarkerMapping(MarkerMapping pfnMapping);

    // The figure as the battlefield's own code knows it.
    COrientation GetOrientation() const { return m_Facing; }
    bool IsMounted() const { return (m_nFlagWord & UNIT_MOUNTED) != 0; }
    // On the field, not lost and not being taken out.
    bool IsFit() const { return m_bActive && !m_bRouted && !m_bBeingRemoved; }
    // Tells the battlefield that the unit's position, life or loss has changed (CBattlefield::NoteUnitChange).
    void NoteChange() const;
    // The two position vectors differ: the unit moved since its last step.
    bool HasMoved() const { return m_ptLastPosition != m_ptPosition; }
    // The unit's strength: its int times two of its doubles, truncated, at least 14.
    int GetStrength() const;

    // The fields the battlefield's code reads under its own names. The first of them, down to m_dSkillFactor, are
    // what the army's sector count reads of every unit (m_nArmySlot only without an army): right after the
    // position they fill one cache line of a unit, which is aligned to one.
    // On the field: the unit takes part in the battle.
    bool m_bActive = true;
    bool m_bAlive = true;
    // Lost: the battalion has counted the unit as a casualty (only its casualty step sets it).
    bool m_bRouted = false;
    bool m_bBeingRemoved = false;
    CArmy* m_pArmy = nullptr;
    int m_nAttack = 0;
    int m_nDefence = 0;
    double m_dMoraleFactor = 1.0;
    double m_dSkillFactor = 0.0;
    // From here down to m_nRegisteredIndex: what the step of every unit reads and writes in every frame (flags,
    // hit points, counters, positions, movement, altitude, facings, animation, action, footprints), in the
    // seven lines after the position's, so that the unit pass reads eight lines of a unit, not fifteen.
    int m_nArmySlot = 0;
    int m_nUnitType = 0;
    int m_nFlagWord = 0;
    // The cell flags of the last move (bit 0x4000000: at a structure entry).
    int m_nOtherFlagWord = 0;
    // State bits: UNIT_RAISES_LADDER, UNIT_CLIMBING, UNIT_FALLING, UNIT_UPPER_LEVEL, UNIT_ON_STRUCTURE.
    int m_nStructureFlags = 0;
    int m_nHitPoints = 100;
    // What a rendered frame's unit pass reads besides the lines of the position and the marker: in this line.
    COrientation m_Facing;
    int m_nAnimFrame = 0;
    CVector2D m_vPosition;
    // The unit's altitude.
    double m_dHeight = 0.0;
    CBattlefield* m_pBattlefield = nullptr;
    int m_nIndex = -1;
    bool m_bActNow = false;
    bool m_bCloseToEnemies = false;
    bool m_bAltitudeDirty = false;
    bool m_bOnSlowGround = false;
    bool m_bRunning = false;
    bool m_bHoldFormation = true;
    CDivision* m_pDivision = nullptr;
    CSoundX* m_pSound = nullptr;
    int m_nMeleeCooldown = 0;
    int m_nReactTicks = 0;
    int m_nBusyTicks = 0;
    int m_nBurn = -1;
    int m_nBackOffTicks = 0;
    // -1: never fit again.
    int m_nRecoverTicks = 0;
    int m_nRecentDamage = 0;
    double m_dGuard = 0.0;
    double m_dGuardMax = 0.0;
    // The previous position in whole units.
    CPt2i m_ptLastPosition;
    int m_nMomentum = 0;
    // Speed of the last step, truncated (the turning of a carried ladder reads it).
    int m_nSpeed = 0;
    int m_nFatigue = 0;
    int m_nLastTurnTick = -1;
    CVector2D m_vPrevPosition;
    CVector2D m_vHeading;
    CVector2D m_vVelocity;
    double m_dSpeed = 1.0;
    double m_dLastAltitude = UNIT_ALTITUDE_UNKNOWN;
    double m_dSlope = 0.0;
    double m_dFallSpeed = 0.0;
    CTerrain* m_pLadder = nullptr;
    // The structure the unit stands on, or null.
    CTerrain* m_pStandingOn = nullptr;
    uint8_t m_nSlopeHold = 0;
    // Moves blocked in a row since the current order began; saturates at 127.
    int8_t m_nBlockedCount = 0;
    int8_t m_nEngageRange = 0;
    COrientation m_ArrivalFacing;
    COrientation m_PrevFacing;
    int m_nMeleeReach = 0;
    int m_nBlockedValue = 0;
    int m_nBlockedMoves = 0;
    int m_nAnimHold = 0;
    uint8_t m_nAnimRanges[2 * ANIM_PAIRS] = {};
    CUnitAction m_Action;
    CRect m_rcFootprint{-3, -3, 3, 3};
    CRect m_rcFootprintWide{-3, -3, 3, 3};
    // The absolute rectangle under which the unit is registered in the battlefield cells.
    CRect m_rcRegistered = UNIT_UNREGISTERED_RECT;
    // Its place in the battlefield's list of registered units (CBattlefield::GetRegisteredUnits); -1 or a
    // place holding another unit when it is not listed.
    int m_nRegisteredIndex = -1;
    CBattalion* m_pBattalion = nullptr;
    // Pass stamp of the battlefield's queries that count each unit once.
    mutable unsigned m_nQueryStamp = 0;
    int m_anRoleIds[3] = {0, 0, 0};
    int m_nStrengthBase = 10;
    double m_dStrengthFactorA = 1.0;
    double m_dStrengthFactorB = 1.0;
    int m_nSecondValue = 0;

    // What a rendered frame's unit pass reads and writes of a unit besides the step's fields above, in a cache
    // line of its own: its billboard's key and view test, its highlight and its minimap marker.
    alignas(64) CDDSprite* m_pMapMarker = nullptr;
    // The rectangle placement tries, relative to the position.
    CRect m_rcOccupied{-10, -10, 10, 10};
    // Marker frames shown: the marker's position and visibility as the display last set them.
    CPt2i m_ptMarker = PT2I_NONE;
    int m_nBattalionNo = -1;
    int m_nDivisionNo = -1;
    int m_nIndexInBattalion = -1;
    int m_nMaxHitPoints = 200;
    bool m_bMarkerVisible = true;
    bool m_bMarkerOnMap = false;
    // The player has it selected, with its division.
    bool m_bSelected = false;

    // The rest of the unit's record.
    bool m_bMarkerShown = false;
    double m_dPressure = 0.0001;
    bool m_bNeedsOrder = true;
    int m_nSortKey = 0;
    bool m_bEngaged = false;
    bool m_bKillCredited = false;
    CUnitList m_NearbyEnemies;
    CUnitList m_NearbyFriends;
    int m_nPathFailures = 0;
    COrder m_Order{0, PT2I_NONE, -1, COrientation()};
    COrderQueue m_OrderQueue;
    uint8_t m_nChosenCount = 0;
    bool m_bMarked = false;
    // The projectile launched and not yet flying; the battlefield owns it.
    CProjectile* m_pNewMissile = nullptr;
    // Frames held so far at the release frame of the firing animation (0 while off the firing list), and
    // how many frames the unit holds it before its projectile leaves.
    int m_nVolleyDelayCounter = 0;
    int m_nVolleyDelay = 0;
    CDDSprite* m_pSprite = nullptr;
    double m_dToughFighting = 0.0;
    double m_dToughStanding = 0.0;
    double m_dToughMoving = 0.0;
    int m_nMissileAttack = 0;
    int m_nMissileSpeed = 0;
    int m_nSkill = 50;
    int m_nEvasion = 50;
    // A leading figure's command: its division commander's int value x 0.02 once the battle's figures are set
    // (CBattalion::ComputeUnitStats); 1 for every soldier and for a figure without a division commander.
    double m_dCommand = 1.0;
    double m_dMass = 0.0;
    double m_dBaseSpeed = 0.0;
    void* m_pGoal = nullptr;
    CPt2i m_ptGoal;
    double m_dMorale = 0.0;
    int m_nHoldA = 0;
    int m_nHoldB = 0;
    CPt2iList m_PathTrail;
    // Enemies it has brought down; a routing unit with kills shakes its battalion more.
    int m_nKills = 0;

private:
    // Siege steps (UnitSiege.cpp).
    bool FindGateToAttack();
    bool FindLadderSpot(const CPt2i& from, CTerrain*& pWall, CPt2i& spot) const;
    void MountLadder(CTerrain& ladder, const CPt2i& foot, const CPt2i& top);
    void LeaveLadderOntoWall(const CTerrain* pWall);
    // Attack steps (UnitAttack.cpp): arrival or the action; closing in on the action's target (true when done).
    void ArriveOr(int nRange, int nMode, const CPt2i& point);
    bool EngageOwnTarget();
    // A missile unit at its skirmish point: shoots at the nearest enemy its battalion sees or runs from one
    // too close (true when it did either).
    bool SkirmishAtPoint();
    bool TryStep(const CVector2D& direction, int nAngle, double dLength, bool bTakeUnblocked, bool& bSawUnblocked,
                 CVector2D& step);
    void AdvanceActionPair();
    void TakeDeathBlows();
    void PlayOutDeath();
    // Per-tick steps (UnitStep.cpp, UnitMovers.cpp): the neighbourhood, momentum, the two holds, the ladder
    // taken at the action point, and arrival or the move on.
    void CollectNeighbourhood();
    void UpdateMomentum();
    void HoldWithMissiles();
    void HoldOnFoot();
    bool TakeLadderAtActionPoint();
    void ArriveOrMove(int nRange, int nMode, bool bReverse);
    // Combat steps (UnitHits.cpp, UnitMelee.cpp, UnitCharge.cpp, UnitShoot.cpp).
    void CreditDeathTo(CUnit& attacker);
    void CreditMissileKillTo(CUnit& shooter);
    void CountLeaderKill(CUnit& killer);
    void RecordFallenCommander(const CUnit& attacker) const;
    bool MayEscapeDeath() const;
    // The survival value of the battalion's commander (bAbilityRule: the ability's 99); 0 without one.
    static int GetCommanderSurvival(const CBattalion* pBattalion, bool bAbilityRule);
    void SetAnimRange(int nRange);
    int ChooseStrikeRange();
    bool StrikeWithCharge(CUnit& target, bool bAhead);
    bool HoldsChargeAfterMiss(const CUnit& target) const;
    void EndCharge();
    bool AimAtTarget();
    bool ShootAtAimPoint();
    bool WalkToPassablePointNear();
};
