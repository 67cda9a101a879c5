// CNetSession: the session's interface, its socket and its network thread.
#include "Platform/NetSession.h"

#include "Platform/Clock.h"
#include "Platform/NetLog.h"
#include "Platform/NetWire.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

// The network thread sleeps on its socket at most this long between two turns.
constexpr enet_uint32 WAIT_MS = 5;
// A search is repeated at this interval because its datagrams go out unreliably and a query or its
// answer may be lost.
constexpr uint32_t ENUM_RETRY_MS = 1000;
constexpr enet_uint32 CONNECT_TIMEOUT_MS = 5000;
// How long Close waits for the other players to confirm that the session is left: at least this long, and ten
// round trips of the slowest link (a lossy link resends the last packets several times), but never above the cap.
constexpr uint32_t CLOSE_WAIT_MS = 1500;
// A link with a 300 ms round trip gets 10 * 300 = 3000 ms, one with 100 ms stays at the 1500 ms
// minimum, and one with 1200 ms is held to the 10000 ms cap.
constexpr uint32_t CLOSE_WAIT_ROUND_TRIPS = 10;
constexpr uint32_t CLOSE_WAIT_MAX_MS = 10000;

// Where the datagrams taken by the intercept of the thread's current service call go.
thread_local std::vector<std::vector<uint8_t>>* t_pDatagrams = nullptr;
// Filled in step with t_pDatagrams, so the same index gives a datagram and its sender.
thread_local std::vector<CNetAddress>* t_pDatagramAddresses = nullptr;

// ENet calls this for each datagram before parsing it. Returning 1 keeps the datagram from ENet's
// own protocol, 0 lets ENet go on with it.
int ENET_CALLBACK InterceptDatagram(ENetHost* pHost, ENetEvent*)
{
    if (!NET_IsEnumDatagram(pHost->receivedData, pHost->receivedDataLength)) return 0;
    // The pointers are set only while PollLocked runs. When Close services the socket from another
    // thread they are null there, and search datagrams are swallowed without being stored.
    if (t_pDatagrams != nullptr) {
        t_pDatagrams->emplace_back(pHost->receivedData, pHost->receivedData + pHost->receivedDataLength);
        t_pDatagramAddresses->emplace_back(pHost->receivedAddress.host, pHost->receivedAddress.port);
    }
    return 1;
}

bool InitializeEnetOnce()
{
    // A static local is initialised once even when several threads arrive together. A failed
    // result is kept too, so later sessions fail without another try.
    static const bool s_bOk = enet_initialize() == 0;
    return s_bOk;
}

// Draws one random value for each of the 16 bytes and keeps its low 8 bits, so each call to Host
// gives its session a new identity.
NetGuid NewInstanceGuid()
{
    std::random_device device;
    NetGuid guid{};
    for (uint8_t& byte : guid) byte = static_cast<uint8_t>(device());
    return guid;
}

}  // namespace

CNetSession::CNetSession() = default;

CNetSession::~CNetSession()
{
    Close();
}

// A non-null m_pfnHandler is what marks the session as initialised. It is set last, so a failure
// of the library leaves the object uninitialised and Initialize can be called again.
HRESULT CNetSession::Initialize(void* pvUserContext, NetMessageHandler pfnHandler)
{
    if (pfnHandler == nullptr) return E_POINTER;
    std::lock_guard lock(m_Mutex);
    if (m_pfnHandler != nullptr) return NET_E_ALREADYINITIALIZED;
    if (!InitializeEnetOnce()) {
        NET_Log(NET_LOG_ERROR, "The network library could not be initialised\n");
        return E_FAIL;
    }
    m_pvUserContext = pvUserContext;
    m_pfnHandler = pfnHandler;
    return S_OK;
}

bool CNetSession::IsInitialized() const
{
    std::lock_guard lock(m_Mutex);
    return m_pfnHandler != nullptr;
}

HRESULT CNetSession::SetPeerInfo(const std::u16string& strName, const std::vector<uint8_t>& data)
{
    // The name is measured in UTF-16 units, the data in bytes.
    if (strName.size() > NET_MAX_NAME_UNITS || data.size() > NET_MAX_PLAYER_DATA) return E_INVALIDARG;
    std::lock_guard lock(m_Mutex);
    m_LocalInfo.m_strName = strName;
    m_LocalInfo.m_Data = data;
    return S_OK;
}

