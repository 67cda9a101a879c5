// CCastle: one castle or city of the world map: owner, posts, persons, stores, buildings and record.
#include "MainCode/Campaign/Castle.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {
// Indexed by project number, in step with m_aImprovements: project 4 takes 12 months.
constexpr int BUILD_MONTHS[CCastle::IMPROVEMENT_COUNT] = {3, 3, 6, 6, 12, 6, 12};
} // namespace

CCastle::CCastle()
{
    // m_Abilities drew its values first, as a member built before this body.
    DrawReligion();
    for (int i = 0; i < IMPROVEMENT_COUNT; ++i) m_aImprovements[i].m_nBuildMonths = BUILD_MONTHS[i];
}

CCastle::~CCastle() = default;

// Splits 100 points over the three shares in random order. With p1 = 60 and p2 = 30 the shares are
// 0.6, 0.3 and 0.1. The second draw repeats until both fit in 100, which can always succeed
// because p1 is at most 99; the third share may be 0. m_nReligion is drawn separately, so it need
// not name the largest share.
void CCastle::DrawReligion()
{
    m_nReligion = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    const int i1 = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    const int p1 = MATH_RandInt(1, 99, RAND_STREAM_MAIN);
    m_adReligionShare[i1] = p1 * 0.01;
    int i2 = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    while (i2 == i1) i2 = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    int p2 = MATH_RandInt(1, 99, RAND_STREAM_MAIN);
    while (p1 + p2 > 100) p2 = MATH_RandInt(1, 99, RAND_STREAM_MAIN);
    m_adReligionShare[i2] = p2 * 0.01;
    // Only one index is left, yet it is drawn until hit. Computing it instead would take fewer
    // numbers from the main stream and change every later draw from it.
    int i3 = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    while (i3 == i1 || i3 == i2) i3 = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    m_adReligionShare[i3] = 1 - (p1 + p2) * 0.01;
}

// The linked clan takes precedence; the stored id answers only while no clan is linked.
int CCastle::GetNationID() const
{
    return m_pNation ? m_pNation->m_nId : m_nNationId;
}

int CCastle::GetCastleType() const
{
    return m_nCastleType >= 1 && m_nCastleType <= 9 ? m_nCastleType : 0;
}

bool CCastle::IsGovernorId(int nId) const
{
    // Without this test, -1 would match a castle that has no governor.
    if (nId == -1) return false;
    return (m_pGovernor ? m_pGovernor->m_nId : -1) == nId;
}

bool CCastle::IsCapital() const
{
    return m_pNation && m_pNation->m_nCapitalId == m_nId;
}

int CCastle::GetMilitaryStrength() const
{
    // IsCapital() is true only with a clan set, so the dereference holds. The capital counts the
    // clan's armies in place of its home armies, whereas GetTroopStrength adds both.
    const CWorldArmyList& armies = IsCapital() ? m_pNation->m_ArmyList : m_ArmiesHome;
    // A supply ratio of 0.3 counts as 0.5, so 1000 army strength and 200 garrison give 600; a
    // surplus above 1 brings no bonus.
    const double q = std::clamp(GetFoodSupplyRatio(), 0.5, 1.0);
    return MATH_Round((static_cast<double>(armies.GetTotalStrength(true, true)) + GetGarrisonCount(0)) * q);
}

int CCastle::GetTroopStrength(bool bResourceOnly) const
{
    if (bResourceOnly) return m_Resource.GetTroopStrength(false, false, 0);
    int nTotal = CAMPAIGN_AddClamped(m_Resource.GetTroopStrength(false, true, 0), m_ArmiesHome.GetTotalTroops(-1));
    if (IsCapital() && m_pNation) nTotal = CAMPAIGN_AddClamped(nTotal, m_pNation->m_ArmyList.GetTotalTroops(-1));
    return nTotal;
}

int CCastle::CountCommanders() const
{
    size_t nCount = m_Generals.size();
    for (const CWorldArmy* pArmy : m_ArmiesHome)
        if (pArmy) nCount += pArmy->m_Persons.size();
    return static_cast<int>(nCount);
}

