// CNation: the order of the clan's computer turn and the diagnosis of its problems.
#include <set>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {
// Each problem is one bit, so several can stand at once in the word kept in
// m_Assessment.m_nProblemFlags. That word is carried from turn to turn, which lets a diagnosis
// leave a bit as it was when its tests are undecided.
constexpr int PROBLEM_CAPITAL_THREATENED = 0x800;
constexpr int PROBLEM_REVOLTS = 0x1000;
constexpr int PROBLEM_REBELLIOUS = 0x4000;
constexpr int PROBLEM_POOR_CASTLES = 0x8000;
constexpr int PROBLEM_FEW_CASTLE_ARMIES = 0x10000;
constexpr int PROBLEM_FEW_CLAN_ARMIES = 0x20000;
constexpr int PROBLEM_LOW_LOYALTY = 0x100000;
constexpr int PROBLEM_UNPOPULAR_RULER = 0x200000;
constexpr int PROBLEM_DISLOYAL_OFFICIALS = 0x400000;
// Compared with a move cost, not a straight distance. An army at exactly 450 is already too far
// away to count.
constexpr int THREAT_DISTANCE = 450;
constexpr int POOR_GOLD = 500;

// Sets the bit when the first test holds, clears it when the second holds, else keeps it.
int SetOrClear(int nWord, int nBit, bool bSet, bool bClear)
{
    // Setting wins when both tests hold. With t = 1 the loyalty tests are l < 50 and l > 0, so a
    // loyalty of 40 meets both and the bit is set.
    if (bSet) return nWord | nBit;
    if (bClear) return nWord & ~nBit;
    return nWord;
}

// Adds up the hostile armies within reach and weighs the sum, scaled by t, against the capital's
// own strength. With 3000 hostile, t = 0.5 and a capital of 1400, 1500 > 1400 means a threat.
bool IsCapitalThreatened(const CNation& clan, double t)
{
    const CCastle* pCapital = clan.GetCapital();
    if (!pCapital || !clan.m_pCampaign) return false;
    long long nHostile = 0;
    for (const CWorldArmy* pArmy : clan.m_pCampaign->m_ArmyList) {
        if (!pArmy) continue;
        const CNation* pOwner = pArmy->GetNation();
        // An army without a nation counts as hostile; the clan's own armies and those of clans it
        // is not at war with are passed over.
        if (pOwner && (pOwner == &clan || !clan.IsAtWarWith(pOwner))) continue;
        if (pCapital->GetMoveCostBetween(pArmy->GetPosition(), pCapital->GetPosition()) >= THREAT_DISTANCE) continue;
        nHostile += pArmy->GetStrength(true, true);
    }
    return static_cast<double>(nHostile) * t > pCapital->GetMilitaryStrength();
}

// Rebellious among the officials and successor (at the capital) and each other castle's best
// governor candidate, each person counted once.
bool HasRebelliousPersons(const CNation& clan)
{
    // Holds the ids already counted. Its size is also the divisor of the share below, so a person
    // met twice must change neither number.
    std::set<int> counted;
    int nRebellious = 0;
    auto count = [&](const CPerson* pPerson) {
        if (!pPerson || !counted.insert(pPerson->m_nId).second) return;
        if (pPerson->WantsToRebel(59, false, true)) ++nRebellious;
    };
    for (const CCastle* pCastle : clan.m_Castles) {
        if (!pCastle) continue;
        // The capital is represented by the clan's officials, so its own governor candidate is not
        // asked for.
        if (pCastle->m_nId == clan.m_nCapitalId) {
            CPersonList officials;
            clan.GetOfficials(false, officials);
            for (const CPerson* pPerson : officials) count(pPerson);
        } else {
            count(pCastle->ChooseBestGovernorCandidate());
        }
    }
    // The share must be above 0.3: one of three persons is enough, three of ten are not. With
    // nobody counted the answer is false and nothing is divided.
    return !counted.empty() && static_cast<double>(nRebellious) / static_cast<double>(counted.size()) > 0.3;
}

