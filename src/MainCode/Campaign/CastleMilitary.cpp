// CCastle: the troop kinds a castle fields, the composition of the armies it raises, and the troops
// that pass between its stores and its generals.
#include "MainCode/Campaign/Castle.h"

#include <algorithm>

#include "MainCode/Campaign/CampaignMath.h"
#include "Math/MathUtil.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {

// Composition weights of unit types 0 to 4 and 6 by castle kind (kinds 5, 7 and 8 weigh nothing).
struct SCompositionWeights {
    // Indexed by unit type; slot 5 is there only to keep type 6 at its own index and is 0 in every
    // row.
    int an[7];
};

// One row per castle kind, 0 to 9. Only kind 9 gives unit type 3 a weight; in the other rows the
// tripling by 0x100 leaves it at 0.
const SCompositionWeights s_weights[10] = {
    {{0, 0, 0, 0, 0, 0, 0}}, // no kind
    {{4, 8, 2, 0, 2, 0, 0}}, {{3, 5, 1, 0, 1, 0, 1}}, {{4, 2, 3, 0, 2, 0, 0}}, {{6, 3, 1, 0, 2, 0, 0}},
    {{2, 2, 1, 0, 3, 0, 1}}, {{4, 4, 2, 0, 2, 0, 0}}, {{1, 1, 5, 0, 1, 0, 0}}, {{6, 3, 1, 0, 2, 0, 0}},
    {{6, 3, 2, 5, 2, 0, 0}},
};

// The flag that allows a unit type into an army; 0 for the types that are always allowed.
int GetAllowedBit(int nUnitType)
{
    // The bits do not follow the order of the types, so they cannot be worked out by a shift.
    switch (nUnitType) {
    case 2: return 0x400;
    case 3: return 0x4000;
    case 4: return 0x2000;
    case 5: return 0x8000;
    case 6: return 0x1000;
    case 7: return 0x800;
    default: return 0;
    }
}

// The fewest soldiers a partly staffed division may start with.
int GetMinimumDivision(int nUnitType)
{
    if (nUnitType == 2) return 5;
    return nUnitType >= 0 && nUnitType <= 4 ? 10 : 1;
}

// The ceiling of a unit type's store; null for a type without one.
int* GetStoreLimit(CCastleResource& resource, int nUnitType)
{
    // StaffGeneral dereferences the result unchecked once a type has a store, so each type with a
    // store needs its ceiling here.
    switch (nUnitType) {
    case 0: return &resource.m_nAshigaruMaxInventory;
    case 1: return &resource.m_nSamuraiMaxInventory;
    case 2: return &resource.m_nCavalryMaxInventory;
    case 3: return &resource.m_nRifleMaxInventory;
    case 4: return &resource.m_nArcherMaxInventory;
    case 5: return &resource.m_nType5MaxInventory;
    case 6: return &resource.m_nType6MaxInventory;
    case 7: return &resource.m_nType7MaxInventory;
    case 8: return &resource.m_nNavyMaxInventory;
    default: return nullptr;
    }
}

bool IsDivisionType(int nUnitType)
{
    // Types 5 and 7 have store ceilings but form no divisions. Callers dereference the store of
    // any type accepted here, so an added type needs a store too.
    return (nUnitType >= 0 && nUnitType <= 4) || nUnitType == 6 || nUnitType == 8;
}

} // namespace

double CCastle::GetSizeFactor(int nFlags)
{
    // Only the low four bits count. The factor scales the 16 of GetArmyTroopCount, so 15 raises
    // nothing and an unlisted value raises the full size.
    switch (nFlags & 0xF) {
    case 1: return 0.95;
    case 3: return 0.85;
    case 5: return 1.0;
    case 7: return 0.75;
    case 11: return 0.65;
    case 15: return 0.0;
    default: return 1.0;
    }
}

bool CCastle::CanFieldTroopType(int nUnitType) const
{
    if (nUnitType == -1) return true;
    // Type 8 depends on the castle's port site, not on its kind, so KindFieldsTroopType is not
    // asked.
    if (nUnitType == 8) return m_nPortSiteId != -1;
    return KindFieldsTroopType(GetCastleType(), nUnitType);
}