HRESULT CNetSession::Host(const NetAppDesc& desc, uint16_t nPort)
{
    // A maximum of 1 is refused because the host itself counts as a player. 0 passes and is turned
    // into NET_MAX_PLAYERS below.
    if (desc.m_strSessionName.size() > NET_MAX_SESSION_NAME_UNITS ||
        desc.m_AppReservedData.size() > NET_MAX_APP_DATA || desc.m_dwMaxPlayers > NET_MAX_PLAYERS ||
        desc.m_dwMaxPlayers == 1)
        return E_INVALIDARG;
    // StopThread joins the network thread, which cannot join itself, so a call from the handler is
    // refused.
    if (std::this_thread::get_id() == m_ThreadId) return NET_E_NOTALLOWED;
    {
        // The lock is given up before StopThread: the network thread takes it on each turn, and
        // joining that thread while holding it would deadlock.
        std::lock_guard lock(m_Mutex);
        if (m_pfnHandler == nullptr) return NET_E_UNINITIALIZED;
        if (m_eRole != ERole::None) return NET_E_ALREADYCONNECTED;
    }
    // A socket made for searching is bound to a port of its own: the host needs the one asked for.
    StopThread();
    std::lock_guard lock(m_Mutex);
    // This also resets the ids, so the host's player gets id 1.
    DestroySocketLocked();
    const size_t nPlayers = desc.m_dwMaxPlayers == 0 ? NET_MAX_PLAYERS : desc.m_dwMaxPlayers;
    // The new thread's first step is to take m_Mutex, held here until Host returns, so it sees the
    // session fully set up. With a maximum of 0 the socket takes 64 + 4 = 68 connections.
    if (const HRESULT hr = StartSocketLocked(nPort, nPlayers + SPARE_PEERS); FAILED(hr)) return hr;
    m_Desc = desc;
    if (m_Desc.m_dwMaxPlayers == 0) m_Desc.m_dwMaxPlayers = NET_MAX_PLAYERS;
    m_Desc.m_guidInstance = NewInstanceGuid();
    m_nLocalId = m_nNextId++;
    m_nHostId = m_nLocalId;
    m_Players[m_nLocalId].m_Info = m_LocalInfo;
    m_eRole = ERole::Hosting;
    // Queued, not called from here, because the handler runs on the network thread only and
    // without the lock held.
    m_Queued.push_back({NET_MSGID_CREATE_PLAYER, m_nLocalId, S_OK});
    return S_OK;
}

// Asks the socket itself, which is how a caller learns the port the system chose when Host was
// given 0.
uint16_t CNetSession::GetLocalPort() const
{
    std::lock_guard lock(m_Mutex);
    if (m_pHost == nullptr) return 0;
    ENetAddress address{};
    if (enet_socket_get_address(m_pHost->socket, &address) != 0) return 0;
    return address.port;
}

HRESULT CNetSession::EnumHosts(const NetGuid& guidApplication, const CNetAddress& address)
{
    std::lock_guard lock(m_Mutex);
    if (m_pfnHandler == nullptr) return NET_E_UNINITIALIZED;
    if (address.GetPort() == 0) return NET_E_ADDRESSING;
    // Port 0 lets the system choose. A socket that is already open is used as it is, so a search
    // can run beside a session.
    if (const HRESULT hr = StartSocketLocked(0, 1 + SPARE_PEERS); FAILED(hr)) return hr;
    m_bEnumerating = true;
    // The serial goes out in each query of this search, which sets its answers apart from those of
    // an earlier one.
    ++m_nEnumSerial;
    m_guidEnum = guidApplication;
    m_EnumAddress = address;
    // Due now, so the call below sends the first query at once; the network thread sends the
    // repeats.
    m_nNextQueryTick = PLAT_GetTickCount();
    SendQueryIfDueLocked();
    return S_OK;
}

HRESULT CNetSession::CancelEnumHosts()
{
    std::lock_guard lock(m_Mutex);
    // Only the repeats stop. The socket and its thread stay for a later EnumHosts or Connect.
    m_bEnumerating = false;
    return S_OK;
}

