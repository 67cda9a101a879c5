// CCastle: one castle or city of the world map: owner, posts, persons, stores, buildings and record.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "MainCode/Persons/AbilityTable.h"
#include "MainCode/Campaign/CastleImprovement.h"
#include "MainCode/Campaign/CastleResource.h"
#include "DataStructures/MyString.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Campaign/WorldArmyList.h"

class CCampaignData;
class CFile;
class CJob;
class CNation;
class CPathMapInformation;
class CPerson;
class CWorldArmy;

class CCastle {
public:
    static constexpr int32_t CASTLE_VERSION = 50;
    static constexpr int IMPROVEMENT_COUNT = 7;
    static constexpr int RESOURCE_KINDS = CCastleResource::KIND_COUNT;
    // State flag: hostile armies near the castle block it (no production, no tax; the map shows a siege).
    static constexpr int STATE_BLOCKED = 8;

    CCastle();
    CCastle(const CCastle&) = delete;
    CCastle& operator=(const CCastle&) = delete;
    virtual ~CCastle();

    // Version 50.
    bool Write(CFile& file);
    // Versions 45 to 50; the limits of the stored levels and weights are applied after reading. The
    // clan and the governor stay ids until the link pass. Another version, a broken sub-record or a
    // record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);
    // Clan and governor from their stored ids, the general list checked (entries that are not
    // generals dropped, a governor among them made a general), then the castle joins its clan's list.
    void ConvertLinkIDsToRealPointers(const std::map<int, CNation*>& nations, const std::map<int, CPerson*>& persons);
    // The stored ids of the hostile armies near and the own armies coming become the armies of the map, in
    // order; an id without an army is dropped with a logged error.
    void LinkNearbyArmies(const std::map<int, CWorldArmy*>& armies);
    int GetStoredGovernorId() const { return m_nGovernorId; }

    CMyString GetName() const { return m_sName; }
    CPt2i GetPosition() const { return m_Position; }
    int GetNationID() const;
    CNation* GetNation() const { return m_pNation; }
    // 1 to 9; any other stored kind counts as 0.
    int GetCastleType() const;
    bool IsGovernorId(int nId) const;
    int GetFoodLimitInHundreds() const { return m_Resource.m_nFoodMaxInventory / 100; }
    bool IsCapital() const;
    CPerson* GetGovernor() const { return m_pGovernor; }
    int GetPopulation() const { return m_Resource.m_nPopulation; }
    // With bResourceOnly the stores' troop total; otherwise the stores' troops with the navy plus the
    // soldiers of the home armies (and of the clan's armies at the capital).
    int GetTroopStrength(bool bResourceOnly) const;
    // The generals here plus the persons of the home armies.
    int CountCommanders() const;
    // The strength of the home armies (the clan's armies at the capital) and the garrison, weighed by
    // the food supply ratio held within 0.5 and 1.
    int GetMilitaryStrength() const;
    // Marks each building project whose stored completion value is above 0 as built.
    void ApplyCompletedImprovements();

    // Takes the person in as a resident (and a general of job 1 into the general list), moving him
    // here and into the owner's clan when needed.
    bool AddPerson(CPerson* pPerson);
    // Lets a resident go (he leaves service); unless bKeepJob his former job is given back.
    int RemoveResident(CPerson* pPerson, bool bKeepJob);
    void SetGovernorById(int nId);
    int AppointGovernor(CPerson* pPerson, int nPreviousJob, int nNextJob, CCastle* pNextCastle);
    void AppointGeneral(CPerson* pPerson);
    // The castle passes to the new clan (CastleTransfer.cpp) with its losses, residents and armies; a
    // fallen capital takes its followers along. Returns the losing clan's new capital, or null.
    CCastle* TransferToNation(CNation* pNewNation, double dLossesFactor, bool bByForce);
    // The clan of this capital loses its government: its ruler governs here, its officials serve here.
    void DissolveGovernment();
    // One of this castle's home armies moves to the target castle with its persons.
    void MoveArmyTo(CCastle* pTarget, CWorldArmy* pArmy, CCastle* pRefuge);

