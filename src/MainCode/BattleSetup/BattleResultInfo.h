// CBattleResultInfo: the outcome of a fought battle, seen from the local side, handed to the after-battle mode.
#pragma once

#include <memory>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Units/ArmyBattleResults.h"
#include "Math/IntList.h"

class CCampaignData;

class CBattleResultInfo : public CRecordBase {
public:
    static constexpr int ARMY_COUNT = 4;
    static constexpr int DIVISION_COUNT = CArmyBattleResults::DIVISION_COUNT;

    // Every general id -1; the other fields as below.
    CBattleResultInfo();
    // The campaign is not deleted here: whoever took it over deletes it.
    ~CBattleResultInfo() override;
    CBattleResultInfo(const CBattleResultInfo&) = delete;
    CBattleResultInfo& operator=(const CBattleResultInfo&) = delete;

    // Copies every field. The division tallies (with their battalion tallies) are taken over, not shared:
    // the other record no longer holds them, so deleting it leaves this copy whole.
    void SetEqualTo(CBattleResultInfo& other);

    bool m_bVictory = false;
    // Set by whoever fills the record.
    int m_nPersonListFileID = -1;
    int m_nLocalCommanderID = -1;
    int m_nEngagementKind = -1;
    // Packed from index 0 in the battlefield's army order; -1 for an empty entry.
    int m_nAllyCommanderIDs[ARMY_COUNT] = {-1, -1, -1, -1};
    int m_nEnemyCommanderIDs[ARMY_COUNT] = {-1, -1, -1, -1};
    CArmyBattleResults m_LocalResult;
    CArmyBattleResults m_AllyResults[ARMY_COUNT];
    CArmyBattleResults m_EnemyResults[ARMY_COUNT];
    // Not owned.
    CPersonList m_LocalGenerals;
    CPersonList m_AllyGenerals[ARMY_COUNT];
    CPersonList m_EnemyGenerals[ARMY_COUNT];
    int m_nLocalDivGeneralIDs[DIVISION_COUNT];
    int m_nAllyDivGeneralIDs[ARMY_COUNT][DIVISION_COUNT];
    int m_nEnemyDivGeneralIDs[ARMY_COUNT][DIVISION_COUNT];
    // The division numbers of each army at the end of the battle: the divisions themselves die with the
    // battle, so the record keeps no pointer to them.
    CIntList m_LocalDivs;
    CIntList m_AllyDivs[ARMY_COUNT];
    CIntList m_EnemyDivs[ARMY_COUNT];
    int m_bCastleEngagement = 0;
    int m_nCastleID = -1;
    int m_nCastleRef = -1;
    int m_nEngagementExtra = 0;
    CUIntMap m_StrengthBefore;
    CUIntMap m_TroopsBefore;
    CMultiPlayerInfoList m_Players;
    // Owned, but not deleted by the destructor (see above).
    CCampaignData* m_pCampaign = nullptr;
    // The captains the battle generated for battalions 1 to 3 of every division of every army: the
    // battalion tallies point to them, so they leave the divisions with the tallies and are owned here
    // (moved over by SetEqualTo).
    std::vector<std::unique_ptr<CPerson>> m_Captains;
    // The generals of a battle whose persons were read for it alone (a battle between two players): they
    // die with the battle's description, so the generals' lists above stay readable only while the record
    // holds them too (shared on by SetEqualTo).
    std::vector<std::shared_ptr<CPerson>> m_BattlePersons;
};

// Copies an army tally field by field and takes over its division tallies.
void RESULTS_TakeOverArmyResults(CArmyBattleResults& to, CArmyBattleResults& from);
