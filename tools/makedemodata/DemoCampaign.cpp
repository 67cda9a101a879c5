// Demo campaign: the campaign start list and the three mission lists, each holding campaign 0: four
// clans (the playable 12, 9 and 22 and an enemy), castles of several kinds with a port, rulers and
// their families, ministers, governors, generals and ninjas, armies, a job and a war.
#include <cstdio>
#include <string>

#include "CampaignData.h"
#include "CampaignDataList.h"
#include "Castle.h"
#include "CastleSite.h"
#include "DataStructures/StrUtil.h"
#include "DemoData.h"
#include "Job.h"
#include "Math/RandStream.h"
#include "Nation.h"
#include "Person.h"
#include "WorldArmy.h"

namespace {

const char* const MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
const char* const MISSION_LIST_PATHS[3] = {
    "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste",
    "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M2.ste",
    "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M3.ste",
};

struct SDemoClan {
    int nId;
    const char* pszName;
    int nColour;
    int nBanner;
};

const SDemoClan s_clans[] = {
    {12, "Vorsan", 0, 24}, {9, "Kesrith", 4, 25}, {22, "Duvane", 11, 26}, {2, "Harlen", 7, 27}};

struct SDemoCastle {
    int nId;
    int nClanId;
    const char* pszName;
    int nKind;
    int x, y;
    int nPopulation;
    int nRegion;
    bool bPort;
};

// Two castles per clan; the first is the capital. Ids stay below 37 and clear of the scripted ones.
const SDemoCastle s_castles[] = {
    {1, 12, "Harrow", 1, 900, 700, 9000, 53, false},     {2, 12, "Dunmere", 8, 1400, 900, 4000, 53, true},
    {6, 9, "Kestrel Ford", 3, 2600, 1200, 8000, 53, false}, {7, 9, "Ashfall", 5, 3000, 1600, 3500, 53, false},
    {8, 22, "Greywater", 7, 3900, 2200, 7000, 53, false}, {9, 22, "Morrow", 9, 4300, 2500, 3000, 53, false},
    {10, 2, "Tallis", 2, 1800, 2400, 6000, 53, false},    {11, 2, "Fenwick", 4, 2300, 2800, 2500, 53, false},
};

const char* const s_givenNames[] = {"Aldric", "Berel", "Cadoc", "Dunstan", "Edda", "Faolan", "Garrow", "Hale"};

class CDemoCampaignBuilder {
public:
    explicit CDemoCampaignBuilder(CCampaignData& campaign) : m_Campaign(campaign) {}

    void Build()
    {
        // The campaign's own draws (castle religions, ability tables) come from a fixed seed.
        MATH_SeedRandom(RAND_STREAM_MAIN, 1548);
        m_Campaign.m_CampaignMonth = CDate(1548, 0);
        m_Campaign.m_nPlayerNationID = 12;
        m_Campaign.m_nCurrentNationID = 12;
        for (const SDemoClan& clan : s_clans) AddClan(clan);
        for (const SDemoCastle& castle : s_castles) AddCastle(castle);
        for (const SDemoClan& clan : s_clans) AddPersons(*m_Campaign.m_NationList.FindByID(clan.nId));
        DeclareWar(12, 2);
        DeclareWar(9, 2);
        AddJob();
    }

private:
    void AddClan(const SDemoClan& demo)
    {
        CNation* pClan = m_Campaign.CreateNewNation(demo.nId);
        pClan->m_strName = demo.pszName;
        pClan->m_sPeopleName = (std::string(demo.pszName) + "ians").c_str();
        pClan->m_sPeopleAdjective = (std::string(demo.pszName) + "ian").c_str();
        pClan->m_nColourId = demo.nColour;
        pClan->m_nPreferredColour = demo.nColour;
        pClan->m_nFlagNumber = demo.nBanner;
        pClan->m_nSecondBannerId = demo.nBanner;
        pClan->m_dTaxRate = 0.2;
        for (const SDemoClan& other : s_clans)
            if (other.nId != demo.nId) pClan->m_RelationValues.Set(static_cast<uint32_t>(other.nId), 50);
    }

