// Demo campaign: twenty-five generals each for clans 22 and 9 at their second castles, enough to lead a full army of
// twelve line divisions and reserves in the demo battles; skills, traits and ranks vary from one to the next.
#include "DemoData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

namespace {

constexpr int GENERALS_PER_CLAN = 25;
const int BATTLE_CLANS[] = {22, 9};

// Spread over 0..99 without draws: a step prime to 100 from an offset per field.
int Spread(int i, int nStep, int nOffset)
{
    return (nOffset + i * nStep) % 100;
}

void ShapeGeneral(CPerson& p, int i)
{
    p.m_nLeadership = static_cast<int8_t>(25 + Spread(i, 37, 11) * 70 / 100);
    p.m_nCombatSkill = 10 + Spread(i, 23, 40) * 80 / 100;
    p.m_Abilities.m_nAshigaruSkill = static_cast<int8_t>(Spread(i, 13, 5) / 25);
    p.m_Abilities.m_nSamuraiSkill = static_cast<int8_t>(Spread(i, 17, 60) / 25);
    p.m_Abilities.m_nCavalrySkill = static_cast<int8_t>(Spread(i, 29, 30) / 25);
    p.m_Abilities.m_nArcherSkill = static_cast<int8_t>(Spread(i, 31, 75) / 25);
    p.m_Abilities.m_nRifleSkill = static_cast<int8_t>(Spread(i, 41, 15) / 25);
    p.m_Abilities.m_nCommand = static_cast<int8_t>(20 + Spread(i, 43, 7) * 3 / 4);
    // Traits: ambition and the two temper traits apart, one trait flag in four.
    p.m_nAmbition = Spread(i, 19, 50);
    p.m_nTrait2 = Spread(i, 47, 20);
    p.m_nTrait3 = Spread(i, 53, 80);
    p.m_nTraitFlags = (i % 4 == 0) ? 0x10 : (i % 4 == 2) ? 0x100 : 0;
    // Ranks from a newly made general to a veteran commander.
    p.m_nLevel = 1 + (i * 7) % 20;
    p.m_nStanding = Spread(i, 61, 3);
    p.m_nLoyalty = 40 + Spread(i, 71, 9) / 2;
    p.m_nUnitType = i % 5;
    p.m_nSoldiers = 20 + (i * 13) % 81;
}

} // namespace

void DEMO_AddBattleGenerals(CCampaignData& campaign)
{
    for (int nClanId : BATTLE_CLANS) {
        // At the clan's second castle, so that the armies its capital raises stay as they were.
        CCastle& castle = *campaign.m_NationList.FindByID(nClanId)->m_Castles.GetNth(2);
        for (int i = 0; i < GENERALS_PER_CLAN; ++i) {
            CPerson* p =
                DEMO_AddPerson(campaign, castle, -1, JOB_GENERAL, true, 1500 + i, DEMO_NextGeneralName(castle));
            ShapeGeneral(*p, i);
            castle.m_Generals.Add(p);
        }
    }
}
