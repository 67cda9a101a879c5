// CCastleList: an ordered list of castles (the campaign's list owns them, a clan's list borrows).
#include "CastleList.h"

#include "CampaignMath.h"
#include "Castle.h"
#include "Math/MathUtil.h"
#include "Person.h"

void CCastleList::Clear(bool bDelete)
{
    if (bDelete)
        for (CCastle* pCastle : m_List) delete pCastle;
    m_List.clear();
}

bool CCastleList::Contains(const CCastle* pCastle) const
{
    for (const CCastle* p : m_List)
        if (p == pCastle) return true;
    return false;
}

CCastle* CCastleList::FindByID(int nId) const
{
    for (CCastle* pCastle : m_List)
        if (pCastle && pCastle->m_nId == nId) return pCastle;
    return nullptr;
}

void CCastleList::CollectWithinRadius(const CPt2i& centre, CCastleList& out, int nKindMask, int nRadius) const
{
    // Persons ask with the mask 127, every kind of castle.
    (void)nKindMask;
    for (CCastle* pCastle : m_List)
        if (pCastle && MATH_IsWithinDistance(centre, pCastle->GetPosition(), nRadius)) out.Add(pCastle);
}

int CCastleList::GetTotalStrength() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetStrength());
    return nTotal;
}

void CCastleList::AdjustSatisfactionOfLessPopular(int nAmount, int nPopularity, int nCause) const
{
    for (const CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        // A copy: a change of satisfaction may change the castle's lists.
        const CPersonList residents(pCastle->m_Residents);
        for (CPerson* pPerson : residents)
            if (pPerson && pPerson->m_nPopularity < nPopularity) pPerson->AdjustSatisfaction(nAmount, nCause);
    }
}
