// CPerson: marriage, births, wounds, assassination and death.
#include <cmath>
#include <initializer_list>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignListener.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "DataStructures/UIntMap.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "System/Log.h"

namespace {
// Carries a person through marriage, conception, inheritance, wounds, assassination and death.
// Marry links two persons and moves one of them; WillConceive reads that link and its date, and
// CreateChild builds the child from both parents. TakeDamage can end in Die, whereas
// TryToAssassinateThisPerson reports an outcome and leaves the killing to its caller. Die is the
// common exit: it settles spouse, items, castle and succession before the person leaves the
// campaign's list, so that order must be kept.
constexpr int OUTCOME_KILLED = 2;
constexpr int OUTCOME_CAUGHT = 4;

bool IsAvailableAdult(const CPerson* p)
{
    return p->m_bAlive && (p->IsAdult() || p->m_nId == PERSON_ID_EARLY_ADULT) && p->m_nInactiveState == 0;
}

// A value inherited from both parents: half their sum plus a small normal draw, within 1..99.
int Inherit(int nSum)
{
    // The clamp comes last: two parents at 98 give 98, and a draw of 3 makes 101, which is cut to
    // 99.
    const double dNoise = MATH_RandNormal(0, 3, false, true, -5, 5);
    return CAMPAIGN_Clamp(MATH_Round(dNoise + MATH_Round(nSum * 0.5)), 1, 99);
}
} // namespace

// Collects reasons against a marriage as bits, so several can be reported together. No obstacle
// gives 1, not 0, so callers must compare with 1. With a null partner the person alone is judged.
int CPerson::GetMarriageObstacles(const CPerson* pPartner) const
{
    int nFlags = 0;
    const CNation* pNation = GetNation();
    if (pPartner && pNation) {
        const CNation* pOther = pPartner->GetNation();
        auto inFamily = [](const CNation* pClan, const CPerson* pPerson) {
            return pClan && pClan->IsInRoyalFamily(pPerson, true, false, true, true);
        };
        // Both must belong to their own clan's ruling family, and one of them to the other's as
        // well. Two members of the same clan's family meet this at once.
        if (inFamily(pNation, this) && inFamily(pOther, pPartner) &&
            (inFamily(pNation, pPartner) || inFamily(pOther, this)))
            nFlags |= 2;
    }
    if (pPartner) {
        if ((m_bMale != 0) == (pPartner->m_bMale != 0)) nFlags |= 4;
        if (pPartner == this) nFlags |= 8;
    }
    // -1 is the mark of an unmarried person, which Marry and Die put back when a link is
    // dissolved.
    if (m_nSpouseId != -1 || (pPartner && pPartner->m_nSpouseId != -1)) nFlags |= 0x10;
    const int nAge = GetAge(PERSON_CURRENT_YEAR);
    const int nPartnerAge = pPartner ? pPartner->GetAge(PERSON_CURRENT_YEAR) : nAge;
    if (nAge <= 14 || (pPartner && nPartnerAge <= 14)) nFlags |= 0x20;
    // Ages 50 and 24 differ by 26 and are refused; 49 and 24 pass. The wider type keeps the
    // subtraction from overflowing.
    if (pPartner && std::abs(static_cast<long long>(nAge) - nPartnerAge) >= 26) nFlags |= 0x40;
    if (nAge > 50 || (pPartner && nPartnerAge > 50)) nFlags |= 0x80;
    if (!IsAvailableAdult(this) || (pPartner && !IsAvailableAdult(pPartner))) nFlags |= 0x100;
    return nFlags == 0 ? 1 : nFlags;
}

