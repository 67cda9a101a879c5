// CCastle: raising world armies from a castle's generals and stores, the army's commanders, and the
// new persons a castle takes on for its posts.
#include "MainCode/Campaign/Castle.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "DataStructures/StrUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

// Division counts of an army by unit type (index = unit type; 5 and 7 are never raised).
struct SDivisions {
    int an[9] = {};

    // Types 5, 7 and 8 are left out of the sum. TrimDivisions and PlaceDivisions add up the same
    // six types, so a further land type has to be added in all three places.
    int Sum() const { return an[0] + an[1] + an[2] + an[3] + an[4] + an[6]; }
};

bool IsInAnyArmy(const CPerson* pPerson)
{
    return pPerson->GetWorldArmy() != nullptr;
}

// Inactive state 0 is required on top of being a living adult; ResyncResidentsWithArmies treats a
// non-zero state as travelling.
bool IsPresent(const CPerson* pPerson)
{
    return pPerson->IsAliveAdult() && pPerson->m_nInactiveState == 0;
}

// The clan's ruler (when asked), prime minister, successor and three ministers, as far as present.
void CollectOfficials(const CNation& clan, bool bWithRuler, CPersonList& out)
{
    // Without a capital nobody is collected. Otherwise vacant posts are null and are skipped
    // below, while health and travel are left for the caller to test.
    if (!clan.GetCapital()) return;
    const CPerson* const apPosts[] = {bWithRuler ? clan.m_pRuler : nullptr, clan.m_pPrimeMinister, clan.m_pSuccessor,
                                      clan.m_pEconomicMinister, clan.m_pMilitaryMinister, clan.m_pCultureMinister};
    for (const CPerson* pPerson : apPosts)
        if (pPerson) out.Add(const_cast<CPerson*>(pPerson));
}

// Home reserves by unit type: each store's share of the castle's troops (rifles and the navy
// excluded from the total) times the reserve.
SDivisions GetReserves(const CCastleResource& resource, int nHomeReserve, int nCastleKind)
{
    SDivisions reserves;
    // With a reserve of 100, a total of 600 and 300 samurai in store, the samurai reserve is 100 *
    // (300 / 600) = 50. Rifles get a reserve by the same formula although they are not in the
    // total, so the reserves can add up to more than nHomeReserve.
    const int nTotal = resource.GetTroopStrength(false, false, nCastleKind);
    // An empty castle keeps zero reserves, which also avoids dividing by zero below.
    if (nTotal <= 0) return reserves;
    for (int nType : {1, 0, 2, 4, 3, 6})
        reserves.an[nType] =
            CAMPAIGN_Trunc(nHomeReserve * (static_cast<double>(*resource.GetInventoryOfUnitType(nType)) / nTotal));
    return reserves;
}

} // namespace

// Picks persons without moving them. A count of 1 takes the first fit person in a fixed order of
// rank; other counts gather everyone suitable and then cut the list to size. Nobody already in an
// army is picked.
void CCastle::ChooseArmyCommanders(CPersonList& out, int nCount, bool bClanStaff, bool bIgnoreLeadership) const
{
    // The code relies on a capital having a nation, since m_pNation is used below without a null
    // check.
    const bool bStaffHere = bClanStaff && IsCapital();
    if (nCount == 1) {
        CPerson* pChosen = nullptr;
        if (bStaffHere) {
            CPerson* pMinister = m_pNation->m_pMilitaryMinister;
            CPerson* pRuler = m_pNation->m_pRuler;
            if (pMinister && pMinister->m_nLeadership > 75 && !IsInAnyArmy(pMinister))
                pChosen = pMinister;
            else if (pRuler && pRuler->m_nLeadership > 80 && m_pNation->GetCastleCount() < 25 && !IsInAnyArmy(pRuler))
                pChosen = pRuler;
        }
        // The fallback is whoever runs the castle: the ruler in a capital, the governor elsewhere.
        // bIgnoreLeadership waives the limit here but not the two staff limits above. A capital's
        // ruler with leadership 78 fails the test for more than 80 above, yet can still be chosen
        // here.
        if (!pChosen) {
            CPerson* pManager = IsCapital() ? m_pNation->m_pRuler : m_pGovernor;
            if (pManager && (pManager->m_nLeadership > 75 || bIgnoreLeadership) && !IsInAnyArmy(pManager) &&
                IsPresent(pManager))
                pChosen = pManager;
        }
        if (pChosen) out.Add(pChosen);
        return;
    }
    CPersonList candidates;
    if (m_pGovernor) candidates.Add(m_pGovernor);
    if (bStaffHere) CollectOfficials(*m_pNation, true, candidates);
    for (CPerson* pPerson : candidates) {
        // A leadership of 59 is refused and 60 is accepted, unless bIgnoreLeadership is set.
        if (IsInAnyArmy(pPerson) || (!bIgnoreLeadership && pPerson->m_nLeadership < 60) || !IsPresent(pPerson))
            continue;
        // Surplus persons are then dropped from the front of the list, so the governor, added
        // first, is among the first to go. A negative nCount is treated as 0 and empties the list.
        out.Add(pPerson);
    }
    while (static_cast<int>(out.size()) > std::max(nCount, 0)) out.PopFront();
}