HRESULT CNetSession::Connect(const NetGuid& guidApplication, const CNetAddress& address)
{
    std::lock_guard lock(m_Mutex);
    if (m_pfnHandler == nullptr) return NET_E_UNINITIALIZED;
    if (m_eRole != ERole::None) return NET_E_ALREADYCONNECTED;
    // A connection needs one definite peer, so the broadcast address that EnumHosts takes is
    // refused here.
    if (address.GetPort() == 0 || address.IsBroadcast() || address.GetHost() == 0) return NET_E_ADDRESSING;
    if (const HRESULT hr = StartSocketLocked(0, 1 + SPARE_PEERS); FAILED(hr)) return hr;
    ENetAddress target{address.GetHost(), address.GetPort()};
    m_pHostPeer = enet_host_connect(m_pHost, &target, 1, 0);
    if (m_pHostPeer == nullptr) {
        NET_Log(NET_LOG_ERROR, "No connection slot free to join %s\n", address.ToText().c_str());
        return E_FAIL;
    }
    // Zero keeps ENet's defaults for the first two values; the last one bounds how long an
    // unanswered connect is tried.
    enet_peer_timeout(m_pHostPeer, 0, 0, CONNECT_TIMEOUT_MS);
    // Sends the connect request now, without waiting for the network thread's next turn.
    enet_host_flush(m_pHost);
    m_guidJoin = guidApplication;
    m_eRole = ERole::Joining;
    return NET_S_PENDING;
}

HRESULT CNetSession::CancelConnect()
{
    std::lock_guard lock(m_Mutex);
    if (m_eRole != ERole::Joining) return S_FALSE;
    // A reset drops the connection without telling the host and raises no disconnect event, so the
    // result for the handler has to be queued here.
    enet_peer_reset(m_pHostPeer);
    m_pHostPeer = nullptr;
    m_eRole = ERole::None;
    m_Queued.push_back({NET_MSGID_CONNECT_COMPLETE, 0, NET_E_USERCANCEL});
    return S_OK;
}

// Encodes the message once with the sender's and target's ids in front. A joiner hands it to the
// host whatever the target; the host sends it straight to each matching player.
HRESULT CNetSession::Send(uint32_t nPlayerId, const uint8_t* pData, size_t nSize)
{
    if (pData == nullptr && nSize > 0) return E_POINTER;
    if (nSize == 0) return E_INVALIDARG;
    if (nSize > NET_MAX_MESSAGE) return NET_E_SENDTOOLARGE;
    std::lock_guard lock(m_Mutex);
    if (m_eRole != ERole::Hosting && m_eRole != ERole::Joined) return NET_E_NOCONNECTION;
    // A joiner whose link to the host is being torn down has no peer left to send to.
    if (m_eRole == ERole::Joined && m_pHostPeer == nullptr) return NET_E_NOCONNECTION;
    // The local player is in m_Players as well, so its own id has to be refused separately.
    if (nPlayerId != NET_ID_ALL_PLAYERS && (nPlayerId == m_nLocalId || !m_Players.contains(nPlayerId)))
        return NET_E_INVALIDPLAYER;
    const std::vector<uint8_t> packet = NET_EncodeData({m_nLocalId, nPlayerId}, pData, nSize);
    bool bOk = true;
    if (m_eRole == ERole::Joined) {
        bOk = SendPacketLocked(m_pHostPeer, packet);
    } else {
        for (const auto& [nId, player] : m_Players) {
            // A null peer is the host's own player. With players 1 (the host), 2 and 3, sending to
            // NET_ID_ALL_PLAYERS makes two packets, sending to 3 makes one.
            if (player.m_pPeer == nullptr || (nPlayerId != NET_ID_ALL_PLAYERS && nPlayerId != nId)) continue;
            // The send stands before bOk in the expression, so one failed player does not keep the
            // message from the rest.
            bOk = SendPacketLocked(player.m_pPeer, packet) && bOk;
        }
    }
    enet_host_flush(m_pHost);
    return bOk ? S_OK : E_FAIL;
}

// The handle is looked up, not turned into a pointer, so giving a buffer back twice yields
// E_INVALIDARG and frees nothing a second time.
HRESULT CNetSession::ReturnBuffer(NetBufferHandle hBuffer)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_KeptBuffers.find(hBuffer);
    if (it == m_KeptBuffers.end()) return E_INVALIDARG;
    enet_packet_destroy(it->second);
    m_KeptBuffers.erase(it);
    return S_OK;
}

