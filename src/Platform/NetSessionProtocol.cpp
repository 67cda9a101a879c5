// CNetSession: what the network thread does with each datagram, connection and packet it receives.
#include "Platform/NetSession.h"

#include "Platform/Clock.h"
#include "Platform/NetLog.h"
#include "Platform/NetWire.h"

#include <enet/enet.h>

namespace {

// Marks a peer whose join was accepted: the host's map from connection to player.
void SetPeerPlayer(ENetPeer* pPeer, uint32_t nId)
{
    pPeer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(nId));
}

uint32_t GetPeerPlayer(const ENetPeer* pPeer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pPeer->data));
}

}  // namespace

void CNetSession::HandleIncoming(SIncoming& incoming)
{
    switch (incoming.m_nType) {
    case ENET_EVENT_TYPE_NONE:
        HandleDatagram(incoming);
        break;
    case ENET_EVENT_TYPE_CONNECT:
        HandleConnect(incoming.m_pPeer);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        HandleDisconnect(incoming.m_pPeer);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        HandlePacket(incoming.m_pPeer, incoming.m_pPacket, incoming.m_Address);
        break;
    default:
        break;
    }
}

void CNetSession::HandleDatagram(const SIncoming& incoming)
{
    // The kind byte follows the magic; the decoders check everything else.
    if (incoming.m_Datagram.size() > 5 && incoming.m_Datagram[5] == 1)
        HandleEnumQuery(incoming);
    else
        HandleEnumResponse(incoming);
}

