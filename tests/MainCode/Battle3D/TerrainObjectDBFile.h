// The terrain object database that the battle mode reads as it starts, written into a test's folder: the
// flags' kinds 500 to 504, each with its own hit points (100 + kind - 500).
#pragma once

#include <string>

#include "MainCode/Battlefield/TerrainRectDB.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"
#include "System/File.h"

inline bool TEST_WriteTerrainObjectDB(const CTempFolder& folder)
{
    CTerrainRectDB db;
    db.SetCount(505);
    for (int nKind = 500; nKind <= 504; ++nKind) {
        CTerrainRectRecord& flag = *db.GetRecord(nKind);
        flag.m_bDestructible = true;
        flag.m_nHitPoints = 100 + nKind - 500;
    }
    CFile memory;
    if (!memory.OpenMemoryWrite() || !db.Write(memory)) return false;
    const std::vector<uint8_t>& bytes = memory.GetMemory();
    folder.MakeFile("data/bttl/bttl_data_TerrainObjDB.tom", std::string(bytes.begin(), bytes.end()));
    PLAT_ForgetFolders();
    return true;
}
