// CPrecondFnInfo: the event database's description of one event precondition: its ids, name, description and flags.
#pragma once

#include <cstdint>

#include "DataStructures/MyString.h"

class CFile;

class CPrecondFnInfo {
public:
    static constexpr int32_t CURRENT_VERSION = 3;
    static constexpr int FLAGS_A = 28;
    static constexpr int FLAGS_B = 6;
    // Version 1 stores only the first bytes of flags B.
    static constexpr int OLD_FLAGS_B = 4;
    // The fixed text fields of versions 1 and 2.
    static constexpr unsigned OLD_NAME_BYTES = 257;
    static constexpr unsigned OLD_DESCRIPTION_BYTES = 514;
    // The fewest bytes any stored record takes.
    static constexpr unsigned MIN_RECORD_BYTES = 48;

    CPrecondFnInfo() = default;
    CPrecondFnInfo(const CPrecondFnInfo& other) = default;
    CPrecondFnInfo& operator=(const CPrecondFnInfo& other) = default;

    // Version 3; sets the version field to it. False when a write failed.
    bool Write(CFile& file);
    // Versions 1 to 3. Any other version or a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);

    int32_t m_nId = -1;
    int32_t m_nSecondId = -1;
    CMyString m_strName;
    // Carried as stored.
    uint8_t m_abFlagsA[FLAGS_A] = {};
    CMyString m_strDescription;
    uint8_t m_abFlagsB[FLAGS_B] = {};
    int32_t m_nVersion = 0;
};
