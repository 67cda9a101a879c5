// CArmyFormationList: the choice of an army formation: at random, by terrain and side, by battle condition,
// by stage and for the deployment's cycling. Every draw is on the main stream, in a fixed order.
#include "MainCode/Units/ArmyFormationList.h"

#include "MainCode/Units/BattleConditionFormation.h"
#include "Math/RandStream.h"

// Picks army formations out of the list for the start of a battle, for a changed situation, for
// the next stage and for stepping through the offered ones. The opening choice first looks for the
// id fixed by terrain and side, then follows the condition mask, and otherwise draws a numbered
// formation. Mask and condition choices gather their candidates in a temporary list and let
// PickRandom decide there, with the filter below. The draws advance a shared random stream, so
// adding, dropping or reordering one changes every later result on it.
bool CArmyFormationList::IsAcceptable(const CArmyFormation& formation, bool bNumberedOnly, bool bExcludeSpecial) const
{
    const int nId = formation.m_nId;
    if (nId == -1) return false;
    // The first formation with the id is special exactly when the id is.
    if (bExcludeSpecial && (CArmyFormation::IsSpecialLayoutId(nId) || IsSpecialFieldBattleId(nId))) return false;
    return !bNumberedOnly || IsNumberedId(nId);
}

CArmyFormation* CArmyFormationList::PickRandom(bool bNumberedOnly, bool bExcludeSpecial) const
{
    if (IsEmpty()) return nullptr;
    // A lone formation is returned without a draw and without the acceptance test, so the two
    // filters do not apply to it.
    if (GetCount() == 1) return Get(0);
    bool bAnyAcceptable = false;
    for (const CArmyFormation* pFormation : *this)
        bAnyAcceptable = bAnyAcceptable || IsAcceptable(*pFormation, bNumberedOnly, bExcludeSpecial);
    // The loop below ends only on an acceptable formation; without this check a list that has none
    // would keep it running forever.
    if (!bAnyAcceptable) return nullptr;
    for (;;) {
        // A refused formation leads to a new draw, so the number of draws taken from the stream is
        // not fixed.
        CArmyFormation* pFormation = Get(MATH_RandInt(0, GetCount() - 1, 0));
        if (IsAcceptable(*pFormation, bNumberedOnly, bExcludeSpecial)) return pFormation;
    }
}

int CArmyFormationList::GetSpecialFormationId(int nTerrainId, int nSide)
{
    // Terrain 43 has a formation of its own without being a castle terrain. The -1 tells the
    // caller that terrain and side settle nothing.
    if (!IsCastleTerrain(nTerrainId) && nTerrainId != 43) return -1;
    // On these terrains any side but 1 gets formation 7: terrain 10 gives 45 for side 1 and 7 for
    // side 0.
    if (nSide != 1) return 7;
    switch (nTerrainId) {
    case 1: return 38;
    case 2: return 40;
    case 10: return 45;
    case 17: return 47;
    case 18: return 48;
    case 22: return 46;
    case 23: return 39;
    case 25: return 41;
    case 33: return 44;
    case 36: return 49;
    case 42: return 42;
    // Only terrain 43 gets here, as each castle terrain has its case above. A terrain added to
    // IsCastleTerrain needs a case too, or it would get 43.
    default: return 43;
    }
}

CArmyFormation* CArmyFormationList::ChooseInitialFormation(int nTerrainId, bool bUseMask, int nConditionMask,
                                                           int nSide) const
{
    const int nSpecialId = GetSpecialFormationId(nTerrainId, nSide);
    // The lookup result is final: when the list lacks the fixed id, no draw takes its place.
    if (nSpecialId != -1) return FindFirstById(nSpecialId);
    if (bUseMask) return PickByConditionMask(nConditionMask);
    return PickRandom(true, true);
}

CArmyFormation* CArmyFormationList::PickByConditionMask(int nConditionMask) const
{
    CArmyFormationList matching;
    for (CArmyFormation* pFormation : *this)
        if (pFormation->IsAvailable() && pFormation->HasFlag(nConditionMask) &&
            !IsSpecialLayoutFormation(pFormation->m_nId) && !IsSpecialFieldBattleId(pFormation->m_nId))
            matching.Add(pFormation);
    if (!matching.IsEmpty()) return matching.PickRandom(false, true);
    return PickRandom(true, true);
}