    // Posts and moves (CastlePosts.cpp). The person travels from here (or from the point, or from his
    // army) to the target castle with his wife and children; the ruler's wife gives up her posts. A
    // dead person, or one already at the target without army or point, stays put.
    void SendPersonTo(CPerson* pPerson, CCastle* pTarget, CPt2i ptTarget, bool bLeaveService);
    // An unaffiliated ninja-trained newcomer (a ninja by the chance at the owner's capital); null
    // when his generation fails.
    CPerson* CreateNinjaVisitor(int nNinjaChance, const char* pszDataFolder, const char* pszText);
    // A castle other than the capital without a governor gets one.
    void EnsureGovernor();
    // After the castle is taken: officials lose 10 satisfaction (a ruler is made governor first), the
    // others 5.
    void SpareResidents();
    // A ninja of the clan's capital reported on this castle within the last 12 months.
    bool HasSpyFromNation(const CNation* pNation) const;
    bool IsKnownToNation(const CNation* pNation) const;

    void CollectActivePersons(CPersonList& out) const;
    void CollectPersons(CPersonList& out, bool bUsableOnly, bool bWithNinjas, int nMinimum,
                        bool bWithOrdinaryRetainers) const;
    void CollectNinjas(CPersonList& out, int nMask) const;
    void AppointGeneralById(int nId);
    // With bUsableOnly the general must also be of job 1, alive, adult and present.
    bool HasGeneral(int nId, bool bUsableOnly) const;
    void CollectByJob(CPersonList& out, int nMask) const;
    void CollectUnaffiliated(CPersonList& out) const;
    // Residents in service here whose job shares no bit with the mask (present ones only with the flag).
    void CollectOutsideJobs(CPersonList& out, int nMask, bool bPresentOnly) const;
    void CollectOutsideJobs(CPersonList& out, int nMask) const { CollectOutsideJobs(out, nMask, false); }
    void CollectFreeOutsideJobs(CPersonList& out, int nMask) const { CollectOutsideJobs(out, nMask, true); }
    void KillAllResidents(int nState);
    // Holders of the posts of 0x4770 die; every other resident loses satisfaction.
    void PurgeResidents(int nState);
    CPerson* ChooseBestGovernorCandidate() const;
    // 3 for unit types 5 and 6, 1 for 7 and 8, 40 for 2, 80 otherwise.
    static int GetMaxDivisionSize(int nUnitType);

    // Troop kinds and army composition (CastleMilitary.cpp). The low four bits of army flags give
    // the size factor (1.0 for an unknown size class); the higher bits weights and allowed kinds.
    static double GetSizeFactor(int nFlags);
    bool CanFieldTroopType(int nUnitType) const;
    // The land troop types a castle of the kind fields (ships need a port, which only a castle has).
    static bool KindFieldsTroopType(int nCastleKind, int nUnitType);
    // The divisions of the unit type in an army of 16 raised with the flags.
    int GetArmyTroopCount(int nUnitType, int nFlags) const;
    // The store of unit types 0 to 4, 6 and 8 (0, logged, for another type).
    int GetTroopCountForDivType(int nUnitType) const;
    // The general's soldiers go back to the store; he keeps one soldier of unit type 0.
    void ReturnGeneralTroops(CPerson* pGeneral);
    // Fills the general's division (of the unit type, -1 his own) toward the fraction of its largest
    // size from the store; with bAllowPartial he takes what is left when it reaches a minimum.
    bool StaffGeneral(CPerson* pGeneral, double dFraction, int nUnitType, bool bAllowPartial);

