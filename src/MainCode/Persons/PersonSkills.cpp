// CPerson: unit skills, military worth, experience, inheritance, traits and special abilities.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <initializer_list>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/UnitFactors.h"

namespace {
// The ability index of a unit type; -1 for types without one.
int UnitTypeToAbilityIndex(int nUnitType)
{
    // The two numberings agree for types 0 to 2 and part from there: type 3 goes to index 6, type
    // 4 to index 3. Types 5 and 7 have no index.
    switch (nUnitType) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 6;
    case 4: return 3;
    case 6: return 4;
    case 8: return 5;
    default: return -1;
    }
}

// The lower bound is the smallest int8_t, so the cast cannot wrap, yet a negative amount can take
// a skill below zero: 95 plus 10 gives 100, 5 minus 10 gives -5.
int8_t RaisedSkill(int8_t nSkill, int nAmount)
{
    return static_cast<int8_t>(CAMPAIGN_Clamp(CAMPAIGN_AddClamped(nSkill, nAmount), -128, 100));
}

// Takes a long long so that callers can add or multiply first without overflow. Both bounds must
// themselves fit in int8_t.
int8_t Clamped(long long n, int nMin, int nMax)
{
    return static_cast<int8_t>(n < nMin ? nMin : n > nMax ? nMax : n);
}

// Changes the referenced field in place and returns what was stored, so 90 adjusted by 20 stores
// and returns 100.
int AdjustClamped(int& nValue, int nDelta)
{
    nValue = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(nValue, nDelta), 0, 100);
    return nValue;
}
} // namespace

// Expects a unit type, not an ability index: here 3 is rifles and 4 is archers. Other types give
// -1.
int CPerson::GetUnitTypeSkill(int nUnitType) const
{
    switch (nUnitType) {
    case 0: return m_Abilities.m_nAshigaruSkill;
    case 1: return m_Abilities.m_nSamuraiSkill;
    case 2: return m_Abilities.m_nCavalrySkill;
    case 3: return m_Abilities.m_nRifleSkill;
    case 4: return m_Abilities.m_nArcherSkill;
    default: return -1;
    }
}

void CPerson::RaiseAshigaruSkill(int nAmount)
{
    m_Abilities.m_nAshigaruSkill = RaisedSkill(m_Abilities.m_nAshigaruSkill, nAmount);
}

void CPerson::RaiseSamuraiSkill(int nAmount)
{
    m_Abilities.m_nSamuraiSkill = RaisedSkill(m_Abilities.m_nSamuraiSkill, nAmount);
}

void CPerson::RaiseCavalrySkill(int nAmount)
{
    m_Abilities.m_nCavalrySkill = RaisedSkill(m_Abilities.m_nCavalrySkill, nAmount);
}

void CPerson::RaiseArcherSkill(int nAmount)
{
    m_Abilities.m_nArcherSkill = RaisedSkill(m_Abilities.m_nArcherSkill, nAmount);
}

void CPerson::RaiseRifleSkill(int nAmount)
{
    m_Abilities.m_nRifleSkill = RaisedSkill(m_Abilities.m_nRifleSkill, nAmount);
}

// Leadership counts as a sixth skill beside the five unit skills. With values held to 100 the sum
// stays within 600, so in practice the lower bound is what matters, when negative skills outweigh
// the rest.
int CPerson::ComputeTotalMilitarySkill() const
{
    const int nSum = m_Abilities.m_nRifleSkill + m_Abilities.m_nArcherSkill + m_Abilities.m_nSamuraiSkill +
                     m_Abilities.m_nAshigaruSkill + m_Abilities.m_nCavalrySkill + m_nLeadership;
    return CAMPAIGN_Clamp(nSum, 0, 5000);
}

int CPerson::GetTotalMilitarySkill()
{
    // A stored total outside 0 to 5000 means "not computed yet" and is filled in on first read.
    // The skill-raising methods leave a valid total as it is, so it follows the skills again only
    // after a recompute.
    if (m_nTotalMilitarySkill < 0 || m_nTotalMilitarySkill > 5000) m_nTotalMilitarySkill = ComputeTotalMilitarySkill();
    return m_nTotalMilitarySkill;
}