// A castle's upkeep is what its armies ate since the last supply pass.
bool IsPoor(CCastle& castle)
{
    return castle.GetTotalIncome() < castle.m_Resource.m_nArmyFoodUpkeep && castle.m_Resource.m_nGold < POOR_GOLD;
}

// Compares the armies at home in the castles (a) with the clan's own armies (b) and updates both
// balance bits, each with its own pair of limits.
int DiagnoseArmyBalance(const CNation& clan, int w, double t)
{
    // With fewer than six castles both bits are cleared, not kept, so an old finding does not
    // outlive the loss of castles.
    if (clan.GetCastleCount() < 6) return w & ~(PROBLEM_FEW_CASTLE_ARMIES | PROBLEM_FEW_CLAN_ARMIES);
    double a = 0;
    for (const CCastle* pCastle : clan.m_Castles)
        if (pCastle) a += pCastle->m_ArmiesHome.GetTotalStrength(true, true);
    const double b = clan.m_ArmyList.GetTotalStrength(true, true);
    // When neither side exceeds 2000 the ratio says little, and the previous bits stay.
    if (b <= 2000 && a <= 2000) return w;
    // With t = 0.5 the castle bit is set when b > 1.5a and cleared when b < a. For a = 2000, b =
    // 3500 sets it, b = 2500 keeps it and b = 1500 clears it.
    w = SetOrClear(w, PROBLEM_FEW_CASTLE_ARMIES, b > 3 * a * t, b < 2 * a * (1 - t));
    return SetOrClear(w, PROBLEM_FEW_CLAN_ARMIES, a > 5 * b * t, a < 2 * b * (1 - t));
}

// Averages loyalty by population, so a large castle weighs more. 1000 people at 80 and 3000 at 40
// give 200000 / 4000 = 50.
int DiagnoseLoyalty(const CNation& clan, int w, double t)
{
    double dWeighted = 0;
    double dPopulation = 0;
    for (const CCastle* pCastle : clan.m_Castles) {
        if (!pCastle) continue;
        dWeighted += static_cast<double>(pCastle->m_nLoyalty) * pCastle->GetPopulation();
        dPopulation += pCastle->GetPopulation();
    }
    // Without any population there is no average to divide out, and the bit keeps its earlier
    // state.
    if (dPopulation <= 0) return w;
    const double l = dWeighted / dPopulation;
    // With t = 0.5 the bit is set below 25 and cleared above 30. The gap between keeps it from
    // flipping on small changes.
    return SetOrClear(w, PROBLEM_LOW_LOYALTY, l < 50 * t, l > 60 * (1 - t));
}

// Measures the ruler against the average of the clan's most popular persons. With t = 0.5 and an
// average of 100, the bit is set when the ruler is below 50, cleared above 100 and kept between.
int DiagnosePopularity(const CNation& clan, const CPerson& ruler, int w, double t)
{
    CPersonList popular;
    clan.GetMostPopularPersons(popular, 5, 5, true, true);
    if (popular.empty()) return w;
    long long nSum = 0;
    for (const CPerson* pPerson : popular) nSum += pPerson->GetPopularity();
    // The division is done in integers and drops the fraction: a sum of 304 over five persons
    // gives 60.
    const double p = static_cast<double>(nSum / static_cast<long long>(popular.size()));
    const double r = ruler.GetPopularity();
    return SetOrClear(w, PROBLEM_UNPOPULAR_RULER, p * t > r, (1.5 - t) * p < r);
}

// Judges the officials by their average loyalty and by the share of them below 50. Three or fewer
// are too small a group, and the bit stays as it was.
int DiagnoseOfficials(const CNation& clan, int w, double t)
{
    CPersonList officials;
    clan.GetOfficials(false, officials);
    if (officials.size() <= 3) return w;
    long long nSum = 0;
    int nLow = 0;
    for (const CPerson* pPerson : officials) {
        nSum += pPerson->m_nLoyalty;
        if (pPerson->m_nLoyalty < 50) ++nLow;
    }
    const double n = static_cast<double>(officials.size());
    const double s = static_cast<double>(nSum / static_cast<long long>(officials.size()));
    const double dLowShare = nLow / n;
    // Either sign is enough, and this test comes before the clearing one. With t = 0.5, an average
    // of 40 would clear the bit (above 35), but two low officials of five make 0.4 > 0.35 and set
    // it.
    if (s < 50 * (1 - t) || dLowShare > 0.7 * (1 - t)) return w | PROBLEM_DISLOYAL_OFFICIALS;
    if (s > 70 * (1 - t) || dLowShare < 0.5 * (1 - t)) return w & ~PROBLEM_DISLOYAL_OFFICIALS;
    return w;
}
} // namespace

