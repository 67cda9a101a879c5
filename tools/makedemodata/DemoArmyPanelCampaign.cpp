// Campaign 1's share for the army management panel: Harrow, the player's capital under manual control,
// keeps three armies (its field army, far out before the enemy's capital, and two of the camp beside it; its
// other armies become Dunmere's), eighteen more generals free to join an army, one general away on a journey,
// and a guest of fourteen who counts as grown up (person 72, of age at ten) so that the panel lists him.
#include <algorithm>
#include <iterator>
#include <vector>

#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"

namespace {

constexpr int ARMY_PANEL_CAPITAL_ID = 1;  // Harrow
constexpr int ARMY_PANEL_SECOND_CITY_ID = 2;  // Dunmere
constexpr size_t CAPITAL_ARMIES = 3;
constexpr int GUEST_ID = PERSON_ID_EARLY_ADULT;
constexpr int GUEST_JOB = 8;
constexpr int GUEST_BIRTH_YEAR = 1534;    // fourteen in 1548
constexpr int FREE_GENERALS = 18;
constexpr int AWAY_MONTHS = 6;
const char* const ARMY_PANEL_GIVEN_NAMES[] = {"Alwin", "Bede", "Cuthred", "Dunn", "Egric", "Frith",
                                              "Godric", "Hereward", "Ingram", "Jory", "Kenric", "Leofric"};

// Skills, ages and troops spread without draws, so that every column sorts into a different order.
void ShapeArmyPanelGeneral(CPerson& p, int i)
{
    p.m_nLeadership = static_cast<int8_t>(20 + (i * 37) % 75);
    p.m_nPoliticalSkill = 10 + (i * 23) % 85;
    p.m_nMorals = 15 + (i * 41) % 80;
    p.m_nLoyalty = 30 + (i * 29) % 70;
    p.m_nPopularity = 50 + (i * 131) % 900;
    p.m_Abilities.m_nAshigaruSkill = static_cast<int8_t>((i * 3) % 5);
    p.m_Abilities.m_nSamuraiSkill = static_cast<int8_t>((i * 2 + 1) % 5);
    p.m_Abilities.m_nCavalrySkill = static_cast<int8_t>((i + 3) % 5);
    p.m_Abilities.m_nArcherSkill = static_cast<int8_t>((i * 4 + 2) % 5);
    p.m_Abilities.m_nRifleSkill = static_cast<int8_t>((i + 1) % 5);
    p.m_nUnitType = i % 5;
    p.m_nSoldiers = 1 + (i * 17) % 40;
}

// Person 72 leaves his clan's capital and lives at the capital as a guest of fourteen.
void MoveGuest(CCampaignData& campaign, CCastle& capital)
{
    CPerson* pGuest = campaign.m_PersonList.FindById(GUEST_ID);
    if (!pGuest) return;
    if (CCastle* pHome = pGuest->GetCastle()) {
        pHome->m_Residents.Remove(pGuest, false);
        pHome->m_Generals.Remove(pGuest, false);
    }
    pGuest->m_nJob = GUEST_JOB;
    pGuest->m_nBirthYear = GUEST_BIRTH_YEAR;
    pGuest->m_nNationId = capital.GetNationID();
    pGuest->m_nBaseCastleId = capital.m_nId;
    pGuest->m_nOriginCastleId = capital.m_nId;
    pGuest->m_pCastle = &capital;
    pGuest->m_nRegion = capital.m_nRegion;
    pGuest->m_nUnitType = 0;
    pGuest->m_nSoldiers = 1;
    capital.m_Residents.Add(pGuest);
}

// An army based at the second city from now on: its persons live there with it, but for the ruler, who
// stays at the capital and leaves the army to its next general.
void RebaseArmy(CWorldArmy& army, CCastle& capital, CCastle& second)
{
    std::vector<CPerson*> persons(army.m_Persons.begin(), army.m_Persons.end());
    for (CPerson* pPerson : persons) {
        if (!pPerson) continue;
        if (pPerson->IsRuler()) {
            army.RemovePerson(pPerson, false);
            continue;
        }
        capital.m_Residents.Remove(pPerson, false);
        capital.m_Generals.Remove(pPerson, false);
        pPerson->m_nBaseCastleId = second.m_nId;
        pPerson->m_pCastle = &second;
        pPerson->m_nRegion = second.m_nRegion;
        second.m_Residents.Add(pPerson);
    }
    capital.m_ArmiesHome.Remove(&army);
    army.m_pBaseCastle = &second;
    second.m_ArmiesHome.Add(&army);
}

// The capital keeps its first army and the nearest of the others up to three (the earlier of two as near);
// the rest are based at the second city from now on.
void KeepThreeArmies(CCastle& capital, CCastle& second)
{
    std::vector<CWorldArmy*> others;
    for (CWorldArmy* pArmy : capital.m_ArmiesHome)
        if (pArmy != capital.m_ArmiesHome.GetFirst()) others.push_back(pArmy);
    const auto distance = [&](const CWorldArmy* pArmy) {
        const CPt2i d = pArmy->GetPosition() - capital.GetPosition();
        return d.x * d.x + d.y * d.y;
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const CWorldArmy* a, const CWorldArmy* b) { return distance(a) < distance(b); });
    for (size_t i = CAPITAL_ARMIES - 1; i < others.size(); ++i) RebaseArmy(*others[i], capital, second);
}

} // namespace

void DEMO_ShapeArmyPanelCampaign(CCampaignData& campaign)
{
    CCastle* pCapital = campaign.m_CastleList.FindByID(ARMY_PANEL_CAPITAL_ID);
    if (!pCapital || !pCapital->GetNation()) return;
    pCapital->m_nPolicyFlags &= ~0x7;
    if (CCastle* pSecond = campaign.m_CastleList.FindByID(ARMY_PANEL_SECOND_CITY_ID))
        KeepThreeArmies(*pCapital, *pSecond);
    for (int i = 0; i < FREE_GENERALS; ++i) {
        const char* pszGiven = ARMY_PANEL_GIVEN_NAMES[i % std::size(ARMY_PANEL_GIVEN_NAMES)];
        CPerson* p = DEMO_AddPerson(campaign, *pCapital, -1, JOB_GENERAL, i % 4 != 3, 1500 + (i * 7) % 30, pszGiven);
        ShapeArmyPanelGeneral(*p, i);
        pCapital->m_Generals.Add(p);
    }
    CPerson* pAway = DEMO_AddPerson(campaign, *pCapital, -1, JOB_GENERAL, true, 1522, "Wulfstan");
    ShapeArmyPanelGeneral(*pAway, FREE_GENERALS);
    pAway->m_nInactiveState = AWAY_MONTHS;
    pCapital->m_Generals.Add(pAway);
    MoveGuest(campaign, *pCapital);
}
