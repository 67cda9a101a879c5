// CEventDatabase: the campaign's scripted events: definitions, instances, function maps and placeholder texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MainCode/Campaign/EventDefinitionList.h"
#include "MainCode/Campaign/EventFnMapHolder.h"
#include "MainCode/Campaign/EventInstanceList.h"
#include "MainCode/Campaign/LongToActionFnInfoMap.h"
#include "MainCode/Campaign/LongToPrecondFnInfoMap.h"

class CFile;

using CActionFnMapHolder = TEventFnMapHolder<CLongToActionFnInfoMap>;
using CPrecondFnMapHolder = TEventFnMapHolder<CLongToPrecondFnInfoMap>;

class CEventDatabase {
public:
    static constexpr int32_t VERSION = 1;
    // "C1", "C2", "P1", "P2", "N1", "N2", "T1", "T2", "DBL1", "DBL2", "INT1", "INT2", "A1", "A2",
    // "WSTR1", "WSTR2", "WSTR3", in this order.
    static constexpr int PLACEHOLDER_COUNT = 17;
    // The longest tag between brackets that may name a placeholder.
    static constexpr size_t MAX_TAG_LENGTH = 1024;

    // Empties the lists, the function maps and the placeholder texts (the records go either way).
    void Clear(bool bDelete);
    // Version 1: the definitions, the instances, the precondition and the action functions.
    bool Write(CFile& file) const;
    // Replaces the database by the stored one (version 1). An unknown version (only the version is
    // read), a count beyond the bytes left or a part or record that does not read is a failed read
    // (logged, file marked) that leaves the database empty.
    bool Read(CFile& file);
    // The four parts without the version, as old campaign records store them.
    bool ReadParts(CFile& file);

    // The source with each bracketed tag naming a placeholder replaced by its text and every other
    // tag removed with its brackets; a "[" without its "]" is kept with the rest of the source.
    std::u16string ExpandPlaceholders(std::u16string_view source) const;
    // The slot named by the tag, or -1.
    static int FindPlaceholder(std::u16string_view tag);
    // The text of a slot ("" outside 0 to 16); setting a slot outside them does nothing.
    const std::u16string& GetPlaceholder(int nSlot) const;
    void SetPlaceholder(int nSlot, std::u16string text);

    CEventDefinitionList m_Definitions;
    CEventInstanceList m_Instances;
    CActionFnMapHolder m_ActionFns;
    CPrecondFnMapHolder m_PrecondFns;

private:
    std::u16string m_aPlaceholders[PLACEHOLDER_COUNT];
};
