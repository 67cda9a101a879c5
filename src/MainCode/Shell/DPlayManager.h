// CDPlayManager: the game's one door to the network session, created when network play starts.
#pragma once

#include "MainCode/Multiplayer/NetTransport.h"

#include "Platform/NetAddress.h"
#include "Platform/NetMessages.h"
#include "Platform/NetSession.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The application id that every copy of the game searches, hosts and joins under.
constexpr NetGuid GAME_APPLICATION_GUID = {0x5e, 0x2c, 0x91, 0x07, 0xa4, 0x3b, 0x4f, 0x68,
                                           0x9d, 0x12, 0xc7, 0x40, 0x6b, 0xe8, 0x35, 0xf1};

class CDPlayManager : public INetTransport {
public:
    // How long a join waits for the host's answer.
    static constexpr uint32_t JOIN_TIMEOUT_MS = 5000;
    // A network game has two players.
    static constexpr uint32_t MAX_PLAYERS = 2;

    CDPlayManager();
    ~CDPlayManager() override;
    CDPlayManager(const CDPlayManager&) = delete;
    CDPlayManager& operator=(const CDPlayManager&) = delete;

    // Makes the session and installs the handler that receives every network message.
    HRESULT InitDirectPlay(NetMessageHandler pfnHandler);
    // Leaves any session and installs the handler again; the local player id stays.
    // E_FAIL without a session object.
    HRESULT InitDirectPlayObj(NetMessageHandler pfnHandler);

    // The port of a port text: empty gives 8080; anything but 1..65535 in decimal digits is
    // refused (logged).
    static bool PortFromText(const std::u16string& text, uint16_t& nPort);
    // The address of a dotted IPv4 address or a host name (looked up, IPv4) and a port; a failed
    // look-up is logged.
    static bool AddressFromText(const std::u16string& text, uint16_t nPort, CNetAddress& address);
    // The name of a session's failure code as the log writes it; "?????" for a code of no session failure.
    static const char* GetErrorName(HRESULT hr);

    // Hosts a session of at most nMaxPlayers (1..2) players on the port (0: any free port) with
    // the local player's name and data and the application-reserved data that searching players
    // see; with bMigrateHost a remaining player takes the host's place when it leaves.
    HRESULT HostSession(const NetGuid& guidApplication, const std::u16string& strSessionName,
                        const std::u16string& strPlayerName, uint32_t nMaxPlayers,
                        const std::vector<uint8_t>& playerData, const std::vector<uint8_t>& appReservedData,
                        uint16_t nPort, bool bMigrateHost);
    // Joins the session at the address: sets the local player's name and data, then waits at most
    // nTimeoutMs for the host's answer. The connect-complete of an earlier attempt never answers
    // this wait. The answer's code, or E_FAIL with the timed-out flag set when none came in time
    // (the attempt is then given up).
    HRESULT JoinSession(const NetGuid& guidApplication, const CNetAddress& hostAddress,
                        const std::u16string& strPlayerName, uint32_t nTimeoutMs,
                        const std::vector<uint8_t>& playerData);
    bool HasConnectTimedOut() const { return m_bConnectTimedOut; }
    HRESULT GetConnectResult() const { return m_hrConnectResult; }

    // Starts the endless search for hosts of the application at a dotted IPv4 address, or on the
    // local network when it is null, on the port (1 to 65535). Answers reach the handler.
    HRESULT EnumHosts(const NetGuid& guidApplication, const char16_t* pwszHostIP, uint32_t nPort);
    HRESULT CancelEnumHosts();

    // Guaranteed, in order, never looped back to the sender.
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) override;
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize) override;

    // A player's name and data; NET_E_INVALIDPLAYER for an id the session does not hold.
    HRESULT GetPeerInfo(uint32_t nPlayerId, NetPlayerInfo& info) const;
    // Gives back a received buffer that the handler kept by answering NET_S_PENDING.
    HRESULT ReturnBuffer(NetBufferHandle hBuffer);

    uint32_t GetLocalPlayerID() const { return m_nLocalPlayerID; }
    void SetLocalPlayerID(uint32_t nId) { m_nLocalPlayerID = nId; }
    bool IsHost() const { return m_bIsHost; }
    void SetHost(bool bHost) { m_bIsHost = bHost; }

    // The session itself; null before InitDirectPlay and after Close.
    CNetSession* GetSession() { return m_pPeer.get(); }

    // Leaves the session and frees it.
    void Close();
    // Close; called before the manager is deleted.
    void Shutdown();

private:
    // The session's handler: notes connect answers, then passes every message on.
    static HRESULT Dispatch(void* pvContext, uint32_t dwMessageId, void* pMessage);
    void NoteConnectComplete(HRESULT hrResult);
    void ForgetConnects();

    std::unique_ptr<CNetSession> m_pPeer;
    NetMessageHandler m_pfnHandler = nullptr;
    // Where the last host search asks.
    CNetAddress m_HostAddress;
    // Written by the network handlers, read by the game thread.
    std::atomic<uint32_t> m_nLocalPlayerID{0};
    std::atomic<bool> m_bIsHost{false};

    // Every connect started gets one answer; the answers arrive in the order of the connects, so the
    // n-th answer belongs to the n-th connect and a wait takes only its own.
    mutable std::mutex m_ConnectMutex;
    std::condition_variable m_ConnectEvent;
    uint64_t m_nConnectsStarted = 0;
    uint64_t m_nConnectsAnswered = 0;
    bool m_bConnectAnswered = false;
    std::atomic<HRESULT> m_hrConnectResult{E_FAIL};
    std::atomic<bool> m_bConnectTimedOut{false};
};
