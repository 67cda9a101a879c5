// CDPlayManager: the game's one door to the network session, created when network play starts.
#include "MainCode/Shell/DPlayManager.h"

#include "System/Log.h"

#include <chrono>

// Wraps a single CNetSession and passes its messages to the game's handler. InitDirectPlay has to
// come first, since hosting, joining, searching and sending return E_FAIL while there is no peer.
// Messages arrive through the static Dispatch, which notes connect results before the handler sees
// them. JoinSession turns the asynchronous connect into a blocking call: it waits on
// m_ConnectEvent until NoteConnectComplete delivers the matching answer or time runs out. The
// connect counters and result are shared between the two under m_ConnectMutex.
CDPlayManager::CDPlayManager() = default;

CDPlayManager::~CDPlayManager()
{
    Shutdown();
}

HRESULT CDPlayManager::InitDirectPlay(NetMessageHandler pfnHandler)
{
    if (!m_pPeer) m_pPeer = std::make_unique<CNetSession>();
    // The handler is stored before Initialize, so a message that arrives during the start already
    // finds it.
    m_pfnHandler = pfnHandler;
    const HRESULT hr = m_pPeer->Initialize(this, Dispatch);
    if (FAILED(hr))
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:InitDirectPlay(), Initialize- Failed Initializing DirectPlay\n");
    return hr;
}

HRESULT CDPlayManager::InitDirectPlayObj(NetMessageHandler pfnHandler)
{
    // Restarts an existing peer and never creates one; before InitDirectPlay or after Close it
    // fails.
    if (!m_pPeer) return E_FAIL;
    m_pPeer->Close();
    // Done after the close and before the new start, so that joins of the old session are not
    // counted against the new one.
    ForgetConnects();
    m_pfnHandler = pfnHandler;
    const HRESULT hr = m_pPeer->Initialize(this, Dispatch);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDPlayManager:InitDirectPlayObj(), Initialize- Failed Initializing DirectPlay\n");
        return hr;
    }
    // The remembered host address is dropped only after a successful restart; the failure path
    // above leaves it as it was.
    m_HostAddress = CNetAddress();
    return hr;
}

HRESULT CDPlayManager::Dispatch(void* pvContext, uint32_t dwMessageId, void* pMessage)
{
    // The context is the manager that was given to Initialize as this.
    auto* pManager = static_cast<CDPlayManager*>(pvContext);
    if (dwMessageId == NET_MSGID_CONNECT_COMPLETE && pMessage != nullptr)
        pManager->NoteConnectComplete(static_cast<const NetMsgConnectComplete*>(pMessage)->m_hResultCode);
    const NetMessageHandler pfnHandler = pManager->m_pfnHandler;
    // Without a handler the message counts as dealt with and S_OK goes back to the session.
    return pfnHandler != nullptr ? pfnHandler(nullptr, dwMessageId, pMessage) : S_OK;
}

void CDPlayManager::NoteConnectComplete(HRESULT hrResult)
{
    std::lock_guard lock(m_ConnectMutex);
    // No join is waiting for an answer, for example after ForgetConnects has set both counters to
    // 0, so this one is ignored.
    if (m_nConnectsAnswered >= m_nConnectsStarted) return;
    // Answers are matched by count. If join 1 timed out and join 2 is running, two are started:
    // the late first answer raises the count to 1 and is dropped, the next raises it to 2 and is
    // taken as the result of join 2.
    if (++m_nConnectsAnswered != m_nConnectsStarted) {
        LOG_Write(LOG_LEVEL_TRACE, "CDPlayManager: the answer to an earlier join came late and is dropped\n");
        return;
    }
    m_hrConnectResult = hrResult;
    m_bConnectAnswered = true;
    m_ConnectEvent.notify_all();
}

void CDPlayManager::ForgetConnects()
{
    std::lock_guard lock(m_ConnectMutex);
    // Both counters must go back together, as only their equality tells that no answer is
    // outstanding.
    m_nConnectsStarted = m_nConnectsAnswered = 0;
    m_bConnectAnswered = false;
    m_bConnectTimedOut = false;
    m_hrConnectResult = E_FAIL;
}

