// CDPlayManager: the game's one door to the network session, created when network play starts.
#pragma once

#include "Platform/NetAddress.h"
#include "Platform/NetMessages.h"
#include "Platform/NetSession.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The application id that every copy of the game searches, hosts and joins under.
constexpr NetGuid GAME_APPLICATION_GUID = {0x5e, 0x2c, 0x91, 0x07, 0xa4, 0x3b, 0x4f, 0x68,
                                           0x9d, 0x12, 0xc7, 0x40, 0x6b, 0xe8, 0x35, 0xf1};

class CDPlayManager {
public:
    CDPlayManager();
    ~CDPlayManager();
    CDPlayManager(const CDPlayManager&) = delete;
    CDPlayManager& operator=(const CDPlayManager&) = delete;

    // Makes the session and installs the handler that receives every network message.
    HRESULT InitDirectPlay(NetMessageHandler pfnHandler);
    // Leaves any session and installs the handler again; the local player id stays.
    // E_FAIL without a session object.
    HRESULT InitDirectPlayObj(NetMessageHandler pfnHandler);

    // Starts the endless search for hosts of the application at a dotted IPv4 address, or on the
    // local network when it is null, on the port (1 to 65535). Answers reach the handler.
    HRESULT EnumHosts(const NetGuid& guidApplication, const char16_t* pwszHostIP, uint32_t nPort);
    HRESULT CancelEnumHosts();

    // Guaranteed, in order, never looped back to the sender.
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize);
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize);

    uint32_t GetLocalPlayerID() const { return m_nLocalPlayerID; }
    void SetLocalPlayerID(uint32_t nId) { m_nLocalPlayerID = nId; }
    bool IsHost() const { return m_bIsHost; }
    void SetHost(bool bHost) { m_bIsHost = bHost; }

    // The session itself, for hosting and joining; null before InitDirectPlay and after Close.
    CNetSession* GetSession() { return m_pPeer.get(); }

    // Leaves the session and frees it.
    void Close();
    // Close; called before the manager is deleted.
    void Shutdown();

private:
    std::unique_ptr<CNetSession> m_pPeer;
    // Where the last host search asks.
    CNetAddress m_HostAddress;
    // Written by the network handlers, read by the game thread.
    std::atomic<uint32_t> m_nLocalPlayerID{0};
    std::atomic<bool> m_bIsHost{false};
};