// An out-of-range value such as -1 asks for an immediate recompute from the current skills, and
// that result is stored instead.
void CPerson::SetTotalMilitarySkill(int nValue)
{
    m_nTotalMilitarySkill = nValue < 0 || nValue > 5000 ? ComputeTotalMilitarySkill() : nValue;
}

double CPerson::GetUnitKindAbilityValue(int nUnitType)
{
    const int nIndex = UnitTypeToAbilityIndex(nUnitType);
    // The index is tested first so that a type without one yields 0.0 and -1 never reaches the
    // ability table.
    return nIndex < 0 ? 0.0 : m_Abilities.GetStrength(nIndex, false);
}

// Takes the snapshot that UpdateSkillsFromExperience adds its gains to. It has to run once the
// starting abilities are set; running it after an update would make earned gains part of the base,
// and the same experience would then count twice.
void CPerson::StoreBaseAbilities()
{
    m_BaseAbilities.Assign(m_Abilities);
    m_BaseAbilities2.Assign(m_Abilities2);
}

// Works out each skill as base plus gain, not live value plus gain, so calling it again with
// unchanged experience leaves the skills the same.
void CPerson::UpdateSkillsFromExperience()
{
    // Both arrays are filled from the abilities as they stand on entry, before the raises below.
    for (int i = 0; i < CAbilityTable::ABILITY_INDEX_COUNT; ++i) {
        m_nUnitTypeValues[i] = m_Abilities2.GetStrength(i, false);
        // The two base strengths scale the factor: 60 and 40 add up to 100, and times 0.0025 that
        // gives a quarter of it.
        m_dUnitTypeFactors[i] =
            m_Abilities.GetFactor(i) * (m_Abilities.m_nBaseStrengthA + m_Abilities.m_nBaseStrengthB) * 0.0025;
    }
    auto e = [this](int n) { return m_Reward.GetExperience(n); };
    // Both tables receive the same gains from the same experience counters, each on top of its own
    // base.
    for (auto [pLive, pBase] : {std::pair{&m_Abilities2, &m_BaseAbilities2}, {&m_Abilities, &m_BaseAbilities}}) {
        CAbilityTable& live = *pLive;
        const CAbilityTable& base = *pBase;
        // The floor of 1 means that even a base of 0 with no gain comes out as 1.
        auto raised = [](int8_t nBase, int nGain) { return Clamped(static_cast<long long>(nBase) + nGain, 1, 100); };
        // The divisions are whole-number, so gains come in steps: 49 points of e(1) give nothing,
        // 1000 give 20, and a base of 70 becomes 90.
        live.m_nAttribute3 = raised(base.m_nAttribute3, e(1) / 50);
        live.m_nCommand = raised(base.m_nCommand, e(1) / 50);
        live.m_nCavalrySkill = raised(base.m_nCavalrySkill, e(2) / 300);
        live.m_nAshigaruSkill = raised(base.m_nAshigaruSkill, e(7) / 100);
        live.m_nSamuraiSkill = raised(base.m_nSamuraiSkill, e(3) / 200);
        live.m_nArcherSkill = raised(base.m_nArcherSkill, e(4) / 100);
        live.m_nExtraSkill1 = raised(base.m_nExtraSkill1, e(7) / 100);
        live.m_nSkillIndex4 = raised(base.m_nSkillIndex4, e(5) / 100);
        live.m_nSkillIndex7 = raised(base.m_nSkillIndex7, e(6) / 100);
        live.m_nRifleSkill = raised(base.m_nRifleSkill, e(8) / 300);
        // Base strengths grow only once m_nAttribute3 is full and e(1) has passed 3000. Since 3000
        // / 50 is 60, a base below 40 needs more experience than that. When the test fails, the
        // strengths keep their live values and are not reset to the base.
        if (live.m_nAttribute3 < 100 || e(1) <= 3000) continue;
        const int x = e(1) - 3000;
        const int a = base.m_nBaseStrengthA;
        const int b = base.m_nBaseStrengthB;
        // The larger base strength grows faster, and on a tie B does. With e(1) at 3600, x is 600,
        // so the larger gains 6 and the smaller 4.
        live.m_nBaseStrengthA = raised(base.m_nBaseStrengthA, b < a ? x / 100 : x / 150);
        live.m_nBaseStrengthB = raised(base.m_nBaseStrengthB, b < a ? x / 150 : x / 100);
    }
}