bool CDPlayManager::PortFromText(const std::u16string& text, uint16_t& nPort)
{
    if (text.empty()) {
        nPort = NET_DEFAULT_PORT;
        return true;
    }
    uint32_t nValue = 0;
    // Five digits at most keep the value at 99999 or less, so the sum cannot overflow. "70000"
    // passes this test and is refused by the range check below; on refusal nPort is not touched.
    bool bDigits = text.size() <= 5;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9') bDigits = false;
        if (bDigits) nValue = nValue * 10 + static_cast<uint32_t>(unit - u'0');
    }
    if (!bDigits || nValue < 1 || nValue > 65535) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDPlayManager: the port is not a number from 1 to 65535\n");
        return false;
    }
    nPort = static_cast<uint16_t>(nValue);
    return true;
}

bool CDPlayManager::AddressFromText(const std::u16string& text, uint16_t nPort, CNetAddress& address)
{
    // Works on a local address, so the caller's one is unchanged when the text cannot be resolved.
    CNetAddress found;
    if (!found.SetHostTextOrName(text)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager: the host address is neither a dotted address nor a known name\n");
        return false;
    }
    found.SetPort(nPort);
    address = found;
    return true;
}

const char* CDPlayManager::GetErrorName(HRESULT hr)
{
    static const struct {
        HRESULT hr;
        const char* pszName;
    } NAMES[] = {{E_FAIL, "E_FAIL"},
                 {E_INVALIDARG, "E_INVALIDARG"},
                 {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
                 {E_POINTER, "E_POINTER"},
                 {E_NOTIMPL, "E_NOTIMPL"},
                 {NET_E_GENERIC, "NET_E_GENERIC"},
                 {NET_E_ALREADYINITIALIZED, "NET_E_ALREADYINITIALIZED"},
                 {NET_E_UNINITIALIZED, "NET_E_UNINITIALIZED"},
                 {NET_E_ALREADYCONNECTED, "NET_E_ALREADYCONNECTED"},
                 {NET_E_NOCONNECTION, "NET_E_NOCONNECTION"},
                 {NET_E_INVALIDPLAYER, "NET_E_INVALIDPLAYER"},
                 {NET_E_SENDTOOLARGE, "NET_E_SENDTOOLARGE"},
                 {NET_E_HOSTREJECTEDCONNECTION, "NET_E_HOSTREJECTEDCONNECTION"},
                 {NET_E_SESSIONFULL, "NET_E_SESSIONFULL"},
                 {NET_E_INVALIDAPPLICATION, "NET_E_INVALIDAPPLICATION"},
                 {NET_E_NORESPONSE, "NET_E_NORESPONSE"},
                 {NET_E_USERCANCEL, "NET_E_USERCANCEL"},
                 {NET_E_CONNECTIONLOST, "NET_E_CONNECTIONLOST"},
                 {NET_E_ADDRESSING, "NET_E_ADDRESSING"},
                 {NET_E_NOTALLOWED, "NET_E_NOTALLOWED"}};
    for (const auto& entry : NAMES)
        if (entry.hr == hr) return entry.pszName;
    // An unlisted code still yields a printable string, so the result can go straight into a %s
    // log call.
    return "?????";
}

HRESULT CDPlayManager::HostSession(const NetGuid& guidApplication, const std::u16string& strSessionName,
                                   const std::u16string& strPlayerName, uint32_t nMaxPlayers,
                                   const std::vector<uint8_t>& playerData,
                                   const std::vector<uint8_t>& appReservedData, uint16_t nPort, bool bMigrateHost)
{
    if (!m_pPeer) return E_FAIL;
    if (nMaxPlayers < 1 || nMaxPlayers > MAX_PLAYERS) return E_INVALIDARG;
    // The player's name and data are given to the peer before the session opens; if that fails, no
    // session is hosted.
    HRESULT hr = m_pPeer->SetPeerInfo(strPlayerName, playerData);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:HostSession(), SetPeerInfo- Failed to set peer info\n");
        return hr;
    }
    NetAppDesc desc;
    desc.m_dwFlags = bMigrateHost ? NET_SESSION_MIGRATE_HOST : 0;
    desc.m_guidApplication = guidApplication;
    desc.m_dwMaxPlayers = nMaxPlayers;
    desc.m_strSessionName = strSessionName;
    desc.m_AppReservedData = appReservedData;
    hr = m_pPeer->Host(desc, nPort);
    if (FAILED(hr))
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:HostSession(), Host- Failed hosting: hr == %s\n",
                  GetErrorName(hr));
    return hr;
}

