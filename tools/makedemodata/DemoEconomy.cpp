// The demo campaign's move-cost table: each castle's travel costs flooded over the land grid.
#include <algorithm>
#include <cfloat>

#include "DataStructures/PathFinder.h"
#include "DataStructures/PathMapInformation.h"
#include "DataStructures/UIntMap.h"
#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "System/File.h"

namespace {
const char* const MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
const char* const MOVE_COST_TABLE_PATH = "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable0.tbl";
} // namespace

bool DEMO_WriteMoveCostTable()
{
    CCampaignDataList list;
    if (!list.ReadFile(MASTER_LIST_PATH, nullptr) || !list.FindByID(0))
        return DEMO_Fail("cannot read back %s", MASTER_LIST_PATH);
    CCampaignData& campaign = *list.FindByID(0);
    CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    map.Init(&campaign.m_LandPathMap, &campaign.m_NationList, &campaign.m_CastleList);
    // Open country everywhere: one cost unit a step along a row or a column.
    CPathMapInformation& grid = campaign.m_LandPathMap;
    for (int y = 0; y < grid.GetRows(); ++y)
        for (int x = 0; x < grid.GetColumns(); ++x) grid.SetCell(CPt2i(x, y), 1);
    CPathFinder finder(1 << 30);
    for (int nCity = 0; nCity < map.GetCityCount(); ++nCity) {
        CUIntMap costs;
        finder.ComputeCosts(map.GetCity(nCity)->GetPosition(), DBL_MAX, costs, campaign.m_LandPathMap);
        for (const auto& [nCell, nCost] : costs)
            map.SetMoveCostByIndex(nCity, static_cast<int>(nCell), static_cast<uint16_t>(std::clamp(nCost, 0, 65535)));
    }
    if (!DEMO_PrepareFile(MOVE_COST_TABLE_PATH)) return false;
    CFile file;
    if (!file.Open(MOVE_COST_TABLE_PATH, "wb") || !map.WriteAll(file) || !file.Close())
        return DEMO_Fail("cannot write %s", MOVE_COST_TABLE_PATH);
    return true;
}