void CNetSession::HandleEnumQuery(const SIncoming& incoming)
{
    NetEnumQuery query;
    const char* pszWhy = nullptr;
    if (!NET_DecodeEnumQuery(incoming.m_Datagram.data(), incoming.m_Datagram.size(), query, pszWhy)) {
        NET_Log(NET_LOG_BAD_INPUT, "Host search from %s dropped: %s\n", incoming.m_Address.ToText().c_str(),
                pszWhy);
        return;
    }
    {
        std::lock_guard lock(m_Mutex);
        if (m_eRole != ERole::Hosting || query.m_guidApplication != m_Desc.m_guidApplication) return;
    }
    NetMsgEnumHostsQuery message;
    message.m_AddressSender = incoming.m_Address;
    if (FAILED(m_pfnHandler(m_pvUserContext, NET_MSGID_ENUM_HOSTS_QUERY, &message))) return;

    std::lock_guard lock(m_Mutex);
    if (m_eRole != ERole::Hosting) return;
    NetEnumResponse response;
    response.m_nSerial = query.m_nSerial;
    response.m_Desc = m_Desc;
    response.m_Desc.m_dwCurrentPlayers = static_cast<uint32_t>(m_Players.size());
    const std::vector<uint8_t> bytes = NET_EncodeEnumResponse(response);
    const ENetAddress target{incoming.m_Address.GetHost(), incoming.m_Address.GetPort()};
    const ENetBuffer buffer{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(m_pHost->socket, &target, &buffer, 1);
}

void CNetSession::HandleEnumResponse(const SIncoming& incoming)
{
    NetEnumResponse response;
    const char* pszWhy = nullptr;
    const std::string strFrom = incoming.m_Address.ToText();
    if (!NET_DecodeEnumResponse(incoming.m_Datagram.data(), incoming.m_Datagram.size(), response, pszWhy)) {
        NET_Log(NET_LOG_BAD_INPUT, "Host answer from %s dropped: %s\n", strFrom.c_str(), pszWhy);
        return;
    }
    NetMsgEnumHostsResponse message;
    {
        std::lock_guard lock(m_Mutex);
        // Late answers to a search that ended are expected and dropped without a word.
        if (!m_bEnumerating || response.m_nSerial != m_nEnumSerial) return;
        if (response.m_Desc.m_guidApplication != m_guidEnum) {
            NET_Log(NET_LOG_BAD_INPUT, "Host answer from %s dropped: another application\n", strFrom.c_str());
            return;
        }
        if (!m_EnumAddress.IsBroadcast() && m_EnumAddress != incoming.m_Address) {
            NET_Log(NET_LOG_BAD_INPUT, "Host answer from %s dropped: not the address searched\n",
                    strFrom.c_str());
            return;
        }
        message.m_dwRoundTripLatencyMS = PLAT_GetTickCount() - m_nEnumSentTick;
    }
    message.m_pApplicationDescription = &response.m_Desc;
    message.m_AddressSender = incoming.m_Address;
    Deliver(NET_MSGID_ENUM_HOSTS_RESPONSE, &message);
}

void CNetSession::HandleConnect(ENetPeer* pPeer)
{
    std::lock_guard lock(m_Mutex);
    if (m_eRole == ERole::Joining && pPeer == m_pHostPeer) {
        SendPacketLocked(pPeer, NET_EncodeJoin({m_guidJoin, m_LocalInfo}));
        enet_host_flush(m_pHost);
        return;
    }
    // A host waits for the join packet; anybody else has nothing to connect to.
    SetPeerPlayer(pPeer, 0);
    if (m_eRole != ERole::Hosting) enet_peer_disconnect_later(pPeer, 0);
}

void CNetSession::HandleDisconnect(ENetPeer* pPeer)
{
    uint32_t nId = 0;
    void* pvContext = nullptr;
    {
        std::lock_guard lock(m_Mutex);
        if (pPeer == m_pHostPeer && m_eRole == ERole::Joining) {
            m_pHostPeer = nullptr;
            m_eRole = ERole::None;
            m_Queued.push_back({NET_MSGID_CONNECT_COMPLETE, 0, NET_E_NORESPONSE});
            return;
        }
        if (pPeer == m_pHostPeer && m_eRole == ERole::Joined) {
            m_pHostPeer = nullptr;
        } else {
            nId = m_eRole == ERole::Hosting ? GetPeerPlayer(pPeer) : 0;
            const auto it = m_Players.find(nId);
            if (nId == 0 || it == m_Players.end() || it->second.m_pPeer != pPeer) return;
            pvContext = it->second.m_pvContext;
            m_Players.erase(it);
            SetPeerPlayer(pPeer, 0);
            for (const auto& [nOther, player] : m_Players)
                if (player.m_pPeer != nullptr) SendPacketLocked(player.m_pPeer, NET_EncodePlayerRemoved(nId));
            enet_host_flush(m_pHost);
        }
    }
    if (nId != 0)
        DestroyPlayer(nId, pvContext);
    else
        HandleHostLost();
}

void CNetSession::HandlePacket(ENetPeer* pPeer, ENetPacket* pPacket, const CNetAddress& from)
{
    const uint8_t nKind = pPacket->dataLength > 0 ? pPacket->data[0] : 0;
    ERole eRole;
    bool bFromHost;
    uint32_t nPeerPlayer;
    {
        std::lock_guard lock(m_Mutex);
        eRole = m_eRole;
        bFromHost = pPeer == m_pHostPeer;
        nPeerPlayer = GetPeerPlayer(pPeer);
    }
    if (eRole == ERole::Hosting && nKind == NET_PACKET_JOIN && nPeerPlayer == 0) {
        HandleJoin(pPeer, pPacket, from);
    } else if (eRole == ERole::Hosting && nKind == NET_PACKET_DATA && nPeerPlayer != 0) {
        HandleDataAtHost(pPeer, pPacket, from);
        return;
    } else if (eRole == ERole::Joining && bFromHost && nKind == NET_PACKET_WELCOME) {
        HandleWelcome(pPacket);
    } else if (eRole == ERole::Joining && bFromHost && nKind == NET_PACKET_REFUSE) {
        HandleRefuse(pPacket);
    } else if (eRole == ERole::Joined && bFromHost && nKind == NET_PACKET_PLAYER_ADDED) {
        HandlePlayerAdded(pPacket);
    } else if (eRole == ERole::Joined && bFromHost && nKind == NET_PACKET_PLAYER_REMOVED) {
        HandlePlayerRemoved(pPacket);
    } else if (eRole == ERole::Joined && bFromHost && nKind == NET_PACKET_DATA) {
        HandleDataAtJoiner(pPacket);
        return;
    } else {
        NET_Log(NET_LOG_BAD_INPUT, "Packet of kind %u from %s dropped: not expected now\n", unsigned(nKind),
                from.ToText().c_str());
    }
    enet_packet_destroy(pPacket);
}

void CNetSession::RefuseJoin(ENetPeer* pPeer, HRESULT hrReason)
{
    std::lock_guard lock(m_Mutex);
    SendPacketLocked(pPeer, NET_EncodeRefuse(hrReason));
    enet_peer_disconnect_later(pPeer, 0);
    enet_host_flush(m_pHost);
}

void CNetSession::HandleJoin(ENetPeer* pPeer, const ENetPacket* pPacket, const CNetAddress& from)
{
    NetJoin join;
    const char* pszWhy = nullptr;
    if (!NET_DecodeJoin(pPacket->data, pPacket->dataLength, join, pszWhy)) {
        NET_Log(NET_LOG_BAD_INPUT, "Join from %s refused: %s\n", from.ToText().c_str(), pszWhy);
        RefuseJoin(pPeer, NET_E_GENERIC);
        return;
    }
    {
        std::lock_guard lock(m_Mutex);
        HRESULT hrRefused = S_OK;
        if (join.m_guidApplication != m_Desc.m_guidApplication) hrRefused = NET_E_INVALIDAPPLICATION;
        if (m_Players.size() >= m_Desc.m_dwMaxPlayers) hrRefused = NET_E_SESSIONFULL;
        if (FAILED(hrRefused)) {
            SendPacketLocked(pPeer, NET_EncodeRefuse(hrRefused));
            enet_peer_disconnect_later(pPeer, 0);
            enet_host_flush(m_pHost);
            return;
        }
    }
    NetMsgIndicateConnect indicate;
    indicate.m_AddressPlayer = from;
    indicate.m_pPlayerInfo = &join.m_Player;
    if (FAILED(m_pfnHandler(m_pvUserContext, NET_MSGID_INDICATE_CONNECT, &indicate))) {
        RefuseJoin(pPeer, NET_E_HOSTREJECTEDCONNECTION);
        return;
    }

    uint32_t nId;
    {
        std::lock_guard lock(m_Mutex);
        if (m_eRole != ERole::Hosting || pPeer->state != ENET_PEER_STATE_CONNECTED) return;
        nId = AcceptJoinLocked(pPeer, join.m_Player);
    }
    DeliverQueued({NET_MSGID_CREATE_PLAYER, nId, S_OK});
}

uint32_t CNetSession::AcceptJoinLocked(ENetPeer* pPeer, const NetPlayerInfo& info)
{
    const uint32_t nId = m_nNextId++;
    NetWelcome welcome;
    welcome.m_nYourId = nId;
    welcome.m_nHostId = m_nLocalId;
    welcome.m_Desc = m_Desc;
    SPlayer& player = m_Players[nId];
    player.m_Info = info;
    player.m_pPeer = pPeer;
    SetPeerPlayer(pPeer, nId);
    m_PendingJoins.erase(pPeer);
    SetPlayTimeouts(pPeer);
    welcome.m_Desc.m_dwCurrentPlayers = static_cast<uint32_t>(m_Players.size());
    for (const auto& [nOther, other] : m_Players) {
        welcome.m_Players.push_back({nOther, other.m_Info});
        welcome.m_Players.back().m_Info.m_dwPlayerFlags = nOther == m_nLocalId ? NET_PLAYER_HOST : 0;
        if (other.m_pPeer != nullptr && nOther != nId)
            SendPacketLocked(other.m_pPeer, NET_EncodePlayerAdded({nId, info}));
    }
    SendPacketLocked(pPeer, NET_EncodeWelcome(welcome));
    enet_host_flush(m_pHost);
    return nId;
}

void CNetSession::HandleDataAtHost(ENetPeer* pPeer, ENetPacket* pPacket, const CNetAddress& from)
{
    NetDataHeader header;
    const char* pszWhy = nullptr;
    std::unique_lock lock(m_Mutex);
    const uint32_t nSender = GetPeerPlayer(pPeer);
    bool bValid = NET_DecodeDataHeader(pPacket->data, pPacket->dataLength, header, pszWhy);
    const bool bToOne = header.m_nTo != NET_ID_ALL_PLAYERS;
    if (bValid && bToOne && (header.m_nTo == nSender || !m_Players.contains(header.m_nTo))) {
        pszWhy = "no such receiver";
        bValid = false;
    }
    if (!bValid || !m_Players.contains(nSender)) {
        lock.unlock();
        NET_Log(NET_LOG_BAD_INPUT, "Message from %s dropped: %s\n", from.ToText().c_str(),
                pszWhy ? pszWhy : "no such sender");
        enet_packet_destroy(pPacket);
        return;
    }
    // The sender is the connection's player, whatever the packet claims.
    const uint8_t* pData = pPacket->data + NET_DATA_HEADER_SIZE;
    const size_t nSize = pPacket->dataLength - NET_DATA_HEADER_SIZE;
    // Made only when another joined player is to receive it: with two players nothing is passed on.
    std::vector<uint8_t> forward;
    for (const auto& [nId, player] : m_Players) {
        if (player.m_pPeer == nullptr || nId == nSender) continue;
        if (header.m_nTo != NET_ID_ALL_PLAYERS && header.m_nTo != nId) continue;
        if (forward.empty()) forward = NET_EncodeData({nSender, header.m_nTo}, pData, nSize);
        SendPacketLocked(player.m_pPeer, forward);
    }
    if (!forward.empty()) enet_host_flush(m_pHost);
    const bool bForMe = header.m_nTo == NET_ID_ALL_PLAYERS || header.m_nTo == m_nLocalId;
    lock.unlock();
    if (bForMe)
        DeliverReceive(nSender, pPacket);
    else
        enet_packet_destroy(pPacket);
}

namespace {

// The players of a welcome as the joiner keeps them; null for a list that contradicts itself.
const char* CheckWelcome(const NetWelcome& welcome, const NetGuid& guidJoined)
{
    if (welcome.m_Desc.m_guidApplication != guidJoined) return "another application";
    if (welcome.m_nYourId == welcome.m_nHostId) return "the joiner is named the host";
    bool bYou = false, bHost = false;
    for (size_t i = 0; i < welcome.m_Players.size(); ++i) {
        const NetWirePlayer& player = welcome.m_Players[i];
        const bool bMarkedHost = (player.m_Info.m_dwPlayerFlags & NET_PLAYER_HOST) != 0;
        if (bMarkedHost != (player.m_nId == welcome.m_nHostId)) return "host mark on the wrong player";
        for (size_t j = 0; j < i; ++j)
            if (welcome.m_Players[j].m_nId == player.m_nId) return "a player listed twice";
        bYou = bYou || player.m_nId == welcome.m_nYourId;
        bHost = bHost || bMarkedHost;
    }
    if (!bYou || !bHost) return "player list does not hold the host and the joiner";
    return nullptr;
}

}  // namespace

void CNetSession::HandleWelcome(const ENetPacket* pPacket)
{
    NetWelcome welcome;
    const char* pszWhy = nullptr;
    const bool bDecoded = NET_DecodeWelcome(pPacket->data, pPacket->dataLength, welcome, pszWhy);
    std::vector<uint32_t> created;
    {
        std::lock_guard lock(m_Mutex);
        if (bDecoded) pszWhy = CheckWelcome(welcome, m_guidJoin);
        if (pszWhy == nullptr) {
            m_Players.clear();
            for (const NetWirePlayer& player : welcome.m_Players) m_Players[player.m_nId].m_Info = player.m_Info;
            m_nLocalId = welcome.m_nYourId;
            m_nHostId = welcome.m_nHostId;
            m_Desc = welcome.m_Desc;
            m_eRole = ERole::Joined;
            // From now on the link rides out heavy loss; a host gone silent is lost after LINK_LOST_MS.
            SetPlayTimeouts(m_pHostPeer);
            created.push_back(m_nLocalId);
            for (const auto& [nId, player] : m_Players)
                if (nId != m_nLocalId) created.push_back(nId);
        } else {
            enet_peer_disconnect(m_pHostPeer, 0);
            m_pHostPeer = nullptr;
            m_eRole = ERole::None;
        }
    }
    NetMsgConnectComplete complete;
    if (pszWhy != nullptr) {
        NET_Log(NET_LOG_BAD_INPUT, "Welcome from the host dropped: %s\n", pszWhy);
        complete.m_hResultCode = NET_E_GENERIC;
    }
    for (uint32_t nId : created) DeliverQueued({NET_MSGID_CREATE_PLAYER, nId, S_OK});
    Deliver(NET_MSGID_CONNECT_COMPLETE, &complete);
}

void CNetSession::HandleRefuse(const ENetPacket* pPacket)
{
    HRESULT hrReason = NET_E_HOSTREJECTEDCONNECTION;
    const char* pszWhy = nullptr;
    if (!NET_DecodeRefuse(pPacket->data, pPacket->dataLength, hrReason, pszWhy)) {
        NET_Log(NET_LOG_BAD_INPUT, "Refusal from the host not readable: %s\n", pszWhy);
        hrReason = NET_E_HOSTREJECTEDCONNECTION;
    }
    {
        std::lock_guard lock(m_Mutex);
        enet_peer_disconnect(m_pHostPeer, 0);
        m_pHostPeer = nullptr;
        m_eRole = ERole::None;
    }
    NetMsgConnectComplete complete;
    complete.m_hResultCode = hrReason;
    Deliver(NET_MSGID_CONNECT_COMPLETE, &complete);
}

void CNetSession::HandlePlayerAdded(const ENetPacket* pPacket)
{
    NetWirePlayer player;
    const char* pszWhy = nullptr;
    bool bValid = NET_DecodePlayerAdded(pPacket->data, pPacket->dataLength, player, pszWhy);
    {
        std::lock_guard lock(m_Mutex);
        if (bValid && (m_Players.contains(player.m_nId) || player.m_Info.m_dwPlayerFlags != 0)) {
            pszWhy = "player known already";
            bValid = false;
        }
        if (bValid) m_Players[player.m_nId].m_Info = player.m_Info;
    }
    if (!bValid) {
        NET_Log(NET_LOG_BAD_INPUT, "New player from the host dropped: %s\n", pszWhy);
        return;
    }
    DeliverQueued({NET_MSGID_CREATE_PLAYER, player.m_nId, S_OK});
}

void CNetSession::HandlePlayerRemoved(const ENetPacket* pPacket)
{
    uint32_t nId = 0;
    const char* pszWhy = nullptr;
    bool bValid = NET_DecodePlayerRemoved(pPacket->data, pPacket->dataLength, nId, pszWhy);
    void* pvContext = nullptr;
    {
        std::lock_guard lock(m_Mutex);
        if (bValid && (nId == m_nLocalId || nId == m_nHostId || !m_Players.contains(nId))) {
            pszWhy = "no such player";
            bValid = false;
        }
        if (bValid) {
            pvContext = m_Players[nId].m_pvContext;
            m_Players.erase(nId);
        }
    }
    if (!bValid) {
        NET_Log(NET_LOG_BAD_INPUT, "Player removal from the host dropped: %s\n", pszWhy);
        return;
    }
    DestroyPlayer(nId, pvContext);
}

void CNetSession::HandleDataAtJoiner(ENetPacket* pPacket)
{
    NetDataHeader header;
    const char* pszWhy = nullptr;
    bool bValid = NET_DecodeDataHeader(pPacket->data, pPacket->dataLength, header, pszWhy);
    {
        std::lock_guard lock(m_Mutex);
        if (bValid && (header.m_nFrom == m_nLocalId || !m_Players.contains(header.m_nFrom) ||
                       (header.m_nTo != NET_ID_ALL_PLAYERS && header.m_nTo != m_nLocalId))) {
            pszWhy = "sender or receiver not in the session";
            bValid = false;
        }
    }
    if (!bValid) {
        NET_Log(NET_LOG_BAD_INPUT, "Message from the host dropped: %s\n", pszWhy);
        enet_packet_destroy(pPacket);
        return;
    }
    DeliverReceive(header.m_nFrom, pPacket);
}

void CNetSession::DestroyPlayer(uint32_t nId, void* pvContext)
{
    NetMsgDestroyPlayer message;
    message.m_nPlayerId = nId;
    message.m_pvPlayerContext = pvContext;
    Deliver(NET_MSGID_DESTROY_PLAYER, &message);
}

void CNetSession::HandleHostLost()
{
    std::vector<std::pair<uint32_t, void*>> lost;
    bool bMigrate;
    void* pvLocalContext = nullptr;
    {
        std::lock_guard lock(m_Mutex);
        for (const auto& [nId, player] : m_Players)
            if (nId != m_nLocalId) lost.emplace_back(nId, player.m_pvContext);
        // Without the old host nobody joins the others together: the session goes on only when
        // the local player is the one left.
        bMigrate = (m_Desc.m_dwFlags & NET_SESSION_MIGRATE_HOST) != 0 && lost.size() == 1;
        std::erase_if(m_Players, [this](const auto& entry) { return entry.first != m_nLocalId; });
        pvLocalContext = PlayerContextLocked(m_nLocalId);
        if (bMigrate) {
            m_eRole = ERole::Hosting;
            m_nHostId = m_nLocalId;
            for (const auto& [nId, player] : lost) m_nNextId = std::max(m_nNextId, nId + 1);
            m_nNextId = std::max(m_nNextId, m_nLocalId + 1);
        } else {
            m_eRole = ERole::None;
        }
    }
    if (bMigrate) {
        NetMsgHostMigrate migrate;
        migrate.m_nNewHostId = GetLocalPlayerId();
        migrate.m_pvPlayerContext = pvLocalContext;
        Deliver(NET_MSGID_HOST_MIGRATE, &migrate);
    }
    for (const auto& [nId, pvContext] : lost) DestroyPlayer(nId, pvContext);
    if (!bMigrate) {
        NetMsgTerminateSession terminate;
        terminate.m_hResultCode = NET_E_CONNECTIONLOST;
        Deliver(NET_MSGID_TERMINATE_SESSION, &terminate);
    }
}
