// CNationAssessment: a clan's strategic picture of the campaign, refilled every turn, and its record.
#include "MainCode/Campaign/NationAssessment.h"

#include <cstring>
#include <initializer_list>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// Puts back starting values but leaves the campaign list pointers alone. It also zeroes the
// problem word, so bits that DiagnoseProblems would have carried over are gone after it.
void CNationAssessment::Reset()
{
    m_nStoredA = 0;
    m_nSpare = 0;
    std::memset(m_anStored, 0, sizeof m_anStored);
    m_nStrongestStrength = 0;
    // Starts high, as the strongest value starts at 0, so that the first real strength compared
    // with it is lower.
    m_nWeakestStrength = 9999999;
    m_nStrongestNationId = 0;
    m_nWeakestNationId = 9999999;
    m_nStoredB = 0;
    m_nFirstWarTarget = -1;
    m_nStoredC = -1;
    m_nStoredD = 0;
    m_nSecondWarTarget = -1;
    std::memset(m_anStoredE, 0, sizeof m_anStoredE);
    m_nProblemFlags = 0;
    // The size is spelled out because pRow is a pointer here, and sizeof pRow would give the size
    // of the pointer, not of the row.
    for (int* pRow : {m_anCastleStrength, m_anArmyStrength, m_anFoodLimit, m_anGovernorPopularity,
                      m_anBlendedStrength})
        std::memset(pRow, 0, sizeof(int) * KIND_COLUMNS);
    m_FirstArmies.Clear(false);
    m_SecondArmies.Clear(false);
    m_ThirdArmies.Clear(false);
}

// The lists are only pointed to: the destructor does not delete them and Write leaves them out, so
// an object filled by Read still needs this call.
void CNationAssessment::SetCampaignLists(CPersonList* pPersons, CNationList* pNations, CCastleSiteList* pSites,
                                         CCastleList* pCastles)
{
    m_pPersonList = pPersons;
    m_pNationList = pNations;
    m_pSiteList = pSites;
    m_pCastleList = pCastles;
}

// dW0 weighs castle strength, dW2 the food limit and dW3 governor popularity. Weights 2, 1, 1
// become 0.5, 0.25, 0.25; with 1000, 400 and 200 the blend is 500 + 50 + 100 = 650.
void CNationAssessment::ComputeBlend(double dW0, double dW2, double dW3)
{
    // Scales the weights to a sum of 1, so only their proportions matter. Their sum must not be
    // zero.
    const double dInverse = 1.0 / ((dW0 + dW2) + dW3);
    const double a = dW0 * dInverse;
    const double b = dW2 * dInverse;
    const double c = dW3 * dInverse;
    // Fills six of the seven columns. The first two parts are truncated before food is added, so
    // 10.6 and 0.5 give 10, not 11.
    for (int i = 0; i <= 5; ++i)
        m_anBlendedStrength[i] =
            CAMPAIGN_Trunc(CAMPAIGN_Trunc(m_anCastleStrength[i] * a + m_anGovernorPopularity[i] * c) +
                           m_anFoodLimit[i] * b);
}

// The ratio of own to enemy strength picks a band; the ratio of friendly to hostile strength then
// picks the code within it.
void CNationAssessment::SetSituationCode(int nMode, double dFactor)
{
    const int nWar = m_anCastleStrength[0];
    const int nHostile = m_anCastleStrength[1];
    const int nFriendly = m_anCastleStrength[3];
    const int nOwn = m_anCastleStrength[5];
    // With nothing on one side the ratio is not used, and the clan's own strength alone decides:
    // up to 1000 gives 8, more gives 4.
    if (nOwn <= 0 || nWar <= 0) {
        m_nProblemFlags = nOwn <= 1000 ? 8 : 4;
        return;
    }
    // A band applies when the first ratio is above dAbove. nFixedCode is the answer for modes up
    // to 1, and adThresholds are the falling limits for the second ratio.
    struct SBand {
        double dAbove;
        int nFixedCode;
        double adThresholds[4];
    };
    // The order must stay from high to low, because the first band that fits is taken. The huge
    // negative limit makes the last one catch the rest.
    static constexpr SBand BANDS[5] = {{3.0, 1, {3.0, 1.5, 0.85, 0.5}},
                                       {2.0, 2, {4.0, 2.0, 0.8, 0.5}},
                                       {0.85, 4, {6.0, 3.0, 0.8, 0.6}},
                                       {0.6, 8, {6.0, 3.0, 0.8, 0.6}},
                                       {-1.0e300, 8, {8.0, 4.0, 1.5, 0.85}}};
    // The added 1 avoids division by zero. With 3000 against 999 and a factor of 1 the ratio is
    // exactly 3.0, which is not above 3.0, so the second band applies.
    const double r1 = nOwn / (nWar + 1.0) * dFactor;
    const double r2 = nFriendly / (nHostile + 1.0) * dFactor;
    const SBand* pBand = &BANDS[4];
    for (const SBand& band : BANDS)
        if (r1 > band.dAbove) {
            pBand = &band;
            break;
        }
    if (nMode <= 1) {
        m_nProblemFlags = pBand->nFixedCode;
        return;
    }
    // Stays 16 when the second ratio exceeds none of the limits. In the second band a ratio of 1.0
    // first passes 0.8, at index 2, and gives 1 << 2 = 4.
    int nCode = 16;
    for (int i = 0; i < 4; ++i)
        if (r2 > pBand->adThresholds[i]) {
            nCode = 1 << i;
            break;
        }
    m_nProblemFlags = nCode;
}

