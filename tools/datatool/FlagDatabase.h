// datatool: the demo terrain object database with the two flag kinds the battle tools plant.
#pragma once

#include <string>

class CTerrainRectDB;

// The flag kinds of civilisations 6 and 9.
constexpr int DATATOOL_FLAG_KINDS[2] = {500, 504};

// Reads the battlefields' terrain object database into db; the reason when it does not load or lacks a flag
// kind, else empty.
std::string DATATOOL_LoadFlagDatabase(CTerrainRectDB& db);