bool CCastle::KindFieldsTroopType(int nCastleKind, int nUnitType)
{
    // Kinds outside 1 to 9 field nothing. GetArmyTroopCount relies on that to keep its index into
    // s_weights in range.
    switch (nCastleKind) {
    case 1:
    case 4:
    case 7: return nUnitType == 0 || nUnitType == 1 || nUnitType == 2 || nUnitType == 4;
    case 2:
    case 5: return nUnitType == 0 || nUnitType == 1 || nUnitType == 2 || nUnitType == 4 || nUnitType == 6;
    case 3:
    case 6:
    case 8:
    case 9: return nUnitType >= 0 && nUnitType <= 4;
    default: return false;
    }
}

int CCastle::GetArmyTroopCount(int nUnitType, int nFlags) const
{
    // The test for negatives is needed because CanFieldTroopType accepts -1.
    if (!CanFieldTroopType(nUnitType) || nUnitType < 0) return 0;
    const double dSize = GetSizeFactor(nFlags);
    if (nUnitType == 8) return CAMPAIGN_Trunc(dSize * 16);
    const int nAllowed = GetAllowedBit(nUnitType);
    if (nAllowed && !(nFlags & nAllowed)) return 0;
    int an[7];
    std::copy(std::begin(s_weights[GetCastleType()].an), std::end(s_weights[GetCastleType()].an), an);
    // A multiplier raises the sum as well, so it shifts shares instead of multiplying the count.
    // For kind 1 at full size, type 1 has 8 of 16 and gives 8; with 0x10 it has 24 of 32 and gives
    // 12, while type 0 drops from 4 to 2.
    if (nFlags & 0x10) an[1] *= 3;
    if (nFlags & 0x20) an[0] *= 5;
    if (nFlags & 0x40) an[2] *= 3;
    if (nFlags & 0x80) an[4] *= 3;
    if (nFlags & 0x100) an[3] *= 3;
    // Types whose flag is missing still count here, so leaving one out makes the army smaller and
    // does not enlarge the others.
    const int nSum = an[0] + an[1] + an[2] + an[3] + an[4] + an[6];
    // Types 5 and 7 weigh nothing; a castle without weights raises nothing rather than divide by 0.
    if (nSum == 0 || nUnitType == 5 || nUnitType == 7) return 0;
    // Each type is rounded by itself, so the total can miss 16: kind 2 at full size gives 4, 7, 1,
    // 1 and 1, which is 14.
    return MATH_Round(static_cast<double>(an[nUnitType]) / nSum * dSize * 16);
}

int CCastle::GetTroopCountForDivType(int nUnitType) const
{
    if (!IsDivisionType(nUnitType)) {
        LOG_Write(LOG_LEVEL_ERROR, "unspecified div type.\n");
        return 0;
    }
    return *m_Resource.GetInventoryOfUnitType(nUnitType);
}

void CCastle::ReturnGeneralTroops(CPerson* pGeneral)
{
    if (!pGeneral) return;
    const int nSoldiers = pGeneral->GetSoldierCount();
    const int nType = pGeneral->m_nUnitType;
    if (!IsDivisionType(nType)) {
        LOG_Write(LOG_LEVEL_ERROR, "unspecified div type.\n");
        return;
    }
    if (nSoldiers <= 0) return;
    // The general himself counts as one of the soldiers of a foot or mounted division.
    const int nBack = nType == 6 || nType == 8 ? nSoldiers : nSoldiers - 1;
    int* pStore = m_Resource.GetInventoryOfUnitType(nType);
    *pStore = CAMPAIGN_AddClamped(*pStore, nBack);
    // The general stays as a lone soldier of type 0. Returning his troops again then adds 1 - 1 =
    // 0 to the store.
    pGeneral->SetSoldierCount(1);
    pGeneral->SetUnitType(0);
}

