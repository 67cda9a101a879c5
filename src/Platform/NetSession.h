// CNetSession: one peer of a network session over ENet (UDP): hosting, host enumeration, joining,
// players and reliable, ordered messages, delivered to a handler on the session's network thread.
#pragma once

#include "Platform/NetAddress.h"
#include "Platform/NetMessages.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetPacket ENetPacket;

// The host is the hub of the session: a joining player connects to the host only, and the host
// passes on what one joined player sends to another. Every message is reliable and arrives in the
// order in which it was sent to that receiver; a sender never receives its own message.
//
// The handler runs on the session's own network thread, one message at a time, and never while the
// session holds its lock, so it may call Send, GetPlayerInfo or ReturnBuffer. After Close returns
// no call of the handler runs or starts. Close must not be called from the handler.
class CNetSession {
public:
    // Connections a host takes beyond its players, for joins under way and refusals being said.
    static constexpr size_t SPARE_PEERS = 4;
    // A connection to a host that sends no join within this long is dropped.
    static constexpr uint32_t JOIN_WAIT_MS = 3000;
    // A player's link is lost when a reliable packet has waited this long for its acknowledgement. Long
    // enough for a battle at 20 % loss each way and 300 ms delay: a packet is sent again at least every
    // RETRANSMIT_CAP_MS (twice the round trip when that is longer), so the link breaks only when every one of
    // about a dozen tries is lost.
    static constexpr uint32_t LINK_LOST_MS = 20000;
    static constexpr uint32_t RETRANSMIT_CAP_MS = 1000;
    static constexpr uint32_t RETRANSMIT_CAP_MAX_MS = 4000;

    CNetSession();
    ~CNetSession();
    CNetSession(const CNetSession&) = delete;
    CNetSession& operator=(const CNetSession&) = delete;

    // Installs the handler; NET_E_ALREADYINITIALIZED when one is installed (Close removes it).
    HRESULT Initialize(void* pvUserContext, NetMessageHandler pfnHandler);
    bool IsInitialized() const;

    // The name and data that the local player gets when it hosts or joins next.
    HRESULT SetPeerInfo(const std::u16string& strName, const std::vector<uint8_t>& data);

    // Hosts a session on nPort (0: any free port, see GetLocalPort) of every local address. The
    // description's instance guid and current players are filled in here; its session name and
    // reserved data must keep within NET_MAX_SESSION_NAME_UNITS and NET_MAX_APP_DATA, and a maximum
    // of 0 players means NET_MAX_PLAYERS. The local player's CREATE_PLAYER follows on the network
    // thread.
    HRESULT Host(const NetAppDesc& desc, uint16_t nPort);
    // The UDP port the session's socket is bound to; 0 before the socket exists.
    uint16_t GetLocalPort() const;

    // Starts looking for hosts of the application at the address (a broadcast address asks the
    // local network), asking again every second until CancelEnumHosts or Close. Each answer
    // reaches the handler as ENUM_HOSTS_RESPONSE; answers to an earlier search, from another
    // application or, for an address that is not a broadcast, from another address are dropped.
    HRESULT EnumHosts(const NetGuid& guidApplication, const CNetAddress& address);
    HRESULT CancelEnumHosts();

    // Joins the session hosted at the address; NET_S_PENDING, then CONNECT_COMPLETE with the result
    // (after the CREATE_PLAYER of every player when it succeeded). No answer within five seconds
    // gives NET_E_NORESPONSE.
    HRESULT Connect(const NetGuid& guidApplication, const CNetAddress& address);
    // Gives up a connect under way; CONNECT_COMPLETE follows with NET_E_USERCANCEL.
    HRESULT CancelConnect();

    // Sends 1 to NET_MAX_MESSAGE bytes to one player, or to every other player with
    // NET_ID_ALL_PLAYERS. The bytes are copied before it returns.
    HRESULT Send(uint32_t nPlayerId, const uint8_t* pData, size_t nSize);
    // Frees a received buffer that the handler kept.
    HRESULT ReturnBuffer(NetBufferHandle hBuffer);

    HRESULT GetPlayerInfo(uint32_t nPlayerId, NetPlayerInfo& info) const;
    uint32_t GetLocalPlayerId() const;
    bool IsHost() const;

    // Leaves the session (telling the other players), stops the network thread, frees every kept
    // buffer and removes the handler.
    HRESULT Close();

private:
    enum class ERole { None, Hosting, Joining, Joined };

    struct SPlayer {
        NetPlayerInfo m_Info;
        void* m_pvContext = nullptr;
        // The host's connection to a joined player; null for the local player and on a joiner.
        ENetPeer* m_pPeer = nullptr;
    };

