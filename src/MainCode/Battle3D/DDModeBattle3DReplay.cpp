// CDDModeBattle3D: the replay files (recording, play-back, the replay loop) and the hand-over to the next mode.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/BattleSetup/BattleResultInfo.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "Math/RandStream.h"
#include "Platform/Cursor.h"
#include "Platform/PathResolver.h"
#include "System/Log.h"

namespace {

constexpr int LOG_THRESHOLD_OFF = 101;

// The replays of a folder by name (the file name without ".rpd"), in name order so that the loop's draw
// picks the same replay on every machine.
std::vector<std::string> ListReplayNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path path(PLAT_ResolvePath(folder.c_str()));
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        const std::string file = entry.path().filename().string();
        const size_t nExtension = std::char_traits<char>::length(CReplayBttlData::EXTENSION);
        if (file.size() <= nExtension || !entry.is_regular_file(error)) continue;
        const std::string ending = file.substr(file.size() - nExtension);
        if (strcasecmp(ending.c_str(), CReplayBttlData::EXTENSION) != 0) continue;
        const std::string name = file.substr(0, file.size() - nExtension);
        if (name.size() < CBattleInfo::REPLAY_NAME_SIZE && CReplayBttlData::IsNameAccepted(name.c_str()))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string CDDModeBattle3D::GetReplayPath(const char* pszName) const
{
    return CReplayBttlData::MakeFileName(m_ReplayFolder, pszName);
}

bool CDDModeBattle3D::ReadReplay()
{
    const std::string path = GetReplayPath(m_BattleInfo.m_szReplayName);
    if (path.empty() || !m_ReplayData.ReadFile(path)) return false;
    m_ReplayData.m_bReplayLoop = m_BattleInfo.m_bReplayLoop;
    // The replay's campaign replaces the one the description brought.
    delete m_BattleInfo.m_pCampaign;
    m_BattleInfo.SetEqualTo(m_ReplayData);
    m_BattleInfo.m_pCampaign = m_ReplayData.TakeCampaign().release();
    m_BattleInfo.m_bPlayReplay = true;
    m_BattleInfo.m_bRecordReplay = false;
    m_BattleInfo.m_nGameKind = 0;
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(m_ReplayData.m_nReplaySeed));
    // The armies play by the flags the battle was fought under (the computer's AI mode, the recording of the
    // player's formation); a replay writes no formation back whatever they say.
    const uint32_t nBits = static_cast<uint32_t>(CReplayBttlData::BATTLE_FLAG_BITS);
    GAME_SetFlags((GAME_GetFlags() & ~nBits) | (static_cast<uint32_t>(m_ReplayData.m_nBattleFlags) & nBits));
    m_DispatchedOrders.Clear(true);
    while (std::unique_ptr<COrderInformation> pOrder = m_ReplayData.m_Orders.PopFront())
        m_DispatchedOrders.InsertSorted(pOrder.release());
    m_nLocalArmySlot = m_ReplayData.m_nLocalSlot;
    SetEscapeAllowed(false);
    return true;
}

bool CDDModeBattle3D::WriteReplay()
{
    const std::string path = GetReplayPath(m_BattleInfo.m_szReplayName);
    if (path.empty()) return false;
    m_ReplayData.CBattleInfo::SetEqualTo(m_BattleInfo);
    // The replay starts as the battle did: an army the computer took over is played back from its departure.
    for (int nSlot = 0; nSlot < CBattleInfo::SIDE_COUNT && m_bStartPlayersKept; ++nSlot)
        m_ReplayData.m_Sides[nSlot].m_Player.Copy(m_StartPlayers[static_cast<size_t>(nSlot)]);
    // A battle started without a campaign stores an empty one, so that every replay file is whole; its
    // persons list holds the sides' generals (a battle between two players reads them from a file), which
    // the replay's sides name. The persons stay the battle's.
    CCampaignData noCampaign(-1);
    if (!m_ReplayData.m_pCampaign) {
        for (const CArmyInfo& side : m_BattleInfo.m_Sides)
            for (CPerson* pPerson : side.m_Persons)
                if (pPerson && !noCampaign.m_PersonList.Contains(pPerson)) noCampaign.m_PersonList.Add(pPerson);
        m_ReplayData.m_pCampaign = &noCampaign;
    }
    const bool bWritten = m_ReplayData.WriteFile(path);
    noCampaign.m_PersonList.Clear(false);
    m_ReplayData.m_pCampaign = m_BattleInfo.m_pCampaign;
    return bWritten;
}

