// CNationRelationEvent: a pending change of one clan's relation to another (a declaration of war).
#include "MainCode/Persons/NationRelationEvent.h"

#include <initializer_list>

#include "System/File.h"
#include "System/Log.h"

// Stores, restores and compares one event between two nations. The record holds the version, the
// kind, two dates and a run of ints with the reason last, and Read follows the same order. The
// reason exists only from version 2, which is why it must stay at the end.
bool CNationRelationEvent::Write(CFile& file)
{
    m_nVersion = RECORD_VERSION;
    file.WriteValue(m_nVersion);
    file.WriteValue(m_nKind);
    m_dateFirst.Write(file);
    m_dateSecond.Write(file);
    for (int32_t n : {m_nEventSpare1, m_nNationId1, m_nNationId2, m_nEventSpare2, m_nEventSpare3, m_nEventSpare4,
                      m_nEventSpare5, m_nReason})
        file.WriteValue(n);
    return true;
}

bool CNationRelationEvent::Read(CFile& file)
{
    // Fields are read straight into the event, with no copy as a fallback, so after a failure it
    // may be partly overwritten.
    if (!file.ReadValue(m_nVersion)) return false;
    if (m_nVersion != 1 && m_nVersion != 2) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Relation event in \"%s\": unknown version %d\n", file.GetPath().c_str(),
                  m_nVersion);
        file.SetFailed();
        return false;
    }
    file.ReadValue(m_nKind);
    // If the first date fails, the second is not read at all; the mark makes the Ok() test below
    // reject the event.
    if (!m_dateFirst.Read(file) || !m_dateSecond.Read(file)) file.SetFailed();
    for (int32_t* p : {&m_nEventSpare1, &m_nNationId1, &m_nNationId2, &m_nEventSpare2, &m_nEventSpare3,
                       &m_nEventSpare4, &m_nEventSpare5})
        file.ReadValue(*p);
    // A version 1 record leaves the reason as it was, which is 0 in a new event.
    if (m_nVersion >= 2) file.ReadValue(m_nReason);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Relation event in \"%s\": cut short or a broken date\n",
                  file.GetPath().c_str());
        return false;
    }
    return true;
}

// Dates are compared by year and month only, and the version is left out, so an event read from
// version 1 can equal one of version 2 with reason 0.
bool CNationRelationEvent::operator==(const CNationRelationEvent& other) const
{
    return m_nKind == other.m_nKind && m_dateFirst.GetYear() == other.m_dateFirst.GetYear() &&
           m_dateFirst.GetMonth() == other.m_dateFirst.GetMonth() &&
           m_dateSecond.GetYear() == other.m_dateSecond.GetYear() &&
           m_dateSecond.GetMonth() == other.m_dateSecond.GetMonth() && m_nEventSpare1 == other.m_nEventSpare1 &&
           m_nNationId1 == other.m_nNationId1 && m_nNationId2 == other.m_nNationId2 &&
           m_nEventSpare2 == other.m_nEventSpare2 && m_nEventSpare3 == other.m_nEventSpare3 &&
           m_nEventSpare4 == other.m_nEventSpare4 && m_nEventSpare5 == other.m_nEventSpare5 &&
           m_nReason == other.m_nReason;
}
