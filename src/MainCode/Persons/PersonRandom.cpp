// CPerson: a random person's age, sex, traits, personality, skills and draws, in their fixed order.
#include <cstdio>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "DataStructures/StrUtil.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

namespace {
// The ranges are inclusive and matched by position with the trait pointers in GeneratePersonality,
// so a column moved here must be moved there too.
struct SPersonalityType {
    int anRanges[8][2]; // ambition, trait 2, trait 3, steadiness, trait 5, trait 6, morals, trait 7
    int nArchetype;
    double adChances[6]; // bits 1 .. 0x20 of the archetype flags
};

// Indexed by m_nPersonalityType, 0..13. The archetype number is not the row: row 4 holds 6.
const SPersonalityType s_aTypes[14] = {
    {{{51, 100}, {71, 100}, {71, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}}, 1, {0.25, 0.5, 0.1, 0.5, 0.1, 0.25}},
    {{{1, 100}, {71, 100}, {1, 100}, {51, 100}, {1, 50}, {71, 100}, {1, 100}, {1, 100}}, 2, {0.1, 0.25, 0.1, 0.9, 0.1, 0.9}},
    {{{1, 100}, {71, 100}, {51, 100}, {1, 50}, {1, 100}, {71, 100}, {1, 100}, {1, 100}}, 3, {0.1, 0.5, 0.25, 0.9, 0.25, 0.75}},
    {{{71, 100}, {1, 100}, {1, 50}, {51, 100}, {51, 100}, {1, 50}, {1, 100}, {1, 100}}, 4, {0.75, 0.5, 0.1, 0.5, 0.5, 0.25}},
    {{{1, 100}, {1, 100}, {1, 50}, {1, 100}, {51, 100}, {71, 100}, {1, 100}, {1, 100}}, 6, {0.5, 0.5, 0.5, 0.1, 0.75, 0.5}},
    {{{1, 50}, {1, 50}, {1, 50}, {1, 50}, {51, 100}, {71, 100}, {1, 100}, {1, 100}}, 7, {0.5, 0.25, 0.25, 0.25, 0.5, 0}},
    {{{1, 100}, {1, 100}, {31, 100}, {51, 100}, {51, 100}, {71, 100}, {1, 100}, {1, 100}}, 8, {0.5, 0.75, 0.5, 0.5, 0.9, 0.25}},
    {{{1, 50}, {31, 70}, {71, 100}, {71, 100}, {1, 100}, {1, 50}, {1, 100}, {1, 100}}, 11, {0.25, 0.25, 0.1, 0.5, 0.1, 0.75}},
    {{{71, 100}, {71, 100}, {1, 30}, {1, 30}, {51, 100}, {1, 100}, {1, 100}, {1, 100}}, 12, {0.25, 0.5, 0.1, 0.75, 0.5, 0.75}},
    {{{71, 100}, {71, 100}, {31, 70}, {71, 100}, {51, 100}, {1, 100}, {1, 100}, {1, 100}}, 13, {0.25, 0.5, 0.1, 0.25, 0.5, 0.75}},
    {{{71, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 50}, {1, 50}, {1, 100}, {1, 100}}, 14, {0.5, 0.1, 0.1, 0.1, 0.5, 0.5}},
    {{{71, 100}, {1, 100}, {1, 100}, {1, 100}, {51, 100}, {1, 50}, {1, 100}, {1, 100}}, 15, {0.75, 0.5, 0.1, 0.1, 0.75, 0.5}},
    {{{71, 100}, {51, 100}, {1, 50}, {1, 30}, {1, 100}, {1, 70}, {1, 100}, {1, 100}}, 16, {0.1, 0.75, 0.1, 0.5, 0.1, 0.5}},
    {{{71, 100}, {51, 100}, {51, 100}, {1, 70}, {1, 100}, {1, 70}, {1, 100}, {1, 100}}, 17, {0.5, 0.5, 0.1, 0.5, 0.1, 0.75}},
};

int RandInt(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// A normal draw on the main stream, clamped and truncated toward zero.
int RandNormal(double dMean, double dDeviation, double dMin, double dMax)
{
    return CAMPAIGN_Trunc(MATH_RandNormal(dMean, dDeviation, false, true, dMin, dMax));
}

// The loyalty of a person made under a ruler and a governor: a base from their popularity moved by
// a few draws, within 1..85.
int DrawLinkedLoyalty(int nBase)
{
    auto draw = [] { return RandInt(-5, 5); };
    int nLoyalty = 0;
    // Every call of draw() takes a new number, so the value tested is not the value kept: with a
    // base of 83 the test may see 86 and the result become 80. Merging the calls would change how
    // many numbers leave the stream and shift the later draws.
    if (nBase + draw() > 85) {
        nLoyalty = nBase + draw() > 85 ? 85 : nBase + draw();
    } else if (nBase + draw() < 1) {
        nLoyalty = 1;
    } else if (nBase + draw() > 85) {
        nLoyalty = 85;
    } else {
        nLoyalty = nBase + draw();
    }
    // The last draw is not tested: a base of 2 can end at -3, which becomes 0 here.
    return CAMPAIGN_Clamp(nLoyalty, 0, 100);
}

int DrawSatisfaction(int nLoyalty)
{
    auto draw = [] { return RandInt(-5, 5); };
    // For a loyalty of 50..70 no limit is reached, so four numbers are drawn and the last gives
    // 45..75.
    if (nLoyalty + draw() > 99) return nLoyalty + draw() > 99 ? 99 : nLoyalty + draw();
    if (nLoyalty + draw() < 1) return 1;
    if (nLoyalty + draw() > 99) return 99;
    return nLoyalty + draw();
}
} // namespace

// A type outside 0..13 changes nothing and draws nothing.
void CPerson::GeneratePersonality()
{
    if (m_nPersonalityType < 0 || m_nPersonalityType > 13) return;
    const SPersonalityType& type = s_aTypes[m_nPersonalityType];
    int* apTraits[8] = {&m_nAmbition, &m_nTrait2, &m_nTrait3, &m_nSteadiness,
                        &m_nTrait5,   &m_nTrait6, &m_nMorals, &m_nTrait7};
    for (int i = 0; i < 8; ++i) *apTraits[i] = RandInt(type.anRanges[i][0], type.anRanges[i][1]);
    for (int& nArchetype : m_nArchetype) nArchetype = type.nArchetype;
    m_nArchetypeFlags = 0;
    // The comparison is strict: a chance of 0.25 succeeds for 1..24, and a chance of 0 cannot
    // succeed.
    for (int i = 0; i < 6; ++i)
        if (RandInt(1, 100) * 0.01 < type.adChances[i]) m_nArchetypeFlags |= 1 << i;
}

// Returns false as soon as no name can be made, with the person partly filled. m_nJob must be set
// before the call if it is to count, since it steers the draw of the sex and becomes JOB_GENERAL
// near the end.
bool CPerson::GenerateRandom(int nId, const char* pszDataFolder, CCastle* pCastle, CCampaignData* pCampaign,
                             int nRegion, bool bLinkRuler, const char* pszPortraitFolder, int nSex, int nAge,
                             CPerson* pFather)
{
    m_nId = nId;
    // Set early because SetCastle finds the castle through the campaign.
    m_pCampaign = pCampaign;
    m_bHistorical = 0;
    m_nAppearanceYear = pCampaign ? pCampaign->GetYear() : PERSON_DEFAULT_YEAR;
    // -1 asks for a drawn age, 15..32.
    if (nAge == -1) nAge = RandInt(0, 17) + 15;
    m_nAppearanceState = 1;
    m_nBirthYear = m_nAppearanceYear - nAge;
    m_nSpareDraw = RandInt(0, 3);
    m_nSpareSkill5 = RandInt(50, 70);
    if (nSex == -1) {
        const int nLimit = m_nJob == JOB_NINJA || m_nJob == JOB_UNAFFILIATED ? 70 : 100;
        // The draw must lie below the limit: 70 gives 69 men in 100, and 100 gives 99.
        m_bMale = RandInt(1, 100) < nLimit ? 1 : 0;
    } else {
        m_bMale = nSex == 0 ? 1 : 0;
    }
    const int nUnitType = nAge < 15 ? -1 : 0;
    if (pCastle) {
        m_nOriginCastleId = pCastle->m_nId;
        SetCastle(pCastle->m_nId, false, false);
        SetNation(pCastle->GetNationID());
        m_nNameIndex = pCastle->m_nRegion;
        SetUnitType(nUnitType);
        if (!GenerateName(pCastle, pszDataFolder, pFather, -1)) return false;
    } else {
        m_nRegion = nRegion;
        SetUnitType(nUnitType);
        if (!GenerateName(nullptr, pszDataFolder, nullptr, nRegion)) return false;
    }
    const CPerson* pRuler = nullptr;
    const CPerson* pGovernor = nullptr;
    if (bLinkRuler) {
        // GetNation needs the castle and the clan id set above.
        const CNation* pNation = GetNation();
        pRuler = pNation ? pNation->m_pRuler : nullptr;
        pGovernor = pCastle ? pCastle->GetGovernor() : nullptr;
    }
    m_bRareFlag = RandInt(1, 100) < 5 ? 1 : 0;
    char szDescription[LONG_TEXT_SIZE];
    if (pCampaign)
        std::snprintf(szDescription, sizeof szDescription,
                      "This character was randomly generated (year:%d, month:%d, basecityid:%d).\n",
                      pCampaign->GetYear(), pCampaign->m_CampaignMonth.GetMonth(), m_nBaseCastleId);
    else
        std::snprintf(szDescription, sizeof szDescription,
                      "This character was randomly generated (year:?, month:?, basecityid:%d).\n", m_nBaseCastleId);
    STR_CopyToBuffer(m_szDescription, sizeof m_szDescription, szDescription);
    m_nPersonalityType = RandInt(0, 13);
    GeneratePersonality();
    for (int& nScore : m_nSpareScore) nScore = RandInt(1, 100);
    // Replaced by DrawSatisfaction below; the draw still holds its place in the order of the
    // stream.
    m_nSatisfaction = RandInt(40, 70);
    // With popularities of 3000 and 1500 the base is 4500 / 50 = 90, 90 / 6 = 15, plus 47 = 62.
    // The sum is taken in 64 bits so that two large values cannot overflow.
    if (pCastle && pRuler && pGovernor)
        m_nLoyalty = DrawLinkedLoyalty(
            (static_cast<int>((static_cast<long long>(pGovernor->m_nPopularity) + pRuler->m_nPopularity) / 50)) / 6 +
            47);
    else
        m_nLoyalty = RandInt(50, 70);
    m_nSatisfaction = DrawSatisfaction(m_nLoyalty);
    // One person in 1000 gets a flat draw up to 2500, the others a value around 65.
    m_nPopularity = RandInt(1, 1000) == 1 ? RandInt(1, 2500) : RandNormal(65, 15, 1, 5000);
    m_nFame = CAMPAIGN_Trunc(MATH_RandNormal(1, 0.05, false, true, 0.05, 1.95) * m_nPopularity);
    m_nHealth = RandNormal(75, 15, 1, 100);
    m_nConstitution = RandNormal(65, 15, 1, 100);
    m_nCombatSkill = RandNormal(25, 10, 1, 50);
    m_nCombatExperience = RandNormal(30, 10, 1, 50);
    m_nLeadership = static_cast<int8_t>(RandNormal(12, 5, 1, 50));
    m_nSpareSkill1 = RandNormal(15, 10, 1, 50);
    m_nSpareSkill2 = RandNormal(15, 10, 1, 50);
    m_nPoliticalSkill = RandNormal(10, 3, 1, 50);
    m_nSpareSkill3 = RandNormal(10, 3, 1, 50);
    const bool bSpecialUnit = pCastle && pCastle->m_nPortSiteId != -1;
    // For a castle with a port site the mean of 55 lies above the cap of 50, so the values crowd
    // at the top of the range.
    m_nSpecialUnitSkill = RandNormal(bSpecialUnit ? 55 : 25, 10, 1, 50);
    m_nSpareSkill4 = RandNormal(bSpecialUnit ? 55 : 25, 10, 1, 50);
    // Overrides the trait 5 of the personality row and must come before m_nSpareDerived, which is
    // taken from it: 33 gives 46.
    m_nTrait5 = MATH_Round(MATH_RandNormal(20, 10, false, true, 1, 75));
    m_nSoldiers = 1;
    m_Abilities.Generate(true, m_bMale != 0);
    m_Abilities2.Generate(true, m_bMale != 0);
    m_Abilities2.m_nTraining = m_nTrait3;
    m_nSpareDerived = CAMPAIGN_Trunc(m_nTrait5 * 1.4);
    m_nReligion = RandInt(0, 2);
    // A new number is drawn for each religion tried, so a later share applies to what is left:
    // shares of 0.5 and 0.3 give the second 15 in 100. If none succeeds, the free draw above
    // stays.
    if (pCastle)
        for (int i = 0; i < 3; ++i)
            if (RandInt(1, 100) <= pCastle->m_adReligionShare[i] * 100) {
                m_nReligion = i;
                break;
            }
    SetJobFlag(JOB_GENERAL);
    // Overrides the steadiness of the personality row, ahead of the calls below that work from the
    // traits.
    m_nSteadiness = RandNormal(25, 20, 1, 95);
    RefreshTraitDerivedValues();
    ComputeTraitFlags();
    if (m_nNinjaSpeciality != 0x2000) m_nNinjaSpeciality = 0;
    if (pFather) {
        m_nFatherId = pFather->m_nId;
        // The mother is the father's spouse at this moment; without one m_nMotherId stays as it
        // was.
        if (pFather->m_nSpouseId != -1) m_nMotherId = pFather->m_nSpouseId;
    }
    ChoosePortrait(pszPortraitFolder && pszPortraitFolder[0] ? pszPortraitFolder : nullptr, false, false);
    return true;
}
