// Demo campaign: the campaign start list and the three mission lists, each holding campaign 0: four
// clans (the playable 12, 9 and 22 and an enemy), castles of several kinds with a port, rulers and
// their families, ministers, governors, generals and ninjas, armies, a job and a war; and twenty
// small clans (the other ids 0 to 23), each with a capital, a ruler and three generals; relations
// between all clans, treaties, an old ruler, reign records and the treaty items.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/CastleSite.h"
#include "DataStructures/StrUtil.h"
#include "DemoData.h"
#include "MainCode/Campaign/Job.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Campaign/WorldArmy.h"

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

// Small clans: white, without a banner of their own until the campaign hands one out.
const SDemoClan s_smallClans[] = {
    {0, "Aberoth", 10, -1},  {1, "Bellmark", 10, -1}, {3, "Corriven", 10, -1}, {4, "Dessaly", 10, -1},
    {5, "Elmroth", 10, -1},  {6, "Farrowby", 10, -1}, {7, "Gantrel", 10, -1},  {8, "Hollisk", 10, -1},
    {10, "Istravel", 10, -1}, {11, "Jorvane", 10, -1}, {13, "Kellith", 10, -1}, {14, "Lorrance", 10, -1},
    {15, "Mendrake", 10, -1}, {16, "Norrast", 10, -1}, {17, "Ostreval", 10, -1}, {18, "Pellmoor", 10, -1},
    {19, "Quillan", 10, -1}, {20, "Rudderow", 10, -1}, {21, "Sallowen", 10, -1}, {23, "Thistrel", 10, -1}};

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

// The small clans' capitals, in two rows along the north and south edges of the world, in the order
// of s_smallClans.
const SDemoCastle s_smallCastles[] = {
    {3, 0, "Amberlea", 1, 300, 250, 3000, 53, false},     {4, 1, "Birchcombe", 2, 800, 250, 3200, 53, false},
    {12, 3, "Cragmere", 3, 1300, 250, 2800, 53, false},   {13, 4, "Dawnholt", 4, 1800, 250, 3100, 53, false},
    {14, 5, "Elderwick", 5, 2300, 250, 2900, 53, false},  {15, 6, "Foxhollow", 6, 2800, 250, 3300, 53, false},
    {16, 7, "Glenbarrow", 7, 3300, 250, 2700, 53, false}, {17, 8, "Hazelmoor", 8, 3800, 250, 3000, 53, false},
    {18, 10, "Ivystone", 9, 4300, 250, 3400, 53, false},  {19, 11, "Juniper Hill", 1, 4800, 250, 2600, 53, false},
    {20, 13, "Kettlebrook", 2, 300, 2950, 3100, 53, false}, {21, 14, "Larkspire", 3, 800, 2950, 2900, 53, false},
    {22, 15, "Millstead", 4, 1300, 2950, 3200, 53, false}, {23, 16, "Netherby", 5, 1800, 2950, 2800, 53, false},
    {24, 17, "Oakenshaw", 6, 2800, 2950, 3000, 53, false}, {25, 18, "Pinewatch", 7, 3300, 2950, 2700, 53, false},
    {26, 19, "Quarrydale", 8, 3800, 2950, 3300, 53, false}, {27, 20, "Rookhaven", 9, 4300, 2950, 3100, 53, false},
    {28, 21, "Stonebridge", 1, 4800, 2950, 2900, 53, false}, {29, 23, "Thornfield", 2, 5000, 1500, 3000, 53, false},
};

// Men's given names handed to the generals in turn, so that the generals of a castle differ; none is a name
// of a ruler's household below.
const char* const s_generalNames[] = {
    "Aldric", "Garrow",  "Anselm", "Bertram", "Cedric", "Dorian", "Eamon",    "Fergus",  "Godwin",  "Hamish",
    "Ivor",   "Jareth",  "Kenelm", "Leoric",  "Madoc",  "Niall",  "Odo",      "Percival", "Quentin", "Radulf",
    "Sewell", "Torin",   "Ulfric", "Vance",   "Warin",  "Yorick", "Baldwin",  "Conall",  "Dermot",  "Egbert",
    "Fulk",   "Gilbert", "Hugh",   "Ivo",     "Jocelin", "Lambert", "Mervyn", "Norbert", "Oswald",  "Piers",
    "Ranulf", "Stellan", "Thurstan", "Wilmot", "Alban",  "Bevis",  "Crispin", "Drogo"};