// Takes a person only from this castle's m_Generals; others are ignored without a message.
// RaiseFleetOfSize fills new fleets through it.
void CCastle::AddGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson)
{
    if (!pArmy || !pPerson || !m_Generals.Contains(pPerson)) return;
    m_Generals.Remove(pPerson, false);
    CArmyDecisionScope::NotePersonJoined(m_pCampaign);
    const CPerson* pLeader = pArmy->GetLeader();
    // In an army that has a leader, the newcomer is sorted in by job value and gets that leader as
    // lord. In an army without one, the newcomer becomes leader, goes to the front and becomes
    // lord of everyone else there.
    if (pLeader) {
        pArmy->m_Persons.InsertSortedByJobValueDescending(pPerson);
        pPerson->m_nLordId = pLeader->m_nId;
        return;
    }
    pArmy->m_nLeaderId = pPerson->m_nId;
    pArmy->m_Persons.AddFront(pPerson);
    for (CPerson* pOther : pArmy->m_Persons)
        if (pOther && pOther != pPerson) pOther->m_nLordId = pPerson->m_nId;
}

// Unlike AddGeneralToArmy, this also accepts persons missing from m_Generals, which
// ResyncResidentsWithArmies needs for residents. It records the army's id on the person as well.
void CCastle::MoveGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson, bool bAsLeader)
{
    if (!pArmy || !pPerson) return;
    m_Generals.Remove(pPerson, false);
    CArmyDecisionScope::NotePersonJoined(m_pCampaign);
    if (bAsLeader) {
        pArmy->m_nLeaderId = pPerson->m_nId;
        // A new leader may already be a member, so the old entry is removed first; otherwise the
        // person could stand in the list twice.
        pArmy->m_Persons.Remove(pPerson, false);
        pArmy->m_Persons.AddFront(pPerson);
        for (CPerson* pOther : pArmy->m_Persons)
            if (pOther && pOther != pPerson) pOther->m_nLordId = pPerson->m_nId;
    } else {
        pArmy->m_Persons.InsertSortedByJobValueDescending(pPerson);
        // While the army has no leader the newcomer keeps the lord he had. That is the case for
        // armies being raised, whose leader is settled later by ChooseLeader in FinishRaisedArmy.
        if (const CPerson* pLeader = pArmy->GetLeader(); pLeader && pLeader != pPerson)
            pPerson->m_nLordId = pLeader->m_nId;
    }
    pPerson->m_nWorldArmyId = pArmy->m_nId;
}