HRESULT CDPlayManager::JoinSession(const NetGuid& guidApplication, const CNetAddress& hostAddress,
                                   const std::u16string& strPlayerName, uint32_t nTimeoutMs,
                                   const std::vector<uint8_t>& playerData)
{
    if (!m_pPeer) return E_FAIL;
    HRESULT hr = m_pPeer->SetPeerInfo(strPlayerName, playerData);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:JoinSession(), SetPeerInfo- Failed to set peer info\n");
        return hr;
    }
    // The lock is held across Connect and the count below. An answer arriving on another thread
    // waits in NoteConnectComplete until wait_for lets go of the mutex, and so finds this join
    // already counted.
    std::unique_lock lock(m_ConnectMutex);
    m_bConnectAnswered = false;
    m_bConnectTimedOut = false;
    m_hrConnectResult = E_FAIL;
    hr = m_pPeer->Connect(guidApplication, hostAddress);
    // Any result other than pending, even a success code, counts as a failure here and becomes
    // E_FAIL. The join is not counted, since no answer is awaited.
    if (hr != NET_S_PENDING) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:JoinSession(), ConnectToSession- Failed Connect to Host\n");
        return FAILED(hr) ? hr : E_FAIL;
    }
    ++m_nConnectsStarted;
    // The predicate makes the wait continue after a wake-up that brought no answer.
    const bool bAnswered = m_ConnectEvent.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                                   [this] { return m_bConnectAnswered; });
    m_bConnectTimedOut = !bAnswered;
    // After a timeout this is still the E_FAIL set before connecting, so a timeout and a refused
    // join take the same path below.
    const HRESULT hrResult = m_hrConnectResult;
    // Released before CancelConnect, so that an answer delivered during the cancelling can take
    // the mutex in NoteConnectComplete.
    lock.unlock();
    if (FAILED(hrResult)) {
        m_pPeer->CancelConnect();
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:JoinSession(), ConnectToSession- Failed Connect to Host\n");
        return hrResult;
    }
    // A completed join returns NET_S_PENDING, not S_OK, so callers should test with FAILED and not
    // compare with S_OK.
    return hr;
}

HRESULT CDPlayManager::EnumHosts(const NetGuid& guidApplication, const char16_t* pwszHostIP, uint32_t nPort)
{
    if (!m_pPeer) return E_FAIL;
    // Checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (nPort == 0 || nPort > 0xFFFF) {
        LOG_Write(LOG_LEVEL_WARNING, "CDPlayManager:EnumHosts(), port %u is not a port\n", nPort);
        return E_INVALIDARG;
    }
    CNetAddress address = CNetAddress::Broadcast(static_cast<uint16_t>(nPort));
    // A null host keeps the broadcast address and so searches the local network; given text must
    // be a dotted address, as names are not looked up here.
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
    // A missing peer is turned into E_FAIL first, so it is logged in the same way as a failed
    // send.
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

HRESULT CDPlayManager::GetPeerInfo(uint32_t nPlayerId, NetPlayerInfo& info) const
{
    return m_pPeer ? m_pPeer->GetPlayerInfo(nPlayerId, info) : E_FAIL;
}

HRESULT CDPlayManager::ReturnBuffer(NetBufferHandle hBuffer)
{
    return m_pPeer ? m_pPeer->ReturnBuffer(hBuffer) : E_FAIL;
}

void CDPlayManager::Close()
{
    // The peer is closed before it is destroyed, and the counters are cleared last. A second call,
    // such as the destructor's after an explicit Close, finds no peer and only resets the fields
    // again.
    if (m_pPeer) m_pPeer->Close();
    m_pPeer.reset();
    m_HostAddress = CNetAddress();
    ForgetConnects();
}

void CDPlayManager::Shutdown()
{
    Close();
}
