// The demo campaign's move-cost table, flooded over its land grid, and the name lists of the regions
// its castles lie in.
#include <algorithm>
#include <cfloat>
#include <set>
#include <string>

#include "DataStructures/PathFinder.h"
#include "DataStructures/PathMapInformation.h"
#include "DataStructures/UIntMap.h"
#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/RegionNameList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "System/File.h"

namespace {
const char* const MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
const char* const MOVE_COST_TABLE_PATH = "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable0.tbl";
// Regions whose list is drawn against the one that many regions fall back on.
const char* const FALLBACK_LIST = "name list greek.txt";

std::string Section(const char* pszTitle, std::initializer_list<const char*> names)
{
    std::string text = std::string("[") + pszTitle + "]\r\n-- names --\r\n" + std::to_string(names.size()) + "\r\n";
    for (const char* pszName : names) text += std::string(pszName) + "\r\n";
    return text;
}

// The sections in the order a man's and a woman's names are searched for.
std::string NameListText()
{
    return Section("Personal Name Male", {"Arvid", "Bram", "Corin", "Dorran", "Evander", "Fenn", "Gorik", "Harl"}) +
           Section("Personal Name Female", {"Ailsa", "Brenna", "Catrin", "Delia", "Elowen", "Fia"}) +
           Section("Family Name Male", {"Ashworth", "Blackmere", "Coldwell", "Dunholt", "Eastbrook", "Fallon"}) +
           Section("Family Name Female", {"Ashworth", "Blackmere", "Coldwell", "Dunholt"}) +
           Section("Other Name Male", {"the Elder", "the Bold", "the Quiet"});
}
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

bool DEMO_WriteRegionNameLists()
{
    CCampaignDataList list;
    if (!list.ReadFile(MASTER_LIST_PATH, nullptr) || !list.FindByID(0))
        return DEMO_Fail("cannot read back %s", MASTER_LIST_PATH);
    std::set<std::string> files{FALLBACK_LIST};
    for (const CCastle* pCastle : list.FindByID(0)->m_CastleList) {
        uint8_t bRoman = 0;
        int nCode = 0;
        const char* pszList = pCastle ? GetRegionNameList(pCastle->m_nRegion, bRoman, nCode) : "";
        if (pszList[0]) files.insert(pszList);
    }
    const std::string text = NameListText();
    for (const std::string& name : files) {
        const std::string path = "data\\cmn\\" + name;
        if (!DEMO_PrepareFile(path)) return false;
        CFile file;
        if (!file.Open(path.c_str(), "wb") || !file.Write(text.data(), static_cast<unsigned>(text.size())) ||
            !file.Close())
            return DEMO_Fail("cannot write %s", path.c_str());
    }
    return true;
}
