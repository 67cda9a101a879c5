// datatool: loading the terrain object database that the battle tools' flags come from.
#include "FlagDatabase.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "System/File.h"

std::string DATATOOL_LoadFlagDatabase(CTerrainRectDB& db)
{
    CFile file;
    if (!file.Open(CBattlefield::MapFileName(CBattlefield::TERRAIN_OBJECT_DB_PATH).c_str(), "rb") || !db.Read(file))
        return "the terrain object database does not load";
    for (int nKind : DATATOOL_FLAG_KINDS)
        if (nKind >= db.GetCount()) return "the terrain object database has no flag kind " + std::to_string(nKind);
    return {};
}