void CPerson::Marry(CPerson* pPerson, CPerson* pPartner)
{
    if (!pPerson || !pPartner) return;
    pPerson->m_nSpouseId = pPartner->m_nId;
    pPartner->m_nSpouseId = pPerson->m_nId;
    if (pPerson->m_pCampaign) {
        pPerson->m_dateMarriage = pPerson->m_pCampaign->m_CampaignMonth;
        pPartner->m_dateMarriage = pPerson->m_pCampaign->m_CampaignMonth;
    }
    const bool bPersonRules = pPerson->IsRuler();
    const bool bPartnerRules = pPartner->IsRuler();
    // Two rulers cannot join households: the links are taken back and nobody is moved.
    if (bPersonRules && bPartnerRules) {
        pPerson->m_nSpouseId = -1;
        pPartner->m_nSpouseId = -1;
        return;
    }
    CPerson* pMover = nullptr;
    CCastle* pTarget = nullptr;
    // A ruler stays and the partner comes to him or her. Without a ruler the choice rests on the
    // first person's sex: if male, the partner moves to his castle, otherwise the first person
    // moves to the partner's.
    if (bPersonRules || bPartnerRules) {
        pMover = bPersonRules ? pPartner : pPerson;
        pTarget = (bPersonRules ? pPerson : pPartner)->GetCastle();
    } else {
        pMover = pPerson->m_bMale ? pPartner : pPerson;
        pTarget = (pPerson->m_bMale ? pPerson : pPartner)->GetCastle();
    }
    CCastle* pHome = pMover->GetCastle();
    if (pHome && pTarget && pHome != pTarget) pHome->SendPersonTo(pMover, pTarget, CPt2i(-1000, -1000), false);
    if (bPersonRules || bPartnerRules) {
        if (pTarget) pTarget->m_Generals.Remove(pMover, false);
        // The household job also decides the spouse's fate in Die, where a household spouse goes
        // together with the dying person.
        pMover->SetJobFlag(JOB_HOUSEHOLD);
    }
    if (pMover->IsWorldMapRunning()) pMover->MarkForRefresh();
}

// Decides without creating anything. The random stream is drawn from only after the other
// conditions hold.
bool CPerson::WillConceive() const
{
    if (!m_pCampaign) return false;
    const CPerson* pSpouse = m_pCampaign->m_PersonList.FindById(m_nSpouseId);
    const CCastle* pCastle = GetCastle();
    // The couple must live in the same castle.
    if (!pSpouse || !pCastle || !pSpouse->IsResidentOf(pCastle->m_nId, false)) return false;
    if (m_pCampaign->m_CampaignMonth.GetMonthsSince(pSpouse->m_dateMarriage) < 9) return false;
    const CPerson* pWoman = m_bMale ? pSpouse : this;
    const CPerson* pMan = m_bMale ? this : pSpouse;
    if (pMan->GetAge(PERSON_CURRENT_YEAR) > 70 || pWoman->GetAge(PERSON_CURRENT_YEAR) > 55) return false;
    int nOwnChildren = 0;
    for (const CPerson* pPerson : m_pCampaign->m_PersonList) {
        if (!pPerson) continue;
        const int nAge = pPerson->GetAge(PERSON_CURRENT_YEAR);
        // A child of the woman aged 0 or 1 blocks another, whoever the father is. The limit of
        // five below counts this person's children, not the spouse's.
        if (pPerson->IsChildOf(pWoman->m_nId) && (nAge == 0 || nAge == 1)) return false;
        if (pPerson->IsChildOf(m_nId)) ++nOwnChildren;
    }
    if (nOwnChildren >= 5) return false;
    const double dChance = pWoman->GetAge(PERSON_CURRENT_YEAR) <= 35 ? 0.4 : 0.2;
    // At 0.4 the threshold is 40000, so draws from 1 to 39999 succeed, nearly 40 percent.
    return dChance * 100000 > MATH_RandInt(1, 100000, RAND_STREAM_MAIN);
}

