// CArmy: one side of a battle: relations, divisions, division command, morale-event budgets and its frame step.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Battlefield/MoraleDrum.h"
#include "MainCode/Battlefield/PopupMessageDataSet.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Campaign/Reward.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattleConditionFormation.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Order.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CArmyBattleResults;
class CArmyInfo;
class CBattlefield;
class CCampaignData;
class CDivFormation;
class CDivision;
class CDivList;
class CFlag;
class CFormationSet;
class COrder;
class CPerson;
class CSoundX;
class CTerrain;
class CTerrainList;
class CUnit;
class CUnitList;

class CArmy {
public:
    static constexpr int RELATION_FRIEND = 1;
    static constexpr int RELATION_ENEMY = 3;
    static constexpr int MAX_DIVISION_ID = 24;

    // Friendly to its own slot, enemy to the others.
    explicit CArmy(int nSlot = 0);
    virtual ~CArmy();
    CArmy(const CArmy&) = delete;
    CArmy& operator=(const CArmy&) = delete;

    // The relation to army slot 0 to 3; 0 for a slot outside them.
    int GetRelation(int nSlot) const { return nSlot >= 0 && nSlot < 4 ? m_anRelations[nSlot] : 0; }
    // The division with the number (0 to 24), or null.
    CDivision* GetDivisionById(int nId) const;
    // Appends the divisions of every army in a slot related to this one as enemy.
    void GetEnemyDivisions(CDivList& out) const;
    // The army's step in every battle frame; true always. An army that no longer takes part does
    // nothing. Without a division in play it is defeated, and it leaves the battle once no division
    // without a special state has its leader alive on the field.
    bool Action();
    // Takes the division (its army set to this one).
    CDivision& AddDivision(std::unique_ptr<CDivision> pDivision);
    const std::vector<std::unique_ptr<CDivision>>& GetDivisions() const { return m_Divisions; }

    // Division command (ArmyCommand.cpp).
    // Every division in play takes the change (with bAllDivisions clear only those without a special state).
    void AdjustMorale(int nChange, bool bAllDivisions);
    // The entry of every order to a division (ArmyDivisionOrders.cpp). Deletes the division's incoming orders
    // with bClearIncoming; a division neither routed nor in a special state nor retreating (256) takes the
    // order, its target moved to free ground; else the order is deleted. An army not led by a human turns a
    // stand-ground order (128) to a division of class 2 into defence (512).
    void GiveOrderToDivision(CDivision& division, COrder* pOrder, bool bClearIncoming, bool bClearPending,
                             bool bUrgent);
    // Once per division: routed, one division fewer; own divisions in play lose 250, the enemies' gain 125.
    void OnDivisionLost(CDivision& division);
    // The leading unit of battalion 0 of division 0, or null.
    CUnit* GetGeneralUnit(bool bAllowRouted) const;
    // The general's unit of the first enemy slot that has one.
    CUnit* GetEnemyGeneralUnit(bool bAllowRouted) const;
    // The enemy general's position when alive and on the field, else the nearest enemy division's within
    // 100, else PT2I_NONE.
    CPt2i GetEnemyObjectivePoint(const CPt2i& from) const;
    // Sum over the enemy armies of their division counts.
    int GetEnemyDivisionCount() const;
    // Over the divisions not routed: sum of units x weighted morale / sum of units; 0 without units.
    int GetStrengthValue() const;
    // Sum of its divisions' combat values with the two unit filters.
    int GetStrength(bool bAlive, bool bUnrouted) const;
    // The AI's state added to a running CRC-32 (ArmyChecksum.cpp): clock, mode, situations, temperament, level,
    // countdowns, formation, think queue, plan flags, in-place counters and remembered targets by id (-1 gone).
    uint32_t AddToChecksum(uint32_t uCrc) const;