HRESULT CNetSession::GetPlayerInfo(uint32_t nPlayerId, NetPlayerInfo& info) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Players.find(nPlayerId);
    if (it == m_Players.end()) return NET_E_INVALIDPLAYER;
    info = it->second.m_Info;
    // Worked out at each call from the current local and host ids, replacing whatever flags are
    // stored with the player.
    info.m_dwPlayerFlags = PlayerFlagsLocked(nPlayerId);
    return S_OK;
}

uint32_t CNetSession::GetLocalPlayerId() const
{
    std::lock_guard lock(m_Mutex);
    return m_nLocalId;
}

bool CNetSession::IsHost() const
{
    std::lock_guard lock(m_Mutex);
    return m_eRole == ERole::Hosting;
}

// The thread is stopped first, so that the farewell below is the only code servicing the socket
// and no handler call is still running when the handler is removed. A second call finds nothing
// left to do and returns S_OK.
HRESULT CNetSession::Close()
{
    if (std::this_thread::get_id() == m_ThreadId) return NET_E_NOTALLOWED;
    StopThread();
    std::lock_guard lock(m_Mutex);
    DisconnectAllLocked();
    DestroySocketLocked();
    // Kept packets are allocated apart from the ENet host and outlive its socket, so they are
    // freed one by one.
    for (auto& [hBuffer, pPacket] : m_KeptBuffers) enet_packet_destroy(pPacket);
    m_KeptBuffers.clear();
    m_Queued.clear();
    m_pfnHandler = nullptr;
    m_pvUserContext = nullptr;
    return S_OK;
}

// An open socket is kept whatever port and number of connections are asked for; Host therefore
// destroys the old one first.
HRESULT CNetSession::StartSocketLocked(uint16_t nPort, size_t nPeers)
{
    if (m_pHost != nullptr) return S_OK;
    ENetAddress address{ENET_HOST_ANY, nPort};
    m_pHost = enet_host_create(&address, nPeers, 1, 0, 0);
    if (m_pHost == nullptr) {
        NET_Log(NET_LOG_ERROR, "The network session could not open UDP port %u\n", unsigned(nPort));
        return NET_E_ADDRESSING;
    }
    m_pHost->intercept = InterceptDatagram;
    // The header is added to the limit so that a message of exactly NET_MAX_MESSAGE bytes still
    // gets through.
    m_pHost->maximumPacketSize = NET_MAX_MESSAGE + NET_DATA_HEADER_SIZE;
    // Without this option the system refuses to send a search to a broadcast address.
    enet_socket_set_option(m_pHost->socket, ENET_SOCKOPT_BROADCAST, 1);
    // StopThread leaves the flag set; a new thread would end at once if it were not cleared first.
    m_bStop = false;
    m_Thread = std::thread([this] { ThreadMain(); });
    m_ThreadId = m_Thread.get_id();
    return S_OK;
}

// Must be called without the lock. The turn under way is finished, its handler calls included,
// before the join returns. The id is cleared because the system may give it to another thread
// later.
void CNetSession::StopThread()
{
    m_bStop = true;
    if (m_Thread.joinable()) m_Thread.join();
    m_ThreadId = std::thread::id();
}

void CNetSession::DisconnectAllLocked()
{
    if (m_pHost == nullptr) return;
    size_t nWaiting = 0;
    uint32_t nWaitMs = CLOSE_WAIT_MS;
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer* pPeer = &m_pHost->peers[i];
        // Only established links are waited for; connections still being made or closed go with
        // the socket.
        if (pPeer->state == ENET_PEER_STATE_CONNECTED) {
            // What is queued for the player still goes (the battle's last checksums); then the link closes.
            enet_peer_disconnect_later(pPeer, 0);
            ++nWaiting;
            nWaitMs = std::max(nWaitMs, std::min(CLOSE_WAIT_MAX_MS, CLOSE_WAIT_ROUND_TRIPS * pPeer->roundTripTime));
        }
    }
    const uint32_t nStart = PLAT_GetTickCount();
    ENetEvent event;
    // The unsigned difference stays right when the tick count wraps.
    while (nWaiting > 0 && PLAT_GetTickCount() - nStart < nWaitMs) {
        const int nResult = enet_host_service(m_pHost, &event, 10);
        if (nResult < 0) break;
        if (nResult == 0) continue;
        // ENet hands a received packet over to the caller; no handler runs any more, so it is just
        // freed.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        // This event comes when the other side confirms or when the link times out, so both end
        // the wait for that player.
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) --nWaiting;
    }
}

