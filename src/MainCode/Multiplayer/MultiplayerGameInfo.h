// CMultiplayerGameInfo: the description of a hosted network game that searching players see.
#pragma once

#include "DataStructures/MyString.h"
#include "DataStructures/MyWideString.h"

#include <cstdint>
#include <vector>

class CFile;

class CMultiplayerGameInfo {
public:
    static constexpr int CURRENT_VERSION = 1;
    static constexpr int OPTION_A_COUNT = 5;
    static constexpr int OPTION_B_COUNT = 2;
    // Longest texts a reader takes: a file name and a version text.
    static constexpr size_t MAX_BATTLEFIELD_NAME = 259;
    static constexpr size_t MAX_VERSION_TEXT = 63;

    // Inline: the battle records below this library copy the session block that holds one.
    CMultiplayerGameInfo() : m_strVersionText(u"0.0") {}
    // Every field but the version.
    void SetEqualTo(const CMultiplayerGameInfo& other)
    {
        m_strVersionText = other.m_strVersionText;
        m_strBattlefieldName = other.m_strBattlefieldName;
        m_nStartingMoney = other.m_nStartingMoney;
        m_nOptionA = other.m_nOptionA;
        m_nOptionB = other.m_nOptionB;
    }

    // Writes version 1; false when a write failed.
    bool Write(CFile& file);
    // Reads version 1. Another version, a record cut short, a text too long or an option out of its
    // range is a failed read, and the object keeps the values it had.
    bool Read(CFile& file);

    // The record as a block of bytes, the form in which it travels in network messages.
    int GetWriteSize();
    // Writes the record into exactly nBytes bytes; false when it does not fill them exactly.
    bool WriteToBuffer(uint8_t* pBuffer, int nBytes);
    // Reads the record from a block of bytes, which it must fill exactly (trailing bytes are a
    // failed read too).
    bool ReadFromBuffer(const uint8_t* pBuffer, int nBytes);

    // The host program's version, compared by a searching player with its own.
    CMyWideString m_strVersionText;
    int32_t m_nVersion = -1;
    // The battlefield file's name without ".ted".
    CMyString m_strBattlefieldName;
    // Money each player has to buy generals.
    int32_t m_nStartingMoney = 5000;
    // First game option, 0 to 4.
    int32_t m_nOptionA = 0;
    // Second game option, 0 or 1.
    int32_t m_nOptionB = 0;

private:
    std::vector<uint8_t> WriteBytes();
};
