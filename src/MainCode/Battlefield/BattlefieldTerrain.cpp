// CBattlefield: the structures of the terrain object records and the category lists of the structures.
#include "MainCode/Battlefield/Battlefield.h"

#include <memory>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "System/File.h"
#include "System/Log.h"

// Builds structures from the map's terrain object records and sorts the battlefield's structures
// into category lists by their flags. InitTerrainObjects reads the type database, adds a CTerrain
// for each record that is not a mesh and has a database slot, then sets up states and cell
// entries. FinalizeTerrain works from m_Structures alone and empties the lists before it refills
// them, so it can be run again without doubling entries. One structure may stand in several lists.
void CBattlefield::InitTerrainObjects()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattlefield::InitTerrainObjects\n");
    const auto pDatabase = std::make_unique<CTerrainRectDB>();
    {
        CFile file;
        if (!file.Open(MapFileName(TERRAIN_OBJECT_DB_PATH).c_str(), "rb"))
        {
            LOG_Write(LOG_LEVEL_WARNING, "CBattlefield::InitTerrainObjects - error opening terrainobjdb\n");
            return;
        }
        // A database refused as a whole (version, count) makes no structures; a failing type only
        // leaves the later types at their defaults.
        if (!pDatabase->Read(file) && pDatabase->GetCount() == 0)
            return;
    }
    const CTerrainObjRecordList& records = m_BattlefieldInfo.m_TerrainObjRecords;
    for (int i = 0; i < records.GetCount(); ++i)
    {
        const CTerrainObjRecord* pRecord = records.GetAt(i);
        if (pRecord->m_nType == TERRAIN_TYPE_MESH)
            continue;
        if (!pDatabase->GetRecord(pRecord->m_nType))
        {
            LOG_Write(LOG_LEVEL_BAD_INPUT,
                      "CBattlefield::InitTerrainObjects - terrain object %d of type %d has no database slot; "
                      "skipped\n",
                      pRecord->m_nId, pRecord->m_nType);
            continue;
        }
        // The structure's id is the record's id plus 100: record 3 becomes structure 103.
        auto pTerrain = std::make_unique<CTerrain>(pRecord->m_nType, pRecord->m_nId + 100, pRecord->m_Facing,
                                                   pRecord->m_ptPosition, PT2I_NONE);
        pTerrain->m_nFlags = TERRAIN_DATABASE_OBJECT;
        m_Structures.Add(std::move(pTerrain));
    }
    // This walks all of m_Structures, so a structure that was there before the loop above is set
    // up as well if its type has a database record.
    for (CTerrain* pTerrain : m_Structures)
    {
        const CTerrainRectRecord* pType = pDatabase->GetRecord(pTerrain->m_nType);
        if (!pType)
            continue;
        pTerrain->InitStates(*pType, this);
        AddStructureToCells(pTerrain);
    }
}

void CBattlefield::FinalizeTerrain()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattlefield::FinalizeTerrain\n");
    for (CTerrainList& list : m_aCategoryLists)
        list.Clear();
    for (CTerrain* pTerrain : m_Structures)
    {
        const unsigned F = pTerrain->GetFlags();
        const auto Add = [pTerrain, this](ETerrainCategory category) { m_aCategoryLists[category].Add(pTerrain); };
        if (F & 0x300000)
        {
            Add(TERRAIN_LIST_GATES);
            Add(TERRAIN_LIST_OBSTACLES);
        }
        // The wall bits 0x1C000000 are part of this mask, so a wall is also an obstacle. Flags of
        // 0x4000002, for example, put a structure into the obstacles, the walls and, by bit 0x2,
        // the keeps.
        if (F & (0x1C080008 | 0x10 | 0x2 | 0x80 | 0x4))
        {
            Add(TERRAIN_LIST_OBSTACLES);
            if (F & 0x1C000000)
                Add(TERRAIN_LIST_WALLS);
        }
        if (F & 0x20)
            Add(TERRAIN_LIST_PLATFORMS);
        if (F & 0x20000)
            Add(TERRAIN_LIST_BIT_20000);
        if (F & 0x40)
            Add(TERRAIN_LIST_SWAY);
        if (F & 0x2000000)
            Add(TERRAIN_LIST_BIT_2000000);
        if (F & 0x40000000)
            Add(TERRAIN_LIST_LADDERS);
        if (F & 0x2)
            Add(TERRAIN_LIST_KEEPS);
    }
}
