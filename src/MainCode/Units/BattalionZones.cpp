// CBattalion: the layout of its six sensing zones by kind, current order, weather and the division's formation.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/battalion.h"
#include "System/Log.h"

namespace {

// One zone of a recipe: its factor and whether the far rectangle replaces the joined one.
struct SZoneReach {
    double dFactor;
    bool bReplace;
};

// The reach of zones 3, 0, 2, 4 and 5, in that order (zone 1 lies around the battalion).
struct SZoneRecipe {
    SZoneReach aZones[5];
};

constexpr int ZONE_ORDER[5] = {3, 0, 2, 4, 5};
// Eighths of a turn from the heading, per zone 0 to 5 (zone 1 unused).
constexpr int ZONE_DIRECTION[6] = {0, 0, 4, 0, 6, 2};

// F for the front zones, R for the rear and S for the sides.
struct SReachFactors {
    double dFront;
    double dRear;
    double dSide;
};

// The recipe of the kind and order type; false for a kind without zones.
bool ChooseRecipe(int nKind, int nOrderType, const SReachFactors& f, SZoneRecipe& recipe)
{
    const bool bAttack = nOrderType == 2;
    const bool bPush = nOrderType == 4 || nOrderType == 0x20000;
    const bool bMove = nOrderType == 32 || nOrderType == 256;
    const bool bWheel = nOrderType == 0x10000;
    const double F = f.dFront, R = f.dRear, S = f.dSide;
    if (nKind == 0 || nKind == 1) {
        if (bAttack)
            recipe = {{{1.6 * F, false}, {F, false}, {0.6 * R, false}, {0.7 * S, false}, {0.7 * S, false}}};
        else if (bPush)
            recipe = {{{1.6 * F, false}, {F, false}, {0.5 * R, false}, {0.3 * S, false}, {0.3 * S, false}}};
        else if (bMove)
            recipe = {{{0.5, true}, {0.3, false}, {0.2, false}, {0.2, false}, {0.2, false}}};
        else if (bWheel)
            recipe = {{{1.2, true}, {0.7, false}, {0.8, false}, {1.0, false}, {1.0, false}}};
        else
            recipe = {{{1.25, true}, {1.0, false}, {0.8, false}, {1.0, false}, {1.0, false}}};
        return true;
    }
    if (nKind == 3 || nKind == 6) {
        if (bWheel)
            recipe = {{{1.7, false}, {1.0, false}, {0.8, false}, {1.0, false}, {1.0, false}}};
        else
            recipe = {{{6.0, false}, {3.0, false}, {1.0, false}, {1.2, false}, {1.2, false}}};
        return true;
    }
    if (nKind == 2 || nKind == 4 || nKind == 7) {
        if (bAttack)
            recipe = {{{5 * F, false}, {1.4 * F, false}, {0.3 * R, false}, {0.6 * S, false}, {0.6 * S, false}}};
        else if (bPush)
            recipe = {{{5 * F, false}, {1.5 * F, false}, {0.3 * R, false}, {0.3 * S, false}, {0.3 * S, false}}};
        else if (bMove)
            recipe = {{{0.5, false}, {0.3, false}, {0.2, false}, {0.2, false}, {0.2, false}}};
        else if (bWheel)
            recipe = {{{1.2 * F, false}, {0.5 * F, false}, {0.8 * R, false}, {S, false}, {S, false}}};
        else
            recipe = {{{2.5, false}, {1.4, false}, {1.0, false}, {1.3, false}, {1.3, false}}};
        return true;
    }
    return false;
}

SReachFactors GetReachFactors(const CBattalion& battalion)
{
    const double dVisibility = battalion.m_pArmy ? battalion.m_pArmy->GetBattlefieldFactor() : 1.0;
    SReachFactors f{dVisibility + 0.1, dVisibility + 0.1, dVisibility + 0.1};
    const CDivFormation* pFormation = battalion.m_pDivision ? battalion.m_pDivision->m_pFormation : nullptr;
    if (pFormation == nullptr)
        return f;
    const int nId = pFormation->GetID();
    if (nId == 8 || nId == -999) {
        f.dRear = f.dSide = f.dFront * 0.2;
    } else if (nId == 19) {
        f.dRear = f.dFront * 0.8;
        f.dSide = f.dFront * 0.3;
    }
    return f;
}

} // namespace

void CBattalion::LayOutZones(const CRect& base)
{
    if (m_bOutOfPlay)
        return;
    for (CUnitList(&group)[3] : m_ZoneUnits)
        for (CUnitList& list : group)
            list.Clear();
    SZoneRecipe recipe{};
    if (!ChooseRecipe(m_nKind, m_CurrentOrder.m_nType, GetReachFactors(*this), recipe)) {
        LOG_Write(LOG_LEVEL_WARNING, "ERR_WRONG_BATT_TYPE_BATT");
        return;
    }
    const bool bDegenerate = base.left == base.right && base.top == base.bottom;
    const CRect core = bDegenerate ? GetBattalionConcentrationRect() : base;
    CRect zones[ZONE_COUNT];
    for (int i = 0; i < 5; ++i) {
        const int nZone = ZONE_ORDER[i];
        const COrientation offset(8, ZONE_DIRECTION[nZone]);
        zones[nZone] = GetDirectionalZoneRect(offset, recipe.aZones[i].dFactor, recipe.aZones[i].bReplace, core);
        if (i == 1)
            zones[1] = GetAroundZoneRect(core);
    }
    for (int nZone = 0; nZone < ZONE_COUNT; ++nZone)
        CBattlefield::SplitRectByFacing(zones[nZone], m_Facing, m_ZoneRects[nZone][0], m_ZoneRects[nZone][1],
                                        m_ZoneRects[nZone][2]);
}
