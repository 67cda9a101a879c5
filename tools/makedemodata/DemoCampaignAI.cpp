// Demo campaign for the computer's turn: ninja squads, wars among the small clans, a joint attack,
// rulers of every temper, the emperor's city, automatic armies and an enemy fleet near the port.
#include <cstdio>
#include <string>
#include <utility>

#include "DataStructures/StrUtil.h"
#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"

namespace {

constexpr int EMPEROR_CASTLE_ID = 5;
constexpr int BORDER_CASTLE_ID = 11;

// Clans whose capitals hold a squad of three ninjas.
const int s_ninjaClans[] = {9, 22, 2, 0, 1};
const int s_ninjaSkills[] = {30, 55, 80, 45, 70, 35, 60, 75, 40, 65, 50, 80, 30, 58, 72};

// Ruler's personal policy bits and trait 5, by clan.
const struct {
    int nClanId;
    int nPolicy;
    int nTrait5;
} s_rulers[] = {{9, 0x10 | 0x1000, 20}, {22, 0x100, 60}, {2, 0x2000, 34}, {0, 0x10 | 0x100, 36}, {1, 0x1000, 70}};

// Automatic armies' AI flags, by clan (the clan 12 army is led by its ruler).
const struct {
    int nClanId;
    int nAIFlags;
} s_armyFlags[] = {{9, 0x1}, {22, 0x2}, {2, 0x4}};

class CDemoCampaignAI {
public:
    explicit CDemoCampaignAI(CCampaignData& campaign) : m_Campaign(campaign) {}

    void Build()
    {
        int nSkill = 0;
        for (int nClanId : s_ninjaClans)
            for (int i = 0; i < 3; ++i) AddNinja(*Clan(nClanId)->GetCapital(), s_ninjaSkills[nSkill++], i != 1);
        DeclareWar(0, 1);
        DeclareWar(22, 0);
        DeclareWar(22, 3);
        // Wars between neighbours, a few days' march apart on the north and south rows.
        DeclareWar(3, 4);
        DeclareWar(13, 14);
        SignMilitaryTreaty(1, 3, CDate(1546, 8));
        PlanJointAttack(9, 22, 2);
        for (const auto& ruler : s_rulers) {
            CPerson* pRuler = Clan(ruler.nClanId)->m_pRuler;
            pRuler->m_nTraitFlags = ruler.nPolicy;
            pRuler->m_nTrait5 = ruler.nTrait5;
        }
        AddEmperorsCity();
        for (const auto& army : s_armyFlags) SetArmyFlags(army.nClanId, army.nAIFlags);
        AddRulersArmy(12, 0x400);
        AddEnemyFleet(2, CPt2i(106 * 15 + 7, 62 * 15 + 7));
        StageBorderWars();
    }

private:
    CNation* Clan(int nId) const { return m_Campaign.m_NationList.FindByID(nId); }

    CPerson* AddPerson(CCastle& castle, int nJob, bool bMale, const char* pszGiven)
    {
        return DEMO_AddPerson(m_Campaign, castle, -1, nJob, bMale, 1522, pszGiven);
    }

    void AddNinja(CCastle& capital, int nSkill, bool bMale)
    {
        const char* pszGiven = bMale ? DEMO_NextGeneralName(capital) : DEMO_NinjaWomanName();
        CPerson* pNinja = AddPerson(capital, JOB_NINJA, bMale, pszGiven);
        pNinja->m_nNinjaSpeciality = 0x2000;
        pNinja->m_nCombatSkill = nSkill;
        pNinja->m_nCombatExperience = 0;
    }

    void DeclareWar(int nFirst, int nSecond)
    {
        CNation* a = Clan(nFirst);
        CNation* b = Clan(nSecond);
        a->m_Enemies.Insert(nSecond);
        b->m_Enemies.Insert(nFirst);
        a->m_RelationValues.Set(static_cast<uint32_t>(nSecond), 5);
        b->m_RelationValues.Set(static_cast<uint32_t>(nFirst), 5);
    }

    void SignMilitaryTreaty(int nFirst, int nSecond, const CDate& date)
    {
        CNation* a = Clan(nFirst);
        CNation* b = Clan(nSecond);
        a->m_MilitaryTreaties.Insert(nSecond);
        b->m_MilitaryTreaties.Insert(nFirst);
        CNation::GetTreatyDate(a->m_MilitaryTreatyDates, nSecond) = date;
        CNation::GetTreatyDate(b->m_MilitaryTreatyDates, nFirst) = date;
    }

    // Both partners hold the target and each other from the date.
    void PlanJointAttack(int nFirst, int nSecond, int nTarget)
    {
        for (auto [nClan, nPartner] : {std::pair{nFirst, nSecond}, std::pair{nSecond, nFirst}}) {
            CNation* pClan = Clan(nClan);
            pClan->m_nJointPartnerId = nPartner;
            pClan->m_nJointTargetId = nTarget;
            pClan->m_JointTargetDate = CDate(1547, 11);
        }
    }

