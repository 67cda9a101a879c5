// CArmyDecisionScope: each castle's nearby armies kept while a clan's armies decide their turn.
#include "MainCode/Campaign/ArmyDecisionScope.h"

#include <algorithm>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// Answers repeated questions about armies, castles and wars from maps filled at the first
// question. The static functions reach the open scope through this one pointer and use it just for
// questions about its own campaign; otherwise they search afresh or return null. NoteChange
// empties the maps, and NotePersonJoined empties the one of persons, so code that changes armies
// or wars has to call them.
CArmyDecisionScope* s_pOpenScope = nullptr;
constexpr int COMING_COST = 40;
} // namespace

CArmyDecisionScope::CArmyDecisionScope(CCampaignData& campaign)
    : m_pCampaign(&campaign), m_bOpen(s_pOpenScope == nullptr)
{
    // An inner scope leaves the pointer alone, and its destructor does too, so the outer scope
    // stays open. If the inner one is for another campaign, questions about that campaign are
    // answered without kept results.
    if (m_bOpen) s_pOpenScope = this;
}

CArmyDecisionScope::~CArmyDecisionScope()
{
    if (m_bOpen) s_pOpenScope = nullptr;
}

const CArmyDecisionScope::SNearby& CArmyDecisionScope::FindNearby(const CCastle& castle, int nRange)
{
    const auto key = std::make_pair(castle.m_nId, nRange);
    auto it = m_Nearby.find(key);
    if (it != m_Nearby.end()) return it->second;
    // References into a std::map survive later insertions, so this entry stays valid until
    // NoteChange clears the map or the scope ends.
    SNearby& nearby = m_Nearby[key];
    // Must not be null, as it is dereferenced below; GetThreatRatio turns away castles without a
    // clan first.
    const CNation* pOwner = castle.m_pNation;
    for (CWorldArmy* pArmy : m_pCampaign->m_ArmyList) {
        const CNation* pClan = pArmy ? pArmy->GetNation() : nullptr;
        if (!pClan) continue;
        const bool bOwn = pClan == pOwner;
        if (!bOwn && !pOwner->IsAtWarWith(pClan)) continue;
        // The limit is inclusive: range 2 takes armies up to a move cost of 600. Each army and its
        // strength are added together, so the same index fits both vectors.
        if (CCastle::GetMoveCostToPoint(&castle, pArmy->GetPosition()) > nRange * 300) continue;
        (bOwn ? nearby.own : nearby.hostile).push_back(pArmy);
        (bOwn ? nearby.anOwnStrength : nearby.anHostileStrength).push_back(pArmy->GetStrength(true, true));
    }
    return nearby;
}

double CArmyDecisionScope::GetThreatRatio(CCastle& castle, int nRange)
{
    CArmyDecisionScope* pScope = s_pOpenScope;
    if (!pScope || castle.m_pCampaign != pScope->m_pCampaign || !castle.m_pNation)
        return castle.GetThreatRatio(nRange, nullptr, nullptr);
    const SNearby& nearby = pScope->FindNearby(castle, nRange);
    // The own clan's armies count only while they are bound for the castle.
    const auto coming = [&](const CWorldArmy* pArmy) {
        // The destination is read at each question and not kept with the nearby armies, so an
        // order given while the scope is open counts at once.
        return CCastle::GetMoveCostToPoint(&castle, pArmy->m_ptDestination) <= COMING_COST;
    };
    int f = castle.GetGarrisonCount(0);
    int h = nRange == 2 ? 0 : 1;
    if (nRange == 2) {
        // Refilled at each question over range 2, even when the nearby armies were already known;
        // other ranges leave both lists untouched.
        castle.m_ArmiesB.Clear(false);
        castle.m_ArmiesC.Clear(false);
    }
    int nComing = 0;
    for (size_t i = 0; i < nearby.own.size(); ++i) {
        if (!coming(nearby.own[i])) continue;
        if (nRange == 2) castle.m_ArmiesC.Add(nearby.own[i]);
        nComing = CAMPAIGN_AddClamped(nComing, nearby.anOwnStrength[i]);
        if (nRange != 2) f = CAMPAIGN_AddClamped(f, nearby.anOwnStrength[i]);
    }
    for (size_t i = 0; i < nearby.hostile.size(); ++i) {
        if (nRange == 2) castle.m_ArmiesB.Add(nearby.hostile[i]);
        h = CAMPAIGN_AddClamped(h, nearby.anHostileStrength[i]);
    }
    // Over range 2 the lists' totals are summed first and then added, as the castle does.
    if (nRange == 2) f = CAMPAIGN_AddClamped(f, nComing);
    // With a garrison of 200, coming armies of 100 and hostile ones of 150, and nothing clamped,
    // range 2 gives 300 / 150 = 2.0 and another range 300 / 151, about 1.99. Without enemies the
    // divisor is 1 and the result is f itself.
    return static_cast<double>(f) / std::max(h, 1);
}