// Fills the second table first, from the model's second table and random draws, then the first
// table as a mix of the model's first table and those new values, so the two halves cannot be
// swapped. StoreBaseAbilities is not called here; until it is, experience still builds on the old
// base.
int CPerson::InheritAbilities(const CPerson& model, double dFactor)
{
    int anDraws[17];
    // All draws are made up front, so each call asks the main stream for the same number of values
    // (17 here and one for p below), whatever the model's abilities are.
    for (int& d : anDraws) d = MATH_RandInt(85, 105, RAND_STREAM_MAIN);
    const CAbilityTable& t2 = model.m_Abilities2;
    CAbilityTable& n2 = m_Abilities2;
    auto scaled = [dFactor](int nValue, int d, int nMin, int nMax) {
        // With dFactor 0.9, a value of 80 and a draw of 95 this gives 68.4, stored as 68. Weak
        // results are lifted to nMin.
        return Clamped(CAMPAIGN_Trunc(dFactor * nValue * d / 100), nMin, nMax);
    };
    // The position in this list decides which draw a skill gets, and both loops below use it, so
    // reordering it changes the outcome for the same random stream.
    int8_t CAbilityTable::*const apSkills[8] = {
        &CAbilityTable::m_nArcherSkill, &CAbilityTable::m_nAshigaruSkill, &CAbilityTable::m_nSamuraiSkill,
        &CAbilityTable::m_nCavalrySkill, &CAbilityTable::m_nExtraSkill1, &CAbilityTable::m_nSkillIndex4,
        &CAbilityTable::m_nSkillIndex7, &CAbilityTable::m_nRifleSkill};
    for (int i = 0; i < 8; ++i) n2.*apSkills[i] = scaled(t2.*apSkills[i], anDraws[i], 25, 100);
    n2.m_nAttributeInt = 1;
    // dFactor plays no part here, nor for m_nAttribute1 and m_nAttribute2; they vary with the draw
    // alone, from 85 to 105 percent of the model's value.
    n2.m_nTraining = CAMPAIGN_Trunc(static_cast<double>(t2.m_nTraining) * anDraws[8] / 100);
    n2.m_nAttribute1 = static_cast<int8_t>(CAMPAIGN_Trunc(t2.m_nAttribute1 * anDraws[9] / 100.0));
    n2.m_nAttribute4 = 100;
    n2.m_nAttribute3 = scaled(t2.m_nAttribute3, anDraws[11], 35, 100);
    n2.m_nBaseStrengthA = scaled(t2.m_nBaseStrengthA, anDraws[12], 35, 100);
    n2.m_nBaseStrengthB = scaled(t2.m_nBaseStrengthB, anDraws[13], 35, 100);
    n2.m_nCommand = scaled(t2.m_nCommand, anDraws[14], 35, 100);
    n2.m_nAttribute2 = Clamped(t2.m_nAttribute2 * anDraws[15] / 100, 1, 100);
    // This attribute has its own draw with a wider spread downwards, 70 instead of 85.
    const int p = MATH_RandInt(70, 105, RAND_STREAM_MAIN);
    n2.m_nAttribute5 = static_cast<int8_t>(CAMPAIGN_Trunc(dFactor * (p * t2.m_nAttribute5 / 100)));

    const CAbilityTable& t1 = model.m_Abilities;
    CAbilityTable& n1 = m_Abilities;
    // Weighted mean of the model's value and the new second-table value, times dFactor. With
    // weight 2, 80 and 50 give (160 + 50) / 3 = 70 before the factor. Where the second value was
    // already scaled by dFactor, the factor counts twice in that part.
    auto blend = [dFactor](int nModel, int nSecond, int nWeight) {
        return Clamped(CAMPAIGN_Trunc(dFactor * (nWeight * nModel + nSecond) / (nWeight + 1)), 1, 100);
    };
    for (int i = 0; i < 8; ++i) n1.*apSkills[i] = blend(t1.*apSkills[i], n2.*apSkills[i], 2);
    n1.m_nAttributeInt = t1.m_nAttributeInt;
    n1.m_nTraining = CAMPAIGN_Clamp(CAMPAIGN_Trunc(dFactor * t1.m_nTraining), 25, 99);
    // This one and m_nCommand come straight from the model times dFactor, with no random share
    // from the second table.
    n1.m_nAttribute3 = Clamped(CAMPAIGN_Trunc(dFactor * t1.m_nAttribute3), 1, 100);
    n1.m_nBaseStrengthA = blend(t1.m_nBaseStrengthA, n2.m_nBaseStrengthA, 3);
    n1.m_nBaseStrengthB = blend(t1.m_nBaseStrengthB, n2.m_nBaseStrengthB, 3);
    n1.m_nCommand = Clamped(CAMPAIGN_Trunc(dFactor * t1.m_nCommand), 1, 100);
    n1.m_nAttribute2 = blend(t1.m_nAttribute2, n2.m_nAttribute2, 3);
    n1.m_nAttribute5 = blend(t1.m_nAttribute5, n2.m_nAttribute5, 2);
    m_nLeadership = scaled(model.m_nLeadership, anDraws[16], 25, 100);
    return m_nLeadership;
}