int CNation::DiagnoseProblems(CPerson* pRuler, int nPrevious)
{
    LOG_Write(25, "Entering CNation::DiagnoseProblems():\n");
    if (!pRuler) {
        LOG_Write(25, "Leaving CNation::DiagnoseProblems() (1)\n");
        return nPrevious;
    }
    // One factor from the ruler scales the limits of most tests below, so the same clan can be
    // judged differently under another ruler. Without a ruler the old word is returned unchanged.
    const double t = pRuler->GetTraitFactor();
    // The threat bit is worked out afresh on each call, with no range in which the old value is
    // kept.
    int w = nPrevious & ~PROBLEM_CAPITAL_THREATENED;
    if (IsCapitalThreatened(*this, t)) w |= PROBLEM_CAPITAL_THREATENED;
    const int nCastles = GetCastleCount();
    int nRevolts = 0;
    int nPoor = 0;
    for (CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        if (pCastle->m_bInRevolt) ++nRevolts;
        if (IsPoor(*pCastle)) ++nPoor;
    }
    const double dRevoltShare = nCastles > 0 ? static_cast<double>(nRevolts) / nCastles : 0.0;
    // With t = 1 the bit is set above a share of 0.3 and cleared below 0.1; two revolts in ten
    // castles leave it as it was.
    w = SetOrClear(w, PROBLEM_REVOLTS, t * 0.3 < dRevoltShare, t * 0.1 > dRevoltShare);
    w = HasRebelliousPersons(*this) ? w | PROBLEM_REBELLIOUS : w & ~PROBLEM_REBELLIOUS;
    // The integer division rounds down: seven castles give 2, so three must be poor. The minimum
    // of two keeps a single poor castle from counting in a small clan.
    w = nPoor > nCastles / 3 && nPoor >= 2 ? w | PROBLEM_POOR_CASTLES : w & ~PROBLEM_POOR_CASTLES;
    w = DiagnoseArmyBalance(*this, w, t);
    w = DiagnoseLoyalty(*this, w, t);
    w = DiagnosePopularity(*this, *pRuler, w, t);
    w = DiagnoseOfficials(*this, w, t);
    LOG_Write(25, "Leaving CNation::DiagnoseProblems() (2)\n");
    return w;
}

// Runs a clan's turn in a fixed order. History, countdown, front line, diagnosis, castle policy
// and deployment are reached for a player's clan too; the block in the middle needs computer
// control or bForce.
void CNation::AI_Main(bool bForce)
{
    LOG_Write(25, "Entering CNation::AI_Main:\n");
    m_ReignHistory.AdvanceTurn();
    if (m_nOffensiveCountdown > 0) --m_nOffensiveCountdown;
    if (m_pCampaign) AI_DefineFrontLineAndInnerCities(*m_pCampaign);
    if ((IsComputerControlled() || bForce) && m_pCampaign) {
        AI_VisitingEmperor();
        AI_Check_GovernmentPersonnel(nullptr);
        AI_SetNationPolicy(*m_pCampaign);
        // Cleared before the call, so last turn's mission is not still in the member while the new
        // one is being chosen.
        m_pMissionOfTurn = nullptr;
        m_pMissionOfTurn = AI_HandleNinjaMissions();
    }
    // The old word goes in as the starting point, so undecided bits survive the turn. The result
    // is stored before castle policy and deployment run.
    m_Assessment.m_nProblemFlags = DiagnoseProblems(GetPersonInCharge(true), m_Assessment.m_nProblemFlags);
    AI_SetCastlePolicy(bForce);
    if (m_pCampaign) AI_DeployArmies(*m_pCampaign);
    LOG_Write(25, "Leaving CNation::AI_Main\n");
}
