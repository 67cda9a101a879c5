// CDDModeAfbt: after a two-player battle: the player's profile, owned by the mode and saved atomically, and the
// network handler while the screen is shown.
#include "MainCode/BattleSetup/DDModeAfbt.h"

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "System/File.h"
#include "System/Log.h"

#include <algorithm>

// Init calls this for a battle between two players, before the flags are built, and
// UpdatePlayerProfile calls it when no profile exists yet. An earlier profile is replaced, and a
// null path selects the profile's default file name.
void CDDModeAfbt::CreatePlayerProfile(const char* pszPath)
{
    m_pProfile = std::make_unique<CMultiSetupPlayerProfile>();
    // An unreadable file leaves the defaults.
    m_pProfile->Load(pszPath ? pszPath : CMultiSetupPlayerProfile::FILE_NAME);
}

bool CDDModeAfbt::UpdatePlayerProfile(const char* pszPath)
{
    if (!m_pProfile) CreatePlayerProfile(pszPath);
    // The profile owns its generals: the battle's are copied through their full record.
    CPersonList kept;
    for (int nDivision = 0; nDivision < CArmyBattleResults::DIVISION_COUNT; ++nDivision) {
        if (!m_Result.m_LocalResult.m_pDivisions[nDivision]) continue;
        if (CPerson* pGeneral = GetLocalGeneral(nDivision)) kept.Add(pGeneral);
    }
    // The copy goes through memory: kept is written to out and read back into copies. The reader
    // works on out's buffer, so out has to stay alive and unchanged until the read is done.
    CFile out;
    out.OpenMemoryWrite();
    const bool bWritten = kept.Write(out, false);
    CPersonList copies;
    CFile in;
    in.OpenMemory(out.GetMemory().data(), out.GetMemory().size());
    if (!bWritten || !copies.Read(in, false)) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeAfbt: the generals could not be copied into the profile\n");
        copies.Clear(true);
    } else {
        // The old army is cleared only once the copies have been read. After a failed copy it
        // stays as it was, while gold, the win or loss and the pending bonus are still recorded
        // and saved.
        m_pProfile->m_Army.Clear(true);
        m_pProfile->m_Army.Append(copies);
    }
    // A negative score gives no gold: -40 becomes 0, while 250 stays 250.
    m_pProfile->m_nBonusGold = std::max(0, m_Result.m_LocalResult.m_nScore);
    if (m_Result.m_bVictory) ++m_pProfile->m_nWins;
    else ++m_pProfile->m_nLosses;
    m_pProfile->m_bBonusPending = 1;
    return m_pProfile->Save(pszPath ? pszPath : CMultiSetupPlayerProfile::FILE_NAME);
}

HRESULT CDDModeAfbt::HandleNetMessage(void*, uint32_t dwMessageId, void* pMessage)
{
    if (!g_pDPlayManager) return E_FAIL;
    if (dwMessageId == NET_MSGID_HOST_MIGRATE && pMessage) {
        if (static_cast<const NetMsgHostMigrate*>(pMessage)->m_nNewHostId == g_pDPlayManager->GetLocalPlayerID())
            g_pDPlayManager->SetHost(true);
    } else if (dwMessageId == NET_MSGID_DESTROY_PLAYER && pMessage) {
        const auto nId = static_cast<int32_t>(static_cast<const NetMsgDestroyPlayer*>(pMessage)->m_nPlayerId);
        CMultiPlayerInfoList& block = m_Result.m_Players;
        // Held to the end of this branch, so that another thread taking the same lock does not
        // meet a player in both lists or in neither.
        std::lock_guard<std::recursive_mutex> lock(block.GetLock());
        // Those who stay are gathered in a new list, since removing entries from
        // m_ConnectedPlayers would disturb the loop walking it.
        CMultiPlayerInfoPtrList kept;
        for (const auto& pPlayer : block.m_ConnectedPlayers) {
            if (pPlayer->m_nPlayerId == nId) block.m_ComputerPlayers.InsertSorted(pPlayer);
            else kept.InsertSorted(pPlayer);
        }
        block.m_ConnectedPlayers = std::move(kept);
    }
    return S_OK;
}
