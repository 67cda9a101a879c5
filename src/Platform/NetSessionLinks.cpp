// CNetSession: the upkeep of its connections: connections that never join are dropped after a short wait,
// players' links keep going through heavy loss, and a reliable packet is sent again at a steady pace.
#include "Platform/NetSession.h"

#include "Platform/Clock.h"
#include "Platform/NetLog.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>

namespace {

uint32_t LinkPlayerOf(const ENetPeer* pPeer)
{
    // The peer's user pointer holds a player id as a plain number, not an address. Null reads as
    // 0, which no player has, and so means not joined.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pPeer->data));
}

// The longest wait of a packet sent and not acknowledged: twice the round trip, within the caps.
enet_uint32 RetransmitCap(const ENetPeer* pPeer)
{
    // A round trip of 300 ms gives 600, raised to 1000; 800 ms gives 1600; 3000 ms gives 6000, cut
    // to 4000.
    return std::clamp<enet_uint32>(2 * pPeer->roundTripTime, CNetSession::RETRANSMIT_CAP_MS,
                                   CNetSession::RETRANSMIT_CAP_MAX_MS);
}

// Only shortens waits. The cast works because the list node is the first member of ENet's command.
void CapList(ENetList& list, enet_uint32 nCap)
{
    for (ENetListIterator it = enet_list_begin(&list); it != enet_list_end(&list); it = enet_list_next(it)) {
        auto* pCommand = reinterpret_cast<ENetOutgoingCommand*>(it);
        if (pCommand->roundTripTimeout > nCap) pCommand->roundTripTimeout = nCap;
    }
}

}  // namespace

void CNetSession::SetPlayTimeouts(ENetPeer* pPeer)
{
    // With minimum and maximum equal, repeated losses cannot break the link before LINK_LOST_MS
    // has passed.
    if (pPeer != nullptr) enet_peer_timeout(pPeer, 0, LINK_LOST_MS, LINK_LOST_MS);
}

void CNetSession::DropStaleHandshakesLocked()
{
    if (m_pHost == nullptr) return;
    const uint32_t nNow = PLAT_GetTickCount();
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer* pPeer = &m_pHost->peers[i];
        // A host waits on connections without a player id. In the other roles nobody is expected
        // to connect, so each link but the one to the host counts.
        const bool bWaiting = pPeer->state != ENET_PEER_STATE_DISCONNECTED && pPeer != m_pHostPeer &&
                              (m_eRole != ERole::Hosting || LinkPlayerOf(pPeer) == 0);
        if (!bWaiting) {
            m_PendingJoins.erase(pPeer);
            continue;
        }
        const auto [it, bNew] = m_PendingJoins.try_emplace(pPeer, SPendingJoin{pPeer->connectID, nNow});
        if (bNew) continue;
        // The slot now serves another connection, which gets a full wait of its own.
        if (it->second.m_nConnectId != pPeer->connectID) {
            it->second = {pPeer->connectID, nNow};
            continue;
        }
        // A connection first seen at tick 10000 stays at 12999 and is dropped at 13000.
        if (nNow - it->second.m_nSince < JOIN_WAIT_MS) continue;
        NET_Log(NET_LOG_BAD_INPUT, "Connection from %s dropped: no join within %u ms\n",
                CNetAddress(pPeer->address.host, pPeer->address.port).ToText().c_str(), unsigned(JOIN_WAIT_MS));
        enet_peer_reset(pPeer);
        m_PendingJoins.erase(it);
    }
}

// ENet doubles a packet's wait after each loss, so under heavy loss the resends would drift far
// apart. Capping the waits on each turn keeps their pace steady.
void CNetSession::CapRetransmissionsLocked()
{
    if (m_pHost == nullptr) return;
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer* pPeer = &m_pHost->peers[i];
        if (pPeer->state != ENET_PEER_STATE_CONNECTED) continue;
        const enet_uint32 nCap = RetransmitCap(pPeer);
        CapList(pPeer->sentReliableCommands, nCap);
        // A timed-out packet returns to this list with its longer wait, so it is capped here too.
        CapList(pPeer->outgoingCommands, nCap);
        if (enet_list_empty(&pPeer->sentReliableCommands)) continue;
        const auto* pFirst = reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&pPeer->sentReliableCommands));
        const enet_uint32 nDue = pFirst->sentTime + pFirst->roundTripTimeout;
        // ENet looks for timeouts only once nextTimeout is reached, so a shortened wait needs an
        // earlier check. A packet sent at 5000 and cut from 4000 to 1000 ms is due at 6000, not
        // 9000.
        if (ENET_TIME_LESS(nDue, pPeer->nextTimeout)) pPeer->nextTimeout = nDue;
    }
}
