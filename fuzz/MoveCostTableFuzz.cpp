// Fuzz target: a move-cost table file (every city's costs and routes) read onto a small world grid.
#include <memory>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"

namespace {

// Three cities (castle ids 7, 3, 9) on a grid of 4 x 3 cells of 15 units, made once.
struct SWorld {
    CPathMapInformation grid;
    std::vector<std::unique_ptr<CCastle>> castles;
    CCastleList cities;
    CNationList nations;
    SWorld()
    {
        grid.Init(60, 45, 15, 15, 2, true, 16);
        for (int nId : {7, 3, 9}) {
            castles.push_back(std::make_unique<CCastle>());
            castles.back()->m_nId = nId;
            cities.Add(castles.back().get());
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static SWorld* s_pWorld = new SWorld;
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CWrldInfluenceMap map;
    map.Init(&s_pWorld->grid, &s_pWorld->nations, &s_pWorld->cities);
    if (!map.ReadAll(file)) return 0;
    // What was read answers every query within the map.
    for (int i = 0; i < map.GetCityCount(); ++i)
        for (int j = 0; j < map.GetCityCount(); ++j)
            for (int k = 0; k < map.GetRouteLength(i, j); ++k) map.GetRoutePoint(i, j, k);
    return 0;
}