CArmyFormation* CArmyFormationList::PickConditionalFormation(CArmyFormation* pFormation,
                                                             const CBattleConditionFormation& situation, int) const
{
    if (!pFormation) return nullptr;
    CArmyFormationList found;
    // Follow-up ids count only for a formation without any conditions. If it has conditions and
    // none is met, it stays as it is.
    if (!pFormation->m_ConditionFormations.empty()) {
        for (const auto& pCondition : pFormation->m_ConditionFormations) {
            if (!pCondition->IsMetBy(situation)) continue;
            const int nTarget = pCondition->m_nTargetFormationId;
            // A target of -2 draws a numbered formation at once for each such condition met,
            // before the draw that decides among the found ones.
            found.Add(nTarget == -2 ? PickRandom(true, true) : FindFirstById(nTarget));
        }
    } else if (!pFormation->m_IntValues.empty()) {
        if (CArmyFormation* pFollowUp = FindFirstById(pFormation->m_IntValues.front())) return pFollowUp;
    }
    if (!found.IsEmpty()) return found.PickRandom(false, true);
    return pFormation;
}

namespace {
// Whether a formation of stage nStage is the one wanted after stage s; false when none is.
bool IsWantedStage(int s, int nStage, bool bSpecial, bool bExact)
{
    // Without the special bits, an exact mask leads from stage 2 to 3 and from 3 to 4 or above,
    // while any other mask stays at 2 or 3; stages 0 and 1 go to 2 either way. The special bits
    // lead back to stage 1, from stages 3 and 4 also to 0.
    switch (s) {
    case 0:
    case 1:
        return nStage == (bSpecial ? 1 : 2);
    case 2:
        return nStage == (bSpecial ? 1 : bExact ? 3 : 2);
    case 3:
        if (bSpecial) return nStage <= 1;
        return bExact ? nStage >= 4 : nStage == 3;
    case 4:
        if (bSpecial) return nStage <= 1;
        return nStage == 4;
    default:
        return false;
    }
}
} // namespace

CArmyFormation* CArmyFormationList::FindStageVariant(const CArmyFormation* pFormation, int nConditionMask) const
{
    if (!pFormation) return nullptr;
    // An available formation is the head of its own family; any other is traced up its parents.
    const int nFamily = pFormation->IsAvailable() ? pFormation->m_nId : GetRootId(pFormation);
    const bool bSpecial = (nConditionMask & SPECIAL_MASK_BITS) != 0;
    // The whole mask is compared, so a single bit outside EXACT_MASK_BITS already makes it
    // inexact.
    const bool bExact = nConditionMask == (pFormation->m_nFlags & EXACT_MASK_BITS);
    const int s = pFormation->m_nStage;
    if (s < 0 || s > 4) return nullptr;
    for (CArmyFormation* pCandidate : *this)
        if (GetRootId(pCandidate) == nFamily && pCandidate->HasFlag(nConditionMask) &&
            IsWantedStage(s, pCandidate->m_nStage, bSpecial, bExact))
            return pCandidate;
    return nullptr;
}

bool CArmyFormationList::IsOfferedChoice(const CArmyFormation& formation, int nTerrainId, int nSide) const
{
    if (!formation.IsAvailable()) return false;
    if (nTerrainId == -1) return true;
    const int nId = formation.m_nId;
    // This test must come before the next one, which would refuse the terrain's own castle or
    // special field formation.
    if (nId == GetSpecialFormationId(nTerrainId, nSide)) return true;
    return !IsSpecialLayoutFormation(nId) && !IsSpecialFieldBattleId(nId);
}

CArmyFormation* CArmyFormationList::GetNextOffered(int nKeyId, int nTerrainId, int, int nSide) const
{
    CArmyFormation* pLast = nullptr;
    bool bAfterKey = false;
    for (CArmyFormation* pFormation : *this) {
        if (!IsOfferedChoice(*pFormation, nTerrainId, nSide)) continue;
        // Tested before the flag is set for this entry, otherwise the key itself would be
        // returned. With 3, 5, 8 offered, key 3 gives 5; key 8 stays at 8, as there is no wrap,
        // and a key not offered gives the last, 8.
        if (bAfterKey) return pFormation;
        bAfterKey = pFormation->m_nId == nKeyId;
        pLast = pFormation;
    }
    return pLast;
}

CArmyFormation* CArmyFormationList::GetPrevOffered(int nKeyId, int nTerrainId, int, int nSide) const
{
    CArmyFormation* pFirst = nullptr;
    bool bBeforeKey = false;
    // The same walk from the back: with 3, 5, 8 offered, key 8 gives 5, key 3 stays at 3, and a
    // key not offered gives 3.
    for (int i = GetCount() - 1; i >= 0; --i) {
        CArmyFormation* pFormation = Get(i);
        if (!IsOfferedChoice(*pFormation, nTerrainId, nSide)) continue;
        if (bBeforeKey) return pFormation;
        bBeforeKey = pFormation->m_nId == nKeyId;
        pFirst = pFormation;
    }
    return pFirst;
}
