// CNetworkMode: the network side of a mode: the forwarding of network messages and the host list.
#pragma once

#include "MainCode/Shell/EnumeratedHost.h"

#include "Platform/NetMessages.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The multiplayer set-up mode, the only one that answers host searches.
constexpr int GAME_MODE_MULTI_SETUP = 18;

// The mode base derives from this. Network messages reach a mode only through
// GAME_DirectPlayCallback while the mode is the one registered with GAME_SetNetworkMode; the mode
// hand-over registers a mode once it is built and registers null before it is deleted.
class CNetworkMode {
public:
    // More hosts than this answering one search are not listed.
    static constexpr size_t MAX_HOSTS = 100;

    CNetworkMode();
    virtual ~CNetworkMode();
    CNetworkMode(const CNetworkMode&) = delete;
    CNetworkMode& operator=(const CNetworkMode&) = delete;

    // The mode's own handling of network messages, on a network thread; 0 unless a mode replaces it.
    virtual HRESULT HandleNetMessage(void* pvContext, uint32_t dwMessageId, void* pMessage);
    virtual int GetModeID() const = 0;
    // Whether the set-up mode takes one more player (only that mode replaces it).
    virtual bool CanAcceptPlayer();

    // Every network message of the mode: a host search is answered (0) only by the set-up mode
    // when it takes another player; a host's answer goes into the host list; other messages reach
    // HandleNetMessage unless the program is shutting down or the mode has finished, when they are
    // dropped (a player asking to join is then refused).
    HRESULT HandleNetworkCallback(void* pvContext, uint32_t dwMessageId, void* pMessage);

    // Empties the host list and starts a search (E_FAIL without a session manager).
    HRESULT EnumHosts(const NetGuid& guidApplication, const char16_t* pwszHostAddress, uint32_t nPort);
    // Lists the answering host, newest first, unless a host of the same session instance is listed
    // or the list is full. An answer whose game description cannot be read is dropped with a log
    // line.
    void AddEnumeratedHost(const NetMsgEnumHostsResponse& response);
    void ClearHostList();
    // The list is read under its lock: hold the returned lock while using GetHostList.
    std::unique_lock<std::mutex> LockHostList() const { return std::unique_lock(m_csHostList); }
    const std::vector<std::unique_ptr<CEnumeratedHost>>& GetHostList() const { return m_HostList; }

    // The mode asked for its successor; network messages are dropped from then on.
    void SetFinished() { m_bFinished = true; }
    bool HasFinished() const { return m_bFinished; }

private:
    mutable std::mutex m_csHostList;
    std::vector<std::unique_ptr<CEnumeratedHost>> m_HostList;
    // A full list is logged once per search.
    bool m_bHostListFullLogged = false;
    std::atomic<bool> m_bFinished{false};
};