// The household of each of the four clans' rulers, in the order of s_clans.
struct SDemoHousehold {
    const char* pszSpouse;
    const char* pszSon;
    const char* pszMinister;
    const char* pszNinja;
    const char* pszGovernor;
};
const SDemoHousehold s_households[] = {{"Edda", "Cadoc", "Berel", "Faolan", "Dunstan"},
                                       {"Liesl", "Tobin", "Aldwyn", "Corbin", "Hewitt"},
                                       {"Ysolde", "Brice", "Gareth", "Lorcan", "Osmund"},
                                       {"Rhian", "Emlyn", "Tancred", "Fintan", "Roderic"}};

// The name of the campaign AI's female ninjas (its men take generals' names).
const char* const DEMO_NINJA_WOMAN = "Wenna";

int s_nNextGeneralName = 0;

class CDemoCampaignBuilder {
public:
    explicit CDemoCampaignBuilder(CCampaignData& campaign) : m_Campaign(campaign) {}

    void Build()
    {
        // The campaign's own draws (castle religions, ability tables) come from a fixed seed.
        MATH_SeedRandom(RAND_STREAM_MAIN, 1548);
        s_nNextGeneralName = 0;
        m_Campaign.m_CampaignMonth = CDate(1548, 0);
        m_Campaign.m_nPlayerNationID = 12;
        m_Campaign.m_nCurrentNationID = 12;
        for (const SDemoClan& clan : s_clans) AddClan(clan);
        for (const SDemoCastle& castle : s_castles) AddCastle(castle);
        for (size_t i = 0; i < std::size(s_clans); ++i)
            AddPersons(*m_Campaign.m_NationList.FindByID(s_clans[i].nId), s_households[i]);
        DeclareWar(12, 2);
        DeclareWar(9, 2);
        AddJob();
        // The small clans come after the four, so that the four keep their persons and draws.
        for (const SDemoClan& clan : s_smallClans) AddClan(clan);
        for (const SDemoCastle& castle : s_smallCastles) AddCastle(castle);
        for (const SDemoClan& clan : s_smallClans) AddSmallClanPersons(*m_Campaign.m_NationList.FindByID(clan.nId));
        ShapeEconomy();
        AddPolitics();
        DEMO_AddCampaignAI(m_Campaign);
        DEMO_AddCampaignEvents(m_Campaign);
        DEMO_AddBattleGenerals(m_Campaign);
        StrengthenFieldArmies();
    }

private:
    // Loyalty in every band, a project under construction, a castle near revolt, a Christian castle
    // and a castle without owner, for the economy's passes to meet.
    void ShapeEconomy()
    {
        int n = 0;
        for (CCastle* pCastle : m_Campaign.m_CastleList) pCastle->m_nLoyalty = 10 + (n++ * 23) % 90;
        CCastle* pHarrow = m_Campaign.m_CastleList.FindByID(1);
        CCastleImprovement& project = pHarrow->m_aImprovements[3];
        project.m_bUnderConstruction = true;
        project.m_StartMonth = CDate(1547, 10);
        project.m_nBuildMonths = 6;
        CCastle* pMorrow = m_Campaign.m_CastleList.FindByID(9);
        pMorrow->m_nLoyalty = 15;
        pMorrow->m_nUnrest = 70;
        CCastle* pFenwick = m_Campaign.m_CastleList.FindByID(11);
        pFenwick->m_nReligion = 2;
        pFenwick->m_adReligionShare[0] = 0.2;
        pFenwick->m_adReligionShare[1] = 0.1;
        pFenwick->m_adReligionShare[2] = 0.7;
        auto* pWild = new CCastle();
        pWild->m_nId = 30;
        pWild->m_sName = "Wildmarch";
        pWild->m_nCastleType = 6;
        pWild->m_Position = CPt2i(2600, 1900);
        pWild->m_nRegion = 53;
        pWild->m_nLoyalty = 30;
        pWild->m_pCampaign = &m_Campaign;
        pWild->m_Resource.m_nPopulation = 1500;
        pWild->m_Resource.m_nFoodInventory = 500;
        pWild->m_Resource.m_nFoodMaxInventory = 1500;
        pWild->m_Resource.m_dFoodProductionRate = 300;
        m_Campaign.m_CastleList.Add(pWild);
    }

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
        r.m_dFoodProductionRate = demo.nPopulation / 5.0;
        // Rates a castle of the computer makes at least a few troops of each kind a month from
        // (0.45 x rate, truncated), so that its stores pass the raising gates within a year or two.
        r.m_dSamuraiProductionRate = 20;
        r.m_dAshigaruProductionRate = 30;
        r.m_dCavalryProductionRate = 12;
        r.m_dArcherProductionRate = 15;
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
        // Ids 100 to 599 are kept for the roles of the campaign's events.
        if (m_nNextPersonId == 100) m_nNextPersonId = 1000;
        return DEMO_AddPerson(m_Campaign, castle, m_nNextPersonId++, nJob, bMale, nBirthYear, pszGiven);
    }

    CPerson* AddGeneral(CCastle& castle, int nUnitType, int nSoldiers)
    {
        CPerson* p = AddPerson(castle, JOB_GENERAL, true, 1515, DEMO_NextGeneralName(castle));
        p->m_nUnitType = nUnitType;
        p->m_nSoldiers = nSoldiers;
        return p;
    }

    void AddPersons(CNation& clan, const SDemoHousehold& household)
    {
        CCastle* pCapital = clan.GetCapital();
        CCastle* pSecond = clan.m_Castles.GetNth(2);
        CPerson* pRuler = AddPerson(*pCapital, JOB_RULER, true, 1505, clan.m_strName.GetBuffer());
        clan.m_pRuler = pRuler;
        CPerson* pSpouse = AddPerson(*pCapital, JOB_HOUSEHOLD, false, 1510, household.pszSpouse);
        pRuler->m_nSpouseId = pSpouse->m_nId;
        pSpouse->m_nSpouseId = pRuler->m_nId;
        CPerson* pSon = AddPerson(*pCapital, JOB_GENERAL, true, 1528, household.pszSon);
        pSon->m_nFatherId = pRuler->m_nId;
        pSon->m_nMotherId = pSpouse->m_nId;
        pSon->m_nUnitType = 1;
        pSon->m_nSoldiers = 60;
        pCapital->m_Generals.Add(pSon);
        CPerson* pMinister = AddPerson(*pCapital, JOB_PRIME_MINISTER, true, 1512, household.pszMinister);
        clan.m_pPrimeMinister = pMinister;
        CPerson* pNinja = AddPerson(*pCapital, JOB_NINJA, true, 1520, household.pszNinja);
        pNinja->m_nNinjaSpeciality = 0x2000;
        CPerson* pGovernor = AddPerson(*pSecond, JOB_GOVERNOR, true, 1514, household.pszGovernor);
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

    // A ruler and three generals at the capital, ready to raise an army.
    void AddSmallClanPersons(CNation& clan)
    {
        CCastle* pCapital = clan.GetCapital();
        clan.m_pRuler = AddPerson(*pCapital, JOB_RULER, true, 1508, clan.m_strName.GetBuffer());
        const int anUnitTypes[3] = {1, 0, 4};
        for (int nUnitType : anUnitTypes) pCapital->m_Generals.Add(AddGeneral(*pCapital, nUnitType, 40));
    }

    // Every land army of at least a division's strength is brought above the strength a beaten army
    // needs to retreat rather than disband (a staged weak army is left as it stands); the generals
    // come after every other person, so the earlier ids stay.
    void StrengthenFieldArmies()
    {
        constexpr int RETREAT_STRENGTH = 320;
        const int anUnitTypes[3] = {0, 1, 4};
        int nNext = 0;
        for (CWorldArmy* pArmy : m_Campaign.m_ArmyList) {
            if (pArmy->m_nKind != CWorldArmy::KIND_LAND || !pArmy->m_pBaseCastle) continue;
            int nTotal = 0;
            for (const CPerson* pPerson : pArmy->m_Persons) nTotal += pPerson->m_nSoldiers;
            if (nTotal < 40) continue;
            while (nTotal <= RETREAT_STRENGTH) {
                CPerson* p = DEMO_AddPerson(m_Campaign, *pArmy->m_pBaseCastle, -1, JOB_GENERAL, true, 1518,
                                            DEMO_NextGeneralName(*pArmy->m_pBaseCastle));
                p->m_nUnitType = anUnitTypes[nNext++ % 3];
                p->m_nSoldiers = 80;
                pArmy->AddPerson(p, false, true);
                nTotal += p->m_nSoldiers;
            }
        }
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

    // The clans' politics: families (a daughter married into another clan, a child of age next
    // year, an unborn child), the four clans' posts filled, an old ruler and a very old retainer,
    // relations between all clans, treaties, reign records, a gift fund and the treaty items.
    void AddPolitics()
    {
        for (const SDemoClan& demo : s_clans) AddFamilyAndPosts(*m_Campaign.m_NationList.FindByID(demo.nId));
        MarryIntoClan(12, 9);
        MarryIntoClan(22, 2);
        CNation& kesrith = *m_Campaign.m_NationList.FindByID(9);
        kesrith.m_pRuler->m_nBirthYear = 1460;
        kesrith.m_nGiftFund = 250;
        AddPerson(*m_Campaign.m_NationList.FindByID(22)->GetCapital(), JOB_GENERAL, true, 1452, "Orrin");
        for (CNation* pClan : m_Campaign.m_NationList)
            for (CNation* pOther : m_Campaign.m_NationList)
                if (pClan->m_nId < pOther->m_nId && !pClan->IsAtWarWith(pOther)) {
                    const int nValue = 30 + (pClan->m_nId * 7 + pOther->m_nId * 13) % 50;
                    pClan->m_RelationValues.Set(static_cast<uint32_t>(pOther->m_nId), nValue);
                    pOther->m_RelationValues.Set(static_cast<uint32_t>(pClan->m_nId), nValue);
                }
        SignTreaty(9, 22, 0, CDate(1547, 6));
        SignTreaty(12, 22, 2, CDate(1546, 3));
        SignTreaty(12, 9, 1, CDate(1545, 0));
        for (CNation* pClan : m_Campaign.m_NationList)
            if (pClan->m_pRuler) m_Campaign.OpenReignRecord(pClan);
        for (int nItemId : {54, 55, 56}) {
            auto* pItem = new CSpecialItem();
            pItem->m_nId = nItemId;
            pItem->m_pCampaign = &m_Campaign;
            pItem->m_nNationId = 22;
            pItem->m_nCastleId = m_Campaign.m_NationList.FindByID(22)->m_nCapitalId;
            m_Campaign.m_SpecialItemList.Add(pItem);
        }
    }

    void AddFamilyAndPosts(CNation& clan)
    {
        CCastle& capital = *clan.GetCapital();
        CPerson* pRuler = clan.m_pRuler;
        auto addChild = [&](bool bMale, int nBirthYear, const char* pszGiven) {
            CPerson* pChild = AddPerson(capital, JOB_HOUSEHOLD, bMale, nBirthYear, pszGiven);
            pChild->m_nFatherId = pRuler->m_nId;
            pChild->m_nMotherId = pRuler->m_nSpouseId;
            return pChild;
        };
        addChild(true, 1534, "Bran");
        if (clan.m_nId == 22) addChild(false, 1549, "Wren");
        for (CPerson* pPerson : CPersonList(capital.m_Generals))
            if (pPerson->IsChildOf(pRuler->m_nId)) {
                capital.m_Generals.Remove(pPerson, false);
                clan.SetSuccessor(pPerson);
            }
        clan.SetEconomicMinister(AddPerson(capital, JOB_ECONOMIC_MINISTER, true, 1511, "Aldo"));
        clan.SetMilitaryMinister(AddPerson(capital, JOB_MILITARY_MINISTER, true, 1513, "Gerrit"));
        clan.SetCultureMinister(AddPerson(capital, JOB_CULTURE_MINISTER, false, 1516, "Ilse"));
    }

    // A grown daughter of one ruler, married to the son of another and living in his clan.
    void MarryIntoClan(int nFromClan, int nToClan)
    {
        CNation& from = *m_Campaign.m_NationList.FindByID(nFromClan);
        CNation& to = *m_Campaign.m_NationList.FindByID(nToClan);
        CPerson* pHusband = to.m_pSuccessor;
        CPerson* pDaughter = AddPerson(*to.GetCapital(), JOB_GENERAL, false, 1529, "Maren");
        pDaughter->m_nFatherId = from.m_pRuler->m_nId;
        pDaughter->m_nMotherId = from.m_pRuler->m_nSpouseId;
        pDaughter->m_Memory.m_FormerNationIds.push_back(nFromClan);
        pDaughter->m_nSpouseId = pHusband->m_nId;
        pHusband->m_nSpouseId = pDaughter->m_nId;
        to.GetCapital()->m_Generals.Add(pDaughter);
    }

    // Kind 0 military, 1 political, 2 trade; both sides hold it from the date.
    void SignTreaty(int nFirst, int nSecond, int nKind, const CDate& date)
    {
        CNation* a = m_Campaign.m_NationList.FindByID(nFirst);
        CNation* b = m_Campaign.m_NationList.FindByID(nSecond);
        for (auto [pClan, pOther] : {std::pair{a, b}, std::pair{b, a}}) {
            CIntSet& set = nKind == 0 ? pClan->m_MilitaryTreaties
                                      : (nKind == 1 ? pClan->m_PoliticalTreaties : pClan->m_TradeTreaties);
            set.Insert(pOther->m_nId);
            auto& dates = nKind == 0 ? pClan->m_MilitaryTreatyDates
                                     : (nKind == 1 ? pClan->m_PoliticalTreatyDates : pClan->m_TradeTreatyDates);
            CNation::GetTreatyDate(dates, pOther->m_nId) = date;
        }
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

bool WriteList(const char* pszPath, bool bRoad)
{
    if (!DEMO_PrepareFile(pszPath)) return false;
    CCampaignDataList list;
    auto* pCampaign = new CCampaignData(0);
    list.Add(pCampaign);
    CDemoCampaignBuilder(*pCampaign).Build();
    if (bRoad) DEMO_ShapeRoadSeason(*pCampaign);
    if (!list.WriteFile(pszPath)) return DEMO_Fail("cannot write %s", pszPath);
    return true;
}

} // namespace

void DEMO_ForEachClan(const std::function<void(const char* pszName, int nColourId)>& visit)
{
    for (const SDemoClan& clan : s_clans) visit(clan.pszName, clan.nColour);
    for (const SDemoClan& clan : s_smallClans) visit(clan.pszName, clan.nColour);
}

const char* DEMO_ClanName(int nClanId, int& nColourId)
{
    const SDemoClan* pFound = nullptr;
    for (const SDemoClan& clan : s_clans)
        if (clan.nId == nClanId) pFound = &clan;
    for (const SDemoClan& clan : s_smallClans)
        if (clan.nId == nClanId) pFound = &clan;
    if (!pFound) return nullptr;
    nColourId = pFound->nColour;
    return pFound->pszName;
}

CWorldArmy* DEMO_AddArmyAt(CCampaignData& campaign, CCastle& base, const CPt2i& at, int nSupplies)
{
    CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = &base;
    pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget = at;
    pArmy->m_nStatus = 5;
    pArmy->m_bPlaced = 1;
    pArmy->m_nSupplies = nSupplies;
    return pArmy;
}

const char* DEMO_NextGeneralName(const CCastle& castle)
{
    const auto next = [] { return s_generalNames[s_nNextGeneralName++ % std::size(s_generalNames)]; };
    for (size_t nTried = 0; nTried < std::size(s_generalNames); ++nTried) {
        const char* pszName = next();
        const auto sameName = [pszName](const CPerson* p) { return std::strcmp(p->m_szGivenName, pszName) == 0; };
        if (std::none_of(castle.m_Residents.begin(), castle.m_Residents.end(), sameName)) return pszName;
    }
    return next();
}

const char* DEMO_NinjaWomanName() { return DEMO_NINJA_WOMAN; }

std::vector<const char*> DEMO_GetOpeningGivenNames()
{
    std::vector<const char*> names(std::begin(s_generalNames), std::end(s_generalNames));
    for (const SDemoHousehold& household : s_households)
        names.insert(names.end(), {household.pszSpouse, household.pszSon, household.pszMinister, household.pszNinja,
                                   household.pszGovernor});
    names.push_back(DEMO_NINJA_WOMAN);
    // The rulers' younger children and ministers, the daughters married off, the old general and the
    // events' staged man.
    names.insert(names.end(), {"Bran", "Wren", "Aldo", "Gerrit", "Ilse", "Maren", "Orrin", "Vortigan"});
    return names;
}

CPerson* DEMO_AddPerson(CCampaignData& campaign, CCastle& castle, int nId, int nJob, bool bMale, int nBirthYear,
                        const char* pszGiven)
{
    CPerson* p = campaign.CreateNewPerson(nId);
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

bool DEMO_WriteCampaign()
{
    if (!WriteList(MASTER_LIST_PATH, false)) return false;
    for (const char* pszPath : MISSION_LIST_PATHS)
        if (!WriteList(pszPath, true)) return false;
    return true;
}
