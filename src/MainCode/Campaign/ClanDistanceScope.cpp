// CClanDistanceScope: the least travel cost between two clans' castles, kept while the computer turn runs.
#include "MainCode/Campaign/ClanDistanceScope.h"

#include <algorithm>
#include <climits>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"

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
    const int nDistance = Compute(mine, theirs);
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
