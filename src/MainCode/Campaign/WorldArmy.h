// CWorldArmy: an army or fleet on the world map, its persons, home castle, route and stored record.
#pragma once

#include <cstdint>
#include <map>

#include "DataStructures/UIntMap.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "MainCode/Persons/PersonList.h"

class CCampaignData;
class CCastle;
class CCastleList;
class CFile;
class CNation;
class CNationList;
class CPathMapInformation;
class CPerson;
class CWorldArmyList;

class CWorldArmy {
public:
    static constexpr int32_t WORLD_ARMY_VERSION = 16;
    static constexpr int KIND_LAND = 0;
    static constexpr int KIND_FLEET = 1;

    CWorldArmy() = default;
    CWorldArmy(const CWorldArmy&) = delete;
    CWorldArmy& operator=(const CWorldArmy&) = delete;
    ~CWorldArmy() = default;

    // Places a new army at the castle (which must not be null): a land army on the castle's grid at
    // its position, a fleet on the campaign's sea grid; then enters it in the campaign's cell index.
    void InitAt(CCastle* pCastle, int nKind);

    // Version 15.
    bool Write(CFile& file) const;
    // Versions 1 to 15 into a newly constructed army. Another version or a record cut short is a
    // failed read (logged, file marked). The base castle stays an id until the link pass.
    bool Read(CFile& file);
    // The base castle from its stored id (null when no castle has it) and the persons from theirs.
    void ConvertLinkIDsToRealPointers(const std::map<int, CCastle*>& castles,
                                      const std::map<int, CPerson*>& persons);
    int GetStoredBaseCastleId() const { return m_nBaseCastleId; }

    // The army's clan is its base castle's clan.
    CNation* GetNation() const;
    int GetNationID() const;
    int GetMorale() const { return m_nMorale; }
    // Adds and keeps the morale within 0 to 100.
    void AddMorale(int nDelta);
    void SetPosition(const CPt2i& position) { m_Position = position; }
    CPt2i GetPosition() const { return m_Position; }
    // The army's cell in its grid (row x width + column); -1 without a grid or outside it.
    int GetCellIndex() const;
    // The cell index of a world position in a grid; -1 outside it (positions come from files).
    static int GetCellIndexIn(const CPathMapInformation& grid, const CPt2i& position);
    // Soldiers of all the army's persons.
    int GetSoldierTotal() const;
    // Fighting strength of the army's divisions; with bMorale weighted by the morale and with bLeader
    // by the leader's leadership (0 without a leader). 0 for an army without persons.
    int GetStrength(bool bMorale, bool bLeader) const;
    // The strength the army would have with every division at its largest size.
    int GetFullStrength(bool bBonus, bool bLeader) const;
    // The persons' troops by troop-count index (-1: all their soldiers).
    int GetTroopCount(int nKind) const;

    // Membership of persons; the army never owns them.
    void AddPerson(CPerson* pPerson, bool bAsLeader, bool bSorted);
    // False once the army is empty; with bDestroyIfEmpty the campaign then destroys the army, which
    // no longer exists when this returns false.
    bool RemovePerson(CPerson* pPerson, bool bDestroyIfEmpty);
    bool RemovePersonById(int nPersonId, bool bDestroyIfEmpty);
    bool SetLeader(CPerson* pPerson);
    void ChooseLeader(int nPersonId);
    void SetLeaderCommander(int nPersonId);
    CPerson* GetLeader() const { return m_Persons.FindById(m_nLeaderId); }
    // The army's position lies within the distance of the castle's (squared distance below).
    bool IsNearCastle(const CCastle* pCastle, int nDistance) const;

    // Strength fill, upkeep and supplies (WorldArmySupply.cpp).
    // 0 for an army whose full strength is 0.
    double GetStrengthFill() const;
    // At least 1; ashigaru at castle kind 8 cost as much as at any other kind.
    int GetMonthlyUpkeep() const;
    double GetSupplyRatio() const;
    double GetSupplyFill() const;
    int GetMarchSupplyNeed() const;
    void ConsumeMonthlySupplies();
    // Takes the last wanted amount of m_TempIds from the castle's food; nothing while it is empty.
    void ResupplyForMarch(CCastle* pCastle);
    void TopUpSupplies(double dMonths, CCastle* pCastle);
    void DecayHighMorale();

    // Battles and disbanding (WorldArmyBattle.cpp).
    // Supplies and every person's soldiers take the losses; true when some person took them and lives.
    // A person killed here leaves the army; when the last one dies the army no longer exists.
    bool ApplyLosses(double dFraction, int nCause);
    void AwardBattleFame(int nGain, int nLoss, double dFactor, bool bWon);
    void ApplyBattleExperience(int nGain, int nLoss, bool bWon, bool bShare);
    // Persons with soldiers go home to the base castle, the others die; the army no longer exists
    // afterwards unless a returner could not be taken out of it.
    void Disband(double dLossFraction, bool bApplyLoss, int nDeathCause);

    // One draw per castle until the believers of a castle near the army rise against it (an army
    // without strength loses nothing); true when they rose.
    bool CheckReligiousUprising(int* pnTroopsLost, double* pdLossRatio, double* pdBattleRatio, bool* pbArmyWins);

    // Meeting enemies (WorldArmyEncounter.cpp), through the campaign's army-cell index: an army of one of
    // the clans other than this one stands in the position's cell of the army's grid. Nothing without a grid.
    bool IsBlockedAt(const CPt2i& position, const CNationList& clans) const;
    // Appends those armies in the cell's order; true when any was found.
    bool FindEnemiesAt(const CPt2i& position, const CNationList& clans, CWorldArmyList& out) const;