    // Start values of the three morale-event budgets: a rally in place of a rout (A) for a human-led army,
    // a regroup after losses (C) and a retreat after losses (D). Each division may use one event in a battle;
    // the budgets keep such events rare across the whole army: one rally, two regroups, one retreat.
    static constexpr int DEFAULT_RALLY_BUDGET = 1;
    static constexpr int DEFAULT_REGROUP_BUDGET = 2;
    static constexpr int DEFAULT_RETREAT_BUDGET = 1;
    int m_nRallyBudget = DEFAULT_RALLY_BUDGET;
    int m_nRegroupBudget = DEFAULT_REGROUP_BUDGET;
    int m_nRetreatBudget = DEFAULT_RETREAT_BUDGET;
    int m_nId = 0;
    int m_nSideValue = 0;
    CPerson* m_pGeneral = nullptr;
    COrientation m_Facing;
    CBattlefield* m_pBattlefield = nullptr;
    // Its player is a human (here or across the network).
    bool m_bHuman = false;
    // The current strength over the starting strength, kept by the army's plans.
    float m_fStrengthRatio = 1.0f;
    // Divisions not yet lost.
    int m_nDivisionCount = 0;
    // The two home areas (a division inside one does not regroup) and the army's area.
    CRect m_rcHomeAreas[2] = {CRect(-1000, -1000, -1000, -1000), CRect(-1000, -1000, -1000, -1000)};
    CRect m_rcArea = CRect(-1000, -1000, -1000, -1000);
    // The current army formation's order type per division slot 0 to 11 (-1 none).
    int m_anSlotOrderTypes[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    int m_nSlot = 0;
    // 1 friendly (the own side or an ally), 3 enemy.
    int m_anRelations[4] = {};
    // The armies in the four slots (this one in its own), not owned.
    CArmy* m_apArmies[4] = {};
    // Set on castle battlefields for the armies that are not the castle's side.
    bool m_bBesieger = false;
    // The army of this machine's human player.
    bool m_bLocalHuman = false;
    // The side's civilisation (6 and 9 give the units their statistics).
    int m_nCivilization = 6;
    // The general's leadership x 0.01.
    double m_dGeneralFactor = 0.5;
    // The castle's own side in a castle battle.
    bool m_bCastleGarrison = false;
    // Morale blows the army has taken from its fallen leaders.
    int m_nMoraleBlows = 0;
    // It takes part in the battle.
    bool m_bActive = true;
    bool m_bDefeated = false;
    // The army has met the enemy.
    bool m_bEngaged = false;
    // Once set, only the general may survive a fatal blow.
    bool m_bLeadersMayFall = false;
    // The last stand has been called, once per battle.
    bool m_bLastStandCalled = false;

    // Flags, drum, popups and mean morale (ArmyFlags.cpp, ArmyPopups.cpp).
    // Over the divisions not routed: sum of units x weighted morale / sum of units; 0 without units.
    int GetAverageMorale() const;
    // Neither flag has fallen (or is falling).
    bool AreFlagsStanding() const;
    // The battlefield's local army (this machine's player's), or null (headless battles, replays).
    CArmy* GetLocalArmy() const;
    // Appends a record (type, source, 0, -1, -1, -1) to the army's popup messages.
    void AddPopupMessage(int nType, const CPerson* pSource);
    // The two flags; the battlefield's structure list owns them.
    CFlag* m_pFlag[2] = {nullptr, nullptr};
    // Set while a flag stands; cleared once when both have fallen.
    bool m_bHasFlags = true;
    CMoraleDrum m_Drum;
    // Popup messages for the player; the set owns its records.
    CPopupMessageDataSet m_PopupMessages{true};

    // Sensing (ArmyIntelligence.cpp). Lays out the zones of the battalions in play and the perimeters of the
    // division of the id (-1: every division), then files every living, unrouted unit of the battlefield
    // into the lists of the rectangles that hold it, own or enemy, each list in the unit list's order.
    void UpdateIntelligence(int nDivisionId);

    // The frame step's clock and the AI's schedule (ArmyAI.cpp, ArmyPosition.cpp).
    // The game flag word (System/GameFlags.h) steers it: GAME_FLAG_RECORD_DATABASE records a human army's
    // formation from its divisions' positions, GAME_FLAG_CONSULT_DATABASE puts computer armies into AI mode 0.
    // The divisions take their orders from a script (the developer tools' sides): the army has no AI step and
    // no think queue, and senses its divisions in turn, one a frame, without draws. The battle mode clears it
    // for every army it builds.
    bool m_bScriptedOrders = true;
    void AIMain();
    // Mode 3 for a defender, 4 for the slot-0 army against a defender in slot 1, else 1 (one draw in ten) or 2.
    void ChooseAIMode();
    // Stores the level and draws the temperament; a level of 1 or less leaves only mode 1 outside a castle.
    void SetAILevel(int nLevel);
    // The battle plans (ArmyBattlePlan.cpp): a general attack or too few divisions leave the plan for mode 1; a
    // staged formation steps on in place; else the root formation leads: the root-kind plans, overlapping fronts,
    // the dispatcher's advance and the selector of the root id, then the post-plan orders.
    void RunBattlePlan();
    void SelectPlanForRoot(int nRootId);
    // The strike-group plan of root -997 and the envelopment plan of root -988 (ArmySpecialPlans.cpp), the plan
    // for overlapping fronts (ArmyNegativeGapPlan.cpp).
    void RunStrikeGroupPlan();
    void RunEnvelopmentPlan();
    void RunNegativeGapPlan();
    // Tallies for the developer tools: orders the divisions took, the dispatcher's passes, the orders taken in
    // them and the passes that changed the formation.
    int m_nOrdersTaken = 0;
    int m_nPlanPasses = 0;
    int m_nPlanOrders = 0;
    int m_nPlanSwitches = 0;
    void UpdateMoraleBonus();
    // One beat of the drum; the local player hears how it went.
    void BeatDrum();
    // The popup type for a drum beat's answer, or -1 for none.
    static int GetDrumPopupType(int nBeat);
    void CalculateEngagementLevel();
    double GetEngagementLevel();
    // The army's position from its line divisions' targets and places, stored and returned.
    CPt2i CalculatePosition();

    // Situation codes and plan roles (ArmySituation.cpp).
    // The low-flank, centre and high-flank group sizes for n front divisions against the enemy's defence
    // before the low flank (L), the centre (C) and the high flank (H).
    struct SGroupSizes {
        int nLow = 0;
        int nCentre = 0;
        int nHigh = 0;
    };
    static SGroupSizes GetGroupSizes(int nCode, int n, int L, int C, int H);
    void UpdateSituation();
    int ChooseSituation();
    // Holds (1024) in the opening of a formation of roots 133 and 134, else ChooseSituation.
    int ChooseSituationForRoot();
    void ApplySituation(int nCode);
    int GetHoldBackCount(int nCode, int nDivisions) const;
    void CollectLineDivisions(CDivList& list, bool bStandingOnly, bool bWithSlots7And11, bool bWithDivision0) const;
    void CollectReserveDivisions(CDivList& list, bool bStandingOnly, bool bNotHeldOnly, bool bAnyState) const;
    void CollectRearReserveDivisions(CDivList& list, bool bStandingOnly, bool bNotHeldOnly, bool bAnyState) const;
    // A reserve division (above 11) has a special state other than -2, -1 and 0x7fffffff.
    bool HasBusyReserve() const;
    // Steps of the choice: the shares of the flanks and the centre and the measure x, kept to the course.
    struct SSituationShares {
        double dLow = 0.0;
        double dCentre = 0.0;
        double dHigh = 0.0;
        double x = 0.0;
    };
    void KeepToCourse(SSituationShares& r) const;
    static int ChooseAttack(const SSituationShares& r, bool bObjective);
    void ApplyNonAttackRoles();
    void HandOutGroups(CDivList& front, const SGroupSizes& sizes) const;
    void CollectReservesIn(int nFrom, int nTo, CDivList& list, bool bStandingOnly, bool bNotHeldOnly,
                           bool bAnyState) const;

    // Record and construction (ArmySetup.cpp, ArmyReserves.cpp). The army of the slot built from the side's
    // army info: its formation, its divisions (at most 12, from slot 24 down to 0 in the list) and its sector
    // grid. The battlefield must be given; the campaign goes to the divisions and may be null.
    CArmy(int nSlot, CBattlefield* pBattlefield, const CFormationSet& formationSet, CArmyInfo& info,
          CCampaignData* pCampaign, bool bDefender);
    // Every member back to its default; draws the temperament (1 to 3), then the AI level (1 to 5).
    void Init();
    // Army orders 0 to 2 reach it; they have no effect.
    void TurnTo(const CPt2i& point, const COrientation& facing);
    // Where and facing which way reserve division 12 to 24 enters from outside the field; false (and
    // PT2I_NONE) for another number or a facing off the four compass points.
    bool GetReserveEntryPoint(int nNumber, CPt2i& point, COrientation& facing) const;
    // The army's flag point: the battle mode sets it to each flag it plants, so it ends at flag 1's.
    CPt2i m_ptFallback = CPt2i(0, 0);
    CPlayer m_Player;
    CTerrain* m_pSiegeTarget = nullptr;
    int m_nFormationChangeCooldown = 0;
    double m_dObjectiveForceRatio = 0.5;
    int m_nRetreatResolve = 50;
    // -1 until first computed.
    double m_dEngagementLevel = -1.0;
    double m_dClanMoraleFactor = 1.0;
    double m_dBattlefieldFactor = 1.0;
    bool m_bDefender = false;
    bool m_bAttacker = false;
    int m_nAILevel = 1;
    CReward m_Reward;
    bool m_bRetreatOrdered = false;
    // Units at battle start.
    int m_nTotalStrength = 0;
    int m_bSituationSet = 0;
    int m_nAIMode = 2;
    int m_nSituation2 = 0x20000;
    int m_nInPlacePatience = 0;
    int m_nSituation = 1;
    const CArmyFormationList* m_pArmyFormationList = nullptr;
    int m_nTemperament = 1;
    int m_nEngageGap = 800;
    CArmyFormation* m_pFormation = nullptr;
    COrder m_ArmyOrderA;
    COrder m_ArmyOrderB;
    // Copies of the set's army formations (owned), or the formations recorded in battle.
    CArmyFormationList m_OwnFormationList;
    int m_nFormationIdBase = -1;
    int m_nAITick = 0;
    int m_nPlanCountdown = 0;
    int m_nNationID = -1;
    // The formation's reference point: the field's top-left corner plus the army info's start point.
    CPt2i m_ptOrigin = PT2I_NONE;
    int m_nRootFormationId = -1;
    int m_nLastAdvanceDistance = 0;
    double m_dMoraleBonus = 0.0;
    int m_nStagePhase = 0;
    int m_nReserveUnitsOutside = 0;
    CDivision* m_pPostPlanTarget = nullptr;
    CDivision* m_pHighZoneTarget = nullptr;
    CDivision* m_pLowZoneTarget = nullptr;
    CPt2i m_ptLastShift = CPt2i(0, 0);
    CPt2i m_ptPosition = PT2I_NONE;
    CPt2i m_ptFormationShift = CPt2i(0, 0);
    // Divisions waiting for their sensing; not owned.
    CDivList m_ThinkQueue;
    bool m_bGeneralThreatened = false;
    int m_nInPlaceCalls = 0;
    bool m_bAdvanced = false;
    CBattleConditionFormation m_BattleCondition;

    // Sector grid, fronts and wing strength (ArmySectors.cpp, ArmyWings.cpp). Sector (band b, column c) is
    // entry b x 12 + c: six bands across the front (0 the left flank), twelve columns from the own rear edge
    // (0) to the enemy's (11).
    static constexpr int SECTOR_BANDS = 6;
    static constexpr int SECTOR_COLUMNS = 12;
    static constexpr int SECTOR_COUNT = SECTOR_BANDS * SECTOR_COLUMNS;
    static constexpr int ZONE_COUNT = 11;
    // Lays the grid over the field by the facing; a facing off the four compass points gets an empty grid
    // (every sector and zone (0, 0, 0, 0)) and a log line.
    void InitSectors();
    // Own and hostile attack and defence per sector, each alive unit of the field's cells counted once, in
    // the sector holding its position.
    void UpdateSectorStrengths();
    void EvaluateWings();
    void UpdateFrontZone();
    // The grid was laid (a compass facing).
    bool HasSectorGrid() const { return m_bSectorGrid; }
    // The sector (b x 12 + c) whose rectangle holds the point, or -1.
    int FindSector(const CPt2i& position) const;
    // Where band b (column c) begins in laying order, in field coordinates (x across a north or south front).
    int GetBandStart(int b) const { return m_anBandStart[b]; }
    int GetColumnStart(int c) const { return m_anColumnStart[c]; }
    CRect GetSectorRect(int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo) const;
    float GetSectorShare(int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo) const;
    CPt2i GetOwnFrontSector(int nBand) const;
    CPt2i GetEnemyFrontSector(int nBand) const;
    int GetOwnFrontLine(int nBandFrom, int nBandTo) const;
    int GetEnemyFrontLine(int nBandFrom, int nBandTo) const;
    int GetFrontGap() const;
    bool IsHighFlankStronger(double dFactor) const;
    bool IsLowFlankStronger(double dFactor) const;
    bool IsCentreStronger(double dFactor) const;
    bool IsForwardAreaStronger(double dFactor, int nExtra) const;
    float GetForwardAreaRatio() const;
    CPt2i GetFacingRelativeOffset(int a, int b) const;
    // The quadrant of a facing: 0 north, 1 east, 2 south, 3 west; -1 for a facing that is no number.
    static int FacingQuadrantOf(const COrientation& facing);
    // |front line over all bands - the anchor's coordinate across it| (y for north and south, x for east
    // and west); the anchor is the army's first standing flag, else its general (ArmyFlagQueries.cpp).
    int GetAnchorDistanceToEnemyFront() const;
    int GetAnchorDistanceToOwnFront() const;

    // Plants flag 0 or 1 at the point, or (PT2I_NONE) 50 from the general's unit (else the reference point)
    // at the facing plus 112.5 or 247.5 degrees, on the nearest open spot (drawn); the battlefield's structure
    // list takes it (ArmyFlagPlacement.cpp). Null for another index or without a battlefield.
    CFlag* CreateFlag(int nObjectType, int nIndex, const CPt2i& point);
    // Battle start (ArmyPlacement.cpp): every division, in list order, moves to the nearest free point within
    // 10000 of where it stands, its battalions and units with it, each unit onto free ground.
    void PlaceDivisionsOnField();
    // Flag queries (ArmyFlagQueries.cpp); PT2I_NONE stands for no point.
    // With a point the nearer of the flags (lost ones skipped when asked), PT2I_NONE when none qualifies;
    // without one the first flag not lost, else m_ptFallback.
    CPt2i GetFlagPosition(const CPt2i& point, bool bSkipLost) const;
    // The nearest standing flag while the army has flags, else its general's unit, else PT2I_NONE.
    CPt2i GetAnchorPoint(const CPt2i& point) const;
    // The enemy flag nearest the point, over the enemies in slot order; the first of equals.
    CFlag* FindNearestEnemyFlag(const CPt2i& point, bool bSkipLost) const;
    // The nearest standing flag of the enemies that still have flags, measured from the point (the field's
    // centre without one); PT2I_NONE when no enemy has a flag standing.
    CPt2i GetNearestEnemyFlagPosition(const CPt2i& point) const;
    bool EnemyHasNoFlags() const;

    // Target selection (ArmyTargets.cpp). Enemy divisions in list order, with the filters: free (no special
    // state), alive (a battalion can still fight), not routed. The pickers search the enemies with all three.
    void GetEnemyDivisions(CDivList& out, bool bFreeOnly, bool bAliveOnly, bool bNotRoutedOnly) const;
    CDivision* FindClosestEnemyDivision(const CPt2i& point, bool bAliveOnly, bool bNotRoutedOnly, int nMaxDistance,
                                        int nClassFilter, int nArcDegrees, const COrientation& facing) const;
    bool IsGeneralDivisionThreatened() const;
    bool HasEnemyObjectiveInField() const;
    // The strongest candidates (combat value of the living, unrouted units); the earlier of equals.
    CDivision* FindStrongestEnemyClass2Division() const;
    CDivision* FindStrongestEnemyDivisionAtStructure(bool bClass2Only, bool bSkipGeneralNearFlag) const;
    CDivision* FindEnemyDivisionInRect(const CRect& rect, bool bClass2Only, bool bSkipGeneralNearFlag) const;
    void CollectEnemyDivisionsInRect(const CRect& rect, CDivList& out, bool bClass2Only,
                                     bool bSkipGeneralNearFlag) const;
    // The candidate nearest the rectangle's centre; the earlier of equals.
    CDivision* FindClosestEnemyDivisionInRect(const CRect& rect, bool bClass2Only, bool bSkipGeneralNearFlag) const;
    CDivision* FindEnemyInHighFlankZone(bool bZoneOnly, const CRect& limit) const;
    CDivision* FindEnemyInCentreZone(bool bZoneOnly, const CRect& limit) const;
    CDivision* FindEnemyInLowFlankZone(bool bZoneOnly, const CRect& limit) const;
    // Flank target pickers (ArmyFlankPickers.cpp): the first enemy division of the flank's bands in columns 0 to 4
    // (5 to 11 with bFarColumns), else of the whole bands, else of the near half of the grid, else of the grid.
    CDivision* FindEnemyDivisionInHighFlank(bool bOnlyClass2, bool bFarColumns) const;
    CDivision* FindEnemyDivisionInLowFlank(bool bOnlyClass2, bool bFarColumns) const;
    CDivision* FindEnemyDivisionInCentre(bool bOnlyClass2, bool bFarColumns) const;
    // Division groups (ArmyGroups.cpp): shares the divisions (the list itself unchanged) out among the enemies
    // of the low flank, centre and high flank zones clipped by the limit, by the situation's pick sequence, each
    // pick the division nearest its enemy; the rest go to rest; every group then ordered across the front.
    void AssignTargetsBySituation(const CDivList& divisions, CDivList& lowGroup, CDivList& centreGroup,
                                  CDivList& highGroup, CDivList& rest, const CRect& limit) const;
    // Castle modes (ArmyCastleModes.cpp). The besieger (mode 4) meets the enemy in its own half, charges the
    // structures (each claimed for the call), concentrates once on its siege target and pushes the rest on; the
    // garrison (mode 3), once engaged, posts divisions at the threatened structures, the quiet ones and the
    // oriented positions near them, and sends the rest out or against the attackers.
    void RunSiegeAttack();
    void RunSiegeDefence();
    // AI modes 3 and 4: situation 2 attacks as mode 1, 4096 engages the nearest enemies, else the siege of the mode.
    void RunCastleModeAI();
    // Post-plan orders (ArmyPostPlan.cpp): divisions 7 and 11, when free (not routed, no flag guard, not held),
    // take posts by the situation; a lone one is posted (temperament 1), sent at an enemy of the situation's
    // wing (2), or hunts the remembered enemy division until it routs (3 to 5).
    void GivePostPlanOrders();
    // Wing routines of the battle plans (ArmyWingRoutines.cpp, ArmyHoldingRoutines.cpp): one order for each
    // division of a wing by the root of the current formation; root 103 walks its stage chain instead.
    void RunHighFlankWing();
    void RunLowFlankWing();
    void RunCentreWing();
    void HoldHighFlankWing();
    void HoldLowFlankWing();
    void HoldCentreWing();
    // Root-kind plans of roots 7, 10 and 3 (ArmyRootKindPlans.cpp, ArmySlotAttackPlan.cpp, ArmyTargetRingPlan.cpp,
    // ArmyFlankWheelPlan.cpp): each call picks its targets afresh and orders divisions 1 to 6 and 8 to 10 from
    // the slots of the current formation. GetSlotPoint: slot n of the formation turned to the facing, at the
    // origin plus the formation shift.
    CPt2i GetSlotPoint(int nSlot) const;
    void RunSlotAttackPlan();
    void RunTargetRingPlan();
    void RunFlankWheelPlan();
    // The ring's five places about P for the facing quadrant (0 north to 3 west), in placement order; false (and
    // nothing written) for a situation other than 4, 64, 128, 256 and 512.
    static bool GetRingPlaces(int nSituation, int nQuadrant, const CPt2i& P, CPt2i (&places)[5]);
    // The wheel's crossing rule for a division at the point, P the target's position: WHEEL_MARCH with the place
    // Q, WHEEL_CLOSE when the division closes on the target, WHEEL_NO_RULE for a situation other than 64, 128, 256
    // and 512.
    static constexpr int WHEEL_NO_RULE = -1;
    static constexpr int WHEEL_CLOSE = 0;
    static constexpr int WHEEL_MARCH = 1;
    static int GetWheelCrossing(int nSituation, int nQuadrant, const CPt2i& P, const CPt2i& at, CPt2i& Q);
    // The root-kind plans' division groups (main, A, B, C), reused from call to call and emptied by each.
    CDivList m_RootPlanGroups[4];
    // Shared steps of the root-kind plans (ArmyRootKindPlans.cpp): the centre, low-flank and high-flank targets.
    struct SRootPlanTargets {
        CDivision* pCentre = nullptr;
        CDivision* pLow = nullptr;
        CDivision* pHigh = nullptr;
    };
    SRootPlanTargets FindRootPlanTargets() const;
    // Division n of the army; none when it is missing or routed.
    CDivision* FindPlanDivision(int nNumber) const;
    // Order type 128 to the point with the plan mark, facing the target, held 100 ticks, scattered by 50.
    void MarchDivisionTo(CDivision* pDivision, const CPt2i& point);
    // Type 1 for a low-type, fresh division farther than the limit (-1: no limit) from the point, else 2.
    static int GetFreshAttackType(const CDivision& division, const CPt2i& point, int nLimit);
    // Type 1 for a division of class 0, 1 or 2, else 2.
    static int GetClassAttackType(const CDivision& division);
    // A group row of the ring and the wheel: the situation, the targets tried in turn, the division numbers of the
    // main group and groups A, B and C in insert order (0 ends a list), and the two divisions that a thin main
    // group takes in, each with the group (1 A, 2 B, 3 C) it leaves.
    struct SRootPlanRow {
        static constexpr int TARGET_CENTRE = 1;
        static constexpr int TARGET_LOW = 2;
        static constexpr int TARGET_HIGH = 3;
        int nSituation;
        int anTargets[3];
        int anGroups[4][6];
        int anRefill[2];
        int anRefillFrom[2];
    };
    // The ring's and the wheel's first steps: targets, groups by the situation's row, the refill and the gate.
    // The target with the main group sorted by the facing quadrant, or none when the call ends there.
    CDivision* FormRootPlanGroups(const SRootPlanRow* pRows, int nRows);
    void ClearRootPlanGroups();
    // Gives the division its current order again in the division formation that the current formation assigns
    // to the slot, when that differs from the division's own.
    void MatchSlotFormation(CDivision& division, int nSlot);
    // Queries and division-wide operations (ArmyQueries.cpp, ArmyOrders.cpp).
    // The general's trait factor while he is alive, an adult and active; else 0.5.
    double GetGeneralTraitFactor() const;
    bool IsGeneralFit() const;
    // The player is a human at this machine.
    bool IsLocalHuman() const { return m_Player.IsHuman() && m_Player.IsLocalPlayer(); }
    // Units over the divisions with CDivision::CountUnits' filters: own, every friendly army's, every enemy's.
    int CountUnits(bool bActive, bool bAlive) const;
    int CountFriendlyUnits(bool bActive, bool bAlive) const;
    int CountEnemyUnits(bool bActive, bool bAlive) const;
    // Every enemy division in play, not routed and without a special state takes the change.
    void AdjustEnemyMorale(int nValue);
    // Exactly one division without a special state has its leading unit standing and not lost.
    bool HasOneLeaderLeft() const;
    // Every division neither routed nor in a special state withdraws 10000 straight back (type 256).
    void OrderRetreat();
    // Off every division's plan mark 0x4000; the army falls back to AI mode 1.
    void AbandonPlan();
    // The division's current order again in the other division formation.
    void ReissueDivisionOrder(CDivision& division, int nFormationId);
    // Slots 0 to 3 whose relation is enemy (friendly, the own one included) into the set.
    template <typename TSet>
    void CollectEnemySlots(TSet& slots) const { CollectSlots(slots, RELATION_ENEMY); }
    template <typename TSet>
    void CollectFriendlySlots(TSet& slots) const { CollectSlots(slots, RELATION_FRIEND); }

    // Battle start and result (ArmyResult.cpp). The divisions' set-up with the morale factor (general's
    // rating x 0.01 + 0.5) x x, the clan bonus, then the units at the start.
    void PrepareForBattle(double x);
    void PrepareDivisionsForBattle(double dMoraleFactor, double dFraction);
    // The general's clan's army bonus per battalion kind and morale factor b on every unit; nothing without
    // a general.
    void ApplyClanBonus(bool bApply);
    // Division records, the still-standing and defeated marks, the score bonus and factor; then the
    // commanders' abilities move with the final score.
    void FillBattleResult(CArmyBattleResults& result);
    // The score factor of the enemy's over the own starting strength: (sin(g x 9 degrees) + 1) / 2.
    static double GetResultFactor(double g);

    // The battlefield's factor (its weather's visibility) cut to hundredths and kept; without a battlefield
    // the value last kept (ArmyDivisionOps.cpp).
    double GetBattlefieldFactor();
    // Queues a record (46, commander, 0, -1, -1, text id): a division's commander answers an order.
    void AddDivisionPopupMessage(int nTextId, const CPerson* pCommander);
    // The divisions' rectangles, in list order.
    std::vector<CRect> GetDivisionRects() const;
    // The rectangle around every division's rectangle; empty when no division is on the field.
    CRect GetDivisionsBoundingRect() const;
    // The nearest division to the point within the radius (and below 10000) that is not division 0, not
    // routed, at 0.3 of its strength or more, engaged below level 2 and not pushing on (0x1000); the first of
    // equals.
    CDivision* FindNearestReadyDivision(const CPt2i& point, int nRadius) const;
    // Up to n available units of the own division nearest the point within the radius, battalion by
    // battalion from the nearest, appended to the list.
    void CollectFriendlyUnits(int n, const CPt2i& point, CUnitList& list, int nRadius) const;
    // The drum and every division with its battalions take the battle's sound system and the value.
    void SetSound(CSoundX* pSound, int nValue);
    // On AI ticks that are multiples of 4: the division charges (mode 1 near, 2 from afar) the point 30 before
    // the structure's approach point in formation 17, held 500 ticks, the structure assigned to it.
    void OrderDivisionCharge(CDivision* pDivision, CTerrain* pStructure, int nMode);
    // On every call: the division posts itself 100 before the structure's approach point in formation 15.
    void OrderDivisionEngage(CDivision* pDivision, CTerrain* pStructure, int nMode);

    // Division orders of the army's plans (ArmyDivisionOrders.cpp). Facing codes: -2 toward the target,
    // -3 away from the army's flag point, c the army facing plus c x 45 degrees. The move draws a formation
    // with bPickFormation (the division's type differing from the order's), then the scatter (dx, then dy);
    // the target is kept on the field, a far or tired move-near (1) becomes a move (2), a stand (128) in
    // contact stands where the division is. The division is held for nHoldTicks with the plan flags.
    void OrderDivisionMove(CDivision* pDivision, int nOrderType, const CPt2i& target, int nPlanFlags,
                           int nFacingCode, bool bPickFormation, int nHoldTicks, int nScatter);
    // The following act only on AI ticks that are multiples of 4.
    void OrderDivisionAgainst(CDivision* pOwn, const CDivision* pTarget, int nOrderType);
    // Cuts off an enemy in the watch zone on its way to the army's flag: false when either division is
    // missing or routed or the enemy is outside the watch zone.
    bool InterceptTowardFlag(CDivision* pOwn, const CDivision* pTarget, int nDistance, int nOrderType,
                             const CRect& attackZone, const CRect& watchZone, int nFacingCode);
    // Comes within nDistance of the reference division's position plus the offset; false without either.
    bool ApproachOffsetPoint(CDivision* pOwn, const CDivision* pReference, int nDistance, int nOrderType,
                             int nFacingCode, const CPt2i& offset);
    // Takes position at the point beside the nearest enemy division (side code 0 below, 1 left or above,
    // others above the point), or nDistance along the army facing turned by nDir8 eighths without one.
    void MoveDivisionRelativeToEnemy(CDivision* pOwn, int nSideCode, const CPt2i& point, int nDistance, int nDir8,
                                     int nOrderType, bool bPickFormation);
    // Attacks from the point toward the nearest enemy division in the sector of the side code (0 to 4)
    // within nNearDistance. The two ranges play no part: candidates never lie beyond nNearDistance.
    void AttackWithDivisionRelativeToEnemy(CDivision* pOwn, int nSideCode, const CPt2i& point, int nNearDistance,
                                           int nAttackRange, int nApproachRange, int nDir8, int nOrderType,
                                           bool bPickFormation);
    // Near enemies are met at the point, those within the attack range attacked, farther ones kept 300 off.
    void SkirmishWithDivisionRelativeToEnemy(CDivision* pOwn, int nSideCode, const CPt2i& point, int nSearchDistance,
                                             int nAttackRange, int nNearDistance, int nDir8, int nOrderType,
                                             bool bPickFormation);

    // Formation keeping and advance (ArmyFormationKeeping.cpp). The line divisions (0 to 11) go to the slots of
    // the formation turned by the army facing, at the origin plus the formation shift (slots 0, 7 and 11 at the
    // origin); a shift within 100 of the last stable one on the depth axis is kept.
    void SetFormation(CArmyFormation* pFormation, bool bAllSlots, bool bResetShift);
    void SetFormationById(int nId, bool bAllSlots);
    // Enough line divisions stand in their slots (the formation's ratio), or the patience (200 failed checks)
    // ran out, or more than nPatience calls were made; never while a division is under attack.
    bool AreDivisionsInPlace(int nPatience);
    // With bKeepFormation the formation moves by the distance along the facing (0: every division re-forms
    // where it stands); without it the divisions move as a block by the shift.
    void Advance(bool bKeepFormation, bool bSkipSpecialSlots, int nDistance, CPt2i shift);
    void AdvanceInPlace();
    // The line divisions take the slots of the formation of the id about the point; the army's formation stays.
    void ReformFromOrder(int nFormationId, const CPt2i& point, const COrientation& facing, bool bAllSlots);
    // Army orders 13, 15 and 17 are kept as the standing army order, the others as the area order.
    void StoreArmyOrder(const COrder* pOrder);
    void CarryOutArmyOrder();
    // Records the line divisions' layout as a new formation of the own list, following the list's last one
    // (ArmyFormationRebuild.cpp); false without a battlefield.
    bool RebuildFormationFromPositions();
    // The computer's simple modes and standing steps (ArmyModes.cpp). Mode 0 holds the opening formation (and
    // changes it once the divisions are in place) until tick 35, contact or frame 5400; mode 1 sends the wing
    // groups 32, 128 and 64 at the low flank, the centre and the high flank, 400 at a time along their lanes.
    void RunMode0AI();
    void RunMode1AI();
    // Every fit division but the general's and the pushing ones attacks its nearest enemy division.
    void EngageNearestEnemies();
    // Divisions near an enemy flag, in the army's field zone or within 1500 push at the enemy's objective.
    void PushTowardEnemyObjective();
    // Half the free line divisions attack the enemies of the area about the stored area order's point.
    void ExecuteAreaOrder();
    // Flags, the general's guard, detachments and retreat (ArmyFlagProtection.cpp, ArmyGeneralGuard.cpp,
    // ArmyRetreat.cpp, ArmyFlagGuards.cpp). Either flag was hit within the last 100 frames and stands.
    bool IsFlagUnderAttack() const;
    // Up to ten units near a flag under attack rally to it (a draw of dy, then dx, each); near a flag not under
    // attack they intercept the enemy units heading for it.
    void ProtectFlags();
    // The general's division leads (root formation 103) or falls back to the flag when pressed; threatened it
    // takes formation 11, and near flag 0 under pressure it calls the nearest ready division once.
    void GuardGeneralDivision();
    // Own over enemy strength in the 400 square about the enemy's objective; 0 without an own division near it.
    void UpdateObjectiveForceRatio();
    // True when the army's AI turn ends here: a weak, engaged army whose general is threatened retreats (once).
    bool CheckRetreat();
    // The free reserves 12 to 17, and once engaged 20 to 24, move on the detachment target.
    void CommitDetachments();
    CPt2i PickDetachmentTarget(const CPt2i& from) const;
    // One flag guard stands ahead of the flag; two cover its left and right front (11 left, 7 right).
    void DeployFlagGuards();
    // The planned formations' battle-plan routine (ArmyFormationPlan*.cpp): force group, flank lists, opening
    // orders and slot placement by situation; the range-check form (root -824) and the reduced form (-819).
    void RunFormationBattlePlan();
    void RunFormationBattlePlanWithRangeCheck();
    void RunReducedFormationBattlePlan();
    // Its tables (ArmyFormationPlanTables.cpp). Forms: FORMATION_PLAN_FULL, _RANGE_CHECK, _REDUCED; -1 for an id
    // without the routine. The lists a situation's block walks, in order (0 for no block), and the step of the
    // division at an index of one of them (false: no order from the block; a shift of 0 is none).
    static constexpr int FORMATION_PLAN_FULL = 0;
    static constexpr int FORMATION_PLAN_RANGE_CHECK = 1;
    static constexpr int FORMATION_PLAN_REDUCED = 2;
    static constexpr int FORMATION_PLAN_FORCE = 0;
    static constexpr int FORMATION_PLAN_CENTRE = 1;
    static constexpr int FORMATION_PLAN_LOW = 2;
    static constexpr int FORMATION_PLAN_HIGH = 3;
    static int GetFormationPlanForm(int nFormationId);
    static int GetFormationPlanWalk(int nForm, int nSituation, int (&anLists)[4]);
    static bool GetFormationPlanStep(int nForm, int nSituation, int nList, int nIndex, int& nSlot, int& nOrderType,
                                     int& nShift);
    // The range check's reach of a division of the class in an army of the temperament.
    static int GetFormationPlanReach(int nTemperament, int nClass);
    // The place of slot n of the current formation at the origin plus the formation shift, moved by the shift
    // along the facing (east or west only).
    CPt2i GetFormationPlanPoint(int nSlot, int nShift) const;
    // Battle-plan routine steps (ArmyFormationPlan*.cpp): the entry's target and force group, the lists and
    // opening orders, the situation's block, one slot step; the lists (force group, centre, low flank, high
    // flank, free pool) are emptied at the start and the single exit of a run, and allocate nothing once warm.
    void RunFormationPlanForm(int nForm);
    CDivision* ChooseFormationPlanTarget(CRect& planRect);
    void GatherFormationPlanGroup(CDivision* pTarget, const int* pnNumbers, int nCount);
    void FillFormationPlanLists(CDivision* pChosen, const CRect& planRect);
    void GiveFormationPlanOpeningOrders(int nForm, CDivision* pChosen, const CRect& planRect);
    void RunFormationPlanBlock(int nForm);
    void PlaceAtFormationSlot(CDivision* pDivision, int nSlot, int nOrderType, int nShift);
    // Runs of the routine and the orders its own steps handed out (the tools' counts).
    int m_nFormationPlanRuns = 0;
    int m_nFormationPlanOrders = 0;
    CDivList m_FormationPlanLists[5];

    int m_nTotalEnemyAttack = 0;
    int m_nTotalEnemyDefence = 0;
    int m_nTotalOwnAttack = 0;
    int m_nTotalOwnDefence = 0;
    CRect m_rcZone[ZONE_COUNT] = {};
    int m_nFrontColumn[SECTOR_BANDS] = {-1, -1, -1, -1, -1, -1};
    int m_nAssessmentBase = 0x1000000;
    float m_fOwnShare = 0.5f;
    CRect m_rcSector[SECTOR_COUNT] = {};
    float m_fLowFlankShare = 0.0f;
    float m_fCentreShare = 0.0f;
    float m_fHighFlankFrontShare = 0.0f;
    int m_nGapBands15 = 0;
    int m_nGapCentre = 0;
    int m_nGapHighFlank = 0;
    int m_nFrontGap = 0;
    int m_nAssessment = 0;
    // Per sector: -1 before the first count.
    template <typename T>
    static constexpr std::array<T, SECTOR_COUNT> SectorsFilledWith(T value)
    {
        std::array<T, SECTOR_COUNT> values{};
        values.fill(value);
        return values;
    }
    std::array<int, SECTOR_COUNT> m_nSectorOwnAttack = SectorsFilledWith(-1);
    std::array<int, SECTOR_COUNT> m_nSectorOwnDefence = SectorsFilledWith(-1);
    std::array<int, SECTOR_COUNT> m_nSectorEnemyAttack = SectorsFilledWith(-1);
    std::array<int, SECTOR_COUNT> m_nSectorEnemyDefence = SectorsFilledWith(-1);
    std::array<float, SECTOR_COUNT> m_fSectorOwnShare = SectorsFilledWith(-1.0f);

private:
    void CheckForEnd();
    // Target selection steps (ArmyTargets.cpp): an enemy general's division within the limit of its nearest
    // flag (measured from the field's centre with bFromCentre); the rectangle pickers' candidate test; a zone
    // clipped by the limit, then whole fallback zones (-1 none).
    bool IsGeneralNearOwnFlag(const CDivision& division, int nLimit, bool bFromCentre) const;
    bool IsRectCandidate(const CDivision& division, const CRect& rect, bool bClass2Only, bool bSkipGeneralNearFlag,
                         bool bFlagFromCentre) const;
    CDivision* FindEnemyInZones(int nFirst, const CRect& limit, bool bZoneOnly, int nFallbackA, int nFallbackB) const;
    // The flank pickers' search from the first band of a stretch of two and its whole-band zone.
    CDivision* FindEnemyDivisionInFlank(int nBand, int nBandZone, bool bOnlyClass2, bool bFarColumns) const;
    // Castle mode steps (ArmyCastleModes.cpp). The battlefield's structures (gates, walls, keeps), null without a
    // battlefield. A step's candidates that took a task go to leaving; k counts the garrison's posts.
    const CTerrainList* GetCastleStructures() const;
    void CollectSiegeCandidates(CDivList& candidates, const CTerrainList& manned);
    void MeetEnemyInOwnHalf(const CDivList& candidates, CDivList& leaving);
    // Each structure in turn its closest candidate while v lasts; with nMaxScore (not -1) only a candidate whose
    // distance to the approach point (its score) is below it.
    void ChargeStructures(const CTerrainList& structures, CDivList& candidates, int& v, int nMaxScore);
    void ConcentrateOnSiegeTarget(CDivList& candidates, int n);
    void PostAt(CDivision& division, CTerrain& structure, CDivList& leaving, int& k);
    void PostAtNearStructures(const CTerrainList& structures, const CDivList& candidates, CDivList& leaving, int& k,
                              int nLimit);
    void PostWithinReach(const CTerrainList& structures, const CDivList& candidates, CDivList& leaving, int& k,
                         int nLimit, int nReach);
    void PostAtOrientedPositions(const CDivList& candidates, CDivList& leaving);
    void SendOutGarrison(const CDivList& candidates);
    // Post-plan steps (ArmyPostPlan.cpp): formation slot n's point plus the offset (x toward the enemy, y toward
    // the high flank, both only for an east or west facing); the free special-slot division of the number; the
    // division is still one of an enemy army's (tested by address, never read); the lone division's three ways.
    CPt2i GetPostPlanSlotPoint(int nSlot, int x, int y) const;
    CDivision* FindFreeSpecialDivision(int nNumber) const;
    bool IsEnemyDivisionInBattle(const CDivision* pDivision) const;
    void PostLoneDivision(CDivision& division, int nGroup);
    void AttackInTheWing(CDivision& division, int nGroup);
    void HuntPostPlanTarget(CDivision& division, bool bAttack);

    // Formation keeping steps (ArmyFormationKeeping.cpp).
    bool PassesAdvanceFilter(const CDivision& division, bool bSkipSpecialSlots) const;
    void TakeMeasuredShift(bool bAlways);
    void AdvanceAsBlock(bool bSkipSpecialSlots, const CPt2i& shift);
    // A flank division turned away from the enemy is not recorded into a formation.
    bool IsLeftOutOfRecording(const CDivision& division) const;
    // Mode steps (ArmyModes.cpp): mode 0 gives way to the general attack; one division's general attack move.
    void LeaveOpeningForAttack();
    void SendInGeneralAttack(CDivision& division, int nGroup, const CPt2i& aim, const CRect& lane);
    // Flag and general steps (ArmyFlagProtection.cpp, ArmyGeneralGuard.cpp, ArmyFlagGuards.cpp).
    void RallyToFlag(int nIndex, const CFlag& flag);
    void InterceptAtFlag(int nIndex, const CFlag& flag);
    void LeadGeneralDivision(CDivision& general);
    void FallBackToFlag(CDivision& general);
    void CallHelpToFlag(CDivision& general);
    // The facing code (eighths from the army facing) of the way from one point to the other.
    int GetRelativeFacingCode(const CPt2i& from, const CPt2i& to) const;
    // The flag point, or the general's division's position when it stands within 300 of its nearest flag.
    CPt2i GetFlagGuardPoint() const;
    void PlaceSingleFlagGuard(CDivision& guard, const CPt2i& p);
    void PlaceFlagGuardPair(CDivList& guards, const CPt2i& p, int nReach);
    std::vector<std::unique_ptr<CDivision>> m_Divisions;

    // Sector grid internals (ArmySectors.cpp).
    // The clan of the general (his campaign clan, else his record's), -1 without a general.
    int GetGeneralClanId() const;
    int GetResultBonus(int a, int b, int c, double r) const;
    int GetAnchorDistanceToFront(bool bEnemyFront) const;
    // Construction steps (ArmySetup.cpp).
    CPt2i ClampToField(const CPt2i& point) const;
    void TakeRelationsFromPlayer();
    void CopyArmyFormations();
    // The army info's formation, else the list's first (its id written back), else a row of its own.
    void ChooseFormation(CArmyInfo& info);
    // The division formation of the id, else formation 8, else the list's first (logged).
    const CDivFormation* FindDivisionFormation(const CFormationSet& formationSet, int nId, int nDivision) const;
    // Division i of the army info, unless its person id names no person of the info's list.
    void CreateDivision(int i, const CFormationSet& formationSet, const CArmyInfo& info, CCampaignData* pCampaign);
    // The army info's start point, kept on the field.
    CPt2i m_ptStart = CPt2i(0, 0);
    // The formations the army made: its copies of the set's and a row for an empty list.
    std::vector<std::unique_ptr<CArmyFormation>> m_OwnedFormations;
    // Assessment bits of the own and the enemy's rear; the own share's bits (ArmyWings.cpp).
    int RateRears(double g, double e) const;
    int RateOwnShare();
    template <typename TSet>
    void CollectSlots(TSet& slots, int nRelation) const
    {
        for (int k = 0; k < 4; ++k)
            if (m_anRelations[k] == nRelation) slots.insert(k);
    }
    // Division order steps (ArmyDivisionOrders.cpp): the facing of a code, the formation of an order, the
    // point kept 50 inside the field, the point along the turned army facing, the facing code toward a point
    // relative to the army facing, the nearest enemy division the test accepts (its rounded distance below
    // 10000 and every earlier one's), and the side test of the skirmish.
    COrientation GetOrderFacing(const CDivision& division, const CPt2i& target, int nFacingCode) const;
    int GetOrderFormationId(const CDivision& division, int nOrderType, bool bPickFormation) const;
    CPt2i ClampIntoInnerField(const CPt2i& point) const;
    CPt2i GetPointAlongFacing(const CPt2i& point, int nDistance, int nDir8) const;
    int GetFacingCodeToward(const CPt2i& from, const CPt2i& to) const;
    template <typename TAccept>
    CDivision* FindNearestEnemyDivisionTo(const CPt2i& point, int& nBest, TAccept accept) const;
    bool IsOnSkirmishSide(int nSideCode, const CPt2i& enemy, const CPt2i& point) const;
    // Sends the division at the structure (OrderDivisionCharge, OrderDivisionEngage).
    void OrderDivisionAtStructure(CDivision& division, CTerrain& structure, int nMode, int nBack, int nKeepLimit,
                                  int nFormationId, bool bFaceAway, int nHoldTicks);
    bool m_bSectorGrid = false;
    // The bands lie across x (north and south facings) or across y; inclusive stretches and laying starts.
    bool m_bBandsAlongX = true;
    int m_anBandLow[SECTOR_BANDS] = {};
    int m_anBandHigh[SECTOR_BANDS] = {};
    int m_anBandStart[SECTOR_BANDS] = {};
    int m_anColumnLow[SECTOR_COLUMNS] = {};
    int m_anColumnHigh[SECTOR_COLUMNS] = {};
    int m_anColumnStart[SECTOR_COLUMNS] = {};
};