// 0.0033333334 is one 300th, so traits within 0 to 100 give a factor from 0 to 1: all three at 50
// give 0.5. A high m_nTrait3 lowers it.
double CPerson::GetTraitFactor() const
{
    return (static_cast<double>(m_nTrait2) + m_nAmbition - m_nTrait3 + 100) * 0.0033333334;
}

// nSoldiers of -1 means the person's own soldiers. The result is at least 1, so callers can divide
// by it or compare ratios.
int CPerson::GetUnitStrength(int nKind, int nSoldiers)
{
    const int nCount = nSoldiers == -1 ? m_nSoldiers : nSoldiers;
    // Kinds 2 and 6 count mounted soldiers only, and a requested number cannot exceed those
    // present.
    const int nCapped = nSoldiers == -1 ? m_nMountedSoldiers : std::min(m_nMountedSoldiers, nSoldiers);
    const bool bMounted = nKind == 2 || nKind == 6;
    const int nMultiplier = bMounted ? 3 : 1;
    const long long nCounted = bMounted ? nCapped : nCount;
    // Tests the whole count, not the mounted one: with no soldiers the strength of one unit from
    // the second table is returned, while a mounted kind with soldiers but no mounts goes on and
    // ends at the minimum of 1.
    if (nCount == 0) {
        const int nStrength = m_Abilities2.GetStrength(nKind, false) * nMultiplier;
        return nStrength < 1 ? 1 : nStrength;
    }
    // The first table weighs 70 percent and the second 30. Strengths of 60 and 55 give 58.5, cut
    // to 58, so 100 men on foot are worth 5800 and 100 mounted ones 17400.
    const int nPerSoldier =
        CAMPAIGN_Trunc(0.7 * m_Abilities.GetStrength(nKind, false) + 0.3 * m_Abilities2.GetStrength(nKind, false));
    // Multiplied as double because the product of large counts could overflow an int.
    const double dResult = static_cast<double>(nCounted) * nMultiplier * nPerSoldier;
    const int nResult = CAMPAIGN_Trunc(dResult);
    return nResult < 1 ? 1 : nResult;
}

