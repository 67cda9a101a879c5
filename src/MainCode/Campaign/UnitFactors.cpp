// UNITS_ factors of the troop kinds that the campaign model and the battle units share.
#include "MainCode/Campaign/UnitFactors.h"

float UNITS_GetTypeWeight(int nTroopKind)
{
    switch (nTroopKind) {
    case 1: return 1.5f;
    case 2: return 4.0f;
    case 3: return 5.0f;
    case 6: return 60.0f;
    case 8: return 200.0f;
    default: return 1.0f;
    }
}

float UNITS_GetMatchupFactor(int nTroopKind, int nCastleType)
{
    if ((nTroopKind == 1 && nCastleType == 1) || (nTroopKind == 2 && nCastleType == 3) ||
        (nTroopKind == 4 && nCastleType == 5))
        return 2.0f;
    if ((nTroopKind == 2 || nTroopKind == 3) && nCastleType == 7) return 3.0f;
    return 1.0f;
}

float UNITS_GetDefaultPersonFactor()
{
    return 50 * 0.01f + 0.5f;
}
