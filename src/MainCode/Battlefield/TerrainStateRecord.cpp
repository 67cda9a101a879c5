// CTerrainStateRecord: reading and writing one stored state of a terrain object type.
#include "MainCode/Battlefield/TerrainStateRecord.h"

#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

// Stores one state in 191 bytes: 4 for the version, 3 for the flags, 24 for six integers and 160
// for ten rectangles. Read must follow the order of Write, in which the last frame comes before
// the first.
bool CTerrainStateRecord::Write(CFile& file) const
{
    file.WriteValue<int32_t>(VERSION);
    file.WriteValue<uint8_t>(m_bAnimated ? 1 : 0);
    file.WriteValue<uint8_t>(m_bLoop ? 1 : 0);
    file.WriteValue<uint8_t>(m_bPresent ? 1 : 0);
    for (const int32_t n : {m_nDisplayA, m_nLastFrame, m_nDisplayB, m_nFirstFrame, m_nDisplayC, m_nHitChance})
        file.WriteValue(n);
    for (const CRect& rc : m_aFootprint)
        for (const int32_t n : {rc.left, rc.top, rc.right, rc.bottom})
            file.WriteValue(n);
    return file.Ok();
}

bool CTerrainStateRecord::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion))
        return false;
    if (nVersion != VERSION)
    {
        LOG_Write(LOG_LEVEL_WARNING, "CTerrainStateRecord::Read() - error: read in invalid version: %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    uint8_t aBytes[3] = {};
    file.Read(aBytes, sizeof aBytes);
    m_bAnimated = aBytes[0] != 0;
    m_bLoop = aBytes[1] != 0;
    m_bPresent = aBytes[2] != 0;
    for (int* p : {&m_nDisplayA, &m_nLastFrame, &m_nDisplayB, &m_nFirstFrame, &m_nDisplayC, &m_nHitChance})
        file.ReadValue(*p);
    for (CRect& rc : m_aFootprint)
        for (int* p : {&rc.left, &rc.top, &rc.right, &rc.bottom})
            file.ReadValue(*p);
    // The single reads above are not tested one by one; this answer stands for them all. On false
    // the state may already hold some of the file's values.
    return file.Ok();
}
