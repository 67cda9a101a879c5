// CMultiPlayerInfoPtrList: players of a network game in slot order, shared by the records that list
// them, and the player-list record of the network messages.
#pragma once

#include "MainCode/Multiplayer/MultiPlayerInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFile;

class CMultiPlayerInfoPtrList {
public:
    static constexpr int CURRENT_VERSION = 1;
    // A session holds two players: a list of more is refused before anything is made.
    static constexpr int MAX_PLAYERS = 2;
    using Ptr = std::shared_ptr<CMultiPlayerInfo>;

    CMultiPlayerInfoPtrList() = default;
    virtual ~CMultiPlayerInfoPtrList() = default;
    CMultiPlayerInfoPtrList(const CMultiPlayerInfoPtrList&) = default;
    CMultiPlayerInfoPtrList& operator=(const CMultiPlayerInfoPtrList&) = default;

    void Clear() { m_Items.clear(); }
    // After every player of a slot lower or equal to the new one's.
    void InsertSorted(Ptr pPlayer)
    {
        auto it = m_Items.begin();
        while (it != m_Items.end() && (*it)->m_nSlot <= pPlayer->m_nSlot) ++it;
        m_Items.insert(it, std::move(pPlayer));
    }
    void AppendAll(const CMultiPlayerInfoPtrList& other)
    {
        m_Items.insert(m_Items.end(), other.m_Items.begin(), other.m_Items.end());
    }
    // Removes and returns the first player; null when empty.
    Ptr PopFront()
    {
        if (m_Items.empty()) return nullptr;
        Ptr pFirst = m_Items.front();
        m_Items.erase(m_Items.begin());
        return pFirst;
    }
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    bool empty() const { return m_Items.empty(); }
    std::vector<Ptr>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<Ptr>::const_iterator end() const { return m_Items.end(); }

    // Version 1, the count, then each player's version 2 record.
    bool Write(CFile& file);
    // Appends the players read, in the sender's order. Null on success, else the reason (unknown
    // version, a count above MAX_PLAYERS or beyond the bytes left, a player record that does not
    // read); nothing is appended then.
    const char* ReadChecked(CFile& file);
    bool Read(CFile& file);

    // The record as a block of bytes for a network message.
    int GetWriteSize();
    // Fills exactly nBytes bytes; false (buffer untouched) when the record is not that size.
    bool WriteToBuffer(uint8_t* pBuffer, int nBytes);
    // Reads a block that holds the record and nothing more; on failure (logged) nothing is appended.
    bool ReadFromBuffer(const uint8_t* pBuffer, int nBytes);

    int32_t m_nVersion = 0;

private:
    std::vector<uint8_t> WriteBytes();

    std::vector<Ptr> m_Items;
};
