// Tests of the two army animations on the map: the first pair looping until the turn ends, the second
// always stopping at its last column, the 150 ms step, and missing sprites.
#include "MainCode/WorldMap/WrldEngagementAnim.h"

#include <gtest/gtest.h>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

// A scene with one army's sprites of both animations, three columns each.
class WrldEngagementAnimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_army.m_nId = 5;
        CDDImageSet* pSet = m_scene.NewImageSet("", 900, 1, 3, nullptr, false);
        for (int nBase : {CWrldEngagementAnim::ANIM_A_FIRST, CWrldEngagementAnim::ANIM_A_SECOND,
                          CWrldEngagementAnim::ANIM_B_FIRST, CWrldEngagementAnim::ANIM_B_SECOND})
            m_scene.NewSprite2(pSet, 5 + nBase, 0, 0, 0)->SetVisible(false);
    }
    CDDSprite* Sprite(int nBase) const { return m_scene.GetSprite(5 + nBase); }

    CDDScene m_scene{SCENE_TYPE_SCROLL};
    CWorldArmy m_army;
    CWrldEngagementAnim m_anim;
    CWorldArmyList m_listA;
    CWorldArmyList m_listB;
};

TEST_F(WrldEngagementAnimTest, FirstPairLoopsUntilTheTurnEndsThenStopsAtItsLastColumn)
{
    m_listA.Add(&m_army);
    const int aExpected[] = {1, 1, 2, 0, 1, 2};
    const uint32_t aTimes[] = {0, 100, 150, 300, 450, 600};
    for (int i = 0; i < 6; ++i) {
        m_anim.StepArmyAnimA(m_scene, m_listA, false, m_army, aTimes[i]);
        EXPECT_EQ(Sprite(CWrldEngagementAnim::ANIM_A_FIRST)->GetCol(), aExpected[i]) << i;
        EXPECT_EQ(Sprite(CWrldEngagementAnim::ANIM_A_SECOND)->GetCol(), aExpected[i]) << i;
    }
    EXPECT_FALSE(Sprite(CWrldEngagementAnim::ANIM_A_FIRST)->IsHidden());
    EXPECT_TRUE(m_listA.Contains(&m_army));
    // At the last column with the stop flag set both sprites hide and the army leaves the list.
    m_anim.StepArmyAnimA(m_scene, m_listA, true, m_army, 750);
    EXPECT_TRUE(Sprite(CWrldEngagementAnim::ANIM_A_FIRST)->IsHidden());
    EXPECT_TRUE(Sprite(CWrldEngagementAnim::ANIM_A_SECOND)->IsHidden());
    EXPECT_FALSE(m_listA.Contains(&m_army));
    // Outside the list nothing moves; the second pair is not touched by the first.
    m_anim.StepArmyAnimA(m_scene, m_listA, false, m_army, 900);
    EXPECT_EQ(Sprite(CWrldEngagementAnim::ANIM_A_FIRST)->GetCol(), 2);
    EXPECT_EQ(Sprite(CWrldEngagementAnim::ANIM_B_FIRST)->GetCol(), 0);
}

TEST_F(WrldEngagementAnimTest, SecondPairAlwaysStopsAndAMissingSpriteEndsThePair)
{
    m_listB.Add(&m_army);
    for (uint32_t t : {0u, 150u}) m_anim.StepArmyAnimB(m_scene, m_listB, m_army, t);
    EXPECT_EQ(Sprite(CWrldEngagementAnim::ANIM_B_SECOND)->GetCol(), 2);
    m_anim.StepArmyAnimB(m_scene, m_listB, m_army, 300);
    EXPECT_TRUE(Sprite(CWrldEngagementAnim::ANIM_B_SECOND)->IsHidden());
    EXPECT_FALSE(m_listB.Contains(&m_army));

    m_scene.DeleteSprite(5 + CWrldEngagementAnim::ANIM_A_SECOND, true);
    m_listA.Add(&m_army);
    m_anim.StepArmyAnimA(m_scene, m_listA, false, m_army, 1000);
    EXPECT_FALSE(m_listA.Contains(&m_army));
    EXPECT_EQ(Sprite(CWrldEngagementAnim::ANIM_A_FIRST)->GetCol(), 1);
}

} // namespace