// Returns null without a campaign or a spouse to be found in its list. The generator fills the
// child first; the inherited values must be written afterwards or they would be overwritten.
CPerson* CPerson::CreateChild(int nAge)
{
    if (!m_pCampaign) return nullptr;
    CPerson* pSpouse = m_pCampaign->m_PersonList.FindById(m_nSpouseId);
    if (!pSpouse) return nullptr;
    CPerson* pFather = m_bMale ? this : pSpouse;
    CPerson* pMother = m_bMale ? pSpouse : this;
    CPerson* pChild = m_pCampaign->CreateNewPerson(-1);
    const int nSex = MATH_RandInt(0, 1, RAND_STREAM_MAIN);
    CCastle* pCastle = GetCastle();
    pChild->GenerateRandom(pChild->m_nId, "data\\cmn", pCastle, m_pCampaign, -1, true, "", nSex, nAge, pFather);
    LOG_Write(LOG_LEVEL_ERROR, "Creating child.  Id:%d\n", pChild->m_nId);
    pChild->SetNation(m_nNationId);
    if (pCastle) pChild->SetCastle(pCastle->m_nId, false, false);
    // From 15 on the child starts as a general. A younger one is taken off the castle's generals
    // and belongs to the household.
    if (nAge > 14) {
        pChild->SetJobFlag(JOB_GENERAL);
    } else {
        if (pCastle) pCastle->m_Generals.Remove(pChild, false);
        pChild->SetJobFlag(JOB_HOUSEHOLD);
    }
    if (pChild->IsWorldMapRunning()) pChild->MarkForRefresh();
    pChild->m_nMotherId = pMother->m_nId;
    pChild->m_nFatherId = pFather->m_nId;
    if (pCastle && !pCastle->m_Residents.Contains(pChild)) pCastle->m_Residents.Add(pChild);
    for (int CPerson::*pField : {&CPerson::m_nCombatSkill, &CPerson::m_nSpecialUnitSkill}) {
        // The sum is clamped so that two extreme values cannot overflow. Every field takes its own
        // draw, so reordering the fields changes which draw each one gets.
        pChild->*pField = Inherit(CAMPAIGN_AddClamped(pFather->*pField, pMother->*pField));
    }
    // Leadership is stored in eight bits and so cannot join the int member lists. The result is at
    // most 99 and fits the narrower type.
    pChild->m_nLeadership = static_cast<int8_t>(Inherit(pFather->m_nLeadership + pMother->m_nLeadership));
    for (int CPerson::*pField : {&CPerson::m_nPoliticalSkill, &CPerson::m_nTrait5, &CPerson::m_nAmbition,
                                 &CPerson::m_nTrait6, &CPerson::m_nMorals, &CPerson::m_nTrait7,
                                 &CPerson::m_nSteadiness, &CPerson::m_nTrait2, &CPerson::m_nTrait3})
        pChild->*pField = Inherit(CAMPAIGN_AddClamped(pFather->*pField, pMother->*pField));
    const CPerson* pYoungest = nullptr;
    for (const CPerson* pPerson : m_pCampaign->m_PersonList)
        if (pPerson && pPerson->IsChildOf(m_nId) &&
            (!pYoungest || pPerson->GetAge(PERSON_CURRENT_YEAR) < pYoungest->GetAge(PERSON_CURRENT_YEAR)))
            pYoungest = pPerson;
    // A youngest child at popularity 50 gives 40; with no child found, a parent at 80 gives 20.
    pChild->m_nPopularity = pYoungest ? MATH_Round(0.8 * pYoungest->m_nPopularity) : MATH_Round(0.25 * m_nPopularity);
    return pChild;
}

// Returns whether the person is still alive. With bKill false he can end with no soldiers and yet
// remain alive.
bool CPerson::TakeDamage(double dFraction, bool bKill)
{
    const CCastle* pCastle = GetCastle();
    // In a castle, a unit type with divisions above one loses a share: 200 soldiers at 0.25 become
    // 150. Otherwise the fraction is the chance to lose a single soldier: at 0.25, draws 1 to 24
    // cost one.
    if (pCastle && CCastle::GetMaxDivisionSize(m_nUnitType) > 1) {
        m_nSoldiers = std::max(0, MATH_Round(m_nSoldiers * (1 - dFraction)));
    } else if (dFraction * 100 > MATH_RandInt(1, 100, RAND_STREAM_MAIN) && m_nSoldiers > 0) {
        --m_nSoldiers;
    }
    if (m_nSoldiers > 0) return m_bAlive;
    // Health gives a last chance: at 60, draws 1 to 59 leave him with one soldier.
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) < m_nHealth) {
        m_nSoldiers = 1;
        return m_bAlive;
    }
    LOG_Write(LOG_LEVEL_ERROR, "CPerson::TakeDamage(%f, %s): Setting person with id %d to dead\n", dFraction,
              bKill ? "true" : "false", m_nId);
    if (!bKill) return m_bAlive;
    Die(9, -1, true);
    // A constant, because Die may already have taken the person out of the campaign's list and his
    // fields must not be read any more.
    return false;
}

