// CMultiPlayerInfo: one player of a network game (human or computer) and its 37-byte record.
#pragma once

#include "Platform/NetMessages.h"

#include <cstdint>
#include <memory>

class CFile;

class CMultiPlayerInfo {
public:
    static constexpr int CURRENT_VERSION = 2;
    // Record sizes of version 2 and of version 1, which lacks the clan.
    static constexpr unsigned RECORD_BYTES = 37;
    static constexpr unsigned RECORD_BYTES_V1 = 33;
    static constexpr int MAX_COLOUR = 17;
    static constexpr int DEFAULT_CLAN = 12;

    CMultiPlayerInfo() = default;
    CMultiPlayerInfo(const CMultiPlayerInfo&) = delete;
    CMultiPlayerInfo& operator=(const CMultiPlayerInfo&) = delete;

    // Player id, kind word, team, colour, ready, slot and clan; battle side, usage count and the
    // player information stay.
    void SetEqualTo(const CMultiPlayerInfo& other);
    // Writes version 2 (the player information never travels); false when a write failed.
    bool Write(CFile& file);
    // Reads version 2, or 1 with the default clan. Null on success, else the reason (unknown
    // version, record cut short, a field out of its range: team 0/1, colour -1..17, ready 0/1,
    // slot -1..1, battle side -1..1, clan 9/12/22); the player is unchanged then.
    const char* ReadChecked(CFile& file);
    bool Read(CFile& file) { return ReadChecked(file) == nullptr; }

    static bool IsValidClan(int nClan) { return nClan == 9 || nClan == 12 || nClan == 22; }

    int32_t m_nVersion = 0;
    // The session's record of the player; null for computer players.
    std::unique_ptr<NetPlayerInfo> m_pPlayerInfo;
    // -1 for a computer player.
    int32_t m_nPlayerId = -1;
    int32_t m_nKindWord = 9;
    int32_t m_nTeam = 0;
    // 0..17, -1 for none.
    int32_t m_nColour = -1;
    uint8_t m_bReady = 0;
    // 0 or 1; -1 until the host gives one. The player lists' sort key.
    int32_t m_nSlot = -1;
    int32_t m_nBattleSide = -1;
    int32_t m_nUsageCount = 1;
    int32_t m_nClan = DEFAULT_CLAN;
};