// Splits the unit into its own kind and a supporting kind. One of m_nSoldiers is the leader and
// belongs to neither; up to 59 others are of the unit's own kind and those beyond support it. With
// 100 soldiers, unit type 1 has 59 at index 1 and 40 at index 0.
int CPerson::GetSoldiersByKind(int nAbilityIndex) const
{
    // Asks for everyone, leader included. It must return before the comparisons below, where -1
    // also stands for "no supporting kind".
    if (nAbilityIndex == -1) return m_nSoldiers;
    if (nAbilityIndex == 4 || nAbilityIndex == 5) return 0;
    const int nSoldiers = m_nSoldiers;
    const int nRest = nSoldiers - 1;
    int nOwnIndex = -1;
    int nOwnShare = 0;
    int nOtherIndex = -1;
    int nOtherShare = 0;
    switch (m_nUnitType) {
    case 0: nOwnIndex = 0; nOtherIndex = 3; break;
    case 1: nOwnIndex = 1; nOtherIndex = 0; break;
    case 2: nOwnIndex = 2; break;
    case 3: nOwnIndex = 6; nOtherIndex = 0; break;
    case 4: nOwnIndex = 3; nOtherIndex = 0; break;
    default: return 0;
    }
    // Unit type 2 has no supporting kind, so everyone but the leader counts as its own.
    if (m_nUnitType == 2) {
        nOwnShare = nRest;
    } else {
        nOwnShare = std::min(nRest, 59);
        // The archers' rest is tested on the soldiers without the leader, the others' on all of them.
        const bool bHasRest = m_nUnitType == 4 ? nRest > 59 : nSoldiers > 59;
        // The two tests differ only at 60 soldiers, where nRest is 59 and the share comes out as 0
        // either way.
        if (bHasRest) nOtherShare = nRest - 59;
    }
    if (nAbilityIndex == nOwnIndex) return nOwnShare;
    if (nAbilityIndex == nOtherIndex) return nOtherShare;
    return 0;
}

// An empty unit is worth 0, while one with soldiers is worth at least 1. As in GetUnitStrength, -1
// means the person's own soldiers.
int CPerson::GetBattleWorth(int nUnitType, int nSoldiers)
{
    const int nCount = nSoldiers == -1 ? m_nSoldiers : nSoldiers;
    if (nCount == 0) return 0;
    // Stays neutral when the person has no castle to compare the unit type with.
    float fMatchup = 1.0f;
    const CCastle* pCastle = GetCastle();
    if (pCastle) fMatchup = UNITS_GetMatchupFactor(nUnitType, pCastle->GetCastleType());
    const float fWeight = UNITS_GetTypeWeight(nUnitType);
    const int nSkill = nUnitType == 8 ? m_nSpecialUnitSkill : CAMPAIGN_Trunc(GetUnitKindAbilityValue(nUnitType));
    const int nBase = MATH_RoundF(static_cast<float>(nCount) * fWeight * fMatchup);
    // 15 percent of the base counts regardless of skill and the rest grows with it. For a base of
    // 100, skill 0 gives 142 and skill 100 gives 397.
    const int nWorth = CAMPAIGN_Trunc((nSkill * 0.01 + 0.5) * nBase * 3 * 0.85 + nBase * 0.15);
    return nWorth < 1 ? 1 : nWorth;
}

// Both the soldiers and their share by dFactor must reach nMinimum. The person's own unit type
// needs no stock, nor does a person outside a campaign; another type must be covered by the
// castle.
bool CPerson::CanLeadUnitType(int nUnitType, double dFactor, int nMinimum) const
{
    if (m_nSoldiers < nMinimum) return false;
    const double dValue = std::max(1.0, m_nSoldiers * dFactor);
    if (dValue < nMinimum) return false;
    if (nUnitType == m_nUnitType || !m_pCampaign) return true;
    const CCastle* pCastle = GetCastle();
    if (!pCastle) return false;
    const int nStock = pCastle->m_Resource.GetStockForUnitType(nUnitType);
    if (nStock < 0) return false;
    // Stock for everyone is enough, and so is more than the share: with 100 soldiers and dFactor
    // 0.5, a stock of 51 passes and 50 does not.
    return nStock >= m_nSoldiers || nStock > dValue;
}

int CPerson::CountSpecialAbilities() const
{
    int nCount = 0;
    // Just these six bits are counted; others set in the word are ignored.
    for (int nBit : {0x8, 0x80, 0x100, 0x4000000, 0x20000000, 0x40000000})
        if (m_nSpecialAbilities & nBit) ++nCount;
    return nCount;
}

