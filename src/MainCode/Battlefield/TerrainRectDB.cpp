// CTerrainRectDB: the 1000 object type slots and the reading and writing of the database file.
#include "MainCode/Battlefield/TerrainRectDB.h"

#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

// Keeps a fixed table of 1000 type records and moves its leading part to and from a file. The
// constructor gives every slot a default record whose id is its index, so GetRecord has an answer
// for each type in range before anything is read. Write and Read work on the slots below the
// stored count.
CTerrainRectDB::CTerrainRectDB()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CTerrainRectDB::CTerrainRectDB\n");
    m_apRecords.reserve(SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        auto pRecord = std::make_unique<CTerrainRectRecord>();
        pRecord->m_nTypeId = i;
        pRecord->m_aStates[0].m_bPresent = true;
        m_apRecords.push_back(std::move(pRecord));
    }
}

CTerrainRectDB::~CTerrainRectDB()
{
    LOG_Write(LOG_LEVEL_TRACE, "ctERRAINRectDB::~CTerrainRectDB()");
}

// The database keeps ownership. A pointer to a slot holds until Read replaces that slot's record
// after a failure, or until the database is destroyed.
CTerrainRectRecord* CTerrainRectDB::GetRecord(int nType) const
{
    if (nType < 0 || nType >= SLOT_COUNT)
        return nullptr;
    return m_apRecords[nType].get();
}

bool CTerrainRectDB::Write(CFile& file) const
{
    file.WriteValue<int32_t>(4);
    file.WriteValue<int32_t>(m_nCount);
    for (int i = 0; i < m_nCount && i < SLOT_COUNT; ++i)
        m_apRecords[i]->Write(file);
    return file.Ok();
}

bool CTerrainRectDB::Read(CFile& file)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CTerrainRectDB::Read\n");
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion))
    {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Terrain object database: cut short before its version\n");
        return false;
    }
    // Both versions take the same path from here on; the number serves only this check.
    if (nVersion < 3 || nVersion > 4)
    {
        LOG_Write(LOG_LEVEL_WARNING, "unkown version of tom file. (version == %d)\n", nVersion);
        file.SetFailed();
        return false;
    }
    int32_t nCount = 0;
    if (!file.ReadValue(nCount) || nCount < 0 || nCount > SLOT_COUNT)
    {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Terrain object database: record count %d refused (at most %d)\n",
                  static_cast<int>(nCount), SLOT_COUNT);
        file.SetFailed();
        m_nCount = 0;
        return false;
    }
    m_nCount = nCount;
    bool bFailed = false;
    // The loop runs on after a failure: no more records are read, but state 0 is still marked
    // present in the remaining slots below the count.
    for (int i = 0; i < nCount; ++i)
    {
        if (!bFailed && !m_apRecords[i]->Read(file))
        {
            LOG_Write(LOG_LEVEL_ERROR, "ERR_READ_TERR_FILE\n");
            bFailed = true;
            // A half-read type would give structures a mix of file values and defaults.
            m_apRecords[i] = std::make_unique<CTerrainRectRecord>();
            // A new record starts with type id 0, so the slot index has to be set again.
            m_apRecords[i]->m_nTypeId = i;
        }
        m_apRecords[i]->m_aStates[0].m_bPresent = true;
    }
    return !bFailed;
}
