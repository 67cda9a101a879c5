// CNationRelationEvent: a pending change of one clan's relation to another (a declaration of war).
#pragma once

#include <cstdint>

#include "System/Date.h"

class CFile;

class CNationRelationEvent {
public:
    static constexpr int32_t RECORD_VERSION = 2;
    static constexpr int KIND_DECLARATION_OF_WAR = 5;

    // Write sets the version to 2.
    bool Write(CFile& file);
    // Versions 1 and 2; another version, or a record cut short, is a failed read (logged, file
    // marked): the list's reader discards the event.
    bool Read(CFile& file);

    bool operator==(const CNationRelationEvent& other) const;

    // Every int starts at 0, so an event never writes memory that nothing set.
    int32_t m_nVersion = 0;
    int32_t m_nKind = 0;
    CDate m_dateFirst;
    CDate m_dateSecond;
    int32_t m_nEventSpare1 = 0;
    int32_t m_nNationId1 = 0;
    int32_t m_nNationId2 = 0;
    int32_t m_nEventSpare2 = 0;
    int32_t m_nEventSpare3 = 0;
    int32_t m_nEventSpare4 = 0;
    int32_t m_nEventSpare5 = 0;
    int32_t m_nReason = 0;
};
