// CTerrainRectRecord: reading and writing one terrain object type of the object database.
#include "MainCode/Battlefield/TerrainRectRecord.h"

#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

// Stores one type as a plain sequence of values: the version, three flag bytes, ten integers, the
// name, the states, two more integers and three point lists. Read must take the values in the
// order in which Write puts them, because nothing in the data tells one from another. Each state
// carries and checks a version of its own, separate from the record's.
bool CTerrainRectRecord::Write(CFile& file) const
{
    file.WriteValue<int32_t>(VERSION);
    for (const bool b : {m_bSpare, m_bDestructible, m_bSolid})
        file.WriteValue<uint8_t>(b ? 1 : 0);
    for (const int32_t n : {m_nHitPoints, m_nThirdValue, m_nStrength, m_ptReference.x, m_ptReference.y, m_ptSecond.x,
                            m_ptSecond.y, m_nFurtherA, m_nFurtherB, m_nFirstValue})
        file.WriteValue(n);
    file.Write(m_acName.data(), NAME_BYTES);
    for (const CTerrainStateRecord& state : m_aStates)
        state.Write(file);
    file.WriteValue<int32_t>(m_nValueA);
    file.WriteValue<int32_t>(m_nValueB);
    for (const CPt2iList& list : m_aPointLists)
        list.Write(file);
    return file.Ok();
}

bool CTerrainRectRecord::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion))
        return false;
    if (nVersion != VERSION)
    {
        LOG_Write(LOG_LEVEL_ERROR, "CTerrainRectRecord::Read() - read in invalid version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    uint8_t aBytes[3] = {};
    file.Read(aBytes, sizeof aBytes);
    // Any non-zero byte counts as true, so a stored 2 is written back as 1.
    m_bSpare = aBytes[0] != 0;
    m_bDestructible = aBytes[1] != 0;
    m_bSolid = aBytes[2] != 0;
    for (int* p : {&m_nHitPoints, &m_nThirdValue, &m_nStrength, &m_ptReference.x, &m_ptReference.y, &m_ptSecond.x,
                   &m_ptSecond.y, &m_nFurtherA, &m_nFurtherB, &m_nFirstValue})
        file.ReadValue(*p);
    // Exactly 256 bytes are taken as they are; no terminator is added.
    file.Read(m_acName.data(), NAME_BYTES);
    for (int k = 0; k < STATE_COUNT; ++k)
    {
        if (!m_aStates[k].Read(file))
        {
            LOG_Write(LOG_LEVEL_ERROR, "CTerrainRectRecord::Read() - error reading in state %d\n", k);
            file.SetFailed();
            return false;
        }
    }
    file.ReadValue(m_nValueA);
    file.ReadValue(m_nValueB);
    for (CPt2iList& list : m_aPointLists)
    {
        list.clear();
        // A failing list marks the file instead of returning, so the check below logs the broken
        // record and refuses it.
        if (!list.Read(file))
            file.SetFailed();
    }
    if (!file.Ok())
    {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CTerrainRectRecord::Read() - record cut short or broken\n");
        return false;
    }
    return true;
}