    // Orders and geography (WorldArmyMove.cpp).
    // Whether the other clan's relation kind towards the army's clan is among the mask's bits.
    bool MatchesRelation(const CNation* pOther, int nMask, int* pnOut) const;
    // At sea: a fleet, or a land army on a sea cell.
    bool IsOnMarkedCell() const;
    bool IsWithinReach(const CPt2i& point) const;
    // Armies of clans at war with this army's clan, at sea exactly when it is, that reach the point.
    bool FindEnemyArmiesReaching(const CPt2i& point, CWorldArmyList& out) const;
    bool IsPointThreatened(const CPt2i& point) const;
    double GetPathCost() const;
    // The castle lists the army as coming only when it belongs to the castle's clan (once), and as a
    // close enemy when the clans are at war.
    void SetDestination(const CPt2i& point, CCastle* pCastle);
    bool MarchToCastle(CCastle* pCastle);
    bool GoHome();
    bool FindSupplyCastle(int nRange);
    void TickFortifyCountdown();
    bool Fortify();
    bool Unfortify();

    // The army's own decision of the turn (WorldArmyAI.cpp): it only gives orders, the world map
    // carries them out. A land army without a leader goes home.
    void DecideTurn();
    bool EngageNearestEnemy(CCastleList* pCastles, int nMaxCost);
    void OffensiveBehaviour();
    void DefensiveBehaviour();
    void ThirdModeBehaviour();
    void ClanArmyBehaviour();
    bool DefendCastle(CCastle* pCastle, int nRange, double dFactor);
    bool DefendFriendlyCastles(CCastleList* pCastles, int nRange, double dFactor);
    bool MarchToRevoltingCastle(int nLimit);

    CCampaignData* m_pCampaign = nullptr;
    int m_nStatus = 0;
    uint8_t m_bTurnDone = 0;
    uint8_t m_bFlagB = 0;
    uint8_t m_bFlagC = 0;
    uint8_t m_bServesClan = 0;
    int m_nStoredA = 0;
    uint8_t m_bPlaced = 0;
    CPt2iList m_PointsA;
    CPt2iList m_PointsB;
    CPt2iList m_Path;
    CIntList m_TempIds;
    // Reachable cells: cell index -> predecessor cell index x 16384 + cost (low 14 bits).
    CUIntMap m_ReachMap;
    int m_nStoredB = 1;
    double m_dFortifyProgress = 0.0;
    double m_dFortifyTime = 15.0;
    CPt2i m_ptDestination;
    CPt2i m_ptTarget;
    int m_nAIFlags = 2;
    int m_nAIFlagsB = 16;
    int m_nTargetArmyId = -1;
    int m_nTargetCastleId = -1;
    double m_dRaiseFactor = 0.75;
    uint8_t m_bFlagE = 0;
    int m_nStoredC = 0;
    // What the consistency check reads of every army, together with the front of its person list, in
    // one cache line; what the map's refresh of an army at rest reads besides, in the line of the list's
    // end.
    alignas(64) int m_nId = -1;
    int m_nLeaderId = -1;
    CCastle* m_pBaseCastle = nullptr;
    CPersonList m_Persons;
    int m_nMorale = 60;
    int m_nSupplies = 0;
    CPt2i m_Position;
    int m_nFortifyCountdown = 0;
    // Month ends the army has stood on a hidden map spot not yet asked (0 to 3); not stored.
    int m_nSpotTurns = 0;
    CPathMapInformation* m_pGrid = nullptr;
    double m_dDelay = 0.0;
    int m_nKind = KIND_LAND;
    uint8_t m_bAutomatic = 1;
    uint8_t m_bFortified = 0;

private:
    const CCastle* GetUpkeepCastle() const;
    void StrikeByUprising(CCastle& castle, double s, double m, int* pnTroopsLost, double* pdLossRatio,
                          double* pdBattleRatio, bool* pbArmyWins);
    bool IsEnemyReaching(const CWorldArmy& other, const CPt2i& point) const;
    void ReadOlderTail(CFile& file, int nVersion);
    // Whether the campaign still lists the army (always true without a campaign); compares pointers only.
    static bool StillExists(const CCampaignData* pCampaign, const CWorldArmy* pArmy);
    // Takes out of the army the persons of the list that the campaign no longer holds (they died).
    void DropDeletedPersons(const CPersonList& before);
    static int ShareOfGain(CPerson& person, int nTotal, int nGain);
    bool IsSkippedInSharing(const CPerson& person) const;
    static bool HoldsClanPost(const CPerson& person, const CCastle& castle);
    void SendHomeFromDisband(CPerson& person, CCastle& castle);
    void FinishDisband(const CPersonList& returners, const CPersonList& fallen, int nDeathCause);
    void SetCommanderOfAll(int nCommanderId);
    // The leader's leadership factor, 0 without a leader.
    float GetLeaderFactor() const;
    // Parts of the decision of the turn (WorldArmyAI.cpp).
    void PursueAtSea();
    bool ShouldRetreat(const CPerson& leader) const;
    bool DefendHomeCastles();
    void RunBehaviour(const CPerson& leader);
    // Own-clan (F) and hostile (H) strength of the armies within travel cost 300.
    void SumNearbyStrengths(double& dOwn, double& dHostile) const;
    bool AvoidsStrongerEnemy(const CPerson& leader);
    bool StopsBeforeCastle(const CPerson& leader, const CCastle& castle);
    void CollectWeakTargets(const CCastleList& source, CCastleList& out, bool bAtMost) const;
    void SendToNearest(const CCastleList& castles);

    // The base castle's id as stored, until the link pass.
    int m_nBaseCastleId = -1;
};