void CNetSession::DestroySocketLocked()
{
    if (m_pHost != nullptr) enet_host_destroy(m_pHost);
    m_pHost = nullptr;
    // Destroying the host frees its peers, so the peer pointers in m_Players, m_PendingJoins and
    // m_pHostPeer must be cleared with it.
    ResetStateLocked();
}

// The local player's info, the search serial, the queued messages and the kept buffers are left
// alone.
void CNetSession::ResetStateLocked()
{
    m_eRole = ERole::None;
    m_Desc = NetAppDesc();
    m_nLocalId = 0;
    m_nHostId = 0;
    // Ids start at 1 because 0 is NET_ID_ALL_PLAYERS.
    m_nNextId = 1;
    m_Players.clear();
    m_PendingJoins.clear();
    m_pHostPeer = nullptr;
    m_bEnumerating = false;
}

bool CNetSession::SendPacketLocked(ENetPeer* pPeer, const std::vector<uint8_t>& bytes)
{
    ENetPacket* pPacket = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (pPacket == nullptr) return false;
    // On success ENet owns the packet and frees it; on failure it still belongs to this function.
    if (enet_peer_send(pPeer, 0, pPacket) == 0) return true;
    enet_packet_destroy(pPacket);
    NET_Log(NET_LOG_ERROR, "A message of %zu bytes could not be sent\n", bytes.size());
    return false;
}

uint32_t CNetSession::PlayerFlagsLocked(uint32_t nId) const
{
    uint32_t dwFlags = 0;
    if (nId == m_nLocalId) dwFlags |= NET_PLAYER_LOCAL;
    if (nId == m_nHostId) dwFlags |= NET_PLAYER_HOST;
    return dwFlags;
}

void* CNetSession::PlayerContextLocked(uint32_t nId) const
{
    const auto it = m_Players.find(nId);
    return it == m_Players.end() ? nullptr : it->second.m_pvContext;
}

void CNetSession::SendQueryIfDueLocked()
{
    const uint32_t nNow = PLAT_GetTickCount();
    // The signed difference survives the wrap of the tick count: at 0xFFFFFFF0 with the next query
    // due at 100 it is -116, so the query waits.
    if (!m_bEnumerating || static_cast<int32_t>(nNow - m_nNextQueryTick) < 0) return;
    m_nNextQueryTick = nNow + ENUM_RETRY_MS;
    m_nEnumSentTick = nNow;
    const std::vector<uint8_t> query = NET_EncodeEnumQuery({m_nEnumSerial, m_guidEnum});
    const ENetAddress target{m_EnumAddress.GetHost(), m_EnumAddress.GetPort()};
    const ENetBuffer buffer{const_cast<uint8_t*>(query.data()), query.size()};
    // Goes straight through the socket, since there is no ENet connection to the address yet.
    // After a failure the next try comes with the next interval.
    if (enet_socket_send(m_pHost->socket, &target, &buffer, 1) < 0)
        NET_Log(NET_LOG_ERROR, "A host search could not be sent to %s\n", m_EnumAddress.ToText().c_str());
}

// Drains the socket without blocking and only collects what came, because the handler must not be
// called while the lock is held. Search datagrams are appended after ENet's events, whatever order
// they arrived in.
void CNetSession::PollLocked(std::vector<SIncoming>& incoming)
{
    std::vector<std::vector<uint8_t>> datagrams;
    std::vector<CNetAddress> addresses;
    t_pDatagrams = &datagrams;
    t_pDatagramAddresses = &addresses;
    ENetEvent event;
    int nResult = 0;
    while ((nResult = enet_host_service(m_pHost, &event, 0)) > 0) {
        SIncoming item;
        item.m_nType = event.type;
        item.m_pPeer = event.peer;
        item.m_pPacket = event.packet;
        // Copied now, because the peer's slot may serve another connection by the time the item is
        // handled.
        item.m_Address = CNetAddress(event.peer->address.host, event.peer->address.port);
        incoming.push_back(std::move(item));
    }
    // The pointers refer to local vectors and must not outlive this call.
    t_pDatagrams = nullptr;
    t_pDatagramAddresses = nullptr;
    if (nResult < 0) NET_Log(NET_LOG_ERROR, "The network session's socket failed\n");
    for (size_t i = 0; i < datagrams.size(); ++i) {
        SIncoming item;
        // ENet reports no event of this type here, so it marks the item as a search datagram.
        item.m_nType = ENET_EVENT_TYPE_NONE;
        item.m_Datagram = std::move(datagrams[i]);
        item.m_Address = addresses[i];
        incoming.push_back(std::move(item));
    }
}