// Creates a random person, gives them the post and a lord, and adds them to the castle. It returns
// null without a campaign, and the loops that create generals rely on that to stop.
CPerson* CCastle::CreatePersonForPost(int nId, int nJob, double dTroopFraction)
{
    if (!m_pCampaign) return nullptr;
    CPerson* pPerson = m_pCampaign->CreateNewPerson(nId);
    pPerson->m_dateJoinedNation = m_pCampaign->m_CampaignMonth;
    pPerson->GenerateRandom(pPerson->m_nId, "data\\cmn", this, m_pCampaign, -1, false, nullptr, -1, -1, nullptr);
    // Stored again after GenerateRandom, so the campaign's month stands whatever generation writes
    // to the field.
    pPerson->m_dateJoinedNation = m_pCampaign->m_CampaignMonth;
    pPerson->m_pCampaign = m_pCampaign;
    pPerson->SetJobFlag(nJob);
    // The lord follows the post: the ruler for a prime minister, the prime minister for a
    // governor, and this castle's governor for other posts. A ruler, or a person whose superior's
    // post is vacant, gets -1.
    const CPerson* pSuperior = nullptr;
    if (nJob == JOB_PRIME_MINISTER)
        pSuperior = m_pNation ? m_pNation->m_pRuler : nullptr;
    else if (nJob == JOB_GOVERNOR)
        pSuperior = m_pNation ? m_pNation->m_pPrimeMinister : nullptr;
    else if (nJob != JOB_RULER)
        pSuperior = m_pGovernor;
    pPerson->m_nLordId = pSuperior ? pSuperior->m_nId : -1;
    const int nCulture = pPerson->m_nNameFlags;
    // For name flags other than 1, 5, 6 and 9 the full name becomes the given name, "of" and the
    // castle's name. snprintf cuts it to FULL_NAME_SIZE, terminator included.
    if (nCulture != 1 && nCulture != 5 && nCulture != 6 && nCulture != 9) {
        char szName[CPerson::FULL_NAME_SIZE];
        std::snprintf(szName, sizeof szName, "%s of %s", pPerson->m_szGivenName, m_sName.GetText().c_str());
        STR_CopyToBuffer(pPerson->m_szFullName, CPerson::FULL_NAME_SIZE, szName);
    }
    AddPerson(pPerson);
    // A fraction of 0 skips this step, as for the generals made by CollectGenerals and
    // FillArmyGenerals.
    if (dTroopFraction > 0) StaffGeneral(pPerson, dTroopFraction, -1, true);
    return pPerson;
}

// Fills out with the castle's generals, best leadership first. A limit other than -1 is also a
// target: if too few generals pass the filters, new persons are created until it is reached, so
// the call can enlarge the castle's staff.
void CCastle::CollectGenerals(CPersonList& out, bool bAvailableOnly, int nMaxCount, bool bLimitStrong,
                              bool bSkipWeakWomen)
{
    // Sorting a copy leaves the order of m_Generals as it was.
    CPersonList sorted(m_Generals);
    sorted.SortByLeadershipDescending();
    bool bStrongTaken = false;
    bool bStrongSkipped = false;
    for (CPerson* pPerson : sorted) {
        if (!pPerson) continue;
        if (bSkipWeakWomen && !pPerson->m_bMale && pPerson->GetCombatSkill() < 40) continue;
        if (bAvailableOnly && !IsPresent(pPerson)) continue;
        const bool bStrong = pPerson->m_nLeadership > 79;
        // Holds back one strong general, the second in order. With leaderships 90, 85, 82 and 70
        // and a limit of 3, the result is 90, 82 and 70.
        if (bLimitStrong && bStrong && bStrongTaken && !bStrongSkipped) {
            bStrongSkipped = true;
            continue;
        }
        if (nMaxCount != -1 && static_cast<int>(out.size()) >= nMaxCount) continue;
        out.Add(pPerson);
        bStrongTaken = bStrongTaken || bStrong;
    }
    // The new persons are not put through the filters above. With -1 this loop does not run, so
    // RefitArmy gets existing generals only.
    while (nMaxCount != -1 && static_cast<int>(out.size()) < nMaxCount) {
        CPerson* pNew = CreatePersonForPost(-1, JOB_GENERAL, 0.0);
        if (!pNew) break;
        out.Add(pNew);
    }
}

