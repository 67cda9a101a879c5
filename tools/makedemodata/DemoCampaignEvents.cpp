// Demo campaign for the scripted events: the persons of the three clan chains and the general events in
// their roles (clan rulers, heirs, brides, a hostage, clan 22 ruled by a son of 495 with his brothers),
// the riddles' items, a disloyal popular lord who would rebel and an army of the player beside a spot.
#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"

namespace {

struct SRole {
    int nId;
    int nClanId;
    int nJob;
    bool bMale;
    int nBirthYear;
    const char* pszGiven;
    int nFatherId;   // -1 none
};

// Rulers first, so that their children find them; the clan's former ruler serves on as a general.
const SRole s_roles[] = {
    {312, 12, JOB_RULER, true, 1495, "Oswin", -1},     {339, 12, JOB_GENERAL, true, 1530, "Aldous", 312},
    {315, 12, JOB_GENERAL, true, 1512, "Corwen", -1},  {266, 10, JOB_RULER, true, 1519, "Tavish", -1},
    {528, 10, JOB_GENERAL, false, 1535, "Elspeth", 266}, {526, 10, JOB_GENERAL, true, 1510, "Brannoc", -1},
    {242, 10, JOB_GENERAL, true, 1538, "Tamsin", 526}, {126, 9, JOB_RULER, true, 1510, "Hadrel", -1},
    {192, 9, JOB_GENERAL, true, 1530, "Lucan", 126},   {525, 9, JOB_GENERAL, false, 1540, "Isolde", 126},
    {203, 9, JOB_GENERAL, true, 1520, "Merrick", -1},  {529, 9, JOB_GENERAL, true, 1525, "Gawen", -1},
    {109, 8, JOB_RULER, true, 1505, "Rowan", -1},      {524, 8, JOB_GENERAL, false, 1535, "Maelis", 109},
    {100, 6, JOB_GENERAL, true, 1542, "Kester", -1},   {495, 22, JOB_GENERAL, true, 1480, "Dunmore", -1},
    {497, 22, JOB_RULER, true, 1518, "Alric", 495},    {293, 22, JOB_GENERAL, true, 1530, "Evander", 495},
    {505, 22, JOB_GENERAL, true, 1533, "Halden", 495}, {387, 16, JOB_RULER, true, 1500, "Gideon", -1},
};

// Spot 8 of the hidden map spots lies at (2277, 1515); the army stands one cell east of it.
const CPt2i ARMY_BESIDE_SPOT(2292, 1515);

void AddRole(CCampaignData& campaign, const SRole& role)
{
    CNation* pClan = campaign.m_NationList.FindByID(role.nClanId);
    CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    if (!pCapital) return;
    CPerson* p = DEMO_AddPerson(campaign, *pCapital, role.nId, role.nJob, role.bMale, role.nBirthYear, role.pszGiven);
    p->m_nFatherId = role.nFatherId;
    p->m_bHistorical = 1;
    p->m_nLoyalty = 70;
    p->m_nSatisfaction = 70;
    p->m_nUnitType = 1;
    p->m_nSoldiers = 40;
    if (role.nJob != JOB_RULER) {
        pCapital->m_Generals.Add(p);
        return;
    }
    if (CPerson* pFormer = pClan->m_pRuler) {
        pFormer->SetJobFlag(JOB_GENERAL);
        pCapital->m_Generals.Add(pFormer);
    }
    pClan->SetRuler(p, true);
}

void AddItem(CCampaignData& campaign, int nId, int nKind, int nValue)
{
    auto* pItem = new CSpecialItem();
    pItem->m_nId = nId;
    pItem->m_nKind = nKind;
    pItem->m_nValue = nValue;
    pItem->m_pCampaign = &campaign;
    campaign.m_SpecialItemList.Add(pItem);
}

// A popular, ambitious general without loyalty in clan 2's second castle: its best lord candidate.
void AddWouldBeRebel(CCampaignData& campaign)
{
    CCastle* pCastle = campaign.m_CastleList.FindByID(11);
    if (!pCastle || !pCastle->GetNation()) return;
    CPerson* p = DEMO_AddPerson(campaign, *pCastle, 450, JOB_GENERAL, true, 1515, "Vortigan");
    p->m_nLoyalty = 3;
    p->m_nSatisfaction = 5;
    p->m_nAmbition = 95;
    p->m_nPopularity = 3000;
    p->m_nUnitType = 0;
    p->m_nSoldiers = 120;
    pCastle->m_Generals.Add(p);
}

void AddArmyBesideSpot(CCampaignData& campaign)
{
    CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    if (!pCapital) return;
    CWorldArmy* pArmy = DEMO_AddArmyAt(campaign, *pCapital, ARMY_BESIDE_SPOT, 300);
    CPerson* pLeader = DEMO_AddPerson(campaign, *pCapital, 451, JOB_GENERAL, true, 1520, "Roderic");
    pLeader->m_nUnitType = 1;
    pLeader->m_nSoldiers = 60;
    pArmy->AddPerson(pLeader, true, false);
    pCapital->m_ArmiesHome.Add(pArmy);
}

} // namespace

void DEMO_ForEachHistoricalPerson(
    const std::function<void(const char* pszClan, int nColourId, const char* pszGiven)>& visit)
{
    for (const SRole& role : s_roles) {
        int nColourId = 0;
        if (const char* pszClan = DEMO_ClanName(role.nClanId, nColourId)) visit(pszClan, nColourId, role.pszGiven);
    }
}

void DEMO_AddCampaignEvents(CCampaignData& campaign)
{
    for (const SRole& role : s_roles) AddRole(campaign, role);
    if (CPerson* p387 = campaign.m_PersonList.FindById(387)) p387->m_nIdentity = 3;
    AddItem(campaign, 1, 0x1, 400);
    AddItem(campaign, 2, 0x2, 450);
    AddWouldBeRebel(campaign);
    AddArmyBesideSpot(campaign);
}