    // Raising armies (CastleArmies.cpp). Null when the army limit is reached or nobody could be
    // placed; the army otherwise stands at the castle and, unless it serves the clan, is a home army.
    CWorldArmy* RaiseArmy(int nKind, int nFlags, int nMaxArmies, int nMaxDivisions, bool bClanArmy, int nHomeReserve,
                          bool bSeasonRule, int nLeaderId, int nSpare, bool bTakeAllGenerals);
    CWorldArmy* RaiseArmyOfComposition(int nKind, int nMaxArmies, int nMaxDivisions, double dSizeFactor, int nSamurai,
                                       int nAshigaru, int nCavalry, int nArchers, int nType6, int nRifles, int nUnused,
                                       bool bClanArmy, int nHomeReserve, bool bRelaxedLeader, int nLeaderId, int nSpare,
                                       bool bTakeAllGenerals);
    // The castle's generals by leadership, highest first, then new generals up to nMaxCount (-1: no
    // limit and none created).
    void CollectGenerals(CPersonList& out, bool bAvailableOnly, int nMaxCount, bool bLimitStrong, bool bSkipWeakWomen);
    void ChooseArmyCommanders(CPersonList& out, int nCount, bool bClanStaff, bool bIgnoreLeadership) const;
    void AddGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson);
    void MoveGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson, bool bAsLeader);
    // A new person of the campaign, generated for this castle, holding the job and living here.
    CPerson* CreatePersonForPost(int nId, int nJob, double dTroopFraction);
    // An army of navy divisions (null without a port's ships or captains).
    CWorldArmy* RaiseFleet(int nKind, int nFlags, int nMaxArmies, int nSpare, int nHomeReserve);
    CWorldArmy* RaiseFleetOfSize(int nKind, int nMaxArmies, int nSpare, double dSizeFactor, int nDivisions,
                                 bool bClanArmy, int nHomeReserve);
    // Tops up the army's divisions from the stores, each by at most the percentage of its largest
    // size; with bFillGenerals the army is first brought to 16 persons.
    void ReinforceArmy(CWorldArmy* pArmy, int nPercent, bool bFillGenerals);
    // The turn's reinforcement of the clan's armies (at the capital) and the home armies, while the
    // stores stay above the garrison reserve.
    void ReinforceArmies();
    // Every division starts anew from the stores, with unit types drawn by the stores' shares.
    void RefitArmy(CWorldArmy* pArmy);
    // Repairs the first resident whose army membership disagrees with his army id.
    void ResyncResidentsWithArmies();
    // The troops kept at home while armies reinforce (mode 0; 0 for other modes).
    int GetGarrisonReserve(int nMode) const;

    // The governor, or the clan's ruler at the capital; may be null.
    CPerson* GetManager() const;
    // The manager's popularity / 10, 1 without manager.
    int GetGovernorStanding() const;
    double GetGovernorStandingPerInhabitant() const;
    int GetCastleValue() const;

    // Economy (CastleEconomy.cpp). Production kinds: 0 samurai, 1 ashigaru, 2 cavalry, 3 archers,
    // 4 rifles, 5 food.
    static double GetPersonSkillFactor(const CPerson* pPerson, int nKind);
    double GetProductionRate(int nKind) const;
    double GetReligionFactor() const;
    // The new share is kept within 0..1 before the others are rescaled, so the shares stay within
    // 0..1 and sum to 1 (from an old share of 1 the others split the rest equally).
    void AdjustReligionShare(int nIndex, double dChange);
    double GetProjectFactor(int nProject);
    static int GetProjectMonthlyCost(int nProject);
    int GetProjectCost(int nProject) const;
    bool IsProjectUnstarted(int nProject) const;
    int MarkBuiltProjects();
    double GetLoyaltyGovernment() const;
    double GetLoyaltyOrder();
    double GetLoyaltyFaith() const;
    double GetOutputRate();
    double UpdateOutputRate();
    double GetFoodSupplyRatio() const;
    void DecayFood();
    // The turn's steps; loyalty, food and tax and unrest need an owner and skip a castle without one.
    void UpdateReligion();
    void UpdateLoyalty(double dMonths);
    // The loyalty a castle tends to from its government (g) and order and faith (s) components, and
    // one turn's step towards it.
    static int GetLoyaltyTarget(double g, double s, int nPopulation);
    static int BlendLoyalty(int nLoyalty, int nTarget);
    void UpdateStock(double dMonths);
    // The capital's own tax reaches its gold once.
    void UpdateFoodAndTax(double dMonths);
    void UpdateTroopProduction();
    void UpdateConstruction();
    void UpdateUnrest();
    bool IsNearRevolt() const;
    void UpdateResidentPoliticalSkill();
    void UpdateResidentFidelity();
    // Mode 0: the stores of ashigaru, samurai, cavalry, archers and riflemen; mode 1: the navy.
    int GetGarrisonCount(int nMode) const;
    // The castles whose travel cost to this castle's position is at most 900 and 1800, in the
    // campaign's list order; the travel costs are fixed once loaded, so they are listed once.
    void SetNearbyCastles(std::vector<CCastle*> within900, std::vector<CCastle*> within1800);

    // Costs, raising and readiness (CastleReadiness.cpp). The upkeep of a soldier of the unit type at
    // the castle kind: 0 for ashigaru at kind 8, 1 for a kind or type outside the table.
    static int GetTroopUnitCost(int nUnitType, int nCastleKind);
    int GetTroopUnitCost(int nUnitType) const { return GetTroopUnitCost(nUnitType, GetCastleType()); }
    static double GetKindGrowthFactor(int nCastleKind);
    static int GetLoyaltyBand(int nValue);
    static int GetDefaultAttitude() { return 80; }
    bool SetArmyPolicy(int nFlags);
    bool CanRaiseArmy(int nFlags, double dKeep, int nReserve) const;
    bool HasEnoughNavyTroops(int nFlags, double dKeep, int nReserve) const;
    bool ShouldRaiseArmy() const;
    // The ruler's factor 75 / trait 2 on the capital's garrison is held within 0.25 and 1.75.
    int GetWantedGarrison() const;
    double GetArmySupplyRatio() const;
    // Ratios over an empty store or limit count as 0.
    bool IsReadyForWar(double dRisk) const;
    bool CanRaiseArmyNow(bool bReserve, bool bForClan);
    // New generals until the castle has one officer (of jobs 0x4771) per 80 troops.
    void RecruitOfficers(bool bAvailableOnly);
    // The computer's monthly step: officers, defence policy, the blocked bit from enemy armies near
    // (else the armies' reinforcement) and the residents' army links.
    void UpdateArmiesMonthly();
    // Shares the pool among the generals in two passes; a unit cost of 0 counts as 1.
    static void DistributeTroops(CPersonList& generals, int& nPool, int nPercent, int nCastleKind);
    bool IsComputerManaged() const;
    bool HasNoPolicyMode() const { return (m_nPolicyFlags & 0x7) == 0; }
    bool IsPolicyBit19() const { return (m_nPolicyFlags & 0x80000) != 0; }
    void SetPolicyMode(int nBits);
    void ApplyGarrisonPolicyToArmies();
    // The home armies' orders of the turn (CastleHomeArmies.cpp): under threat and without a target
    // castle they are recalled and those already at the castle disbanded; otherwise each decides.
    void UpdateHomeArmies();
    static double GetNeutralFactor(int, int) { return 1.0; }
    int GetValueWithResidents() const;

    // Nearby armies, trade and income (CastleNearby.cpp).
    void RefreshNearbyArmies(int nRange);
    // As RefreshNearbyArmies, over the listed armies only: every army of the owner and of the clans at war
    // with it, in army-list order (the owner's turn picks them once for all its castles).
    void RefreshNearbyArmiesAmong(const std::vector<CWorldArmy*>& candidates, int nRange);
    // Friendly over hostile strength; without a hostile army the friendly strength alone.
    double GetThreatRatio(int nRange, int* pnHostile, int* pnFriendly);
    void CollectNearbyArmiesOfClan(int nRelationFlags, CWorldArmyList& out, const CPt2i& point, int nLimit,
                                   int nPursuerLimit) const;
    double GetTradeRouteLength(const CCastle* pOther) const;
    int GetTradeValue(CCastle* pOther);
    int GetTradeIncome();
    int GetTaxIncome(bool bWithTrade, double dFactor);
    int GetTotalIncome();
    // The adviser's problem bits 0x10 to 0x800 (0x40 untouched) set or cleared in the flag word.
    int GetProblemFlags(const CPerson* pAdviser, int nFlags);
    // What an adviser weighs (CastleNearby.cpp). Tax tolerance: the government part of the loyalty (1 while
    // the clan's and the local tax together stay within 0.15, less as they rise). A security army: own or
    // allied armies stand near. A building (1 market, 3 arena, 4 library) can be built while its project
    // is unstarted; its budget is below the share of its target when its working level is.
    double GetTaxTolerance() const { return GetLoyaltyGovernment(); }
    bool HasSecurityArmy() const { return GetNearbyAlliedStrength() > 0; }
    bool CanBuild(int nProject) const;
    bool IsBudgetBelow(int nProject, double dShareOfTarget) const;

    // Travel (CastleTravel.cpp): costs are 16 x the influence map's cost from a castle's city to the
    // point's cell; without a campaign or a table the cost is that of an unreachable cell.
    static int GetMoveCostToPoint(const CCastle* pCastle, const CPt2i& point);
    double GetMoveCostFrom(const CCastle* pOther) const;
    // From the city that owns a's cell to b's cell.
    int GetMoveCostBetween(const CPt2i& a, const CPt2i& b) const;
    // 3 x the rounded number of 22.5-cost steps from the castle's city to the point's cell.
    int GetTravelDays(const CCastle* pFrom, const CPt2i& point) const;
    int GetTravelDaysBetween(const CPt2i& a, const CPt2i& b) const;
    // The time from this castle's city to the point: its cell's cost in this city's table over 22 (the
    // target city is the one the point stands for, and changes nothing).
    int GetTravelTimeToPoint(const CCastle* pTarget, const CPt2i& point) const;
    // Whether the relation kind of the clan towards the other clan (the owner when null) is among
    // the flags; the matching bit goes to pBits.
    bool MatchesRelation(const CNation* pNation, int nFlags, int* pBits, const CNation* pOther) const;

    int m_nReservedA = 0;
    int m_nVersion = -1;
    int m_nReservedB = 1;
    double m_adReserved[14] = {};
    CMyString m_asTexts[2][4];
    CCastleImprovement m_aImprovements[IMPROVEMENT_COUNT];
    double m_adReligionShare[3] = {};
    int m_nReligion = 0;
    double m_dStoredA = 0.0;
    int m_nStoredB = 0;
    double m_dStoredC = 0.0;
    double m_dStoredD = 0.0;
    double m_dStoredE = 0.0;
    double m_dStoredF = 0.85;
    double m_dStoredG = 0.15;
    double m_adBalance[4] = {0.25, 0.25, 0.25, 0.25};
    // The region index (0 to 53): a person generated for the castle takes it, and it chooses his name list.
    int m_nRegion = -1;
    int m_nPortSiteId = -1; // not stored; while set the castle fields the navy
    CPt2i m_PortSitePosition{-1000, -1000}; // not stored; where the castle's fleets are raised
    int m_nCastleType = -1;
    double m_dFortification = 1.0;
    uint8_t m_byStoredI = 80;
    uint8_t m_byStoredJ = 75;
    uint8_t m_byNotStoredK = 0;
    int m_nUnrest = 0;
    uint8_t m_bInRevolt = 0;
    CAbilityTable m_Abilities;
    CPt2i m_Position{200, 200};
    int m_nPolicyFlags = 0;
    int m_nPolicyFlagsB = 0;
    int m_nStoredM = 0;
    // What the consistency check and the choice of a castle's lord read of every castle: the id, the
    // defence policy, the governor, the owner and the front of the residents' list (its flat array first)
    // in the first cache line from here, the garrison policy and the front of the generals' list in the
    // third.
    alignas(64) int m_nId = 0;
    int m_nDefencePolicy = 2;
    CPerson* m_pGovernor = nullptr;
    CNation* m_pNation = nullptr;
    CPersonList m_Residents;
    int m_nGarrisonPolicy = 0;
    CPersonList m_Generals;
    CMyString m_sName{"Unknown Castle"};
    CMyString m_sTextB;
    CMyString m_sTextC;
    uint8_t m_bFlagA = 1;
    uint8_t m_bFlagB = 0;
    int m_nStoredL = 0;
    int m_nArmyPolicy = 25635;
    int m_nTargetId = 0;
    CIntList m_StoredIds; // the residents' ids in their order, as written; the link pass follows it
    CIntList m_TempIds;
    CCastleResource m_Resource;
    double m_adImprovementValue[IMPROVEMENT_COUNT] = {};
    double m_dPersonValueFactor = 1.0;
    double m_dTaxShare = 0.3;
    int m_nStoredN = 0;
    int m_anStoredO[3] = {};
    int m_nLoyalty = 0;
    double m_dLoyaltyGovernment = 0.0;
    double m_dLoyaltyOrder = 0.0;
    double m_dLoyaltyFaith = 0.0;
    int m_nLoyaltyChange = 0;
    int m_nStock = 0;
    int m_anReserved[15] = {};
    CPathMapInformation* m_pWorldGrid = nullptr;
    CWorldArmyList m_ArmiesHome; // armies raised here (borrowed)
    CWorldArmyList m_ArmiesB;    // hostile armies near the castle
    CWorldArmyList m_ArmiesC;    // friendly armies coming to the castle
    // False for a castle read from a record that kept no nearby armies (before version 50): the load lists
    // them anew once the map's travel costs are known.
    bool m_bNearbyArmiesStored = true;
    int m_anNotStoredL[4] = {2147483647, 2147483647, -1, 2147483647};
    uint8_t m_abFlagsC[5] = {1, 1, 1, 1, 1};
    CCampaignData* m_pCampaign = nullptr;
    int m_nStateFlags = 0;
    // The owner's id as stored until the link pass (kept by castles that were never linked).
    int m_nNationId = -1;

