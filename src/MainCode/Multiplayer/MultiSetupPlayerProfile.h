// CMultiSetupPlayerProfile: the player's saved network-game profile (army, money, results).
#pragma once

#include "MainCode/Persons/PersonList.h"
#include "Math/IntList.h"

#include <cstdint>

class CFile;

class CMultiSetupPlayerProfile {
public:
    static constexpr int CURRENT_VERSION = 2;
    static constexpr const char* FILE_NAME = "data\\cmn\\cmn_saved_multisetup_player_profile.spp";

    CMultiSetupPlayerProfile() = default;
    ~CMultiSetupPlayerProfile() { m_Army.Clear(true); }
    CMultiSetupPlayerProfile(const CMultiSetupPlayerProfile&) = delete;
    CMultiSetupPlayerProfile& operator=(const CMultiSetupPlayerProfile&) = delete;

    // Writes version 2; false when a write failed.
    bool Write(CFile& file);
    // Reads version 2, or 1 without the opponents' clans. Another version, a record cut short or
    // an army that does not read is a failed read (logged): the profile keeps what it had.
    bool Read(CFile& file);
    // The profile file, read whole; written atomically (the old file stays when the write fails).
    bool Load(const char* pszPath = FILE_NAME);
    bool Save(const char* pszPath = FILE_NAME);

    int32_t m_nVersion = 0;
    // The player's generals; the profile owns them.
    CPersonList m_Army;
    int32_t m_nClan = -1;
    CIntList m_OpponentClans;
    int32_t m_nTeam = -1;
    int32_t m_nColour = -1;
    int32_t m_nMoney = -1;
    int32_t m_nBonusGold = 0;
    uint8_t m_bBonusPending = 0;
    int32_t m_nWins = 0;
    int32_t m_nLosses = 0;
    // The person id of the army's commander.
    int32_t m_nCommander = -1;
};
