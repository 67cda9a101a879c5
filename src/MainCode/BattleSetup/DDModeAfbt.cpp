// CDDModeAfbt: construction from the battle's result, release, and the road on by the engagement's kind.
#include "MainCode/BattleSetup/DDModeAfbt.h"

#include <set>

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

// Above every level: the log keeps nothing but what is always written.
constexpr int LOG_THRESHOLD_OFF = 101;
constexpr const char* MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";

// Adds the battle to the career of each general in the list, skipping null entries. bWon is the
// outcome for that army, not for the local side.
void CountBattle(const CPersonList& generals, bool bWon)
{
    for (CPerson* pPerson : generals) {
        if (!pPerson) continue;
        CReward& reward = pPerson->m_Reward;
        // Both counts are written together, so the one that does not change is passed back as it
        // was: a general with 3 won and 2 lost gets 4 and 2 after a victory.
        reward.SetBattles(reward.GetBattlesWon() + (bWon ? 1 : 0), reward.GetBattlesLost() + (bWon ? 0 : 1));
    }
}

} // namespace

// Takes the result over from the previous mode, settles which campaign goes with it, then counts
// the battle for the generals. Without a payload the record keeps its defaults: kind -1 and no
// campaign, so the second message is logged as well and the empty lists count nothing.
CDDModeAfbt::CDDModeAfbt(std::unique_ptr<CModeTransition> pPrevious)
{
    SetModeID(MODE_AFTER_BATTLE);
    std::unique_ptr<CBattleResultInfo> pPayload =
        pPrevious ? pPrevious->TakePayload<CBattleResultInfo>() : nullptr;
    if (pPayload) {
        m_Result.SetEqualTo(*pPayload);
        // The emptied payload can go at once: its destructor leaves the campaign alone, and
        // m_Result holds that pointer now.
        pPayload.reset();
    } else {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeAfbt: no battle result was handed over\n");
    }
    if (m_Result.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER) {
        // A two-player battle goes on with a fresh campaign 0 from the start list. The one that
        // came along is deleted only after the load succeeded; otherwise it is kept.
        if (CCampaignData* pFresh = LoadCampaignFromMasterList(0)) {
            delete m_Result.m_pCampaign;
            m_Result.m_pCampaign = pFresh;
        }
    } else if (CCampaignData* pCampaign = m_Result.m_pCampaign) {
        NoteBattleInCampaign(*pCampaign, m_Result.m_bVictory);
    } else {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeAfbt: a battle of kind %d came without its campaign\n",
                  m_Result.m_nEngagementKind);
    }
    CountBattleForGenerals();
}

// Covers a mode destroyed without Release. If SetNextMode has already passed the campaign on, the
// pointer is null and the delete does nothing.
CDDModeAfbt::~CDDModeAfbt()
{
    if (!m_bReleased) {
        delete m_Result.m_pCampaign;
        m_Result.m_pCampaign = nullptr;
    }
}

void CDDModeAfbt::NoteBattleInCampaign(CCampaignData& campaign, bool bWon)
{
    campaign.m_bExtraFlag = bWon ? 1 : 0;
    campaign.m_nExtraValue1 = campaign.m_nExtraValue2;
}

// Reads only the wanted campaign into a local list and returns it, or null when the file cannot be
// read or lacks the id. The caller owns the result.
CCampaignData* CDDModeAfbt::LoadCampaignFromMasterList(int nCampaignID)
{
    const std::set<int> wanted = {nCampaignID};
    CCampaignDataList list;
    const std::string path = FILE_MapFileName(MASTER_LIST_PATH);
    if (!list.ReadFile(path.c_str(), &wanted) || list.empty()) return nullptr;
    CCampaignData* pCampaign = list.FindByID(nCampaignID);
    // The pointer outlives the local list, so the campaign is taken out of it before the list goes
    // out of scope.
    if (pCampaign) list.Remove(nCampaignID, false);
    return pCampaign;
}

void CDDModeAfbt::CountBattleForGenerals()
{
    const bool bWon = m_Result.m_bVictory;
    CountBattle(m_Result.m_LocalGenerals, bWon);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k) {
        CountBattle(m_Result.m_AllyGenerals[k], bWon);
        // The enemy sees the opposite outcome: a local victory is a battle lost for every hostile
        // general.
        CountBattle(m_Result.m_EnemyGenerals[k], !bWon);
    }
}

void CDDModeAfbt::ApplyResultsToPersons()
{
    m_Result.m_LocalResult.ApplyToPersons(-1);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k) {
        m_Result.m_AllyResults[k].ApplyToPersons(-1);
        m_Result.m_EnemyResults[k].ApplyToPersons(-1);
    }
}

void CDDModeAfbt::FreeCaptains()
{
    // The tallies of every army, not only the first ones, point to captains: clear them all before
    // the captains go.
    auto clear = [](CArmyBattleResults& army) {
        for (auto& pDivision : army.m_pDivisions) {
            if (!pDivision) continue;
            // Starts at 1 because captains are generated for battalions 1 to 3 only; the leader of
            // battalion 0 is left in place.
            for (int j = 1; j < CDivisionBattleResults::BATTALION_COUNT; ++j)
                if (pDivision->m_pBattalions[j]) pDivision->m_pBattalions[j]->m_pLeader = nullptr;
        }
    };
    clear(m_Result.m_LocalResult);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k) {
        clear(m_Result.m_AllyResults[k]);
        clear(m_Result.m_EnemyResults[k]);
    }
    m_Result.m_Captains.clear();
}

