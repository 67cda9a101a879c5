// Fuzz target: the terrain object database, then the structures the battle builds from what was read
// (states, a few frames, a destroying blow).
#include <memory>

#include "FuzzInput.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CTerrainRectDB db;
    db.Read(file);
    CBattlefield field;
    field.InitCells(2000, 2000, 100);
    for (int nType = 0; nType < db.GetCount() && nType < 16; ++nType)
    {
        auto pTerrain = std::make_unique<CTerrain>(nType, nType + 100, COrientation(), CPt2i(1000, 1000), PT2I_NONE);
        pTerrain->m_nFlags = TERRAIN_DATABASE_OBJECT;
        pTerrain->InitStates(*db.GetRecord(nType), &field);
        field.AddStructureToCells(pTerrain.get());
        for (int i = 0; i < 4; ++i)
            pTerrain->Update();
        pTerrain->TakeDamage(1000, nullptr);
        for (int i = 0; i < 4; ++i)
            pTerrain->Update();
        field.Reset();
    }
    CFile out;
    out.OpenMemoryWrite();
    db.Write(out);
    return 0;
}
