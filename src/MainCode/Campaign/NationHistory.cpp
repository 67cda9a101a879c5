// CNationHistory: a clan's running history: its reign record plus the windows of recent refusals,
// peace treaties and broken treaties.
#include "MainCode/Campaign/NationHistory.h"

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

void CNationHistory::AdvanceTurn()
{
    // The new entry goes in before the cut, so a full list of 8 grows to 9 and loses its oldest.
    // The broken treaties get no entry here and are only cut.
    m_RefusalList.push_back(-1);
    m_PeaceList.push_back(-1);
    while (m_RefusalList.size() > 8) m_RefusalList.PopFront();
    while (m_PeaceList.size() > 6) m_PeaceList.PopFront();
    while (m_BrokenTreatyList.size() > 6) m_BrokenTreatyList.PopFront();
}

bool CNationHistory::Write(CFile& file) const
{
    // Read depends on this order. Lists that came with later versions stand at the end, so an
    // older record is simply a shorter one.
    CHistory::Write(file);
    file.WriteValue(NATION_HISTORY_VERSION);
    m_PopulationHistory.Write(file);
    m_RefusalList.Write(file);
    m_FifthList.Write(file);
    m_PeaceList.Write(file);
    m_BrokenTreatyList.Write(file);
    return file.Ok();
}

bool CNationHistory::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!CHistory::Read(file)) return RECORD_Fail(file, "Clan history", nStart, "broken reign record");
    const unsigned nVersionAt = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Clan history", nVersionAt, "cut short");
    if (nVersion < 1 || nVersion > NATION_HISTORY_VERSION)
        return RECORD_FailVersion(file, "Clan history", nVersionAt, nVersion);
    RECORD_Need(file, m_PopulationHistory.Read(file));
    // Lists that an older version lacks are not touched and keep what the object already held,
    // which is nothing in a new one.
    if (nVersion >= 2) {
        RECORD_Need(file, m_RefusalList.Read(file));
        RECORD_Need(file, m_FifthList.Read(file));
    }
    if (nVersion >= 3) RECORD_Need(file, m_PeaceList.Read(file));
    if (nVersion >= 4) RECORD_Need(file, m_BrokenTreatyList.Read(file));
    return RECORD_Finish(file, "Clan history", nStart);
}