// Ends the mode's hold on the scene, the sounds, the captains and the campaign. The tallies stay,
// but without the captains' pointers.
void CDDModeAfbt::Release()
{
    ReleaseScene();
    if (CSoundX* pSound = GAME_GetSound()) pSound->UnloadAll();
    FreeCaptains();
    delete m_Result.m_pCampaign;
    m_Result.m_pCampaign = nullptr;
    // Tells the destructor that the campaign has been dealt with.
    m_bReleased = true;
}

int CDDModeAfbt::GetNextModeForKind(int nKind)
{
    switch (nKind) {
    case CEngagementData::KIND_MAIN_MENU: return MODE_MAIN_MENU;
    case CEngagementData::KIND_CAMPAIGN: return MODE_WORLD_MAP;
    case CEngagementData::KIND_MULTIPLAYER: return MODE_MULTI_CONNECT;
    case CEngagementData::KIND_BRIEFING: return MODE_WORLD_MAP;
    default: return -1;
    }
}

// Saves what the engagement's kind calls for, then asks for the next mode. The outcome of the
// saving does not decide where the road leads.
bool CDDModeAfbt::Continue()
{
    const int nKind = m_Result.m_nEngagementKind;
    const int nNext = GetNextModeForKind(nKind);
    // A kind without a mode of its own still lets the player leave, by way of the main menu and
    // without saving anything.
    if (nNext < 0) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeAfbt: engagement kind %d leads nowhere: the main menu\n", nKind);
        return SetNextMode(MODE_MAIN_MENU);
    }
    if (nKind == CEngagementData::KIND_CAMPAIGN) WriteBattlePersons();
    if (nKind == CEngagementData::KIND_MULTIPLAYER) UpdatePlayerProfile();
    return SetNextMode(nNext);
}

// For the world map it packs the campaign, and after a battle other than the opening one also the
// result, into the transition's payload. Other modes, or a record without a campaign, go to the
// base without a payload.
bool CDDModeAfbt::SetNextMode(int nNextMode)
{
    // Asked before anything else because the code below gives the campaign away; a refused request
    // must leave it with this mode.
    if (!IsModeRequestAllowed()) return false;
    const int nKind = m_Result.m_nEngagementKind;
    if (nNextMode == MODE_WORLD_MAP && GetTransition() && m_Result.m_pCampaign) {
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        if (nKind == CEngagementData::KIND_BRIEFING) {
            // The opening battle of a new campaign: the world map starts that campaign.
            pStart->m_nType = WRLD_START_NEW;
            pStart->m_nValue = m_Result.m_pCampaign->m_nCampaignID;
        } else {
            // The campaign goes on where it was, so the map also gets the battle's outcome.
            pStart->m_nType = WRLD_START_RETURN;
            pStart->m_pBattleResult = std::make_unique<CWrldBattleResult>();
            FillWorldResult(*pStart->m_pBattleResult);
        }
        pStart->m_Campaigns.emplace_back(m_Result.m_pCampaign);
        // The start info has the campaign now. Clearing the pointer keeps Release and the
        // destructor from deleting it a second time.
        m_Result.m_pCampaign = nullptr;
        // The world map logs either from the trace level up or, without its debug print, only what
        // is always written.
        g_nLogThreshold = GAME_IsDebugPrintOn(GAME_DEBUG_PRINT_WORLD) ? LOG_LEVEL_TRACE : LOG_THRESHOLD_OFF;
        GetTransition()->SetPayload(std::move(pStart));
    }
    return CDDMode::SetNextMode(nNextMode);
}

void CDDModeAfbt::FillWorldResult(CWrldBattleResult& result) const
{
    result.m_MapA = m_Result.m_StrengthBefore;
    result.m_MapB = m_Result.m_TroopsBefore;
    result.m_nValueA = m_Result.m_nLocalCommanderID;
    result.m_bFlag = m_Result.m_bVictory ? 1 : 0;
    result.m_nValueB = m_Result.m_nPersonListFileID;
    result.m_nValueC = m_Result.m_bCastleEngagement;
    result.m_nValueD = m_Result.m_nCastleRef;
    result.m_nValueE = m_Result.m_nCastleID;
    result.m_nValueF = m_Result.m_nEngagementExtra;
    result.m_ListA.clear();
    result.m_ListB.clear();
    // Keeps the first occurrence and the order, and skips empty entries: local commander 12 with
    // allies 12, 30, -1, -1 gives the list 12, 30.
    auto addOnce = [](CIntList& list, int nId) {
        if (nId == -1) return;
        for (int n : list)
            if (n == nId) return;
        list.push_back(nId);
    };
    addOnce(result.m_ListA, m_Result.m_nLocalCommanderID);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k) addOnce(result.m_ListA, m_Result.m_nAllyCommanderIDs[k]);
    for (int k = 0; k < CBattleResultInfo::ARMY_COUNT; ++k) addOnce(result.m_ListB, m_Result.m_nEnemyCommanderIDs[k]);
}
