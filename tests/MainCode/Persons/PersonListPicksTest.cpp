// Tests of the captain picks of a person list: best ability for a unit type, ties, taken marks, minimum.
#include "MainCode/Persons/PersonList.h"

#include <gtest/gtest.h>

#include "PersonFixture.h"

// Picks from a list until nobody is left, which works because each pick marks its person as taken.
// With skills 40, 70, 70 and 30, the order is 12, 11, 10, 13: the later 70 wins the tie. The null
// entry must be skipped.
TEST(PersonListPicksTest, PickBestForAbilityTakesEachPersonOnceLaterWinningTies)
{
    CSmallCampaign campaign;
    CNation* pNation = campaign.AddNation(1);
    CCastle* pCastle = campaign.AddCastle(1, pNation, CPt2i(), true);
    CPersonList list;
    const int anSkills[] = {40, 70, 70, 30};
    for (int i = 0; i < 4; ++i) {
        CPerson* p = campaign.AddPerson(10 + i, pCastle, JOB_GENERAL, 30);
        // Copies the first person's abilities, so the four differ in the ashigaru skill alone.
        if (i > 0) p->m_Abilities = (*list.begin())->m_Abilities;
        p->m_Abilities.m_nAshigaruSkill = static_cast<int8_t>(anSkills[i]);
        list.Add(p);
    }
    list.Add(nullptr);
    std::vector<int> picked;
    while (CPerson* p = list.PickBestForAbility(0, 0)) {
        EXPECT_TRUE(p->IsTaken());
        picked.push_back(p->m_nId);
    }
    EXPECT_EQ(picked, (std::vector<int>{12, 11, 10, 13}));

    list.ClearTakenMarks();
    CPerson* pBest = list.FindById(12);
    // The cast drops any fraction, so this minimum lies just above the best value and one less is
    // met.
    const int nAbove = static_cast<int>(pBest->GetUnitKindAbilityValue(0)) + 1;
    EXPECT_EQ(list.PickBestForAbility(0, nAbove), nullptr) << "best below the minimum";
    EXPECT_FALSE(pBest->IsTaken());
    EXPECT_EQ(list.PickBestForAbility(0, nAbove - 1), pBest);
    EXPECT_EQ(CPersonList().PickBestForAbility(0, 0), nullptr);
}
