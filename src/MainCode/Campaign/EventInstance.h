// CEventInstance: one event instance of the event database, carried from file to memory and back unchanged.
#pragma once

#include <cstdint>

#include "DataStructures/MyString.h"

class CFile;

class CEventInstance {
public:
    static constexpr int32_t CURRENT_VERSION = 2;
    static constexpr int VALUE_COUNT = 10;
    static constexpr int BLOCK_BYTES = 8;
    // Version 1 keeps every text in a fixed field of this many bytes.
    static constexpr unsigned OLD_TEXT_BYTES = 257;
    // The fewest bytes any stored record takes, for checking list counts against the bytes left.
    static constexpr unsigned MIN_RECORD_BYTES = 102;

    // Version 2; sets the version field to it. False when a write failed.
    bool Write(CFile& file);
    // Versions 1 and 2. Any other version or a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);

    int32_t m_nVersion = 0;
    int32_t m_nFirstId = -1;
    int32_t m_nSecondId = -1;
    CMyString m_strFirstName;
    uint8_t m_abFirstBlock[BLOCK_BYTES] = {};
    int32_t m_anValues[VALUE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    CMyString m_strSecondName;
    int32_t m_nValueA = -1;
    uint8_t m_abSecondBlock[BLOCK_BYTES] = {};
    uint8_t m_abThirdBlock[BLOCK_BYTES] = {};
    int32_t m_nValueB = -1;
    int32_t m_nValueC = -1;
    int32_t m_nValueD = 0;
    int32_t m_nValueE = -1;
    int32_t m_nValueF = -1;
};
