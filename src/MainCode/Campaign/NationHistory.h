// CNationHistory: a clan's running history: its reign record plus the windows of recent refusals,
// peace treaties and broken treaties.
#pragma once

#include <cstdint>

#include "MainCode/Campaign/History.h"
#include "Math/IntList.h"
#include "MainCode/Persons/NationRelationEventList.h"

class CFile;

class CNationHistory : public CHistory {
public:
    static constexpr int32_t NATION_HISTORY_VERSION = 4;

    CNationHistory() = default;
    CNationHistory(const CNationHistory&) = delete;
    CNationHistory& operator=(const CNationHistory&) = delete;
    ~CNationHistory() { m_RelationEvents.Clear(true); }

    // Once per computer turn: a -1 for this turn in the refusal and peace lists, then the windows
    // cut to 8 refusals, 6 peace entries and 6 broken treaties.
    void AdvanceTurn();

    // The base record, then version 4 and the five lists.
    bool Write(CFile& file) const;
    // Versions 1 to 4 after the base record. Another version or a record cut short is a failed read
    // (logged, file marked).
    bool Read(CFile& file);

    CNationRelationEventList m_RelationEvents; // not stored by this record
    CIntList m_PopulationHistory;
    CIntList m_RefusalList;
    CIntList m_PeaceList;
    CIntList m_BrokenTreatyList;
    CIntList m_FifthList;
};