// Works out how many divisions of each type are wanted and leaves the raising to
// RaiseArmyOfComposition. These counts are wishes: stock and generals decide later what is really
// placed.
CWorldArmy* CCastle::RaiseArmy(int nKind, int nFlags, int nMaxArmies, int nMaxDivisions, bool bClanArmy,
                               int nHomeReserve, bool bSeasonRule, int nLeaderId, int nSpare, bool bTakeAllGenerals)
{
    const double dSize = GetSizeFactor(nFlags);
    SDivisions counts;
    // Under the season rule every division asked for is of type 3, with no regard to the size
    // factor.
    if (bSeasonRule && m_pCampaign && m_pCampaign->m_CampaignMonth.GetSeason() == 2) {
        counts.an[3] = nMaxDivisions;
    } else {
        for (int nType : {1, 0, 2, 6, 4, 3}) counts.an[nType] = GetArmyTroopCount(nType, nFlags);
        // A shortfall is made up with rifles. With 16 divisions at most, a factor of 0.5 and 6
        // divisions counted, 8 are wanted and 2 rifle divisions are added. A surplus is left for
        // TrimDivisions.
        const int nWanted = CAMPAIGN_Trunc(nMaxDivisions * dSize);
        if (counts.Sum() < nWanted) counts.an[3] += nWanted - counts.Sum();
    }
    return RaiseArmyOfComposition(nKind, nMaxArmies, nMaxDivisions, dSize, counts.an[1], counts.an[0], counts.an[2],
                                  counts.an[4], counts.an[6], counts.an[3], 0, bClanArmy, nHomeReserve, false,
                                  nLeaderId, nSpare, bTakeAllGenerals);
}

CWorldArmy* CCastle::RaiseArmyOfComposition(int nKind, int nMaxArmies, int nMaxDivisions, double dSizeFactor,
                                            int nSamurai, int nAshigaru, int nCavalry, int nArchers, int nType6,
                                            int nRifles, int nUnused, bool bClanArmy, int nHomeReserve,
                                            bool bRelaxedLeader, int nLeaderId, int nSpare, bool bTakeAllGenerals)
{
    (void)nUnused;
    (void)nSpare;
    if (!m_pCampaign) return nullptr;
    // Clan armies count against the nation's list, others against the castle's own. A clan army
    // without a nation has no list and so no limit.
    const CWorldArmyList* pLimited = bClanArmy ? (m_pNation ? &m_pNation->m_ArmyList : nullptr) : &m_ArmiesHome;
    if (pLimited && pLimited->CountOfKind(CWorldArmy::KIND_LAND) >= nMaxArmies) return nullptr;
    CWorldArmy* pArmy = m_pCampaign->CreateNewWorldArmy(-1);
    SDivisions counts;
    counts.an[1] = nSamurai;
    counts.an[0] = nAshigaru;
    counts.an[2] = nCavalry;
    counts.an[4] = nArchers;
    counts.an[6] = nType6;
    counts.an[3] = nRifles;
    TrimDivisions(counts.an, nMaxDivisions);
    // With another kind or a factor of 0 nobody is placed, so FinishRaisedArmy destroys the army
    // again and the caller gets null.
    if (dSizeFactor > 0 && nKind == CWorldArmy::KIND_LAND) {
        const SDivisions reserves = GetReserves(m_Resource, nHomeReserve, GetCastleType());
        CPersonList generals = GatherArmyGenerals(counts.Sum(), bClanArmy, bRelaxedLeader, nLeaderId, bTakeAllGenerals);
        PlaceDivisions(*pArmy, generals, counts.an, reserves.an, dSizeFactor);
    }
    return FinishRaisedArmy(pArmy, nKind, dSizeFactor, bClanArmy, nLeaderId, m_nDefencePolicy & ~0x10000);
}

// Cuts the wishes to nMaxDivisions in the order type 6, archers, ashigaru, samurai, cavalry,
// rifles. The search restarts for each division, so one type is used up before the next is
// touched: 2 of type 6, 3 archers and 4 rifles with a limit of 6 become 2 archers and 4 rifles.
void CCastle::TrimDivisions(int anCounts[9], int nMaxDivisions)
{
    auto sum = [&] { return anCounts[0] + anCounts[1] + anCounts[2] + anCounts[3] + anCounts[4] + anCounts[6]; };
    while (sum() > nMaxDivisions) {
        bool bTaken = false;
        for (int nType : {6, 4, 0, 1, 2, 3}) {
            if (anCounts[nType] > 0) {
                --anCounts[nType];
                bTaken = true;
                break;
            }
        }
        // Ends the loop when nothing is left to take, which a negative limit would otherwise turn
        // into an endless loop.
        if (!bTaken) break;
    }
}