// With several flags set the lowest wins: 0x6 gives 2. Only the low 16 bits have an index, so a
// word with just higher bits gives -1.
int CPerson::AbilityFlagToIndex(int nFlags)
{
    if (nFlags == 0) return 0;
    for (int i = 0; i < 16; ++i)
        if (nFlags & (1 << i)) return i + 1;
    return -1;
}

// Inverse of AbilityFlagToIndex for single flags: index 3 gives 0x4. Check for -1 before using the
// result as a mask, since it has all bits set.
int CPerson::AbilityIndexToFlag(int nIndex)
{
    if (nIndex == 0) return 0;
    if (nIndex >= 1 && nIndex <= 16) return 1 << (nIndex - 1);
    return -1;
}

// The flag overrides the stored health without changing it.
int CPerson::GetEffectiveHealth() const
{
    return (m_nSpecialAbilities & 8) ? 99 : m_nHealth;
}

// The boost goes to the person's castle, but the gold comes from the nation's capital. Without a
// nation or capital nothing is charged and the boost still applies.
void CPerson::UseCastleBoostAbility(int nCost)
{
    if (!(m_nSpecialAbilities & 0x80) || !m_pCampaign) return;
    CCastle* pCastle = GetCastle();
    if (!pCastle) return;
    m_nServiceCounter = CAMPAIGN_AddClamped(m_nServiceCounter, 10);
    const CNation* pNation = GetNation();
    if (CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr)
        pCapital->m_Resource.m_nGold = CAMPAIGN_AddClamped(pCapital->m_Resource.m_nGold, -nCost);
    // Must be a reference so that the sum lands in the castle's own inventory. The gain is a tenth
    // of the current stock: 250 becomes 275.
    int& nValue = (*pCastle->m_Resource.GetInventoryOfKind(5));
    nValue = CAMPAIGN_AddClamped(nValue, MATH_Round(0.1 * nValue));
}

// Only adds flag bits; ComputeTraitFlags is what rebuilds the word. An ambition from 35 to 75 adds
// neither bit.
void CPerson::RefreshTraitDerivedValues()
{
    m_fTrait2Factor = static_cast<float>(m_nTrait2 * 0.01);
    if (m_nAmbition > 75) m_nTraitFlags |= 0x100;
    if (m_nAmbition <= 34) m_nTraitFlags |= 0x200;
}

// Each trait falls into one of four bands split at 25, 50 and 75, a boundary value belonging to
// the lower band. Two bits are random, so a second call can change the flags even with equal
// traits.
void CPerson::ComputeTraitFlags()
{
    int nFlags = m_nAmbition > 75 ? 0x5000110 : m_nAmbition > 50 ? 0x9000110 : m_nAmbition > 25 ? 0x11000240 : 0x21000280;
    nFlags |= m_nTrait2 > 75 ? 0x6000100 : m_nTrait2 > 50 ? 0xA000100 : m_nTrait2 > 25 ? 0x11000200 : 0x5000200;
    nFlags |= m_nTrait3 > 75 ? 0xF : m_nTrait3 > 50 ? 0x4 : m_nTrait3 > 25 ? 0x8 : 0x1;
    if (m_nTrait6 > 75) nFlags |= 0x21;
    // Sets exactly one bit from 0x400 to 0x2000, and the next line one from 0x4000 to 0x40000. The
    // bands above use none of these, so the drawn bits stay distinct.
    nFlags |= 0x400 << (MATH_RandInt(1, 4, RAND_STREAM_MAIN) - 1);
    nFlags |= 0x4000 << (MATH_RandInt(1, 5, RAND_STREAM_MAIN) - 1);
    m_nTraitFlags = nFlags;
    // GetBattleTraitFlags reads this copy, so bits added later by RefreshTraitDerivedValues do not
    // reach it.
    m_nTraitFlagsCopy = nFlags;
}