    void AddCastle(const SDemoCastle& demo)
    {
        CNation* pClan = m_Campaign.m_NationList.FindByID(demo.nClanId);
        auto* pCastle = new CCastle();
        pCastle->m_nId = demo.nId;
        pCastle->m_sName = demo.pszName;
        pCastle->m_nCastleType = demo.nKind;
        pCastle->m_Position = CPt2i(demo.x, demo.y);
        pCastle->m_nRegion = demo.nRegion;
        pCastle->m_nLoyalty = 70;
        pCastle->m_nStock = 2000;
        pCastle->m_pCampaign = &m_Campaign;
        pCastle->m_pNation = pClan;
        pCastle->m_nNationId = demo.nClanId;
        CCastleResource& r = pCastle->m_Resource;
        r.m_nPopulation = demo.nPopulation;
        r.m_nFoodInventory = demo.nPopulation / 2;
        r.m_nFoodMaxInventory = demo.nPopulation;
        r.m_nGold = demo.nPopulation / 4;
        r.m_dFoodProductionRate = 0.5;
        r.m_dSamuraiProductionRate = r.m_dAshigaruProductionRate = 0.3;
        for (int nKind = CCastleResource::KIND_SAMURAI; nKind <= CCastleResource::KIND_RIFLES; ++nKind) {
            *r.GetMaxInventoryOfKind(nKind) = demo.nPopulation / 10;
            *r.GetInventoryOfKind(nKind) = demo.nPopulation / 40;
        }
        if (demo.bPort) {
            r.m_nNavyMaxInventory = 4;
            r.m_nNavyInventory = 2;
            AddPortSite(*pCastle);
        }
        pClan->m_Castles.Add(pCastle);
        if (pClan->m_nCapitalId == -1) pClan->m_nCapitalId = demo.nId;
        m_Campaign.m_CastleList.Add(pCastle);
    }

    void AddPortSite(const CCastle& castle)
    {
        auto* pSite = new CCastleSite();
        pSite->m_nId = 50;
        pSite->m_sName = (castle.GetName().GetText() + " Harbour").c_str();
        pSite->m_Position = CPt2i(castle.GetPosition().x - 60, castle.GetPosition().y + 40);
        pSite->m_ptSitePoint = pSite->m_Position;
        pSite->m_pSiteCampaign = &m_Campaign;
        m_Campaign.m_SiteList.Add(pSite);
    }

    CPerson* AddPerson(CCastle& castle, int nJob, bool bMale, int nBirthYear, const char* pszGiven)
    {
        CPerson* p = m_Campaign.CreateNewPerson(m_nNextPersonId++);
        const std::string family = castle.GetNation()->m_strName.GetText();
        STR_CopyToBuffer(p->m_szGivenName, CPerson::TEXT_SIZE, pszGiven);
        STR_CopyToBuffer(p->m_szFamilyName, CPerson::TEXT_SIZE, family);
        STR_CopyToBuffer(p->m_szShortName, CPerson::TEXT_SIZE, pszGiven);
        STR_CopyToBuffer(p->m_szFullName, CPerson::FULL_NAME_SIZE, std::string(pszGiven) + " " + family);
        char szPortrait[64];
        std::snprintf(szPortrait, sizeof szPortrait, "images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp",
                      p->m_nId % 8);
        STR_CopyToBuffer(p->m_szPortraitFile, CPerson::PORTRAIT_SIZE, szPortrait);
        p->m_nJob = nJob;
        p->m_bMale = bMale ? 1 : 0;
        p->m_nBirthYear = nBirthYear;
        p->m_nNationId = castle.GetNationID();
        p->m_nBaseCastleId = castle.m_nId;
        p->m_nOriginCastleId = castle.m_nId;
        p->m_pCastle = &castle;
        p->m_nRegion = castle.m_nRegion;
        castle.m_Residents.Add(p);
        return p;
    }

    CPerson* AddGeneral(CCastle& castle, int nUnitType, int nSoldiers)
    {
        CPerson* p = AddPerson(castle, JOB_GENERAL, true, 1515, s_givenNames[m_nNextPersonId % 8]);
        p->m_nUnitType = nUnitType;
        p->m_nSoldiers = nSoldiers;
        return p;
    }

