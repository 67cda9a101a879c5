// CMultiPlayerInfoList: the network session block that a network game's battle records carry: the
// session and player names, the host flags, the players and the closed slots, under one lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "MainCode/BattleSetup/RecordBase.h"
#include "Math/IntList.h"

class CMultiPlayerInfo;

class CMultiPlayerInfoList : public CRecordBase {
public:
    static constexpr size_t MAX_SESSION_NAME = 51;
    static constexpr size_t MAX_PLAYER_NAME = 10;
    static constexpr size_t MAX_PORT = 9;

    CMultiPlayerInfoList() { Reset(); }
    CMultiPlayerInfoList(const CMultiPlayerInfoList&) = delete;
    CMultiPlayerInfoList& operator=(const CMultiPlayerInfoList&) = delete;

    // Empties the texts, the flags and, under the lock, the lists (the block never owns the players).
    void Reset()
    {
        m_strSessionName.clear();
        m_strPlayerName.clear();
        m_strPort.clear();
        m_bIsHost = false;
        m_bSessionEstablished = false;
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_ComputerPlayers.clear();
        m_ConnectedPlayers.clear();
        m_ClosedSlots.clear();
    }

    // Copies the texts and flags, then the lists: taken under the source's lock, assigned under this
    // block's lock, never both at once (the network thread writes either block). Callers hold no lock.
    void SetEqualTo(const CMultiPlayerInfoList& other)
    {
        if (&other == this) return;
        m_strSessionName = other.m_strSessionName;
        m_strPlayerName = other.m_strPlayerName;
        m_strPort = other.m_strPort;
        m_bIsHost = other.m_bIsHost;
        m_bSessionEstablished = other.m_bSessionEstablished;
        std::vector<CMultiPlayerInfo*> computerPlayers, connectedPlayers;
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

    std::u16string m_strSessionName;
    std::u16string m_strPlayerName;
    std::u16string m_strPort;
    bool m_bIsHost = false;
    bool m_bSessionEstablished = false;
    // Guarded by the lock; the records belong to the lobby that made them.
    std::vector<CMultiPlayerInfo*> m_ComputerPlayers;
    std::vector<CMultiPlayerInfo*> m_ConnectedPlayers;
    CIntList m_ClosedSlots;

private:
    mutable std::recursive_mutex m_csPlayers;
};
