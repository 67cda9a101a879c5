// CNetworkMode: the network side of a mode: the forwarding of network messages and the host list.
#include "MainCode/Shell/NetworkMode.h"

#include "MainCode/Shell/DPlayManager.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"

#include "System/Log.h"

#include <algorithm>

// Routes the messages that GAME_DirectPlayCallback passes to a mode and collects the answers to a
// host search. EnumHosts empties the list and starts the search; an answer then arrives through
// HandleNetworkCallback, and AddEnumeratedHost parses it and puts it into m_HostList. The list is
// filled and emptied under m_csHostList, the lock that readers take with LockHostList.
CNetworkMode::CNetworkMode() = default;

CNetworkMode::~CNetworkMode()
{
    GAME_ForgetNetworkMode(this);
}

HRESULT CNetworkMode::HandleNetMessage(void*, uint32_t, void*)
{
    return S_OK;
}

bool CNetworkMode::CanAcceptPlayer()
{
    return false;
}

HRESULT CNetworkMode::HandleNetworkCallback(void* pvContext, uint32_t dwMessageId, void* pMessage)
{
    // A host search is decided here and does not reach HandleNetMessage.
    if (dwMessageId == NET_MSGID_ENUM_HOSTS_QUERY)
        return GetModeID() == GAME_MODE_MULTI_SETUP && CanAcceptPlayer() ? S_OK : E_FAIL;
    // There is no return here: after being listed, the answer still goes on to HandleNetMessage.
    if (dwMessageId == NET_MSGID_ENUM_HOSTS_RESPONSE && pMessage != nullptr)
        AddEnumeratedHost(*static_cast<const NetMsgEnumHostsResponse*>(pMessage));
    if (GAME_IsReleasing() || HasFinished()) return GAME_DroppedMessageAnswer(dwMessageId);
    return HandleNetMessage(pvContext, dwMessageId, pMessage);
}

HRESULT CNetworkMode::EnumHosts(const NetGuid& guidApplication, const char16_t* pwszHostAddress, uint32_t nPort)
{
    if (!g_pDPlayManager) return E_FAIL;
    // Emptied before the search starts, so that an early answer is not wiped.
    ClearHostList();
    return g_pDPlayManager->EnumHosts(guidApplication, pwszHostAddress, nPort);
}

void CNetworkMode::AddEnumeratedHost(const NetMsgEnumHostsResponse& response)
{
    const NetAppDesc* pDesc = response.m_pApplicationDescription;
    if (pDesc == nullptr) return;
    const std::string strFrom = response.m_AddressSender.ToText();
    auto pEntry = std::make_unique<CEnumeratedHost>();
    pEntry->m_pGameInfo = std::make_unique<CMultiplayerGameInfo>();
    const std::vector<uint8_t>& data = pDesc->m_AppReservedData;
    // Parsing is done before the lock is taken, so a reader of the list does not wait for it.
    if (!pEntry->m_pGameInfo->ReadFromBuffer(data.data(), static_cast<int>(data.size()))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "Host %s answered with a game description that cannot be read (%zu bytes); not listed\n",
                  strFrom.c_str(), data.size());
        return;
    }
    pEntry->m_ApplicationDesc = *pDesc;
    // The copied description drops what the entry holds elsewhere: the name is in m_strSessionName
    // and the reserved data, parsed, in m_pGameInfo.
    pEntry->m_ApplicationDesc.m_strSessionName.clear();
    pEntry->m_ApplicationDesc.m_AppReservedData.clear();
    pEntry->m_HostAddress = response.m_AddressSender;
    pEntry->m_strSessionName = pDesc->m_strSessionName;

    // The lock is left before an entry that is not listed is freed.
    std::lock_guard lock(m_csHostList);
    const auto same = [&](const auto& pListed) {
        return pListed->m_ApplicationDesc.m_guidInstance == pDesc->m_guidInstance;
    };
    // Tested before the size, so a repeated answer from a listed host does not count as one too
    // many.
    if (std::any_of(m_HostList.begin(), m_HostList.end(), same)) return;
    // With 100 hosts listed, the 101st is dropped and the older entries stay.
    if (m_HostList.size() >= MAX_HOSTS) {
        if (!m_bHostListFullLogged)
            LOG_Write(LOG_LEVEL_BAD_INPUT, "More than %zu hosts answered; host %s and later ones are not listed\n",
                      MAX_HOSTS, strFrom.c_str());
        m_bHostListFullLogged = true;
        return;
    }
    m_HostList.insert(m_HostList.begin(), std::move(pEntry));
}

void CNetworkMode::ClearHostList()
{
    // Declared outside the inner block, so the old entries are freed only after the lock is
    // released.
    std::vector<std::unique_ptr<CEnumeratedHost>> removed;
    {
        std::lock_guard lock(m_csHostList);
        removed.swap(m_HostList);
        m_bHostListFullLogged = false;
    }
}
