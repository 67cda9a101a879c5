// CEventDefinition: one scripted event of the event database: its id, actions, options and message texts.
#pragma once

#include <cstdint>

#include "DataStructures/MyString.h"

class CFile;

class CEventDefinition {
public:
    static constexpr int32_t CURRENT_VERSION = 2;
    static constexpr int VALUE_COUNT = 10;
    static constexpr int ACTION_COUNT = 3;
    static constexpr int MAX_OPTIONS = 3;
    static constexpr int TEXT_COUNT = 3;
    static constexpr int KIND_COUNT = 5;
    static constexpr int FURTHER_TEXT_COUNT = 5;
    // Version 1 keeps every text in a fixed field of this many bytes.
    static constexpr unsigned OLD_TEXT_BYTES = 257;
    // The fewest bytes any stored record takes, for checking list counts against the bytes left.
    static constexpr unsigned MIN_RECORD_BYTES = 139;
    // The kind (m_anKinds[1]) whose messages are never prepared.
    static constexpr int KIND_SILENT = 4;

    // Version 2; sets the version field to it. False when a write failed.
    bool Write(CFile& file);
    // Versions 1 and 2. Any other version, an option count outside 0 to 3 or a record cut short is a
    // failed read (logged, file marked).
    bool Read(CFile& file);

    bool HasDialog() const { return m_bHasDialog != 0; }
    bool HasMandatoryAction() const { return m_strMandatoryAction.GetLength() > 0; }
    bool HasOptionResult(int nOption) const;
    bool IsSilent() const { return m_anKinds[1] == KIND_SILENT; }

    int32_t m_nVersion = 0;
    int32_t m_nId = -1;
    int32_t m_nSecondId = -1;
    CMyString m_strName;
    int32_t m_anValues[VALUE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Action ids run when the event is triggered, up to the first -1.
    int32_t m_anImmediateActions[ACTION_COUNT] = {-1, -1, -1};
    int32_t m_nOptionCount = 0;
    // Per option, the action ids run when it is chosen, up to the first -1.
    int32_t m_anOptionActions[MAX_OPTIONS][ACTION_COUNT] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    CMyString m_strText1;
    CMyString m_astrTexts[TEXT_COUNT];
    // Not empty when the option has a result message.
    CMyString m_astrOptionResults[MAX_OPTIONS];
    int32_t m_anKinds[KIND_COUNT] = {-1, -1, -1, -1, -1};
    CMyString m_astrFurtherTexts[FURTHER_TEXT_COUNT];
    uint8_t m_bHasDialog = 0;
    // Not empty when the event has a mandatory-action message.
    CMyString m_strMandatoryAction;
};
