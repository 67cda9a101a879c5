// CDPlayManager: the game's one door to the network session, created when network play starts.
#include "MainCode/Shell/DPlayManager.h"

#include "System/Log.h"

CDPlayManager::CDPlayManager() = default;

CDPlayManager::~CDPlayManager()
{
    Shutdown();
}

HRESULT CDPlayManager::InitDirectPlay(NetMessageHandler pfnHandler)
{
    if (!m_pPeer) m_pPeer = std::make_unique<CNetSession>();
    const HRESULT hr = m_pPeer->Initialize(nullptr, pfnHandler);
    if (FAILED(hr))
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:InitDirectPlay(), Initialize- Failed Initializing DirectPlay\n");
    return hr;
}

HRESULT CDPlayManager::InitDirectPlayObj(NetMessageHandler pfnHandler)
{
    if (!m_pPeer) return E_FAIL;
    m_pPeer->Close();
    const HRESULT hr = m_pPeer->Initialize(nullptr, pfnHandler);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDPlayManager:InitDirectPlayObj(), Initialize- Failed Initializing DirectPlay\n");
        return hr;
    }
    m_HostAddress = CNetAddress();
    return hr;
}

HRESULT CDPlayManager::EnumHosts(const NetGuid& guidApplication, const char16_t* pwszHostIP, uint32_t nPort)
{
    if (!m_pPeer) return E_FAIL;
    if (nPort == 0 || nPort > 0xFFFF) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:EnumHosts(), port %u is not a port\n", nPort);
        return E_INVALIDARG;
    }
    CNetAddress address = CNetAddress::Broadcast(static_cast<uint16_t>(nPort));
    if (pwszHostIP != nullptr && !address.SetHostText(pwszHostIP)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:EnumHosts(), the host address is not a dotted IPv4 address\n");
        return E_INVALIDARG;
    }
    m_HostAddress = address;
    return m_pPeer->EnumHosts(guidApplication, address);
}

HRESULT CDPlayManager::CancelEnumHosts()
{
    return m_pPeer ? m_pPeer->CancelEnumHosts() : E_FAIL;
}

HRESULT CDPlayManager::SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize)
{
    const HRESULT hr = m_pPeer ? m_pPeer->Send(NET_ID_ALL_PLAYERS, pData, nSize) : E_FAIL;
    if (FAILED(hr))
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDPlayManager:SendDirectPlayMessageToAllPlayers(), SendTo- Failed Sending Data\n");
    return hr;
}

HRESULT CDPlayManager::SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize)
{
    const HRESULT hr = m_pPeer ? m_pPeer->Send(nPlayerId, pData, nSize) : E_FAIL;
    if (FAILED(hr))
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDPlayManager:SendDirectPlayMessageToThisPlayer(), SendTo- Failed Sending Data\n");
    return hr;
}

void CDPlayManager::Close()
{
    if (m_pPeer) m_pPeer->Close();
    m_pPeer.reset();
    m_HostAddress = CNetAddress();
}

void CDPlayManager::Shutdown()
{
    Close();
}
