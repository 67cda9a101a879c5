// Tests of the choice of a castle's best lord candidate among its residents.
#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

namespace {

// The defaults make a fit candidate: a living general born in 1510, so 40 in the campaign year
// 1550, based in castle 1, with every merit value at 50. The cases change only a field or two of
// this, so a different choice can be traced to the field that was changed.
struct SResident {
    int nJob = JOB_GENERAL;
    int nBirthYear = 1510;
    bool bAlive = true;
    int nInactive = 0;
    int nBaseCastle = 1;
    int nPopularity = 50;
    int nSteadiness = 50;
    int nAmbition = 50;
    int nPolitical = 50;
};

struct SCandidateCase {
    const char* pszName;
    // Matters for the steadiness cases: the same resident of steadiness 95 wins under a ruler of
    // 95 but not under one of 50.
    int nRulerSteadiness;
    std::vector<SResident> residents;
    int nExpected; // index into residents, -1 for none
};

// Castle 1 of the clan (clan 2), listed by the clan and the campaign.
CCastle* AddCastle(CCampaignData& campaign, CNation& clan)
{
    auto* pCastle = new CCastle();
    pCastle->m_nId = 1;
    pCastle->m_pCampaign = &campaign;
    pCastle->m_pNation = &clan;
    // The id is fixed here and not taken from the clan, so callers must pass the clan they created
    // with id 2.
    pCastle->m_nNationId = 2;
    clan.m_Castles.Add(pCastle);
    campaign.m_CastleList.Add(pCastle);
    return pCastle;
}

// Castle 1 of clan 2; the clan's ruler lives elsewhere, so only the listed residents compete.
int ChooseIndex(const SCandidateCase& test)
{
    CCampaignData campaign;
    campaign.m_CampaignMonth = CDate(1550, 0);
    CNation* pClan = campaign.CreateNewNation(2);
    // The id 900 keeps clear of the residents' ids, which count up from 1.
    CPerson* pRuler = campaign.CreateNewPerson(900);
    pRuler->m_nSteadiness = test.nRulerSteadiness;
    pClan->m_pRuler = pRuler;
    CCastle* pCastle = AddCastle(campaign, *pClan);
    std::vector<CPerson*> persons;
    for (const SResident& r : test.residents) {
        CPerson* p = campaign.CreateNewPerson(static_cast<int>(persons.size()) + 1);
        p->m_nJob = r.nJob;
        p->m_nBirthYear = r.nBirthYear;
        p->m_bAlive = r.bAlive;
        p->m_nInactiveState = r.nInactive;
        p->m_nNationId = 2;
        p->m_nBaseCastleId = r.nBaseCastle;
        // Even a visitor stands in the tested castle and in its residents' list; only his base
        // castle, 7 instead of 1, tells him apart.
        p->m_pCastle = pCastle;
        p->m_nPopularity = r.nPopularity;
        p->m_nSteadiness = r.nSteadiness;
        p->m_nAmbition = r.nAmbition;
        p->m_nPoliticalSkill = r.nPolitical;
        pCastle->m_Residents.Add(p);
        persons.push_back(p);
    }
    const CPerson* pBest = pCastle->ChooseBestGovernorCandidate();
    // The choice becomes an index because the campaign is local to this function. A null choice
    // equals no entry, so the loop runs out and gives -1, as the cases without a fit resident
    // expect.
    for (size_t i = 0; i < persons.size(); ++i)
        if (persons[i] == pBest) return static_cast<int>(i);
    return -1;
}

// The cases go through the choice in steps: unfit residents are passed over, a clearly higher post
// wins, and between posts of nearly equal value merit decides, with the earlier resident kept on a
// tie.
TEST(GovernorCandidateTest, ChoosesByPostValueThenByMerit)
{
    const SResident plain;
    SResident governor = plain;
    governor.nJob = JOB_GOVERNOR;
    SResident ninja = governor;
    ninja.nJob = JOB_NINJA;
    // The child, the dead, the inactive and the visitor are built on the governor, whose post
    // beats a general's. They would win on post if the choice did not pass over them. Born in
    // 1540, the child is 10 in 1550.
    SResident child = governor;
    child.nBirthYear = 1540;
    SResident dead = governor;
    dead.bAlive = false;
    SResident inactive = governor;
    inactive.nInactive = 1;
    SResident visitor = governor;
    visitor.nBaseCastle = 7;
    SResident popular = plain;
    popular.nPopularity = 300;
    SResident mildlyPopular = plain;
    mildlyPopular.nPopularity = 56; // above 200 is needed
    SResident steady = plain;
    steady.nSteadiness = 95;
    // Ambition 39 is 11 below the 50 of the others and counts as merit; 41 is only 9 below and
    // does not.
    SResident modest = plain;
    modest.nAmbition = 39;
    SResident slightlyModest = plain;
    slightlyModest.nAmbition = 41;
    // A single point above 50 is enough here, unlike the margins for popularity and ambition.
    SResident skilled = plain;
    skilled.nPolitical = 51;
    SResident culture = plain;
    culture.nJob = JOB_CULTURE_MINISTER;
    SResident economy = plain;
    economy.nJob = JOB_ECONOMIC_MINISTER; // one above the culture minister's post value
    // Replaces a plain governor by skill, 99 against 50. In the same case the popular general
    // follows and must not win, since his 300 popularity cannot make up for the lower post.
    SResident skilledGovernor = governor;
    skilledGovernor.nPolitical = 99;
    // The order of the residents is part of each case. With plain, skilled, plain the second beats
    // the first, and the third must then be measured against the second, 50 against 51, and lose.
    const SCandidateCase cases[] = {
        {"nobody", 50, {}, -1},
        {"only the unfit", 50, {ninja, child, dead, inactive, visitor}, -1},
        {"the unfit are passed over", 50, {ninja, child, dead, inactive, visitor, plain}, 5},
        {"higher post wins", 50, {plain, governor}, 1},
        {"lower post never replaces", 50, {governor, skilledGovernor, popular}, 1},
        {"unfit residents of higher post after the best", 50, {plain, visitor, inactive, child, dead, ninja}, 0},
        {"the fit of equal post after an unfit one", 50, {visitor, plain, skilled}, 2},
        {"equal merit keeps the first", 50, {plain, plain}, 0},
        {"popularity above 200", 50, {plain, popular}, 1},
        {"popularity below 200 does not count", 50, {plain, mildlyPopular}, 0},
        {"steady under a steady ruler", 95, {plain, steady}, 1},
        {"steady under an unsteady ruler", 50, {plain, steady}, 0},
        {"much less ambitious", 50, {plain, modest}, 1},
        {"slightly less ambitious", 50, {plain, slightlyModest}, 0},
        {"more political skill", 50, {plain, skilled}, 1},
        {"the best so far is the one compared", 50, {plain, skilled, plain}, 1},
        {"a post value within ten needs merit", 50, {culture, economy}, 0},
    };
    // Each case gets a campaign of its own, so none depends on the one before, and a failed
    // expectation still lets the others run.
    for (const SCandidateCase& test : cases) EXPECT_EQ(ChooseIndex(test), test.nExpected) << test.pszName;
}

// Between candidates of equal merit the first in the residents' order wins, so the choice must see the order
// the list has now: after a resident leaves, comes back at the end or is put in front, and after the month's sort.
TEST(GovernorCandidateTest, FollowsTheResidentsOrderAsItChanges)
{
    CCampaignData campaign;
    campaign.m_CampaignMonth = CDate(1550, 0);
    CNation* pClan = campaign.CreateNewNation(2);
    CCastle* pCastle = AddCastle(campaign, *pClan);
    CPerson* apPersons[3] = {};
    for (int i = 0; i < 3; ++i) {
        CPerson* p = campaign.CreateNewPerson(i + 1);
        p->m_nJob = JOB_GENERAL;
        p->m_nBirthYear = 1510;
        p->m_bAlive = true;
        p->m_nInactiveState = 0;
        p->m_nNationId = 2;
        p->m_nBaseCastleId = 1;
        p->m_pCastle = pCastle;
        // Job and merit are the same for all three, so only their place in the list can decide.
        p->m_nPopularity = p->m_nSteadiness = p->m_nAmbition = p->m_nPoliticalSkill = 50;
        pCastle->m_Residents.Add(p);
        apPersons[i] = p;
    }
    CPersonList& residents = pCastle->m_Residents;
    EXPECT_EQ(pCastle->ChooseBestGovernorCandidate(), apPersons[0]);
    // The same person is added again below, so the removal must leave the object alive.
    residents.Remove(apPersons[0], false);
    EXPECT_EQ(pCastle->ChooseBestGovernorCandidate(), apPersons[1]) << "the first left";
    // By array index the order is now 1, 2, 0.
    residents.Add(apPersons[0]);
    EXPECT_EQ(pCastle->ChooseBestGovernorCandidate(), apPersons[1]) << "the first came back last";
    residents.Remove(apPersons[2], false);
    // The order is now 2, 1, 0.
    residents.AddFront(apPersons[2]);
    EXPECT_EQ(pCastle->ChooseBestGovernorCandidate(), apPersons[2]) << "the third was put in front";
    // Post values within ten of each other: the first stays unless the other has more merit.
    apPersons[0]->m_nJob = JOB_CULTURE_MINISTER;
    // The jobs are set on the persons without any call on the list, so the order stays 2, 1, 0.
    // The successor comes first and the minister, with equal merit, does not replace him.
    apPersons[2]->m_nJob = JOB_SUCCESSOR;
    EXPECT_EQ(pCastle->ChooseBestGovernorCandidate(), apPersons[2]);
    residents.SortByJobDescending();
    EXPECT_EQ(pCastle->ChooseBestGovernorCandidate(), apPersons[0]) << "the month's sort put the minister first";
}

} // namespace