    void AddPersons(CNation& clan)
    {
        CCastle* pCapital = clan.GetCapital();
        CCastle* pSecond = clan.m_Castles.GetNth(2);
        CPerson* pRuler = AddPerson(*pCapital, JOB_RULER, true, 1505, clan.m_strName.GetBuffer());
        clan.m_pRuler = pRuler;
        CPerson* pSpouse = AddPerson(*pCapital, JOB_HOUSEHOLD, false, 1510, "Edda");
        pRuler->m_nSpouseId = pSpouse->m_nId;
        pSpouse->m_nSpouseId = pRuler->m_nId;
        CPerson* pSon = AddPerson(*pCapital, JOB_GENERAL, true, 1528, "Cadoc");
        pSon->m_nFatherId = pRuler->m_nId;
        pSon->m_nMotherId = pSpouse->m_nId;
        pSon->m_nUnitType = 1;
        pSon->m_nSoldiers = 60;
        pCapital->m_Generals.Add(pSon);
        CPerson* pMinister = AddPerson(*pCapital, JOB_PRIME_MINISTER, true, 1512, "Berel");
        clan.m_pPrimeMinister = pMinister;
        CPerson* pNinja = AddPerson(*pCapital, JOB_NINJA, true, 1520, "Faolan");
        pNinja->m_nNinjaSpeciality = 0x2000;
        CPerson* pGovernor = AddPerson(*pSecond, JOB_GOVERNOR, true, 1514, "Dunstan");
        pSecond->m_pGovernor = pGovernor;
        pSecond->m_Generals.Add(AddGeneral(*pSecond, 0, 80));
        // The clan's field army, raised at the capital and led by a general of its own.
        CWorldArmy* pArmy = m_Campaign.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = pCapital;
        pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget = pCapital->GetPosition();
        pArmy->m_nStatus = 5;
        pArmy->m_bPlaced = 1;
        pArmy->m_nSupplies = 400;
        pArmy->AddPerson(AddGeneral(*pCapital, 2, 40), true, false);
        pArmy->AddPerson(AddGeneral(*pCapital, 4, 80), false, true);
        pCapital->m_ArmiesHome.Add(pArmy);
    }

    void DeclareWar(int nFirst, int nSecond)
    {
        CNation* a = m_Campaign.m_NationList.FindByID(nFirst);
        CNation* b = m_Campaign.m_NationList.FindByID(nSecond);
        a->m_Enemies.Insert(nSecond);
        b->m_Enemies.Insert(nFirst);
        a->m_RelationValues.Set(static_cast<uint32_t>(nSecond), 5);
        b->m_RelationValues.Set(static_cast<uint32_t>(nFirst), 5);
    }

    void AddJob()
    {
        CPerson* pNinja = nullptr;
        for (CPerson* p : m_Campaign.m_PersonList)
            if (p->m_nJob == JOB_NINJA && p->m_nNationId == 2) pNinja = p;
        CJob* pJob = m_Campaign.CreateNewJob(pNinja, static_cast<int>(NINJA_ACTION_CASTLE_SPY), 1, -1);
        pJob->m_Date = CDate(1547, 9);
        pJob->m_dSuccessChance = 0.6;
        pJob->m_dwResultType = JOB_RESULTS_SUCCESS;
        pJob->m_nCost = 200;
        pNinja->m_Jobs.PushFront(pJob);
    }

    CCampaignData& m_Campaign;
    int m_nNextPersonId = 1;
};

bool WriteList(const char* pszPath)
{
    if (!DEMO_PrepareFile(pszPath)) return false;
    CCampaignDataList list;
    auto* pCampaign = new CCampaignData(0);
    list.Add(pCampaign);
    CDemoCampaignBuilder(*pCampaign).Build();
    if (!list.WriteFile(pszPath)) return DEMO_Fail("cannot write %s", pszPath);
    return true;
}

} // namespace

bool DEMO_WriteCampaign()
{
    if (!WriteList(MASTER_LIST_PATH)) return false;
    for (const char* pszPath : MISSION_LIST_PATHS)
        if (!WriteList(pszPath)) return false;
    return true;
}
