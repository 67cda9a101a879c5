// CMultiPlayerInfoList: the network session block that a network game's battle records carry: the
// game description, the session and player names, the host flags, the address joined, the players
// and the closed slots, under one lock.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Multiplayer/MultiPlayerInfoPtrList.h"
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"
#include "Math/IntList.h"
#include "Platform/NetAddress.h"

class CMultiPlayerInfoList : public CRecordBase {
public:
    static constexpr size_t MAX_SESSION_NAME = 51;
    static constexpr size_t MAX_PLAYER_NAME = 10;
    static constexpr size_t MAX_PORT = 9;

    CMultiPlayerInfoList() { Reset(); }
    ~CMultiPlayerInfoList() override { PopWaitCursor(); }
    CMultiPlayerInfoList(const CMultiPlayerInfoList&) = delete;
    CMultiPlayerInfoList& operator=(const CMultiPlayerInfoList&) = delete;

    // The wait cursor a network screen shows from its hand-over until the lobby gives the player a
    // slot: the screen hands its pop over with the block, and it runs once, through PopWaitCursor or,
    // when nobody popped it (the hand-over failed), as the block is deleted. Main thread only; neither
    // Reset nor SetEqualTo touches it.
    void HoldWaitCursor(std::function<void()> fnPop)
    {
        PopWaitCursor();
        m_fnPopWaitCursor = std::move(fnPop);
    }
    void PopWaitCursor()
    {
        if (std::function<void()> fnPop = std::exchange(m_fnPopWaitCursor, nullptr)) fnPop();
    }
    bool HoldsWaitCursor() const { return static_cast<bool>(m_fnPopWaitCursor); }

    // Empties the texts, the flags, the address and, under the lock, the lists; the game
    // description stays.
    void Reset()
    {
        m_strSessionName.clear();
        m_strPlayerName.clear();
        m_strPort.clear();
        m_bIsHost = false;
        m_bSessionEstablished = false;
        m_HostAddress = CNetAddress();
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_ComputerPlayers.Clear();
        m_ConnectedPlayers.Clear();
        m_ClosedSlots.clear();
    }

    // Copies the description, texts (cut to their lengths), flags and address, then the lists:
    // taken under the source's lock, assigned under this block's lock, never both at once (the
    // network thread writes either block). The players are shared: a player that the other block's
    // owner drops lives on here. Callers hold no lock.
    void SetEqualTo(const CMultiPlayerInfoList& other)
    {
        if (&other == this) return;
        m_GameInfo.SetEqualTo(other.m_GameInfo);
        m_strSessionName = other.m_strSessionName.substr(0, MAX_SESSION_NAME);
        m_strPlayerName = other.m_strPlayerName.substr(0, MAX_PLAYER_NAME);
        m_strPort = other.m_strPort.substr(0, MAX_PORT);
        m_bIsHost = other.m_bIsHost;
        m_bSessionEstablished = other.m_bSessionEstablished;
        m_HostAddress = other.m_HostAddress;
        CMultiPlayerInfoPtrList computerPlayers, connectedPlayers;
        CIntList closedSlots;
        {
            std::lock_guard<std::recursive_mutex> lock(other.m_csPlayers);
            computerPlayers = other.m_ComputerPlayers;
            connectedPlayers = other.m_ConnectedPlayers;
            closedSlots = other.m_ClosedSlots;
        }
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_ComputerPlayers = std::move(computerPlayers);
        m_ConnectedPlayers = std::move(connectedPlayers);
        m_ClosedSlots = std::move(closedSlots);
    }

    std::recursive_mutex& GetLock() const { return m_csPlayers; }

    CMultiplayerGameInfo m_GameInfo;
    std::u16string m_strSessionName;
    std::u16string m_strPlayerName;
    std::u16string m_strPort;
    bool m_bIsHost = false;
    bool m_bSessionEstablished = false;
    // On a joining player the chosen host's address; empty on the host.
    CNetAddress m_HostAddress;
    // Guarded by the lock.
    CMultiPlayerInfoPtrList m_ComputerPlayers;
    CMultiPlayerInfoPtrList m_ConnectedPlayers;
    CIntList m_ClosedSlots;

private:
    mutable std::recursive_mutex m_csPlayers;
    std::function<void()> m_fnPopWaitCursor;
};
