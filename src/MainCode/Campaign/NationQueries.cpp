// CNation: the front line and inner castles, neighbour and distance queries between clans, the
// governors, armies near the clan's castles and the clan's special items.
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/ClanDistanceScope.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {
// IsNearAny wants a cost below this limit, while GetNeighbours also accepts a cost equal to it: at
// exactly 1200 two clans are neighbours, yet the castle is not on the front line.
constexpr int FRONT_LINE_COST = 1200;

bool IsNearAny(const CCastle& castle, const CCastleList& others, int nLimit)
{
    for (const CCastle* pOther : others)
        if (pOther && CCastle::GetMoveCostToPoint(&castle, pOther->GetPosition()) < nLimit) return true;
    return false;
}
} // namespace

// Sorts each castle into exactly one of the two lists, by its move cost to the castles of clans
// with relation kind 0. Without such clans all castles are inner ones. IsArmyNearCastles works on
// these lists, so they have to be rebuilt after castles change hands.
void CNation::AI_DefineFrontLineAndInnerCities(CCampaignData& campaign)
{
    LOG_Write(25, "Entering CNation::AI_DefineFrontLineAndInnerCities:\n");
    m_FrontLineCastles.Clear(false);
    m_InnerCastles.Clear(false);
    CCastleList enemyCastles;
    for (const CNation* pOther : campaign.m_NationList)
        if (pOther && pOther != this && GetRelationKind(pOther) == 0) enemyCastles.AddList(pOther->m_Castles);
    for (CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        if (IsNearAny(*pCastle, enemyCastles, FRONT_LINE_COST))
            m_FrontLineCastles.Add(pCastle);
        else
            m_InnerCastles.Add(pCastle);
    }
    LOG_Write(25, "Leaving CNation::AI_DefineFrontLineAndInnerCities:\n");
}

// Appends to the output without emptying it. The mask is tested against the relation the other
// clan has towards this one, whereas GetNationsAtMediumDistance and GetAdjacentNations use this
// clan's own view.
void CNation::GetNeighbours(CNationList& out, int nMask) const
{
    if (!m_pCampaign) return;
    for (CNation* pOther : m_pCampaign->m_NationList) {
        if (!pOther || pOther == this || !(pOther->GetRelationFlag(this) & nMask)) continue;
        // Near when the cost from one of our castles to one of theirs is within the front line's.
        if (CClanDistanceScope::GetMinCastleDistance(m_pCampaign, pOther->m_Castles, m_Castles) <= FRONT_LINE_COST)
            out.Add(pOther);
    }
}

void CNation::GetNationsAtMediumDistance(CNationList& out, int nMask, int nReach) const
{
    if (!m_pCampaign) return;
    for (CNation* pOther : m_pCampaign->m_NationList)
        if (pOther && (GetRelationFlag(pOther) & nMask) && IsDistant(pOther, nReach)) out.Add(pOther);
}

void CNation::GetAdjacentNations(CNationList& out, int nMask) const
{
    if (!m_pCampaign) return;
    for (CNation* pOther : m_pCampaign->m_NationList)
        if (pOther && pOther != this && (GetRelationFlag(pOther) & nMask) && IsAdjacent(pOther)) out.Add(pOther);
}

void CNation::GetCommonEnemies(const CNation* pOther, CNationList& out) const
{
    if (!m_pCampaign || !pOther) return;
    for (CNation* pThird : m_pCampaign->m_NationList)
        if (pThird && pThird != this && IsCommonEnemy(pThird, pOther)) out.Add(pThird);
}

void CNation::CollectGovernors(CPersonList& out) const
{
    for (const CCastle* pCastle : m_Castles)
        if (pCastle && pCastle->GetGovernor()) out.Add(pCastle->GetGovernor());
}

