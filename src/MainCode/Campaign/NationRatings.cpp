// CNation: the clan's ratings of its castles, each mapped to 0..1.
#include "MainCode/Campaign/Nation.h"

#include <algorithm>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"

namespace {
// Population-weighted sums over the clan's castles; false without people.
template <typename TValueFn>
bool WeightedAverage(const CCastleList& castles, TValueFn value, double& dAverage)
{
    double dWeighted = 0.0;
    double dPopulation = 0.0;
    for (const CCastle* pCastle : castles) {
        if (!pCastle) continue;
        dWeighted += value(pCastle);
        dPopulation += pCastle->GetPopulation();
    }
    if (dPopulation <= 0.0) return false;
    dAverage = dWeighted / dPopulation;
    return true;
}
} // namespace

double CNation::GetStockRating() const
{
    double s = 0.0;
    if (!WeightedAverage(m_Castles, [](const CCastle* p) { return static_cast<double>(p->m_nStock); }, s)) return 0.0;
    return s < 1.0 ? s : 1.0;
}

double CNation::GetLoyaltyRating() const
{
    double x = 0.0;
    if (!WeightedAverage(
            m_Castles, [](const CCastle* p) { return static_cast<double>(p->m_nLoyalty) * p->GetPopulation(); }, x))
        return 0.0;
    if (x >= 100) x = 100;
    return (std::max(x, 0.01) - 0.01) * 0.010001000100010001;
}

double CNation::GetOutputRating() const
{
    double x = 0.0;
    // The output of a castle counts as the truncated product of its output rate and population.
    if (!WeightedAverage(
            m_Castles,
            [](const CCastle* p) {
                return static_cast<double>(CAMPAIGN_Trunc(p->m_Resource.m_dOutputRate * p->GetPopulation()));
            },
            x))
        return 0.0;
    if (x >= 0.14) x = 0.14;
    return (std::max(x, 0.001) - 0.001) * 7.194244604316546;
}