// Translates the second random bit from ComputeTraitFlags into a battle flag, then adds the flags
// of the castle type. Without a campaign or castle only the person's own flag remains.
int CPerson::GetBattleTraitFlags() const
{
    int nFlags = 0;
    if (m_nTraitFlagsCopy & 0x4000) nFlags |= 0x20;
    if (m_nTraitFlagsCopy & 0x8000) nFlags |= 0x10;
    if (m_nTraitFlagsCopy & 0x10000) nFlags |= 0x40;
    if (m_nTraitFlagsCopy & 0x20000) nFlags |= 0x2000;
    if (m_nTraitFlagsCopy & 0x40000) nFlags |= 0x100;
    const CCastle* pCastle = m_pCampaign ? GetCastle() : nullptr;
    if (!pCastle) return nFlags;
    switch (pCastle->GetCastleType()) {
    case 1:
    case 2: nFlags |= 0x410; break;
    case 3: nFlags |= 0x40; break;
    case 4:
    case 6:
    case 8: nFlags |= 0x20; break;
    case 5: nFlags |= 0x1080; break;
    case 7: nFlags |= 0x60; break;
    case 9: nFlags |= 0x6430; break;
    default: break;
    }
    return nFlags;
}

// Returns the change that would bring the stock to a level derived from its maximum; a negative
// result means giving some up.
int CPerson::GetResourceAdjustment(int nKind) const
{
    const CCastle* pCastle = GetCastle();
    if (!pCastle || nKind < 0 || nKind >= CCastle::RESOURCE_KINDS) return 0;
    const long long c = (*pCastle->m_Resource.GetInventoryOfKind(nKind));
    const long long t = (*pCastle->m_Resource.GetMaxInventoryOfKind(nKind));
    long long nResult = 0;
    if (c - t >= 1) {
        // Whole-number division, so a small surplus aims at a higher level: 104 of 100 gives k = 3
        // and 30 - 104 = -74, while any surplus above 10 gives k = 1.
        const long long k = MATH_Round(static_cast<double>(10 / (c - t) + 1));
        nResult = k * CAMPAIGN_Trunc(t * 0.1) - c;
    } else {
        // Up to the maximum the aim is a fifth of it: with a maximum of 100, a stock of 5 gives 15
        // and a stock of 50 gives -30.
        nResult = CAMPAIGN_Trunc(t * 0.2) - c;
    }
    return CAMPAIGN_Trunc(static_cast<double>(nResult));
}

// Nations 22, 12 and 9 pay half for kinds 0, 2 and 4 respectively. Political skill then lowers the
// base.
int CPerson::GetResourceCostBase(int nKind) const
{
    int nBase = 0;
    switch (nKind) {
    case 0: nBase = m_nNationId == 22 ? 800 : 1600; break;
    case 1: {
        const CCastle* pCastle = GetCastle();
        const long long nExcess =
            pCastle ? (static_cast<long long>((*pCastle->m_Resource.GetInventoryOfKind(1))) - (*pCastle->m_Resource.GetMaxInventoryOfKind(1))) * 10 : 0;
        // Kind 1 costs ten for each unit above the maximum, so 30 over gives 300. With no surplus
        // or no castle it is a flat 1000.
        nBase = nExcess > 0 ? CAMPAIGN_Trunc(static_cast<double>(nExcess)) : 1000;
        break;
    }
    case 2: nBase = m_nNationId == 12 ? 1100 : 2200; break;
    case 3: nBase = 1400; break;
    case 4: nBase = m_nNationId == 9 ? 1500 : 3000; break;
    case 5: nBase = 1000; break;
    default: return 0;
    }
    // The highest threshold has to be tested first, or a skill of 100 would stop at the smaller
    // discount. A base of 1600 becomes 1280 at skill 90.
    if (m_nPoliticalSkill >= 100) return CAMPAIGN_Trunc(nBase * 0.65);
    if (m_nPoliticalSkill >= 90) return CAMPAIGN_Trunc(nBase * 0.8);
    if (m_nPoliticalSkill >= 80) return CAMPAIGN_Trunc(nBase * 0.9);
    return nBase;
}

