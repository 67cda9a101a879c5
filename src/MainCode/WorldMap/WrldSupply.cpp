// CWrldSupply: the supplies that reach a castle's armies, the attrition of demoralised armies and the supply line.
#include "MainCode/WorldMap/WrldSupply.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

#include "DataStructures/PathMapInformation.h"
#include "Engine/DDScene.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"

namespace {

// One step of an army's supply path: four times the grid's cost into an enemy's zone of control,
// twice that into a city not of the army's clan.
double SupplyStepCost(const CCampaignData& campaign, const CWorldArmy& army, const CPt2i& from, const CPt2i& to)
{
    const CPathMapInformation& grid = *army.m_pGrid;
    const CPt2i toCell = grid.WorldToCell(to);
    double dCost = grid.GetStepCost(toCell, grid.WorldToCell(from));
    if (army.IsPointThreatened(to)) dCost *= 4.0;
    const CCastle* pCity = campaign.m_InfluenceMap.GetCityAtCell(toCell, false);
    const bool bOwn = pCity && pCity->GetNationID() == army.GetNationID();
    return bOwn ? dCost : dCost * 2.0;
}

void FillSupplyList(const CCampaignData& campaign, CWorldArmy& army, int64_t nShare)
{
    army.m_TempIds.clear();
    if (army.m_pGrid && army.m_PointsB.size() > 1) {
        double dTotal = 0.0;
        auto it = army.m_PointsB.begin();
        CPt2i previous = *it;
        for (++it; it != army.m_PointsB.end(); ++it) {
            dTotal += SupplyStepCost(campaign, army, previous, *it);
            army.m_TempIds.push_back(CWrldSupply::GetSupplyLeft(nShare, dTotal));
            previous = *it;
        }
    }
    if (army.m_TempIds.empty()) army.m_TempIds.push_back(0);
}

bool IsBasedAt(const CWorldArmy* pArmy, const CCastle& castle) { return pArmy && pArmy->m_pBaseCastle == &castle; }

bool IsOfClan(const CCastle& castle, int nClanId) { return nClanId == -1 || castle.GetNationID() == nClanId; }

} // namespace

int64_t CWrldSupply::GetSupplyShare(int nStock, int nArmies, int nStrength, int64_t nTotal)
{
    if (nArmies <= 0) return 0;
    const int64_t T = std::max<int64_t>(1, nTotal);
    // strength x stock x 3 needs more than 64 bits for the largest ints.
    const __int128 nByStrength = static_cast<__int128>(nStrength) * nStock * 3 / T;
    const __int128 nShare = int64_t(nStock) / nArmies / 4 + nByStrength;
    return static_cast<int64_t>(std::clamp<__int128>(nShare, INT64_MIN, INT64_MAX));
}

int CWrldSupply::GetSupplyLeft(int64_t nShare, double dCost)
{
    const double dLeft = std::floor(static_cast<double>(nShare) - dCost * (1.0 / 15.0) * 16.0 + 0.5);
    // A cost that is not a number leaves nothing to arrive.
    if (!(dLeft > 0.0)) return 0;
    return dLeft >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(dLeft);
}

void CWrldSupply::ComputeCastleSupply(CCampaignData& campaign, const CCastle& castle)
{
    // The castle's armies are walked twice rather than copied into a list of their own.
    int n = 0;
    int nTotal = 0;
    for (const CWorldArmy* pArmy : campaign.m_ArmyList)
        if (IsBasedAt(pArmy, castle)) {
            ++n;
            nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetStrength(true, true));
        }
    if (n == 0) return;
    const int64_t T = 4 * int64_t(nTotal);
    const int nStock = castle.m_Resource.m_nFoodInventory;
    for (CWorldArmy* pArmy : campaign.m_ArmyList)
        if (IsBasedAt(pArmy, castle))
            FillSupplyList(campaign, *pArmy, GetSupplyShare(nStock, n, pArmy->GetStrength(true, true), T));
}

void CWrldSupply::ComputeAllCastleSupply(CCampaignData& campaign, int nClanId)
{
    for (CCastle* pCastle : campaign.m_CastleList)
        if (pCastle && IsOfClan(*pCastle, nClanId)) ComputeCastleSupply(campaign, *pCastle);
}

void CWrldSupply::ApplyDemoralisedAttrition(CCampaignData& campaign, int nClanId)
{
    // Losses may take an army's last person and the army with him.
    const CWorldArmyList armies(campaign.m_ArmyList);
    for (CWorldArmy* pArmy : armies) {
        if (!pArmy || !campaign.m_ArmyList.Contains(pArmy)) continue;
        if (pArmy->GetMorale() > 0 || (nClanId != -1 && pArmy->GetNationID() != nClanId)) continue;
        pArmy->ApplyLosses(ATTRITION, 0);
    }
}

uint32_t CWrldSupply::GetSupplyLineColour(int s, int u)
{
    if (s >= u) return SUPPLY_LINE_FULL;
    if (u <= 0 || s <= 0) return 0;
    return static_cast<uint32_t>(int64_t(s) * 255 / u) * 65536u;
}

void CWrldSupply::ClearSupplyLines(CDDScene& scene, int& nLineCount)
{
    for (int i = 1; i <= nLineCount; ++i) scene.DeleteLine(SUPPLY_LINE_BASE_ID + i, true);
    nLineCount = 0;
}

void CWrldSupply::ShowSupplyLine(CDDScene& scene, const CWorldArmy* pSelected, bool bButtonOn, int& nLineCount)
{
    ClearSupplyLines(scene, nLineCount);
    if (!bButtonOn || !pSelected || pSelected->m_PointsB.empty()) return;
    const int u = pSelected->GetMonthlyUpkeep();
    const CIntList& supplies = pSelected->m_TempIds;
    auto itSupply = supplies.begin();
    auto it = pSelected->m_PointsB.begin();
    CPt2i previous = *it;
    for (++it; it != pSelected->m_PointsB.end(); ++it) {
        // A list shorter than the path (not yet recomputed) colours the rest as empty.
        const int s = itSupply != supplies.end() ? *itSupply++ : 0;
        const uint32_t nColour = supplies.empty() ? 0 : GetSupplyLineColour(s, u);
        CDDLine* pLine = scene.NewLine(SUPPLY_LINE_BASE_ID + nLineCount + 1, previous, *it, nColour, SUPPLY_LINE_LAYER);
        pLine->AddFlags(RENDER_FLAG_FIELD);
        ++nLineCount;
        previous = *it;
    }
}