void CCastle::ApplyCompletedImprovements()
{
    const int anDone[5] = {m_Resource.m_nImprovementDone0, m_Resource.m_nImprovementDone1,
                           m_Resource.m_nImprovementDone2, m_Resource.m_nImprovementDone3,
                           m_Resource.m_nImprovementDone4};
    // Only the first five of the seven projects have a stored completion value. A value of 0 or
    // less leaves the progress as it was.
    for (int i = 0; i < 5; ++i)
        if (anDone[i] > 0) m_aImprovements[i].m_nProgress = 100;
}

void CCastle::ConvertLinkIDsToRealPointers(const std::map<int, CNation*>& nations,
                                           const std::map<int, CPerson*>& persons)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CCastle::ConvertLinkIDsToRealPointers\n");
    const auto itNation = nations.find(m_nNationId);
    m_pNation = itNation == nations.end() ? nullptr : itNation->second;
    // Settled before the governor is checked, since GetNationID() falls back on this id when no
    // clan was found. An unknown clan id becomes -1.
    m_nNationId = m_pNation ? m_pNation->m_nId : -1;
    const auto itGovernor = persons.find(m_nGovernorId);
    CPerson* pGovernor = itGovernor == persons.end() ? nullptr : itGovernor->second;
    // A governor must both live in this castle and belong to its owner; otherwise the post is left
    // empty and its stored id reset to -1.
    if (pGovernor && (pGovernor->m_nBaseCastleId != m_nId || pGovernor->m_nNationId != GetNationID()))
        pGovernor = nullptr;
    m_pGovernor = pGovernor;
    m_nGovernorId = pGovernor ? pGovernor->m_nId : -1;

    // The stored ids wait after the entries already linked.
    std::vector<CPerson*> candidates(m_Generals.begin(), m_Generals.end());
    for (int nId : m_Generals.GetPendingIds()) {
        const auto it = persons.find(nId);
        candidates.push_back(it == persons.end() ? nullptr : it->second);
    }
    // The list is emptied only after linked entries and stored ids have been copied to candidates,
    // from which it is rebuilt in the same order.
    m_Generals.Clear(false);
    const int nCampaignId = m_pCampaign ? m_pCampaign->m_nCampaignID : -1;
    for (CPerson* pPerson : candidates) {
        if (!pPerson) continue;
        // The job must equal JOB_GENERAL exactly, while the governor test below looks for a shared
        // bit. A governor is therefore logged as an error too, but is made a general and kept.
        if (pPerson->m_nJob != JOB_GENERAL) {
            LOG_Write(LOG_LEVEL_ERROR,
                      "Person found in general list who wasn't general (name:%s,id:%d,campaignid:%d)\n",
                      pPerson->m_szFullName, pPerson->m_nId, nCampaignId);
            if (!(pPerson->m_nJob & JOB_GOVERNOR)) continue;
            pPerson->SetJobFlag(JOB_GENERAL);
        }
        m_Generals.Add(pPerson);
    }
    if (m_pNation) m_pNation->m_Castles.Add(this);
}

void CCastle::LinkNearbyArmies(const std::map<int, CWorldArmy*>& armies)
{
    const int nCampaignId = m_pCampaign ? m_pCampaign->m_nCampaignID : -1;
    for (auto [pList, pszWhat] :
         {std::pair{&m_ArmiesB, "hostile armies near"}, std::pair{&m_ArmiesC, "armies coming to"}}) {
        // This loop only reports ids missing from the map and leaves the list unchanged. It runs
        // before the conversion, while the ids are still pending. The home armies are not handled
        // here.
        for (int nId : pList->GetPendingIds())
            if (!armies.count(nId))
                LOG_Write(LOG_LEVEL_BAD_INPUT,
                          "Castle(id:%d, campaignid:%d): army %d among the %s it does not exist: dropped\n", m_nId,
                          nCampaignId, nId, pszWhat);
        pList->ConvertLinkIDsToRealPointers(armies);
    }
}
