// CBattleResultInfo: defaults and the copy that takes the division tallies over.
#include "MainCode/BattleSetup/BattleResultInfo.h"

#include <algorithm>
#include <iterator>

#include "MainCode/Persons/Person.h"

// Prepares an empty battle record and hands a whole record over to another one. SetEqualTo copies
// the plain fields and passes each army tally to RESULTS_TakeOverArmyResults, which copies the
// values but moves the division tallies. Afterwards the source has lost its division tallies and
// captains, while both records name the same campaign, so the code around them has to settle which
// side deletes it.
CBattleResultInfo::CBattleResultInfo()
{
    // The header gives these id tables no initial value, unlike the commander ids, so they would
    // hold garbage without the fills; -1 is what readers such as GetLocalGeneral take for "no
    // general".
    std::fill(std::begin(m_nLocalDivGeneralIDs), std::end(m_nLocalDivGeneralIDs), -1);
    for (int k = 0; k < ARMY_COUNT; ++k) {
        std::fill(std::begin(m_nAllyDivGeneralIDs[k]), std::end(m_nAllyDivGeneralIDs[k]), -1);
        std::fill(std::begin(m_nEnemyDivGeneralIDs[k]), std::end(m_nEnemyDivGeneralIDs[k]), -1);
    }
}

CBattleResultInfo::~CBattleResultInfo() = default;

// Plain values are copied and stay readable in the source; only the division tallies change hands,
// which is why the source is not const.
void RESULTS_TakeOverArmyResults(CArmyBattleResults& to, CArmyBattleResults& from)
{
    if (&to == &from) return;
    to.m_Reward = from.m_Reward;
    to.m_nRewardExtra = from.m_nRewardExtra;
    to.m_nUnitKind = from.m_nUnitKind;
    to.m_pLeader = from.m_pLeader;
    to.m_bLeaderKilled = from.m_bLeaderKilled;
    to.m_nDead = from.m_nDead;
    to.m_nLost = from.m_nLost;
    to.m_nReturned = from.m_nReturned;
    to.m_nScore = from.m_nScore;
    to.m_nRouted = from.m_nRouted;
    to.m_nBonus = from.m_nBonus;
    to.m_nFlag = from.m_nFlag;
    std::copy(std::begin(from.m_nCarried), std::end(from.m_nCarried), std::begin(to.m_nCarried));
    to.m_nDivisionCount = from.m_nDivisionCount;
    for (int i = 0; i < CArmyBattleResults::DIVISION_COUNT; ++i) to.m_pDivisions[i] = std::move(from.m_pDivisions[i]);
}

void CBattleResultInfo::SetEqualTo(CBattleResultInfo& other)
{
    if (&other == this) return;
    m_bVictory = other.m_bVictory;
    m_nEngagementKind = other.m_nEngagementKind;
    m_nLocalCommanderID = other.m_nLocalCommanderID;
    m_nPersonListFileID = other.m_nPersonListFileID;
    RESULTS_TakeOverArmyResults(m_LocalResult, other.m_LocalResult);
    m_LocalGenerals = other.m_LocalGenerals;
    m_LocalDivs = other.m_LocalDivs;
    for (int k = 0; k < ARMY_COUNT; ++k) {
        m_nAllyCommanderIDs[k] = other.m_nAllyCommanderIDs[k];
        m_nEnemyCommanderIDs[k] = other.m_nEnemyCommanderIDs[k];
        RESULTS_TakeOverArmyResults(m_AllyResults[k], other.m_AllyResults[k]);
        RESULTS_TakeOverArmyResults(m_EnemyResults[k], other.m_EnemyResults[k]);
        m_AllyGenerals[k] = other.m_AllyGenerals[k];
        m_EnemyGenerals[k] = other.m_EnemyGenerals[k];
        std::copy(std::begin(other.m_nAllyDivGeneralIDs[k]), std::end(other.m_nAllyDivGeneralIDs[k]),
                  std::begin(m_nAllyDivGeneralIDs[k]));
        std::copy(std::begin(other.m_nEnemyDivGeneralIDs[k]), std::end(other.m_nEnemyDivGeneralIDs[k]),
                  std::begin(m_nEnemyDivGeneralIDs[k]));
        m_AllyDivs[k] = other.m_AllyDivs[k];
        m_EnemyDivs[k] = other.m_EnemyDivs[k];
    }
    std::copy(std::begin(other.m_nLocalDivGeneralIDs), std::end(other.m_nLocalDivGeneralIDs),
              std::begin(m_nLocalDivGeneralIDs));
    m_bCastleEngagement = other.m_bCastleEngagement;
    m_nCastleRef = other.m_nCastleRef;
    m_nCastleID = other.m_nCastleID;
    m_nEngagementExtra = other.m_nEngagementExtra;
    // The block's copy takes each lock in turn; holding this one around it would risk a lock-order
    // deadlock with the network thread.
    m_Players.SetEqualTo(other.m_Players);
    // Now two records point to one campaign. Neither destructor deletes it, so the source may be
    // destroyed right after the copy without harm to this pointer.
    m_pCampaign = other.m_pCampaign;
    m_StrengthBefore = other.m_StrengthBefore;
    m_TroopsBefore = other.m_TroopsBefore;
    // The captains are appended, so any this record already held stay alive. Moving the owning
    // pointers does not move the persons, so the leader pointers in the battalion tallies taken
    // over above remain valid.
    for (auto& pCaptain : other.m_Captains) m_Captains.push_back(std::move(pCaptain));
    // The moved-from entries are null by now; clearing drops them.
    other.m_Captains.clear();
    // Shares ownership of the persons that the copied generals' lists may point to, so they
    // outlive the source record.
    m_BattlePersons = other.m_BattlePersons;
}
