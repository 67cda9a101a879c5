// datatool economy: runs a campaign's seasons headless (food and tax, the castles' turn, the date and
// construction) and prints one line per season.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {
constexpr const char* MOVE_COST_TABLE = "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable0.tbl";

// A whole decimal number within the bounds, nothing else.
bool ParseNumber(const char* pszText, long long nMin, long long nMax, long long& nValue)
{
    if (!pszText || !*pszText) return false;
    char* pEnd = nullptr;
    errno = 0;
    nValue = std::strtoll(pszText, &pEnd, 10);
    return errno == 0 && *pEnd == '\0' && nValue >= nMin && nValue <= nMax;
}

long long SumCapitalsGold(const CCampaignData& campaign)
{
    long long nGold = 0;
    for (const CNation* pNation : campaign.m_NationList) {
        const CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
        if (pCapital) nGold += pCapital->m_Resource.m_nGold;
    }
    return nGold;
}

void PrintTurn(const CCampaignData& campaign, int nTurn)
{
    std::printf("turn=%d date=%d/%d gold=%lld alive=%d draws=%d\n", nTurn, campaign.m_CampaignMonth.GetYear(),
                campaign.m_CampaignMonth.GetMonth(), SumCapitalsGold(campaign),
                campaign.m_PersonList.CountAlive(true, false), MATH_GetRandomDrawCount());
}

// The influence map as the world map sets it up: the land grid, the cost tables read, partitioned.
bool LoadInfluenceMap(CCampaignData& campaign)
{
    CFile file;
    if (!file.Open(MOVE_COST_TABLE, "rb")) {
        DATATOOL_Fail("the move-cost table '%s' was not found", MOVE_COST_TABLE);
        return false;
    }
    campaign.m_InfluenceMap.Init(&campaign.m_LandPathMap, &campaign.m_NationList, &campaign.m_CastleList);
    RECORD_ResetFirstFailure();
    if (!campaign.m_InfluenceMap.ReadAll(file)) {
        const std::string& reason = RECORD_GetFirstFailure();
        DATATOOL_Fail("'%s' is refused: %s", MOVE_COST_TABLE, reason.empty() ? "it does not read" : reason.c_str());
        return false;
    }
    campaign.m_InfluenceMap.ComputeNearestCities();
    campaign.m_CastleList.BuildNearbyLists();
    return true;
}
} // namespace

int DATATOOL_Economy(int argc, char** argv)
{
    long long nCampaignId = 0;
    long long nSeed = 0;
    long long nSeasons = 0;
    if (argc != 4 || !ParseNumber(argv[1], -2147483647LL - 1, 2147483647LL, nCampaignId) ||
        !ParseNumber(argv[2], 0, 4294967295LL, nSeed) || !ParseNumber(argv[3], 0, 1000, nSeasons))
        return DATATOOL_Fail("usage: datatool economy FILE CAMPAIGN_ID SEED(0..4294967295) N(0..1000)");
    if (!PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
    RECORD_ResetFirstFailure();
    CCampaignDataList list;
    if (!list.ReadFile(argv[0], nullptr)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return DATATOOL_Fail("'%s' is refused: %s", argv[0], reason.empty() ? "it does not read" : reason.c_str());
    }
    CCampaignData* pCampaign = list.FindByID(static_cast<int>(nCampaignId));
    if (!pCampaign) return DATATOOL_Fail("'%s' holds no campaign %lld", argv[0], nCampaignId);
    if (!LoadInfluenceMap(*pCampaign)) return 1;
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    PrintTurn(*pCampaign, 0);
    for (int nTurn = 1; nTurn <= nSeasons; ++nTurn) {
        pCampaign->m_CastleList.UpdateFoodAndTax(-1, 1.0);
        pCampaign->m_CastleList.UpdateTurn(-1, 1.0);
        for (int n = 0; n < 3; ++n) pCampaign->m_CampaignMonth.AdvanceMonth();
        pCampaign->m_CastleList.UpdateConstruction();
        PrintTurn(*pCampaign, nTurn);
    }
    return 0;
}
