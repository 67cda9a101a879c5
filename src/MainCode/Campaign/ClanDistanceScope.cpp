// CClanDistanceScope: the least travel cost between two clans' castles, kept while the computer turn runs.
#include "MainCode/Campaign/ClanDistanceScope.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"

namespace {
CClanDistanceScope* s_pOpen = nullptr;
} // namespace

CClanDistanceScope::CClanDistanceScope(const CCampaignData& campaign) : m_pCampaign(&campaign), m_bOpen(!s_pOpen)
{
    if (m_bOpen) s_pOpen = this;
}

CClanDistanceScope::~CClanDistanceScope()
{
    if (m_bOpen) s_pOpen = nullptr;
}

int CClanDistanceScope::GetMinCastleDistance(const CCampaignData* pCampaign, const CCastleList& mine,
                                             const CCastleList& theirs)
{
    if (!s_pOpen || !pCampaign || s_pOpen->m_pCampaign != pCampaign) return Compute(mine, theirs);
    const auto key = std::make_pair(mine.GetStamp(), theirs.GetStamp());
    const auto it = s_pOpen->m_Distances.find(key);
    if (it != s_pOpen->m_Distances.end()) return it->second;
    const int nDistance = ComputeByCityCosts(*pCampaign, mine, theirs, s_pOpen->m_Ends);
    s_pOpen->m_Distances.emplace(key, nDistance);
    return nDistance;
}

int CClanDistanceScope::Compute(const CCastleList& mine, const CCastleList& theirs)
{
    int nBest = INT_MAX;
    for (const CCastle* pMine : mine)
        for (const CCastle* pTheirs : theirs)
            if (pMine && pTheirs) nBest = std::min(nBest, CAMPAIGN_Trunc(pMine->GetMoveCostFrom(pTheirs)));
    return nBest;
}

// The cost of a pair is read from the influence map's costs between cities where it keeps them, and
// worked out by the castle otherwise; each castle's city and cell are looked up once, not once a pair.
int CClanDistanceScope::ComputeByCityCosts(const CCampaignData& campaign, const CCastleList& mine,
                                           const CCastleList& theirs, std::vector<SEnd>& ends)
{
    const CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    ends.clear();
    for (const CCastle* pMine : mine)
        if (pMine)
            ends.push_back({pMine, map.GetCityIndex(pMine->m_nId),
                            map.GetCellIndex(campaign.m_LandPathMap.WorldToCell(pMine->GetPosition()))});
    int nBest = INT_MAX;
    for (const CCastle* pTheirs : theirs) {
        if (!pTheirs) continue;
        const int nFrom = pTheirs->m_pCampaign == &campaign ? map.GetCityIndex(pTheirs->m_nId) : -1;
        for (const SEnd& end : ends) {
            uint16_t nCost = 0;
            const int nDistance = nFrom >= 0 && map.GetCostToCityCell(nFrom, end.nCity, end.nCell, nCost)
                                      ? CWrldInfluenceMap::TRAVEL_COST_FACTOR * nCost
                                      : CAMPAIGN_Trunc(end.pCastle->GetMoveCostFrom(pTheirs));
            nBest = std::min(nBest, nDistance);
        }
    }
    return nBest;
}