// Looks through the front line and inner lists, not m_Castles, so its answer is as recent as the
// last AI_DefineFrontLineAndInnerCities. An army exactly at the distance does not count.
bool CNation::IsArmyNearCastles(const CWorldArmy* pArmy, int nDistance) const
{
    if (!pArmy) return false;
    const CPt2i position = pArmy->GetPosition();
    for (const CCastleList* pList : {&m_FrontLineCastles, &m_InnerCastles})
        for (const CCastle* pCastle : *pList)
            if (pCastle && MATH_GetPointDistance(pCastle->GetPosition(), position) < nDistance) return true;
    return false;
}

void CNation::GetSpecialItems(CSpecialItemList& out) const
{
    if (!m_pCampaign) return;
    for (CSpecialItem* pItem : m_pCampaign->m_SpecialItemList) {
        if (!pItem) continue;
        // An item that no person holds belongs to the clan if it carries the clan's id and lies in
        // the capital; one lying in another castle is not counted.
        bool bOwn = pItem->m_nNationId == m_nId && pItem->m_nPersonId == -1 && pItem->m_nCastleId == m_nCapitalId;
        // For an item held by a person, the holder's clan decides and the item's own clan id plays
        // no part.
        if (!bOwn && pItem->m_nPersonId != -1) {
            const CPerson* pOwner = m_pCampaign->m_PersonList.FindById(pItem->m_nPersonId);
            bOwn = pOwner && pOwner->m_nNationId == m_nId;
        }
        if (bOwn) out.Add(pItem);
    }
}

void CNation::GetFreeSpecialItems(CSpecialItemList& out) const
{
    if (!m_pCampaign) return;
    for (CSpecialItem* pItem : m_pCampaign->m_SpecialItemList)
        if (pItem && pItem->IsUnowned() && pItem->m_bAvailable) out.Add(pItem);
}

// Adds armies of clans at war with this one that can reach the point and whose marked-cell state
// equals bMarked.
bool CNation::CollectEnemyArmiesInReach(const CPt2i& point, CWorldArmyList& out, bool bMarked) const
{
    if (!m_pCampaign) return false;
    for (CWorldArmy* pArmy : m_pCampaign->m_ArmyList) {
        if (!pArmy || pArmy->IsOnMarkedCell() != bMarked) continue;
        const CNation* pClan = pArmy->GetNation();
        if (!pClan || pClan == this || !IsAtWarWith(pClan) || !pArmy->IsWithinReach(point)) continue;
        // The output may arrive with armies in it, so duplicates are skipped. For the same reason
        // the result is true when the list was filled beforehand and nothing was added.
        if (!out.Contains(pArmy)) out.Add(pArmy);
    }
    return !out.empty();
}

// Gathers the armies that could fight on this clan's side at the point; the clan's own armies skip
// the treaty and war tests.
bool CNation::CollectJoiningArmies(const CPt2i& point, CWorldArmyList& out, bool bMarked,
                                   const CNationList& opponents, int nRange) const
{
    if (!m_pCampaign) return false;
    for (CWorldArmy* pArmy : m_pCampaign->m_ArmyList) {
        if (!pArmy || pArmy->IsOnMarkedCell() != bMarked) continue;
        const CNation* pClan = pArmy->GetNation();
        if (!pClan) continue;
        if (pClan != this) {
            // A foreign clan must have a military treaty with this one and must not be among the
            // opponents itself.
            if (!pClan->m_MilitaryTreaties.Contains(m_nId) || opponents.Contains(pClan)) continue;
            // One opponent the ally is not at war with rules its army out; an empty opponent list
            // rules out nobody.
            bool bAtWarWithAll = true;
            for (const CNation* pOpponent : opponents)
                if (pOpponent && !pClan->IsAtWarWith(pOpponent)) bAtWarWithAll = false;
            if (!bAtWarWithAll) continue;
        }
        // A range of -1 switches the distance test off. With a range given, an army outside it can
        // still join through its own reach.
        if (nRange != -1 && MATH_IsWithinDistance(pArmy->GetPosition(), point, nRange))
            out.Add(pArmy);
        else if (pArmy->IsWithinReach(point))
            out.Add(pArmy);
    }
    return !out.empty();
}