double CPerson::GetResourceBalance(int nKind)
{
    if (m_nInactiveState != 0 || !CheckGovernorJob()) return 0.0;
    const CCastle* pCastle = GetCastle();
    if (!pCastle || nKind < 0 || nKind >= CCastle::RESOURCE_KINDS) return 0.0;
    const double c = (*pCastle->m_Resource.GetInventoryOfKind(nKind));
    const double t = (*pCastle->m_Resource.GetMaxInventoryOfKind(nKind));
    // A target of 0 has no balance to measure: the castle counts as out of balance.
    if (t == 0) return 0.0;
    // x is 1 at the target and 0 when the stock is empty or twice the target. Squaring punishes
    // distance: half the target gives 0.25, not 0.5.
    const double x = 1 - std::fabs(c - t) / t;
    return x * x;
}

// Turns the balance into a percentage and rolls against 0 to 100. Equality succeeds, so even a
// balance of 0 wins on a draw of 0.
bool CPerson::RollResourceBalance(int nKind)
{
    const int nChance = MATH_RoundF(static_cast<float>(GetResourceBalance(nKind) * 100));
    return nChance >= MATH_RandInt(0, 100, RAND_STREAM_MAIN);
}

// The clamped level is stored in either case; false only tells that the argument was out of range.
bool CPerson::SetLevel(int nLevel)
{
    m_nLevel = CAMPAIGN_Clamp(nLevel, 1, 99);
    return nLevel >= 1 && nLevel <= 99;
}

// A negative argument stores 0 and returns false.
bool CPerson::SetAvailablePoints(int nPoints)
{
    m_nAvailablePoints = nPoints < 0 ? 0 : nPoints;
    return nPoints >= 0;
}

void CPerson::AdjustAmbition(int nDelta)
{
    AdjustClamped(m_nAmbition, nDelta);
}

// m_fTrait2Factor keeps its previous value until RefreshTraitDerivedValues runs.
int CPerson::AdjustTrait2(int nDelta)
{
    return AdjustClamped(m_nTrait2, nDelta);
}

void CPerson::AdjustSteadiness(int nDelta)
{
    AdjustClamped(m_nSteadiness, nDelta);
}

int CPerson::AdjustMorals(int nDelta)
{
    return AdjustClamped(m_nMorals, nDelta);
}

void CPerson::AdjustPoliticalSkill(int nDelta)
{
    AdjustClamped(m_nPoliticalSkill, nDelta);
}

void CPerson::AdjustLeadership(int nDelta)
{
    // The sum is taken in long long, so a very large delta cannot overflow before the clamp.
    m_nLeadership = Clamped(static_cast<long long>(m_nLeadership) + nDelta, 0, 100);
}

void CPerson::AdjustCombatSkill(int nDelta)
{
    AdjustClamped(m_nCombatSkill, nDelta);
}

// Changes the second table only, and keeps training within 1 to 99 where the other adjusters use 0
// to 100.
void CPerson::AdjustSecondTraining(int nDelta)
{
    m_Abilities2.m_nTraining = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(m_Abilities2.m_nTraining, nDelta), 1, 99);
}

// Stops at 0. A negative amount raises the endurance.
void CPerson::ReduceOrderEndurance(int nAmount)
{
    m_nOrderEndurance = std::max(0, CAMPAIGN_AddClamped(m_nOrderEndurance, -nAmount));
}

// Squares the base while walking the bits of n, so the work grows with the number of bits: n = 13
// multiplies dX, its 4th and its 8th power. An exponent of 0 gives 1.
double CPerson::PowerOf(double dX, int n)
{
    // Adding 1 before negating keeps the smallest int from overflowing; the missing factor is
    // divided out at the end. For n = -3 this is 1 / dX^2 / dX.
    if (n < 0) return 1.0 / PowerOf(dX, -(n + 1)) / dX;
    double dResult = 1.0;
    double dBase = dX;
    for (unsigned u = static_cast<unsigned>(n); u != 0; u >>= 1) {
        if (u & 1) dResult *= dBase;
        dBase *= dBase;
    }
    return dResult;
}