bool CPerson::IsAttractedTo(const CPerson* pAssassin) const
{
    if (!pAssassin) return false;
    int b = pAssassin->m_nTrait3 / 2;
    if ((pAssassin->m_bMale != 0) != (m_bMale != 0)) b += 25;
    // Example: 80/2 = 40, plus 25 for the opposite sex, plus 60/5 = 12, minus 90/5 = 18 gives 59,
    // which is above 50. With the same sex it is 34 and fails. The divisions drop fractions.
    return static_cast<long long>(pAssassin->m_nPoliticalSkill / 5) + b - m_nTrait5 / 5 > 50;
}

// This person is the assassin. In the result, 1 means the target is killed, 0x20 the assassin is
// caught, 0x40 the attraction case, 4 a catch by the successor and 0x80 a damaged relation. The
// outcome map may be null.
int CPerson::TryToAssassinateThisPerson(CPerson* pTarget, CUIntMap* pOutcomes)
{
    if (!pTarget) return 0;
    LOG_Write(LOG_LEVEL_ERROR, "Entering CPerson::TryToAssassinateThisPerson\n");
    LOG_Write(LOG_LEVEL_ERROR, "CPerson::TryToAssassinateThisPerson - adjusting friendliness\n");
    auto record = [pOutcomes](const CPerson* p, int nOutcome) {
        if (pOutcomes) pOutcomes->Set(static_cast<uint32_t>(p->m_nId), nOutcome);
    };
    int nResult = 0;
    CNation* pOwn = GetNation();
    CNation* pTargetNation = pTarget->GetNation();
    if (pOwn && pTargetNation && pOwn != pTargetNation) {
        // The relation suffers before the outcome is known, so a failed attempt costs as much as a
        // successful one.
        pTargetNation->AdjustRelation(pOwn, -100, 22);
        nResult |= 0x80;
        if (m_nJob == JOB_NINJA && pOwn->m_pRuler) {
            pOwn->m_pRuler->AdjustSteadiness(-2);
            m_Memory.AddDisfavouredId(pOwn->m_pRuler->m_nId);
        }
    }
    if (pTarget->IsAttractedTo(this)) {
        LOG_Write(LOG_LEVEL_ERROR, "CPerson::TryToAssassinateThisPerson - processing attraction death\n");
        record(this, OUTCOME_CAUGHT);
        record(pTarget, OUTCOME_KILLED);
        // 0x61 joins 1, 0x20 and 0x40: the target dies and the assassin is caught, with no fight
        // drawn.
        return nResult | 0x61;
    }
    if (pTarget->m_nJob == JOB_RULER) {
        LOG_Write(LOG_LEVEL_ERROR, "CPerson::TryToAssassinateThisPerson - checking ruler's security forces\n");
        const CPerson* pSuccessor = pTargetNation ? pTargetNation->m_pSuccessor : nullptr;
        CPersonList guards;
        if (const CCastle* pCastle = pTarget->GetCastle()) pCastle->CollectActivePersons(guards);
        if (pSuccessor && guards.Contains(pSuccessor)) {
            const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            // Assassin 80 against successor 60 gives 60, so draws 61 to 100 catch him. Getting
            // past the successor still leaves the target's own fight, with a fresh draw.
            if (nDraw > 50 + (m_nCombatSkill - pSuccessor->m_nCombatSkill) / 2) {
                record(this, OUTCOME_CAUGHT);
                return nResult | 0x24;
            }
        }
    }
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    // Target 40 against assassin 80 gives 30: draws 1 to 30 catch the assassin, the rest kill the
    // target.
    if (nDraw <= 50 + (pTarget->m_nCombatSkill - m_nCombatSkill) / 2) {
        record(this, OUTCOME_CAUGHT);
        return nResult | 0x20;
    }
    record(pTarget, OUTCOME_KILLED);
    return nResult | 1;
}