// Takes a share of a full division from the store, on top of the soldiers he has if the type stays
// the same. A change of type first hands the old soldiers back, and a failure undoes that.
bool CCastle::StaffGeneral(CPerson* pGeneral, double dFraction, int nUnitType, bool bAllowPartial)
{
    if (!pGeneral) return false;
    const int nFormerType = pGeneral->m_nUnitType;
    const int nFormerSoldiers = pGeneral->GetSoldierCount();
    const int nType = nUnitType == -1 ? nFormerType : nUnitType;
    int* pStore = m_Resource.GetInventoryOfUnitType(nType);
    // Checked before anything changes, so this failure needs no undoing.
    if (!pStore) return false;
    int* pFormerStore = nullptr;
    int nFormerStoreAmount = 0;
    if (nType != nFormerType) {
        pFormerStore = m_Resource.GetInventoryOfUnitType(nFormerType);
        if (pFormerStore) {
            nFormerStoreAmount = *pFormerStore;
            const int nLimit = *GetStoreLimit(m_Resource, nFormerType);
            // Soldiers beyond the ceiling are lost: a store of 95 with a limit of 100 takes 5 of
            // 20. The max below keeps a store already above its ceiling from being cut down to it.
            const int nBack = std::min(CAMPAIGN_AddClamped(*pFormerStore, nFormerSoldiers), nLimit);
            *pFormerStore = std::max(*pFormerStore, nBack);
        }
        pGeneral->SetSoldierCount(0);
    }
    // Read again because a change of type has just set it to 0.
    const int nSoldiers = pGeneral->GetSoldierCount();
    // For a size of 100, a fraction of 0.25 and 80 soldiers, the want is min(25, 20) = 20. A tiny
    // fraction still asks for 1 unless the division is full.
    const int nSize = GetMaxDivisionSize(nType);
    // A division already at full size takes nothing (and gives nothing back).
    const int nWant = std::max(0, std::min(std::max(1, CAMPAIGN_Trunc(nSize * dFraction)), nSize - nSoldiers));
    const int nMinimum = std::min(GetMinimumDivision(nType), nWant);
    if (*pStore >= nWant) {
        *pStore -= nWant;
        pGeneral->SetSoldierCount(nSoldiers + nWant);
        pGeneral->SetUnitType(nType);
        return true;
    }
    // Soldiers already present count towards the minimum: with a want of 20, a store of 6 and 5
    // soldiers of type 0, the 11 reach the 10 needed and the store is emptied.
    if (bAllowPartial && CAMPAIGN_AddClamped(*pStore, nSoldiers) >= nMinimum) {
        pGeneral->SetSoldierCount(CAMPAIGN_AddClamped(*pStore, nSoldiers));
        *pStore = 0;
        pGeneral->SetUnitType(nType);
        return true;
    }
    // Soldiers left here mean the type did not change, so there is nothing to restore.
    if (nSoldiers > 0) return false;
    pGeneral->SetSoldierCount(nFormerSoldiers);
    pGeneral->SetUnitType(nFormerType);
    if (pFormerStore) *pFormerStore = nFormerStoreAmount;
    return false;
}

int CCastle::GetGarrisonReserve(int nMode) const
{
    if ((m_nGarrisonPolicy & 0x400) || nMode != 0) return 0;
    const double dShare = (m_nPolicyFlagsB & 0x10000) ? 0.1 : 0.25;
    const int nBase = CAMPAIGN_Trunc(m_Resource.GetTroopStrength(false, false, 0) * dShare);
    // At a share of 0.25 the cap starts to bite just above a strength of 3072.
    const int nCapped = std::min(nBase, 768);
    // A capital whose clan has armies keeps the uncapped share.
    if (IsCapital() && !m_pNation->m_ArmyList.empty()) return nBase;
    const CPerson* pCandidate = ChooseBestGovernorCandidate();
    const CPerson* pRuler = m_pNation ? m_pNation->m_pRuler : nullptr;
    // The addition uses the uncapped base. A strength of 4000 at 0.25 gives a base of 1000, capped
    // to 768; a candidate with m_nTrait2 of 60 adds 40 * 1000 * 0.0125 = 500, so 1268 is held
    // back.
    if (pCandidate && pRuler && pRuler->m_nTrait5 > 35 && !(m_nPolicyFlags & 0x1))
        return CAMPAIGN_Trunc((100 - pCandidate->m_nTrait2) * static_cast<double>(nBase) * 0.0125 + nCapped);
    return nCapped;
}