    // What the network thread took from the socket, handled after the lock is left.
    struct SIncoming {
        int m_nType = 0;
        ENetPeer* m_pPeer = nullptr;
        ENetPacket* m_pPacket = nullptr;
        std::vector<uint8_t> m_Datagram;
        CNetAddress m_Address;
    };

    // A message for the handler made by a call of the interface, delivered by the network thread.
    struct SQueued {
        uint32_t m_dwMessageId = 0;
        uint32_t m_nPlayerId = 0;
        HRESULT m_hResult = S_OK;
    };

    // Lock held. nPeers: the connections the socket takes at once.
    HRESULT StartSocketLocked(uint16_t nPort, size_t nPeers);
    void StopThread();
    void DestroySocketLocked();
    void ResetStateLocked();
    void PollLocked(std::vector<SIncoming>& incoming);
    void SendQueryIfDueLocked();
    bool SendPacketLocked(ENetPeer* pPeer, const std::vector<uint8_t>& bytes);
    uint32_t PlayerFlagsLocked(uint32_t nId) const;
    void* PlayerContextLocked(uint32_t nId) const;
    void DisconnectAllLocked();
    // The connection upkeep of each network turn (NetSessionLinks.cpp): connections that sent no join in time
    // go, and no reliable packet waits longer than a few round trips before it is sent again.
    void DropStaleHandshakesLocked();
    void CapRetransmissionsLocked();
    static void SetPlayTimeouts(ENetPeer* pPeer);

    // Network thread, lock not held.
    void ThreadMain();
    void Deliver(uint32_t dwMessageId, void* pMessage);
    HRESULT DeliverReceive(uint32_t nSender, ENetPacket* pPacket);
    void DeliverQueued(const SQueued& queued);
    void HandleIncoming(SIncoming& incoming);
    void HandleDatagram(const SIncoming& incoming);
    void HandleEnumQuery(const SIncoming& incoming);
    void HandleEnumResponse(const SIncoming& incoming);
    void HandleConnect(ENetPeer* pPeer);
    void HandleDisconnect(ENetPeer* pPeer);
    void HandlePacket(ENetPeer* pPeer, ENetPacket* pPacket, const CNetAddress& from);
    void HandleJoin(ENetPeer* pPeer, const ENetPacket* pPacket, const CNetAddress& from);
    uint32_t AcceptJoinLocked(ENetPeer* pPeer, const NetPlayerInfo& info);
    void HandleDataAtHost(ENetPeer* pPeer, ENetPacket* pPacket, const CNetAddress& from);
    void HandleWelcome(const ENetPacket* pPacket);
    void HandleRefuse(const ENetPacket* pPacket);
    void HandlePlayerAdded(const ENetPacket* pPacket);
    void HandlePlayerRemoved(const ENetPacket* pPacket);
    void HandleDataAtJoiner(ENetPacket* pPacket);
    void HandleHostLost();
    void RefuseJoin(ENetPeer* pPeer, HRESULT hrReason);
    void DestroyPlayer(uint32_t nId, void* pvContext);

    void* m_pvUserContext = nullptr;
    NetMessageHandler m_pfnHandler = nullptr;

    mutable std::mutex m_Mutex;
    ENetHost* m_pHost = nullptr;
    std::thread m_Thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<std::thread::id> m_ThreadId;

    ERole m_eRole = ERole::None;
    NetAppDesc m_Desc;
    NetPlayerInfo m_LocalInfo;
    uint32_t m_nLocalId = 0;
    uint32_t m_nHostId = 0;
    uint32_t m_nNextId = 1;
    std::map<uint32_t, SPlayer> m_Players;
    // Connections that have not joined (or are being refused), by the connection's id and since when.
    struct SPendingJoin
    {
        uint32_t m_nConnectId = 0;
        uint32_t m_nSince = 0;
    };
    std::map<ENetPeer*, SPendingJoin> m_PendingJoins;
    ENetPeer* m_pHostPeer = nullptr;
    NetGuid m_guidJoin{};

    bool m_bEnumerating = false;
    uint32_t m_nEnumSerial = 0;
    NetGuid m_guidEnum{};
    CNetAddress m_EnumAddress;
    uint32_t m_nEnumSentTick = 0;
    uint32_t m_nNextQueryTick = 0;

    NetBufferHandle m_nNextBuffer = 1;
    std::map<NetBufferHandle, ENetPacket*> m_KeptBuffers;
    std::vector<SQueued> m_Queued;
};