// Causes 1 to 12 are deaths and force the state to -1. Another cause with state -1 still removes
// the person but skips the steps for deaths; any other state is just stored as inactivity.
void CPerson::Die(int nCause, int nState, bool bNotify)
{
    const bool bDeath = nCause >= 1 && nCause <= 12;
    CNation* pNation = GetNation();
    if (bDeath) {
        if (nCause == 9 && m_nPopularity > 200 && pNation && pNation->m_pRuler && pNation->m_pRuler != this) {
            // A person at 300 under a ruler at 400 gives 300/401, about 0.75, so the ruler loses
            // 30. Adding 1 avoids a division by zero at popularity 0.
            const double dRatio = m_nPopularity / (static_cast<double>(pNation->m_pRuler->GetPopularity()) + 1);
            if (dRatio > 0.5) pNation->m_pRuler->AdjustPopularity(-(m_nPopularity / 10), 4, __FILE__, __LINE__);
        }
        nState = -1;
    }
    m_nInactiveState = nState;
    if (nState != -1) return;
    const bool bRuler = IsRuler();
    CPersonList family;
    // The family must be gathered while the ruler is still in place, since it is handed to
    // MakeNewRuler after he has gone.
    if (bRuler) pNation->GetRoyalFamily(false, 0, family, false, false, false);
    if (bDeath && m_pCampaign) {
        CPerson* pSpouse = m_pCampaign->m_PersonList.FindById(m_nSpouseId);
        if (pSpouse && pSpouse != this) {
            if (pSpouse->m_nJob == JOB_HOUSEHOLD) {
                // The spouse leaves the family list first, so that MakeNewRuler is not handed a
                // person already removed. Cause 0 is not a death, so the nested call does not come
                // back to this person through the marriage.
                family.Remove(pSpouse, false);
                pSpouse->Die(0, -1, bNotify);
            } else {
                pSpouse->m_nSpouseId = -1;
            }
        }
        m_bAlive = 0;
        m_nDeathYear = GetCampaignYear();
        m_nInactiveState = -1;
    }
    if (m_pCampaign)
        for (CSpecialItem* pItem : m_pCampaign->m_SpecialItemList)
            if (pItem && pItem->m_nPersonId == m_nId) pItem->MoveToCastle(m_nBaseCastleId);
    m_nCauseOfDeath = nCause;
    // The listener is told while the person is still in his castle and in the campaign's list.
    if (m_pCampaign && bNotify) m_pCampaign->GetListener()->OnPersonDied(this, nCause);
    if (CCastle* pCastle = GetCastle()) pCastle->RemoveResident(this, true);
    if (bRuler) {
        pNation->SetRuler(nullptr, false);
        pNation->MakeNewRuler(m_nId, family);
        ClearRulerAlertFlags();
        // The first pending death of the player's ruler keeps him in the list under his id, so the
        // removal below is skipped.
        if (m_pCampaign && pNation->m_nId == m_pCampaign->m_nPlayerNationID && m_pCampaign->m_nPendingDeathID == -1) {
            m_pCampaign->m_nPendingDeathID = m_nId;
            return;
        }
    }
    if (!m_pCampaign) return;
    m_pCampaign->m_ChangedPersons.Remove(this, false);
    // Must stay last: nothing may read the person after this removal.
    m_pCampaign->m_PersonList.Remove(this, true);
}

void CPerson::ClearRulerAlertFlags()
{
    if (!m_pCampaign) return;
    // The masks clear the named bits and leave the others of both words as they are.
    m_pCampaign->m_EventWords[0] &= ~(1 | 4);
    m_pCampaign->m_EventWords[1] &= ~(1 | 0x80 | 0x400 | 0x800 | 0x40000);
}

// Appends without clearing, so the caller decides whether to start from an empty list.
void CPerson::GetOwnedSpecialItems(CSpecialItemList& list) const
{
    if (!m_pCampaign) return;
    for (CSpecialItem* pItem : m_pCampaign->m_SpecialItemList)
        if (pItem && pItem->m_nPersonId == m_nId) list.Add(pItem);
}

void CPerson::GetOwnedSpecialItemsOfKind(CSpecialItemList& list, int nKind) const
{
    if (!m_pCampaign) return;
    for (CSpecialItem* pItem : m_pCampaign->m_SpecialItemList)
        if (pItem && pItem->m_nPersonId == m_nId && pItem->m_nKind == nKind) list.Add(pItem);
}

int CPerson::CountOwnedSpecialItems() const
{
    // A fresh list is needed because the collector appends; the count then covers this person's
    // items alone.
    CSpecialItemList items;
    GetOwnedSpecialItems(items);
    return static_cast<int>(items.size());
}
