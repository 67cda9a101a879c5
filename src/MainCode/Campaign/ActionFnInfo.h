// CActionFnInfo: the event database's description of one event action: its id, name, description and flag bytes.
#pragma once

#include <cstdint>

#include "DataStructures/MyString.h"

class CFile;

class CActionFnInfo {
public:
    static constexpr int32_t CURRENT_VERSION = 3;
    static constexpr int FLAGS_A = 10;
    static constexpr int FLAGS_B = 16;
    static constexpr int FLAGS_C = 8;
    // The fixed text fields of versions 1 and 2.
    static constexpr unsigned OLD_NAME_BYTES = 257;
    static constexpr unsigned OLD_DESCRIPTION_BYTES = 514;

    CActionFnInfo() = default;
    CActionFnInfo(const CActionFnInfo& other) = default;
    // Copies everything but the version.
    CActionFnInfo& operator=(const CActionFnInfo& other);

    // Version 3; sets the version field to it. True.
    bool Write(CFile& file);
    // Versions 1 to 3. Any other version is a failed read after the version (logged, file marked); a
    // record cut short fails too. A fixed text field without a zero byte keeps all its bytes.
    bool Read(CFile& file);

    int32_t m_nActionId = -1;
    int32_t m_nSecondValue = -1;
    CMyString m_strName;
    // Carried as stored: each byte is 0 or 1 in the files the game writes.
    uint8_t m_abFlagsA[FLAGS_A] = {};
    uint8_t m_abFlagsB[FLAGS_B] = {};
    uint8_t m_abFlagsC[FLAGS_C] = {};
    CMyString m_strDescription;
    int32_t m_nVersion = 0;

private:
    void ReadFlags(CFile& file);
    void ReadTailFlags(CFile& file, bool bWithGroupC);
    static CMyString ReadFixedText(CFile& file, unsigned nBytes);
};