private:
    void ApplyConquest(CNation* pOld, CNation* pNewNation, CCastle* pNewCapital);
    std::vector<int> SettleResidents(CNation* pOld, CNation* pNewNation, bool bByForce);
    double GetBaseProductionRate() const;
    int ClassifyArmy(const CWorldArmy& army, int nRange) const;
    int GetResidentsValue() const;
    double GetGovernorShare() const;
    double GetClanRating(int nKind) const;
    double GetRatingBlend(int nKind) const;
    int GetArmySizeTotal() const;
    void AdjustRifleRate();
    void SpreadReligion(bool bChristian, bool bIkko, bool bOwnedByClan2);
    int GetRegionalUnrest() const;
    // The strength of the own and allied armies within travel cost 40.
    int GetNearbyAlliedStrength() const;
    template <typename TFn>
    void ForCastlesWithin(int nLimit, TFn fn) const;

    // The length of route (i, j) walked cell by cell over the land grid.
    double WalkTradeRoute(int i, int j) const;
    // Trade route lengths by the other city's index (-1: not walked yet) and the date they were walked on.
    mutable std::vector<double> m_adTradeRouteLength;
    mutable int m_nTradeRouteYear = 0;
    mutable int m_nTradeRouteMonth = -1;

    std::vector<CCastle*> m_apWithin900;
    std::vector<CCastle*> m_apWithin1800;
    bool m_bNearbyListsReady = false;

    void DrawReligion();
    void ApplyReadLimits();
    void ReadImprovements(CFile& file);
    void WriteImprovements(CFile& file);
    void WriteResidentOrder(CFile& file);
    void ReadTail(CFile& file, int nVersion);
    // Places a raised army (or destroys it and gives null when nobody joined it).
    CWorldArmy* FinishRaisedArmy(CWorldArmy* pArmy, int nKind, double dSizeFactor, bool bClanArmy, int nLeaderId,
                                 int nAIFlags);
    static void TrimDivisions(int anCounts[9], int nMaxDivisions);
    CPersonList GatherArmyGenerals(int nDivisions, bool bClanArmy, bool bRelaxedLeader, int nLeaderId, bool bTakeAll);
    int ChooseDivisionType(int anCounts[9], const int anReserves[9]) const;
    void FillArmyGenerals(CWorldArmy& army);
    void DrawRefitUnitTypes(CWorldArmy& army);
    void PlaceDivisions(CWorldArmy& army, CPersonList& generals, int anCounts[9], const int anReserves[9],
                        double dSizeFactor);

    CWorldArmy* FindArmyHolding(const CPerson& person) const;
    // The scripted march of clan 10's armies on castle 5 (or the player's capital when he leads clan 9).
    bool SendOnScriptedMarch(CWorldArmy& army) const;
    void ReleaseRulersSpouse(const CPerson& ruler);
    void TakeUpGovernorPost(CPerson& person);
    void TakeFamilyAlong(const CPerson& person, CCastle* pTarget, const CPt2i& ptTarget);
    bool IsRecentSpyReport(const CJob* pJob) const;

    int m_nGovernorId = -1; // the governor's stored id until the link pass
    CPerson* m_pLeavingResident = nullptr; // the person RemoveResident is letting go
};