void CNetSession::ThreadMain()
{
    ENetSocket socket;
    {
        std::lock_guard lock(m_Mutex);
        // The copy lets the wait below run without the lock. It stays valid because the socket is
        // destroyed only after this thread has been joined.
        socket = m_pHost->socket;
    }
    while (!m_bStop) {
        std::vector<SIncoming> incoming;
        std::vector<SQueued> queued;
        {
            std::lock_guard lock(m_Mutex);
            SendQueryIfDueLocked();
            PollLocked(incoming);
            DropStaleHandshakesLocked();
            CapRetransmissionsLocked();
            queued.swap(m_Queued);
        }
        // Queued messages go first, so a host's handler learns of its own player before anything
        // that came from the network in the same turn.
        for (const SQueued& item : queued) DeliverQueued(item);
        for (SIncoming& item : incoming) HandleIncoming(item);
        enet_uint32 nCondition = ENET_SOCKET_WAIT_RECEIVE;
        // Returns early when a datagram arrives. The short limit keeps ENet's resends and the
        // queued messages moving when nothing does.
        enet_socket_wait(socket, &nCondition, WAIT_MS);
    }
}

void CNetSession::Deliver(uint32_t dwMessageId, void* pMessage)
{
    // Read without the lock: both members are set before the thread starts and cleared after it
    // has ended.
    m_pfnHandler(m_pvUserContext, dwMessageId, pMessage);
}

void CNetSession::DeliverQueued(const SQueued& queued)
{
    if (queued.m_dwMessageId == NET_MSGID_CONNECT_COMPLETE) {
        NetMsgConnectComplete message;
        message.m_hResultCode = queued.m_hResult;
        Deliver(NET_MSGID_CONNECT_COMPLETE, &message);
        return;
    }
    if (queued.m_dwMessageId != NET_MSGID_CREATE_PLAYER) return;
    NetMsgCreatePlayer message;
    message.m_nPlayerId = queued.m_nPlayerId;
    Deliver(NET_MSGID_CREATE_PLAYER, &message);
    std::lock_guard lock(m_Mutex);
    // Looked up again, because the lock was free during the call and the player may be gone.
    if (auto it = m_Players.find(queued.m_nPlayerId); it != m_Players.end())
        it->second.m_pvContext = message.m_pvPlayerContext;
}

// Takes over the packet, which must be at least NET_DATA_HEADER_SIZE long or the size below would
// wrap. The handler gets a pointer past the header, without a copy.
HRESULT CNetSession::DeliverReceive(uint32_t nSender, ENetPacket* pPacket)
{
    NetMsgReceive message;
    message.m_nSenderId = nSender;
    message.m_pReceiveData = pPacket->data + NET_DATA_HEADER_SIZE;
    message.m_dwReceiveDataSize = static_cast<uint32_t>(pPacket->dataLength - NET_DATA_HEADER_SIZE);
    {
        std::lock_guard lock(m_Mutex);
        message.m_pvPlayerContext = PlayerContextLocked(nSender);
        message.m_hBufferHandle = m_nNextBuffer++;
        // Kept before the call, so that the handler may give it back at once.
        m_KeptBuffers[message.m_hBufferHandle] = pPacket;
    }
    const HRESULT hr = m_pfnHandler(m_pvUserContext, NET_MSGID_RECEIVE, &message);
    // If the handler has already given the buffer back, this finds no entry and does nothing.
    if (hr != NET_S_PENDING) ReturnBuffer(message.m_hBufferHandle);
    return hr;
}
