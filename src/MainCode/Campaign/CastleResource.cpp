// CCastleResource: a castle's troop stocks per troop kind.
#include "CastleResource.h"

#include <initializer_list>

#include "CampaignMath.h"
#include "UnitFactors.h"

int CCastleResource::GetTroopStrength(bool bWeighted, bool bIncludeKind8, int nCastleType) const
{
    float fSum = 0.0f;
    int nPlain = 0;
    for (int nKind : {1, 0, 2, 4, 6, 8}) {
        if (nKind == 8 && !bIncludeKind8) continue;
        nPlain = CAMPAIGN_AddClamped(nPlain, m_anStock[nKind]);
        fSum += static_cast<float>(m_anStock[nKind]) * UNITS_GetTypeWeight(nKind) *
                UNITS_GetMatchupFactor(nKind, nCastleType);
    }
    return bWeighted ? CAMPAIGN_Trunc(static_cast<double>(fSum) + 0.5) : nPlain;
}

int CCastleResource::GetStockForUnitType(int nUnitType) const
{
    switch (nUnitType) {
    case 0:
    case 2: return m_anStock[0];
    case 1:
    case 3:
    case 4:
    case 6:
    case 8: return m_anStock[nUnitType];
    default: return -1;
    }
}