    // The emperor's city belongs to no clan.
    void AddEmperorsCity()
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = EMPEROR_CASTLE_ID;
        pCastle->m_sName = "Imperial Seat";
        pCastle->m_nCastleType = 9;
        pCastle->m_Position = CPt2i(2100, 1700);
        pCastle->m_nRegion = 53;
        pCastle->m_nLoyalty = 80;
        pCastle->m_pCampaign = &m_Campaign;
        CCastleResource& r = pCastle->m_Resource;
        r.m_nPopulation = 12000;
        r.m_nFoodInventory = 6000;
        r.m_nFoodMaxInventory = 12000;
        r.m_dFoodProductionRate = 2400;
        m_Campaign.m_CastleList.Add(pCastle);
    }

    void SetArmyFlags(int nClanId, int nAIFlags)
    {
        for (CWorldArmy* pArmy : m_Campaign.m_ArmyList)
            if (pArmy->GetNationID() == nClanId) {
                pArmy->m_nAIFlags = nAIFlags;
                pArmy->m_bAutomatic = 1;
            }
    }

    CWorldArmy* NewArmy(CCastle& home, const CPt2i& position)
    {
        CWorldArmy* pArmy = m_Campaign.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = &home;
        pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget = position;
        pArmy->m_nStatus = 5;
        pArmy->m_bPlaced = 1;
        pArmy->m_nSupplies = 300;
        home.m_ArmiesHome.Add(pArmy);
        return pArmy;
    }

    void AddRulersArmy(int nClanId, int nAIFlags)
    {
        CNation* pClan = Clan(nClanId);
        CCastle& capital = *pClan->GetCapital();
        CWorldArmy* pArmy = NewArmy(capital, capital.GetPosition() + CPt2i(45, 30));
        pClan->m_pRuler->m_nUnitType = 1;
        pClan->m_pRuler->m_nSoldiers = 60;
        pArmy->AddPerson(pClan->m_pRuler, true, false);
        CPerson* pGeneral = AddPerson(capital, JOB_GENERAL, true, DEMO_NextGeneralName(capital));
        pGeneral->m_nUnitType = 0;
        pGeneral->m_nSoldiers = 80;
        pArmy->AddPerson(pGeneral, false, true);
        pArmy->m_nAIFlags = nAIFlags;
        // A general stays at home to lead the capital's next army.
        CPerson* pReserve = AddPerson(capital, JOB_GENERAL, true, DEMO_NextGeneralName(capital));
        pReserve->m_nUnitType = 1;
        pReserve->m_nSoldiers = 40;
        capital.m_Generals.Add(pReserve);
    }

    // A fleet of the clan at sea, a few cells off the port castle's harbour.
    void AddEnemyFleet(int nClanId, const CPt2i& position)
    {
        CCastle& capital = *Clan(nClanId)->GetCapital();
        CWorldArmy* pFleet = NewArmy(capital, position);
        pFleet->m_nKind = CWorldArmy::KIND_FLEET;
        CPerson* pCaptain = AddPerson(capital, JOB_GENERAL, true, DEMO_NextGeneralName(capital));
        pCaptain->m_nUnitType = 8;
        pCaptain->m_nSoldiers = 2;
        pFleet->AddPerson(pCaptain, true, false);
    }

    // Clan 2's wars at its castles: its weakened field army stands before Fenwick, whose stores hold no
    // troops to raise a garrison from, and clan 9's field army a few cells off; the player's field army
    // stands before clan 2's capital.
    void StageBorderWars()
    {
        CCastle& fenwick = *m_Campaign.m_CastleList.FindByID(BORDER_CASTLE_ID);
        CCastleResource& r = fenwick.m_Resource;
        for (int nKind = CCastleResource::KIND_SAMURAI; nKind <= CCastleResource::KIND_RIFLES; ++nKind)
            *r.GetInventoryOfKind(nKind) = 0;
        r.m_nType6Inventory = 0;
        // Nor does it make any while the war lasts.
        r.m_dSamuraiProductionRate = r.m_dAshigaruProductionRate = 0;
        r.m_dCavalryProductionRate = r.m_dArcherProductionRate = 0;
        CWorldArmy& beaten = PlaceFieldArmy(2, fenwick.GetPosition() + CPt2i(0, -60));
        for (CPerson* pPerson : beaten.m_Persons) pPerson->m_nSoldiers = 15;
        PlaceFieldArmy(9, fenwick.GetPosition() + CPt2i(60, -60));
        // A bold leader, who does not stop before a castle however strong its garrison.
        CPerson* pBold = PlaceFieldArmy(12, Clan(2)->GetCapital()->GetPosition() + CPt2i(45, -30)).GetLeader();
        pBold->m_nTrait2 = 95;
        pBold->m_nTrait5 = 50;
    }

    // The clan's first land army, its position, destination and target set to the point.
    CWorldArmy& PlaceFieldArmy(int nClanId, const CPt2i& position)
    {
        CWorldArmy* pArmy = nullptr;
        for (CWorldArmy* pOther : m_Campaign.m_ArmyList)
            if (!pArmy && pOther->GetNationID() == nClanId && pOther->m_nKind == CWorldArmy::KIND_LAND) pArmy = pOther;
        pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget = position;
        return *pArmy;
    }

    CCampaignData& m_Campaign;
};

} // namespace

void DEMO_AddCampaignAI(CCampaignData& campaign)
{
    CDemoCampaignAI(campaign).Build();
}