// The order of the values is the record format and must match Read exactly, including the two
// fields written twice and the second entry of m_anStoredE ahead of the first. The constant
// version is written, not m_nVersion.
bool CNationAssessment::Write(CFile& file) const
{
    for (int n : {ASSESSMENT_VERSION, m_nStoredA, m_anStored[0], m_anStored[1], m_anStored[2], m_anStored[3],
                  m_nStrongestStrength, m_nWeakestStrength, m_nStrongestNationId, m_nWeakestNationId, m_nStoredB,
                  m_nStoredF, m_anStored[3], m_nFirstWarTarget, m_nStoredG, m_nStoredC, m_nSecondWarTarget,
                  m_nStoredD, m_nStoredF, m_anStoredE[1], m_anStoredE[0], m_anStoredE[2], m_anStoredE[3],
                  m_anStoredE[4], m_nProblemFlags})
        file.WriteValue(static_cast<int32_t>(n));
    // Stored column by column: the five rows' values for column 0, then those for column 1, and so
    // on. Swapping the loops would change the format.
    for (int i = 0; i < KIND_COLUMNS; ++i)
        for (const int* pRow : {m_anCastleStrength, m_anArmyStrength, m_anFoodLimit, m_anGovernorPopularity,
                                m_anBlendedStrength})
            file.WriteValue(static_cast<int32_t>(pRow[i]));
    m_SecondArmies.Write(file, true);
    m_ThirdArmies.Write(file, true);
    m_FirstArmies.Write(file, true);
    return file.Ok();
}

// Accepts both versions. The single values are laid out alike in them; only the army lists at the
// end differ.
bool CNationAssessment::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Clan assessment", nStart, "cut short");
    if (nVersion != 1 && nVersion != 2) return RECORD_FailVersion(file, "Clan assessment", nStart, nVersion);
    m_nVersion = nVersion;
    // A field stored twice is read twice; the later value wins.
    for (int* p : {&m_nStoredA, &m_anStored[0], &m_anStored[1], &m_anStored[2], &m_anStored[3],
                   &m_nStrongestStrength, &m_nWeakestStrength, &m_nStrongestNationId, &m_nWeakestNationId,
                   &m_nStoredB, &m_nStoredF, &m_anStored[3], &m_nFirstWarTarget, &m_nStoredG, &m_nStoredC,
                   &m_nSecondWarTarget, &m_nStoredD, &m_nStoredF, &m_anStoredE[1], &m_anStoredE[0],
                   &m_anStoredE[2], &m_anStoredE[3], &m_anStoredE[4], &m_nProblemFlags})
        file.ReadValue(*p);
    for (int i = 0; i < KIND_COLUMNS; ++i)
        for (int* pRow : {m_anCastleStrength, m_anArmyStrength, m_anFoodLimit, m_anGovernorPopularity,
                          m_anBlendedStrength})
            file.ReadValue(pRow[i]);
    const bool bWhole = nVersion == 1;
    for (CWorldArmyList* pList : {&m_SecondArmies, &m_ThirdArmies, &m_FirstArmies}) {
        // After a failed list the position in the file can no longer be relied on, so the
        // remaining lists are not read.
        if (!RECORD_Need(file, pList->Read(file, !bWhole))) break;
        if (bWhole) pList->Clear(true);
    }
    return RECORD_Finish(file, "Clan assessment", nStart);
}

// After reading a version 2 record the lists have only ids to go by, so this must run once the
// armies exist and before the lists are used.
void CNationAssessment::ConvertLinkIDsToRealPointers(const std::map<int, CWorldArmy*>& armies)
{
    m_SecondArmies.ConvertLinkIDsToRealPointers(armies);
    m_ThirdArmies.ConvertLinkIDsToRealPointers(armies);
    m_FirstArmies.ConvertLinkIDsToRealPointers(armies);
}

// Two assessments are equal when they write the same bytes. The campaign list pointers,
// m_SpareDate, m_nSpare and m_nVersion are not written and so do not count; a new field counts
// only once Write includes it.
bool CNationAssessment::operator==(const CNationAssessment& other) const
{
    CFile a;
    CFile b;
    a.OpenMemoryWrite();
    b.OpenMemoryWrite();
    Write(a);
    other.Write(b);
    return a.GetMemory() == b.GetMemory();
}