CPersonList CCastle::GatherArmyGenerals(int nDivisions, bool bClanArmy, bool bRelaxedLeader, int nLeaderId,
                                        bool bTakeAll)
{
    CPersonList leaders;
    ChooseArmyCommanders(leaders, 1, bClanArmy, bRelaxedLeader);
    const int nAvailable = m_Generals.CountAlive(true, true);
    // Capping the request at the castle's own count keeps a large army from making CollectGenerals
    // invent generals for every division. It may still create some where its filters turn people
    // away.
    const int nWanted = bTakeAll ? nAvailable : std::min(std::max(nDivisions, 0), nAvailable);
    CPersonList generals;
    CollectGenerals(generals, true, nWanted, false, true);
    generals.Append(leaders);
    CPerson* pLeader = nLeaderId == -1 ? nullptr : m_pCampaign->m_PersonList.FindById(nLeaderId);
    // A person already serving in an army cannot join a second one.
    if (pLeader && pLeader->m_nBaseCastleId == m_nId && !generals.Contains(pLeader) && pLeader->m_nJob != JOB_NINJA &&
        pLeader->GetJobValue(0) >= 1 && IsPresent(pLeader) && !IsInAnyArmy(pLeader)) {
        // The named leader replaces the front entry instead of adding to the list. He must be
        // based here, not be a ninja, have a job value of at least 1, be present and serve in no
        // army.
        generals.PopFront();
        generals.Add(pLeader);
    }
    return generals;
}

// Returns the next type the stores can supply above the home reserve plus a margin, or -1. It also
// rewrites the wishes: what one type cannot supply passes to the next, from rifles to cavalry,
// samurai, ashigaru and archers.
int CCastle::ChooseDivisionType(int anCounts[9], const int anReserves[9]) const
{
    auto stock = [this](int nType) { return *m_Resource.GetInventoryOfUnitType(nType); };
    auto moveInto = [&](int nTo, int nFrom) {
        anCounts[nTo] += anCounts[nFrom];
        anCounts[nFrom] = 0;
    };
    if (anCounts[3] > 0 && stock(3) > anReserves[3] + 10) return 3;
    if ((anCounts[2] > 0 || anCounts[3] > 0) && stock(2) > anReserves[2] + 5) {
        moveInto(2, 3);
        return 2;
    }
    // Cavalry wishes still open here mean the cavalry store was too low. With 2 cavalry wanted, 4
    // in store, 50 samurai and no reserves, both wishes become samurai and 1 is returned.
    if ((anCounts[1] > 0 || anCounts[2] > 0) && stock(1) > anReserves[1] + 10) {
        moveInto(1, 2);
        return 1;
    }
    if ((anCounts[0] > 0 || anCounts[1] > 0) && stock(0) > anReserves[0] + 10) {
        moveInto(0, 1);
        return 0;
    }
    if ((anCounts[4] > 0 || anCounts[0] > 0) && stock(4) > anReserves[4] + 10) {
        moveInto(4, 0);
        return 4;
    }
    // Type 6 stands outside the chain: its wishes pass to no other type and it takes over none.
    if (anCounts[6] > 0 && stock(6) > anReserves[6] + 1) return 6;
    return -1;
}

void CCastle::PlaceDivisions(CWorldArmy& army, CPersonList& generals, int anCounts[9], const int anReserves[9],
                             double dSizeFactor)
{
    int nLeft = anCounts[0] + anCounts[1] + anCounts[2] + anCounts[3] + anCounts[4] + anCounts[6];
    while (!generals.empty() && nLeft > 0) {
        const int nType = ChooseDivisionType(anCounts, anReserves);
        // Counted down before the type is tested, so a round without a supplied type still uses up
        // a try and the loop ends.
        --nLeft;
        if (nType == -1) continue;
        CPerson* pGeneral = generals.PickBestForUnitType(nType, 0);
        if (!pGeneral) break;
        StaffGeneral(pGeneral, dSizeFactor, nType, true);
        generals.Remove(pGeneral, false);
        MoveGeneralToArmy(&army, pGeneral, false);
        // The count is above 0 here, because ChooseDivisionType has moved the wishes into the type
        // it returns.
        --anCounts[nType];
    }
}

CWorldArmy* CCastle::RaiseFleet(int nKind, int nFlags, int nMaxArmies, int nSpare, int nHomeReserve)
{
    const double dSize = GetSizeFactor(nFlags);
    // A full-size fleet has 16 divisions, a factor of 0.5 gives 8. Without a port there are 0, so
    // no captain joins and the result is null.
    const int nDivisions = m_nPortSiteId != -1 ? CAMPAIGN_Trunc(dSize * 16) : 0;
    return RaiseFleetOfSize(nKind, nMaxArmies, nSpare, dSize, nDivisions, false, nHomeReserve);
}