bool CDDModeBattle3D::StartNextReplayOfLoop()
{
    const std::vector<std::string> names = ListReplayNames(m_ReplayFolder);
    if (names.empty()) {
        LOG_Write(LOG_LEVEL_WARNING, "Replay loop: no replay in \"%s\"\n", m_ReplayFolder.c_str());
        return false;
    }
    const int nPick = MATH_RandInt(0, static_cast<int>(names.size()) - 1, RAND_STREAM_MAIN);
    auto pNext = std::make_unique<CBattleInfo>();
    const std::string& name = names[static_cast<size_t>(nPick)];
    name.copy(pNext->m_szReplayName, name.size());
    pNext->m_bPlayReplay = true;
    pNext->m_bReplayLoop = true;
    GetTransition()->SetPayload(std::move(pNext));
    return true;
}

bool CDDModeBattle3D::SetNextMode(int nNextMode)
{
    if (!IsModeRequestAllowed()) return false;
    if (m_bGameAborted) return CDDMode::SetNextMode(MODE_MAIN_MENU);
    // --- Two-player battle: the main menu asked for by the player is a departure, left once it has run ---
    if (nNextMode == MODE_MAIN_MENU && HasRemotePlayer() && !m_bLeaving && !m_bBattleOver) {
        LeaveNetworkBattle();
        return true;
    }
    if (m_BattleInfo.m_bRecordReplay && !m_BattleInfo.m_bPlayReplay) {
        WriteReplay();
    } else if (m_BattleInfo.m_bReplayLoop) {
        if (StartNextReplayOfLoop()) return CDDMode::SetNextMode(MODE_BATTLE3D);
        // Nothing to loop over: the main menu, whatever was asked for.
        return CDDMode::SetNextMode(MODE_MAIN_MENU);
    }
    // An order that awaited its target leaves its cross behind otherwise.
    if (GetScene() != nullptr) SetBattleCursor(PLAT_CURSOR_ARROW);
    if (nNextMode == MODE_AFTER_BATTLE) {
        GetTransition()->SetPayload(MakeBattleResult());
        if (m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS) ForgetNetworkPlayers();
        // The log keeps the trace of what follows only while the battle's debug switch is on.
        g_nLogThreshold = GAME_IsDebugPrintOn(GAME_DEBUG_PRINT_BATTLE) ? LOG_LEVEL_TRACE : LOG_THRESHOLD_OFF;
    }
    return CDDMode::SetNextMode(nNextMode);
}

void CDDModeBattle3D::ForgetNetworkPlayers()
{
    CMultiPlayerInfoList& block = m_BattleInfo.m_Players;
    std::lock_guard<std::recursive_mutex> lock(block.GetLock());
    block.m_ConnectedPlayers.Clear();
    block.m_ComputerPlayers.Clear();
}

