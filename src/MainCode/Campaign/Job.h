// CJob: the record of one ninja mission (what was planned and what came of it).
#pragma once

#include <cstdint>

#include "Math/IntList.h"
#include "MainCode/Persons/PersonList.h"
#include "System/Date.h"

class CCampaignData;
class CCastle;
class CFile;
class CPerson;
class CPt2i;
class CWorldArmy;

// Mission bits of m_dwMissionType.
constexpr uint32_t NINJA_ACTION_CASTLE_SPY = 0x001;
constexpr uint32_t NINJA_ACTION_CASTLE_DAMAGE = 0x002;
constexpr uint32_t NINJA_ACTION_CASTLE_RUMOUR = 0x008;
constexpr uint32_t NINJA_ACTION_CASTLE_ASSASSINATION = 0x010;
constexpr uint32_t NINJA_ACTION_ARMY_DELAY = 0x020;
constexpr uint32_t NINJA_ACTION_ARMY_FALSE_NEWS = 0x040;
constexpr uint32_t NINJA_ACTION_ARMY_BURN_SUPPLIES = 0x100;
constexpr uint32_t NINJA_ACTION_ARMY_ASSASSINATION = 0x200;
constexpr uint32_t NINJA_ACTION_CASTLE_MISSION = 0x01F;
constexpr uint32_t NINJA_ACTION_ARMY_MISSION = 0x3E0;
// Values of m_dwResultType.
constexpr uint32_t JOB_RESULTS_NONE = 1;
constexpr uint32_t JOB_RESULTS_GREAT_SUCCESS = 2;
constexpr uint32_t JOB_RESULTS_SUCCESS = 4;
constexpr uint32_t JOB_RESULTS_SUCCESS_CAUGHT = 8;
constexpr uint32_t JOB_RESULTS_FAILURE = 16;
constexpr uint32_t JOB_RESULTS_FAILURE_CAUGHT = 32;
constexpr uint32_t JOB_RESULTS_RULER_KILLED = 0x100000;
constexpr uint32_t JOB_MISSION_SUCCEEDED = 0x0E;
constexpr uint32_t JOB_MISSION_FAILED = 0x30;
constexpr uint32_t JOB_ATTACKER_KILLED = 0x28;
// Bits of m_dwDamageType: the castle store a damage mission struck.
constexpr uint32_t JOB_DAMAGE_SUPPLIES = 0x2000;
constexpr uint32_t JOB_DAMAGE_KSAM = 0x4000;
constexpr uint32_t JOB_DAMAGE_ASHI = 0x8000;
constexpr uint32_t JOB_DAMAGE_ARCHERS = 0x10000;
constexpr uint32_t JOB_DAMAGE_CAVALRY = 0x20000;
constexpr uint32_t JOB_DAMAGE_RIFLEMEN = 0x40000;

class CJob {
public:
    static constexpr int32_t JOB_VERSION = 11;

    CJob(int nPersonId = -1, uint32_t dwMissionType = 0xFFFFFFFFu, int nTargetId = -1);
    CJob(const CJob&) = delete;
    CJob& operator=(const CJob&) = delete;

    // Version 11.
    bool Write(CFile& file) const;
    // Versions 1 to 11. Another version or a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);

    CDate GetDate() const { return m_Date; }
    // The clan the mission aims at: the target castle's owner for castle missions, the target
    // army's clan for army missions; -1 without a target.
    int GetTargetNationID() const;

    // The mission carried out at once (NinjaMission*.cpp): chance, result, effect on the target,
    // defending ninjas, texts, points, and the ninja's death or journey home. The arguments are
    // not used; the job's own fields decide.
    void ExecuteMission(int nMissionType, int nTargetId);
    double CalculateBaseChance(const CIntList& attackers, const CIntList& defenders) const;
    double CalculateSuccessChance(const CIntList& attackers, const CIntList& defenders) const;
    uint32_t DetermineResultType(double dChance) const;
    uint32_t HandleCastleMissionDamage(uint32_t dwResult);
    uint32_t HandleCastleMissionRumour(uint32_t dwResult);
    uint32_t HandleCastleMissionAssassination(uint32_t dwResult);
    uint32_t HandleArmyMissionDelay(uint32_t dwResult);
    uint32_t HandleArmyMissionFalseNews(uint32_t dwResult);
    uint32_t HandleArmyMissionBurnSupplies(uint32_t dwResult);
    uint32_t HandleArmyMissionAssassination(uint32_t dwResult);
    void KillDefendingNinjas();
    void BuildListOfDialogues();
    int GetMissionPoints() const;
    // Points earned raise the ninja experience; each 100 above 100 give a point of ninja skill.
    static void AddNinjaExperience(CPerson& ninja, int nPoints);

    int m_nID = -1;
    int m_nTargetID;
    double m_dSuccessChance = -1.0;
    CPersonList m_OldAttackers; // ids of the oldest records only; never written or used
    CPersonList m_OldDefenders;
    CIntList m_AttackingNinjas;
    CIntList m_DefendingNinjas;
    uint32_t m_dwMissionType;
    uint32_t m_dwDamageType = 0;
    uint32_t m_dwResultType = JOB_RESULTS_NONE;
    CCampaignData* m_pCampaignData = nullptr;
    int m_nPersonID;
    CIntList m_Dialogues; // text block indices of the outcome, in the order shown
    CDate m_Date;
    int m_nDefendingNinjasKilled = 0;
    int m_nPoints = 0;
    bool m_bAttackingNinjaKilled = false;
    int m_nCost = 0;

private:
    // Mission helpers: the target by id (null when gone) and the handler of the mission bit.
    CCastle* FindTargetCastle() const;
    CWorldArmy* FindTargetArmy() const;
    uint32_t RunMissionHandler(uint32_t dwResult);
    void SendNinjaHome(CPerson* pNinja, const CPt2i& ptFrom);
    // A woman was among the defenders when they were listed (the fallen leave the campaign); not stored.
    bool m_bFemaleDefender = false;

    void ReadOldPersonLists(CFile& file);
    void ReadDroppedStringList(CFile& file);
};