CWorldArmy* CCastle::RaiseFleetOfSize(int nKind, int nMaxArmies, int nSpare, double dSizeFactor, int nDivisions,
                                      bool bClanArmy, int nHomeReserve)
{
    (void)nSpare;
    if (!m_pCampaign) return nullptr;
    if (m_ArmiesHome.CountOfKind(CWorldArmy::KIND_FLEET) >= nMaxArmies) return nullptr;
    // One navy unit per division must be in store before anything is created; a fleet is not
    // planned smaller to fit the stock.
    if (m_Resource.m_nNavyInventory < nDivisions) return nullptr;
    CWorldArmy* pArmy = m_pCampaign->CreateNewWorldArmy(-1);
    if (dSizeFactor > 0 && nKind == CWorldArmy::KIND_FLEET) {
        CPersonList captains;
        // One strong general may be held back for the castle, and missing captains are created up
        // to nDivisions.
        CollectGenerals(captains, true, nDivisions, true, false);
        for (int nLeft = nDivisions; !captains.empty() && nLeft > 0; --nLeft) {
            // With a home reserve of 4, a stock of 6 still gives a captain and 5 does not.
            if (m_Resource.m_nNavyInventory <= nHomeReserve + 1) continue;
            CPerson* pCaptain = captains.PickBestForUnitType(8, 0);
            if (!pCaptain) break;
            StaffGeneral(pCaptain, dSizeFactor, 8, true);
            captains.Remove(pCaptain, false);
            AddGeneralToArmy(pArmy, pCaptain);
        }
    }
    return FinishRaisedArmy(pArmy, nKind, dSizeFactor, bClanArmy, -1, 0x20000);
}

// The shared last step for armies and fleets. The persons must already be in, and callers must go
// on with the returned pointer, as pArmy is destroyed when it is empty.
CWorldArmy* CCastle::FinishRaisedArmy(CWorldArmy* pArmy, int nKind, double dSizeFactor, bool bClanArmy,
                                      int nLeaderId, int nAIFlags)
{
    // An army or fleet without persons would break every rule that armies have living persons: it
    // is never kept, whatever the size factor, not even for the clan.
    if (pArmy->m_Persons.empty()) {
        m_pCampaign->DestroyWorldArmy(pArmy);
        return nullptr;
    }
    pArmy->InitAt(this, nKind);
    pArmy->m_dRaiseFactor = dSizeFactor;
    pArmy->m_bServesClan = bClanArmy ? 1 : 0;
    // Armies serving the clan are not entered in the castle's home list, so they do not count
    // towards its own limits.
    if (!bClanArmy) m_ArmiesHome.Add(pArmy);
    pArmy->ChooseLeader(nLeaderId);
    pArmy->m_nAIFlags = nAIFlags;
    return pArmy;
}

// Tops up the army's divisions from the castle's stores, type by type. nPercent limits what one
// general may gain per call, as a share of a full division. An army without supplies gets neither
// soldiers nor generals.
void CCastle::ReinforceArmy(CWorldArmy* pArmy, int nPercent, bool bFillGenerals)
{
    if (!pArmy || pArmy->m_nSupplies <= 0) return;
    if (bFillGenerals) FillArmyGenerals(*pArmy);
    for (int nType = 0; nType <= 8; ++nType) {
        int* pStore = m_Resource.GetInventoryOfUnitType(nType);
        // Types 5 and 7 count as out of stock, and their store pointer is neither read here nor
        // written back below.
        int nStock = nType == 5 || nType == 7 ? 0 : *pStore;
        CPersonList group;
        pArmy->m_Persons.CollectByUnitType(group, nType);
        const int nSize = GetMaxDivisionSize(nType);
        int nBudget = std::max(1, CAMPAIGN_Trunc(static_cast<double>(nSize) * nPercent / 100));
        while (!group.empty() && nStock > 0 && nBudget > 0) {
            // Each round splits the stock evenly within the budget. With 30 in stock, 4 generals
            // and a budget of 25, all get 7; the 2 left over then go one each to the first two.
            // The minimum of 1 keeps such remainders from stalling the loop.
            const int nShare = std::max(1, std::min(nStock / static_cast<int>(group.size()), nBudget));
            CPersonList full;
            for (CPerson* pGeneral : group) {
                if (nShare > nStock) continue;
                const int nSoldiers = pGeneral->GetSoldierCount();
                if (nSoldiers + nShare < nSize) {
                    pGeneral->SetSoldierCount(nSoldiers + nShare);
                    nStock -= nShare;
                } else {
                    // Only the missing soldiers are charged: a division of 95 out of 100 offered 7
                    // takes 5 from stock. One above full size is cut back and the excess returns
                    // to the store.
                    nStock = CAMPAIGN_AddClamped(nStock, nSoldiers - nSize);
                    pGeneral->SetSoldierCount(nSize);
                    full.Add(pGeneral);
                }
            }
            // Full divisions leave the group after the pass, so the list is not changed while it
            // is walked and the next share is split among fewer generals.
            for (CPerson* pGeneral : full) group.Remove(pGeneral, false);
            nBudget -= nShare;
        }
        if (nType != 5 && nType != 7) *pStore = nStock;
    }
}

