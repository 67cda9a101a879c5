// Campaign 1's share for the palace: the player's clan grows to thirteen cities (ten small clans' capitals join
// it peacefully, their rulers staying on as governors and candidates for other cities, and the ownerless
// Wildmarch joins without one), its ruler gets a wife and three grown children serving as generals in the new
// cities, the capital's ninjas carry jobs (one away on a spying mission, one back from a successful one), the clan
// holds special items of every kind the items page draws an icon for (two of them held by its persons), and the
// ruler of clan 9 has a grown, unmarried daughter for the marriage page. Everything is added after the other
// shares, so that they keep their persons, armies and ids.
#include <iterator>
#include <vector>

#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"

namespace {

constexpr int PALACE_PLAYER = 12;
// Small clans that no other share gives a part to; their capitals join the player.
constexpr int PALACE_JOINING_CLANS[] = {7, 11, 13, 14, 15, 17, 18, 19, 20, 21};
constexpr int PALACE_SCREEN_CITY = 2;       // Dunmere, whose panel the map screen's tests read
constexpr int PALACE_UNGOVERNED_CITY = 30;  // Wildmarch, which belongs to no clan
constexpr int PALACE_BRIDES_CLAN = 9;
constexpr int PALACE_SPIED_CITY = 7;        // Ashfall, clan 9's second city
constexpr int PALACE_DAMAGED_CITY = 11;     // Fenwick, clan 2's second city
constexpr int PALACE_MISSION_MONTHS = 3;

struct SPalaceChild {
    bool bMale;
    int nBirthYear;
    const char* pszGiven;
};
const SPalaceChild PALACE_CHILDREN[] = {{true, 1522, "Edric"}, {false, 1525, "Hilda"}, {true, 1527, "Osric"}};

struct SPalaceItem {
    int nId;
    int nKind;
    int nEffectFlags;
    int nValue;
    const char* pszName;
};
// Ids clear of the events' items (1, 2) and the treaty items (54 to 56).
const SPalaceItem PALACE_ITEMS[] = {
    {60, 4, 0x20000, 900, "Iron Helmet"},    {61, 11, 0x80000, 2500, "Eagle Standard"},
    {62, 14, 0x800000, 4200, "Book of War"}, {63, 15, 0x10, 1600, "Grey Stallion"},
    {64, 16, 0x1000, 6000, "Painted Screen"}, {65, 17, 0x20000, 3400, "Long Sword"},
};
// The items that persons hold (the others lie in the capital's treasury): their ids and holders' ids.
constexpr int PALACE_HELD_ITEMS[][2] = {{62, 315}, {65, 339}};

void PalaceJoinCities(CCampaignData& campaign, CNation& player)
{
    int n = 0;
    for (int nClanId : PALACE_JOINING_CLANS) {
        const CNation* pClan = campaign.m_NationList.FindByID(nClanId);
        CCastle* pCity = pClan ? pClan->GetCapital() : nullptr;
        if (!pCity) continue;
        pCity->TransferToNation(&player, 0.0, false);
        // Popular enough to be offered as governors elsewhere.
        if (CPerson* pGovernor = pCity->GetGovernor()) pGovernor->m_nPopularity = 300 + 45 * n++;
    }
    if (CCastle* pWild = campaign.m_CastleList.FindByID(PALACE_UNGOVERNED_CITY)) {
        pWild->TransferToNation(&player, 0.0, false);
        pWild->SetGovernorById(-1);
    }
}

// The ruler's wife (when he has none) in the capital and his grown children, each a general in one of the
// joined cities.
void PalaceAddFamily(CCampaignData& campaign, CNation& player)
{
    CPerson* pRuler = player.m_pRuler;
    CCastle* pCapital = player.GetCapital();
    if (pRuler->m_nSpouseId == -1) {
        CPerson* pWife = DEMO_AddPerson(campaign, *pCapital, -1, JOB_HOUSEHOLD, false, 1503, "Rowena");
        pWife->m_nSpouseId = pRuler->m_nId;
        pRuler->m_nSpouseId = pWife->m_nId;
    }
    std::vector<CCastle*> cities;
    for (CCastle* pCastle : player.m_Castles)
        if (pCastle && pCastle != pCapital && pCastle->m_nId != PALACE_SCREEN_CITY) cities.push_back(pCastle);
    for (size_t i = 0; i < std::size(PALACE_CHILDREN) && i < cities.size(); ++i) {
        const SPalaceChild& child = PALACE_CHILDREN[i];
        CCastle* pCity = cities[i];
        CPerson* p = DEMO_AddPerson(campaign, *pCity, -1, JOB_GENERAL, child.bMale, child.nBirthYear, child.pszGiven);
        p->m_nFatherId = pRuler->m_nId;
        p->m_nMotherId = pRuler->m_nSpouseId;
        p->m_nLoyalty = 80;
        p->m_nUnitType = 1;
        p->m_nSoldiers = 40;
        pCity->m_Generals.Add(p);
    }
}

CJob* PalaceAddJob(CCampaignData& campaign, CPerson& ninja, uint32_t dwKind, int nTarget, const CDate& date,
                   uint32_t dwResult)
{
    CJob* pJob = campaign.CreateNewJob(&ninja, static_cast<int>(dwKind), nTarget, -1);
    pJob->m_Date = date;
    pJob->m_dSuccessChance = 0.6;
    pJob->m_dwResultType = dwResult;
    pJob->m_nCost = 100;
    ninja.m_Jobs.PushFront(pJob);
    return pJob;
}

// The capital's ninjas on the ninja page: its first one away spying (his job not yet reported, an earlier one
// failed), and the guest of fourteen, trained as one, back from a successful mission. No resident is added: the
// army panel lists the capital's people.
void PalaceAddNinjas(CCampaignData& campaign, CNation& player)
{
    CCastle& capital = *player.GetCapital();
    CPerson* pFirst = nullptr;
    for (CPerson* pPerson : capital.m_Residents)
        if (pPerson && pPerson->m_nJob == JOB_NINJA && pPerson->IsSpecialNinja() && !pFirst) pFirst = pPerson;
    if (pFirst) {
        PalaceAddJob(campaign, *pFirst, NINJA_ACTION_CASTLE_DAMAGE, PALACE_DAMAGED_CITY, CDate(1547, 3),
                     JOB_RESULTS_FAILURE);
        PalaceAddJob(campaign, *pFirst, NINJA_ACTION_CASTLE_SPY, PALACE_SPIED_CITY, campaign.m_CampaignMonth,
                     JOB_RESULTS_NONE);
        pFirst->m_nInactiveState = PALACE_MISSION_MONTHS;
    }
    CPerson* pGuest = campaign.m_PersonList.FindById(PERSON_ID_EARLY_ADULT);
    if (pGuest && pGuest->m_nJob == JOB_NINJA && pGuest->GetCastle() == &capital) {
        pGuest->m_nNinjaSpeciality = 0x2000;
        pGuest->m_nCombatSkill = 48;
        PalaceAddJob(campaign, *pGuest, NINJA_ACTION_CASTLE_RUMOUR, PALACE_SPIED_CITY, CDate(1547, 9),
                     JOB_RESULTS_GREAT_SUCCESS);
    }
}

void PalaceAddItems(CCampaignData& campaign, const CNation& player)
{
    for (const SPalaceItem& demo : PALACE_ITEMS) {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = demo.nId;
        pItem->m_nKind = demo.nKind;
        pItem->m_nEffectFlags = demo.nEffectFlags;
        pItem->m_nValue = demo.nValue;
        pItem->m_strName = demo.pszName;
        // The book's description is too long for its line: the items page offers the whole of it.
        if (demo.nId == 62) pItem->m_strTextKey = "LOCALTEXT_DEMO_PALACE_ITEM_BOOK";
        pItem->m_pCampaign = &campaign;
        pItem->m_nNationId = player.m_nId;
        pItem->m_nCastleId = player.m_nCapitalId;
        pItem->m_bAvailable = 1;
        campaign.m_SpecialItemList.Add(pItem);
    }
    for (const auto& held : PALACE_HELD_ITEMS) {
        CSpecialItem* pItem = campaign.m_SpecialItemList.FindById(held[0]);
        CPerson* pHolder = campaign.m_PersonList.FindById(held[1]);
        if (pItem && pHolder && pHolder->m_nNationId == player.m_nId) pItem->GiveToPerson(pHolder, false);
    }
}

// A grown, unmarried daughter of clan 9's ruler at his capital, of an age to marry the player's ruler's son.
void PalaceAddBride(CCampaignData& campaign)
{
    CNation* pClan = campaign.m_NationList.FindByID(PALACE_BRIDES_CLAN);
    CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    if (!pCapital || !pClan->m_pRuler) return;
    CPerson* pBride = DEMO_AddPerson(campaign, *pCapital, -1, JOB_GENERAL, false, 1530, "Rosalind");
    pBride->m_nFatherId = pClan->m_pRuler->m_nId;
    pBride->m_nLoyalty = 75;
    pBride->m_nUnitType = 1;
    pBride->m_nSoldiers = 20;
    pCapital->m_Generals.Add(pBride);
}

} // namespace

void DEMO_ShapePalaceCampaign(CCampaignData& campaign)
{
    CNation* pPlayer = campaign.m_NationList.FindByID(PALACE_PLAYER);
    if (!pPlayer || !pPlayer->GetCapital() || !pPlayer->m_pRuler) return;
    PalaceJoinCities(campaign, *pPlayer);
    PalaceAddFamily(campaign, *pPlayer);
    PalaceAddNinjas(campaign, *pPlayer);
    PalaceAddItems(campaign, *pPlayer);
    PalaceAddBride(campaign);
}