const CWorldArmyList* CArmyDecisionScope::FindArmiesAtWarWith(const CNation& clan)
{
    CArmyDecisionScope* pScope = s_pOpenScope;
    // Null tells the caller to search for itself; an empty list is a full answer, meaning that
    // there are none.
    if (!pScope || clan.m_pCampaign != pScope->m_pCampaign) return nullptr;
    auto it = pScope->m_ArmiesAtWar.find(clan.m_nId);
    if (it != pScope->m_ArmiesAtWar.end()) return &it->second;
    CWorldArmyList& armies = pScope->m_ArmiesAtWar[clan.m_nId];
    for (CWorldArmy* pArmy : pScope->m_pCampaign->m_ArmyList) {
        const CNation* pOwner = pArmy ? pArmy->GetNation() : nullptr;
        if (pArmy && (!pOwner || clan.IsAtWarWith(pOwner))) armies.Add(pArmy);
    }
    return &armies;
}

const CCastleList* CArmyDecisionScope::FindCastlesAtWarWith(const CNation& clan)
{
    CArmyDecisionScope* pScope = s_pOpenScope;
    if (!pScope || clan.m_pCampaign != pScope->m_pCampaign) return nullptr;
    auto it = pScope->m_CastlesAtWar.find(clan.m_nId);
    if (it != pScope->m_CastlesAtWar.end()) return &it->second;
    CCastleList& castles = pScope->m_CastlesAtWar[clan.m_nId];
    // Castles without a clan are left out, whereas FindArmiesAtWarWith includes armies without
    // one.
    for (CCastle* pCastle : pScope->m_pCampaign->m_CastleList)
        if (pCastle && pCastle->m_pNation && clan.IsAtWarWith(pCastle->m_pNation)) castles.Add(pCastle);
    return &castles;
}

CWorldArmy* CArmyDecisionScope::FindArmyOfPerson(const CCampaignData& campaign, int nPersonId)
{
    CArmyDecisionScope* pScope = s_pOpenScope;
    if (!pScope || pScope->m_pCampaign != &campaign) return campaign.m_ArmyList.FindByPerson(nPersonId);
    const auto it = pScope->m_ArmyOfPerson.find(nPersonId);
    // A person leaves an army without a note: the army found must still hold the person.
    if (it != pScope->m_ArmyOfPerson.end() && (!it->second || it->second->m_Persons.FindById(nPersonId)))
        return it->second;
    CWorldArmy* pArmy = campaign.m_ArmyList.FindByPerson(nPersonId);
    // A null result is kept as well, so a person found in no army is not searched for again. The
    // membership test above cannot notice when such a person joins one, which is why
    // NotePersonJoined has to clear this map.
    pScope->m_ArmyOfPerson[nPersonId] = pArmy;
    return pArmy;
}

void CArmyDecisionScope::NoteChange(const CCampaignData& campaign)
{
    CArmyDecisionScope* pScope = s_pOpenScope;
    if (!pScope || pScope->m_pCampaign != &campaign) return;
    // Three of the maps hold army pointers that would outlive a disbanded army, and the castles at
    // war depend on the clans' wars.
    pScope->m_Nearby.clear();
    pScope->m_ArmiesAtWar.clear();
    pScope->m_CastlesAtWar.clear();
    pScope->m_ArmyOfPerson.clear();
}

void CArmyDecisionScope::NotePersonJoined(const CCampaignData* pCampaign)
{
    CArmyDecisionScope* pScope = s_pOpenScope;
    if (pScope && pScope->m_pCampaign == pCampaign) pScope->m_ArmyOfPerson.clear();
}