// Brings the army to 16 persons from either side: new generals without troops join a smaller army,
// and the weakest leave a larger one.
void CCastle::FillArmyGenerals(CWorldArmy& army)
{
    while (army.m_Persons.size() < 16) {
        CPerson* pNew = CreatePersonForPost(-1, JOB_GENERAL, 0.0);
        if (!pNew) break;
        MoveGeneralToArmy(&army, pNew, false);
    }
    // A copy, because RemovePerson changes the army's own list during the loop. The army commander
    // is passed over even when weakest.
    CPersonList weakestFirst(army.m_Persons);
    weakestFirst.SortByLeadershipAscending();
    for (CPerson* pPerson : weakestFirst) {
        if (army.m_Persons.size() <= 16) break;
        if (!pPerson || pPerson->IsArmyCommander()) continue;
        army.RemovePerson(pPerson, false);
        if (CCastle* pHome = pPerson->GetCastle()) pHome->SendPersonTo(pPerson, pHome, army.GetPosition(), true);
    }
}

// Shares out troops only while the castle holds more than its garrison reserve. A capital serves
// the clan's armies before its own.
void CCastle::ReinforceArmies()
{
    const bool bComputer = m_pNation && m_pNation->m_bComputerLed;
    const int nTarget = GetGarrisonReserve(0);
    auto strength = [this] { return m_Resource.GetTroopStrength(true, false, GetCastleType()); };
    if (strength() <= nTarget) return;
    if (IsCapital()) {
        for (CWorldArmy* pArmy : CWorldArmyList(m_pNation->m_ArmyList)) {
            // Clan armies stop drawing at 10 percent above the reserve: with a reserve of 1000, at
            // 1100. The return also ends the call for the castle's own armies.
            if (strength() <= 1.1 * nTarget) return;
            ReinforceArmy(pArmy, 25, bComputer);
        }
    }
    for (CWorldArmy* pArmy : CWorldArmyList(m_ArmiesHome)) {
        if (!pArmy || pArmy->m_nSupplies <= 0 || strength() <= 0) return;
        ReinforceArmy(pArmy, 25, bComputer);
    }
}

// Adds free generals up to 16 persons and refills the divisions. A land army first hands in all
// its troops and has its unit types drawn anew; a fleet keeps its ships and spends one navy unit
// on each new captain.
void CCastle::RefitArmy(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    CPersonList available;
    CollectGenerals(available, true, -1, false, false);
    if (pArmy->m_nKind == CWorldArmy::KIND_FLEET) {
        for (CPerson* pGeneral : available) {
            if (pArmy->m_Persons.size() > 15 || m_Resource.m_nNavyInventory <= 0) break;
            // The troops go back to the stores before the unit type changes; otherwise the
            // soldiers would turn into type 8.
            ReturnGeneralTroops(pGeneral);
            pGeneral->SetUnitType(8);
            --m_Resource.m_nNavyInventory;
            MoveGeneralToArmy(pArmy, pGeneral, false);
        }
    } else {
        for (CPerson* pPerson : pArmy->m_Persons) ReturnGeneralTroops(pPerson);
        // Joining generals hand in their troops too: the unit types drawn below would otherwise turn
        // their soldiers into another kind for nothing.
        for (CPerson* pGeneral : available) {
            if (pArmy->m_Persons.size() > 15) break;
            ReturnGeneralTroops(pGeneral);
            MoveGeneralToArmy(pArmy, pGeneral, false);
        }
        // Drawn after all troops are handed in, so the chances reflect the full stores.
        DrawRefitUnitTypes(*pArmy);
    }
    ReinforceArmy(pArmy, 100, false);
}