std::unique_ptr<CBattleResultInfo> CDDModeBattle3D::MakeBattleResult()
{
    auto pResult = std::make_unique<CBattleResultInfo>();
    CBattleResultInfo& result = *pResult;
    // With no local army the battle is seen from slot 0.
    const int nViewSlot = m_nLocalArmySlot >= 0 ? m_nLocalArmySlot : 0;
    CArmy* pLocal = nullptr;
    if (m_pBattlefield)
        for (CArmy* pArmy : m_pBattlefield->GetArmies())
            if (pArmy->m_nSlot == nViewSlot) pLocal = pArmy;
    result.m_bVictory = pLocal && !pLocal->m_bDefeated;
    result.m_StrengthBefore = m_BattleInfo.m_MapA;
    result.m_TroopsBefore = m_BattleInfo.m_MapB;
    result.m_nEngagementKind = m_BattleInfo.m_nGameKind;
    result.m_nPersonListFileID = m_BattleInfo.m_nValue5;
    result.m_LocalGenerals = m_BattleInfo.m_Sides[nViewSlot].m_Persons;
    // Persons read for this battle alone die with the mode: the record keeps them for the generals' lists.
    if (m_pHandOver)
        for (auto& pPerson : m_pHandOver->TakeKeptPersons()) result.m_BattlePersons.push_back(std::move(pPerson));
    result.m_pCampaign = m_BattleInfo.m_pCampaign;
    m_BattleInfo.m_pCampaign = nullptr;
    m_ReplayData.m_pCampaign = nullptr;
    result.m_bCastleEngagement = m_BattleInfo.m_nValues8To11[0];
    result.m_nCastleID = m_BattleInfo.m_nValues8To11[1];
    result.m_nCastleRef = m_BattleInfo.m_nValues8To11[2];
    result.m_nEngagementExtra = m_BattleInfo.m_nValues8To11[3];
    if (!pLocal) return pResult;
    auto fillArmy = [&result](const CArmy& army, int& nCommander,
                              int (&anGenerals)[CBattleResultInfo::DIVISION_COUNT], CIntList& divisions) {
        for (const auto& pDivision : army.GetDivisions()) {
            for (auto& pCaptain : pDivision->TakeCaptains()) result.m_Captains.push_back(std::move(pCaptain));
            const int nNumber = pDivision->m_nNumber;
            const int nPerson = pDivision->m_pCommander ? pDivision->m_pCommander->m_nId : -1;
            if (nNumber == 0) nCommander = nPerson;
            if (nNumber >= 0 && nNumber < CBattleResultInfo::DIVISION_COUNT) anGenerals[nNumber] = nPerson;
            divisions.push_back(nNumber);
        }
    };
    fillArmy(*pLocal, result.m_nLocalCommanderID, result.m_nLocalDivGeneralIDs, result.m_LocalDivs);
    int nAllies = 0;
    int nEnemies = 0;
    for (CArmy* pArmy : m_pBattlefield->GetArmies()) {
        if (pArmy == pLocal) {
            pArmy->FillBattleResult(result.m_LocalResult);
            continue;
        }
        const int nRelation = pLocal->GetRelation(pArmy->m_nSlot);
        const bool bAlly = nRelation == CArmy::RELATION_FRIEND && nAllies < CBattleResultInfo::ARMY_COUNT;
        const bool bEnemy = nRelation == CArmy::RELATION_ENEMY && nEnemies < CBattleResultInfo::ARMY_COUNT;
        if (!bAlly && !bEnemy) continue;
        const int k = bAlly ? nAllies++ : nEnemies++;
        const bool bSide = pArmy->m_nSlot >= 0 && pArmy->m_nSlot < CBattleInfo::SIDE_COUNT;
        if (bAlly) {
            fillArmy(*pArmy, result.m_nAllyCommanderIDs[k], result.m_nAllyDivGeneralIDs[k], result.m_AllyDivs[k]);
            if (bSide) result.m_AllyGenerals[k] = m_BattleInfo.m_Sides[pArmy->m_nSlot].m_Persons;
            pArmy->FillBattleResult(result.m_AllyResults[k]);
        } else {
            fillArmy(*pArmy, result.m_nEnemyCommanderIDs[k], result.m_nEnemyDivGeneralIDs[k], result.m_EnemyDivs[k]);
            if (bSide) result.m_EnemyGenerals[k] = m_BattleInfo.m_Sides[pArmy->m_nSlot].m_Persons;
            pArmy->FillBattleResult(result.m_EnemyResults[k]);
        }
    }
    return pResult;
}