// Draws a unit type for each person, with chances in proportion to the stores. Type 6 is weighted
// 80/3 per unit and cavalry 2; the other types count 1.
void CCastle::DrawRefitUnitTypes(CWorldArmy& army)
{
    CCastleResource& r = m_Resource;
    // Bands in draw order: type 6, samurai, cavalry, archers, ashigaru.
    const int anTypes[5] = {6, 1, 2, 4, 0};
    // Negative stocks give a band of width 0, and the products are computed in 64 bits so that
    // large stocks do not overflow.
    const long long anWidths[5] = {std::max(0LL, r.m_nType6Inventory * 80LL / 3), std::max(0, r.m_nSamuraiInventory),
                                   std::max(0LL, r.m_nCavalryInventory * 2LL), std::max(0, r.m_nArcherInventory),
                                   std::max(0, r.m_nAshigaruInventory)};
    long long nTotal = 0;
    for (long long nWidth : anWidths) nTotal += nWidth;
    // With empty stores there is nothing to draw from, and everyone keeps their unit type.
    if (nTotal == 0) return;
    const int nDrawTotal = static_cast<int>(std::min<long long>(nTotal, INT_MAX));
    for (CPerson* pPerson : army.m_Persons) {
        // With 3 of type 6, 100 samurai, 50 cavalry, no archers and 120 ashigaru, the bands are
        // 80, 100, 100, 0 and 120. A draw of 150 passes the first band, leaving 70, and falls
        // among the samurai.
        long long nDraw = MATH_RandInt(0, nDrawTotal - 1, RAND_STREAM_MAIN);
        int nBand = 0;
        while (nBand < 4 && nDraw >= anWidths[nBand]) nDraw -= anWidths[nBand++];
        // The bands stay as computed at the start while each such draw uses up one type 6 unit.
        // Once these run out, the same band gives ashigaru.
        if (nBand == 0 && r.m_nType6Inventory > 0) {
            pPerson->SetUnitType(6);
            --r.m_nType6Inventory;
        } else {
            pPerson->SetUnitType(nBand == 0 ? 0 : anTypes[nBand]);
        }
    }
}

// Brings the army id stored on each resident into line with the armies' own lists. It walks a
// copy, so the resident list may change on the way.
void CCastle::ResyncResidentsWithArmies()
{
    for (CPerson* pPerson : CPersonList(m_Residents)) {
        if (!pPerson) continue;
        const bool bTravelling = pPerson->m_nInactiveState != 0;
        const bool bHasArmyId = pPerson->m_nWorldArmyId != -1;
        // For jobs with a bit of 0x8A, travelling with an army id is undone even if that army
        // still exists.
        if ((pPerson->m_nJob & 0x8A) && bTravelling && bHasArmyId) {
            pPerson->m_nWorldArmyId = -1;
            pPerson->m_nInactiveState = 0;
            return;
        }
        CWorldArmy* pArmy =
            m_pCampaign && bHasArmyId ? m_pCampaign->m_ArmyList.FindByID(pPerson->m_nWorldArmyId) : nullptr;
        if (!pArmy) {
            // The id names an army that cannot be found, so the traveller is made active again and
            // loses the id.
            if (bTravelling && bHasArmyId) {
                pPerson->m_nWorldArmyId = -1;
                pPerson->m_nInactiveState = 0;
                return;
            }
            continue;
        }
        // The id is taken as right and the army's list is corrected to match. Travellers are not
        // entered.
        if (!bTravelling && !pArmy->m_Persons.Contains(pPerson)) MoveGeneralToArmy(pArmy, pPerson, false);
        // A ruler takes the lead of the army his id names, whoever led it before.
        if (pPerson->IsRuler()) pArmy->SetLeader(pPerson);
    }
}
