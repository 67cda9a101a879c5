// Tests of a castle's owner sprites (flag and background placed by the castle, the flag set reloaded
// once, the dot and the harbour in the owner's colour), the city icons by population with the siege
// markers around them, and the key that shows and hides every flag.
#include "MainCode/WorldMap/WrldCastleFlags.h"

#include <gtest/gtest.h>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "System/Log.h"

namespace {

using F = CWrldCastleFlags;

// The small campaign (castle 1 of clan 3, colour 1, at (100, 50)) with blank image sets of the ids
// the world map uses and the castle's sprites.
class WrldCastleFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillSmallCampaign(m_campaign);
        m_pCastle = m_campaign.m_CastleList.FindByID(1);
        for (int nSet : {F::FLAG_SET_BASE + 3, F::FLAG_SET_BASE + 9, F::FLAG_BACK_SET_BASE + 1,
                         F::FLAG_BACK_SET_BASE + 10, F::DOT_SET_BASE + 1, F::SIEGE_UPPER_SET, F::SIEGE_LOWER_SET})
            NewSet(nSet, 1);
        CDDImageSet* pBlank = NewSet(1, 1);
        for (int nBase : {F::FLAG_BASE, F::FLAG_BACK_BASE, F::DOT_BASE})
            m_scene.NewFieldSprite2(pBlank, 1 + nBase, 0, 0, 5);
        m_scene.NewFieldSprite2(NewSet(2, 5), 1 + F::ICON_BASE, 300, 200, 400);
        m_pHarbour = m_scene.NewFieldSprite2(NewSet(3, 19), 7000, 0, 0, 5);
    }
    // The blank sets' pictures log their failed loads: the log is closed so that the next test's log
    // opens in that test's own folder.
    void TearDown() override { LOG_Close(); }
    CDDImageSet* NewSet(int nId, int nColumns) { return m_scene.NewImageSet("", nId, 1, nColumns, nullptr, false); }
    CDDSprite* Sprite(int nBase) const { return m_scene.GetSprite(1 + nBase); }

    CCampaignData m_campaign;
    CCastle* m_pCastle = nullptr;
    CDDScrollScene m_scene;
    CDDSprite* m_pHarbour = nullptr;
};

TEST_F(WrldCastleFlagsTest, FlagAndBackgroundTakeTheOwnersSetsBesideTheCastle)
{
    ASSERT_TRUE(F::PlaceCastleFlags(m_scene, *m_pCastle, m_campaign.m_NationList, nullptr));
    CDDSprite* pFlag = Sprite(F::FLAG_BASE);
    CDDSprite* pBack = Sprite(F::FLAG_BACK_BASE);
    EXPECT_EQ(pFlag->GetImageSet(), m_scene.GetImageSet(2429));
    EXPECT_EQ(pBack->GetImageSet(), m_scene.GetImageSet(2408));
    for (const CDDSprite* pSprite : {pFlag, pBack}) {
        EXPECT_EQ(pSprite->GetX(), 120);
        EXPECT_EQ(pSprite->GetY(), 40);
    }
    EXPECT_EQ(pFlag->GetLayer(), 50 + 18474);
    EXPECT_EQ(pBack->GetLayer(), 50 + 18473);
}

TEST_F(WrldCastleFlagsTest, AMissingFlagSetIsReloadedOnce)
{
    m_scene.DeleteImageSet(2429, true);
    int nReloads = 0;
    const F::ReloadFlagsFn reload = [&](const CNation& clan) {
        ++nReloads;
        if (clan.m_nId == 3 && nReloads == 1) NewSet(2429, 1);
    };
    ASSERT_TRUE(F::PlaceCastleFlags(m_scene, *m_pCastle, m_campaign.m_NationList, reload));
    EXPECT_EQ(nReloads, 1);
    EXPECT_EQ(Sprite(F::FLAG_BASE)->GetImageSet(), m_scene.GetImageSet(2429));

    // When the reload brings nothing, nothing changes.
    m_scene.DeleteSprite(1 + F::FLAG_BASE, true);
    m_scene.NewFieldSprite2(m_scene.GetImageSet(1), 1 + F::FLAG_BASE, 0, 0, 5);
    m_scene.DeleteImageSet(2429, true);
    EXPECT_FALSE(F::PlaceCastleFlags(m_scene, *m_pCastle, m_campaign.m_NationList, reload));
    EXPECT_EQ(nReloads, 2);
    EXPECT_EQ(Sprite(F::FLAG_BASE)->GetImageSet(), m_scene.GetImageSet(1));
}

TEST_F(WrldCastleFlagsTest, DotAndHarbourTakeTheOwnersColour)
{
    m_pCastle->m_nPortSiteId = -1;
    ASSERT_TRUE(F::UpdateCastleSprites(m_scene, *m_pCastle, m_campaign.m_NationList, m_pHarbour, nullptr));
    EXPECT_EQ(Sprite(F::DOT_BASE)->GetImageSet(), m_scene.GetImageSet(2805));
    EXPECT_EQ(m_pHarbour->GetCol(), 0);  // no harbour: only the flags and the dot
    m_pCastle->m_nPortSiteId = 4;
    ASSERT_TRUE(F::UpdateCastleSprites(m_scene, *m_pCastle, m_campaign.m_NationList, m_pHarbour, nullptr));
    EXPECT_EQ(m_pHarbour->GetCol(), 2);
    // A colour id out of range is white: the background of colour 10, the harbour's cell 11.
    m_campaign.m_NationList.FindByID(3)->m_nColourId = 40;
    ASSERT_TRUE(F::UpdateCastleSprites(m_scene, *m_pCastle, m_campaign.m_NationList, m_pHarbour, nullptr));
    EXPECT_EQ(Sprite(F::FLAG_BACK_BASE)->GetImageSet(), m_scene.GetImageSet(2417));
    EXPECT_EQ(m_pHarbour->GetCol(), 11);
}

TEST_F(WrldCastleFlagsTest, CityIconsShowThePopulationAndTheSiegeMarkersComeAndGo)
{
    CDDSprite* pIcon = Sprite(F::ICON_BASE);
    const std::pair<int, int> cases[] = {{24999, 0}, {25000, 1}, {79999, 2}, {80000, 3}, {150000, 4}, {-5, 4}};
    for (const auto& [nPopulation, nCell] : cases) {
        m_pCastle->m_Resource.m_nPopulation = nPopulation;
        F::UpdateCityIcons(m_scene, m_campaign.m_CastleList);
        EXPECT_EQ(pIcon->GetCol(), nCell) << nPopulation;
    }
    EXPECT_EQ(Sprite(F::SIEGE_UPPER_BASE), nullptr);

    m_pCastle->m_nStateFlags |= CCastle::STATE_BLOCKED;
    F::UpdateCityIcons(m_scene, m_campaign.m_CastleList);
    CDDSprite* pUpper = Sprite(F::SIEGE_UPPER_BASE);
    CDDSprite* pLower = Sprite(F::SIEGE_LOWER_BASE);
    ASSERT_NE(pUpper, nullptr);
    ASSERT_NE(pLower, nullptr);
    EXPECT_EQ(pUpper->GetX(), 260);
    EXPECT_EQ(pUpper->GetY(), 190);
    EXPECT_EQ(pUpper->GetLayer(), 399);
    EXPECT_EQ(pLower->GetX(), 260);
    EXPECT_EQ(pLower->GetY(), 190 + pUpper->GetHeight());
    EXPECT_EQ(pLower->GetLayer(), 401);
    EXPECT_TRUE(pUpper->HasFlags(RENDER_FLAG_FIELD));
    // A siege of several months keeps the markers made the first time.
    F::UpdateCityIcons(m_scene, m_campaign.m_CastleList);
    EXPECT_EQ(Sprite(F::SIEGE_UPPER_BASE), pUpper);
    EXPECT_EQ(Sprite(F::SIEGE_LOWER_BASE), pLower);
    m_pCastle->m_nStateFlags &= ~CCastle::STATE_BLOCKED;
    F::UpdateCityIcons(m_scene, m_campaign.m_CastleList);
    EXPECT_EQ(Sprite(F::SIEGE_UPPER_BASE), nullptr);
    EXPECT_EQ(Sprite(F::SIEGE_LOWER_BASE), nullptr);
}

TEST_F(WrldCastleFlagsTest, TogglingTwiceRestoresEveryFlag)
{
    Sprite(F::FLAG_BACK_BASE)->SetVisible(false);
    F::ToggleCityFlags(m_scene, m_campaign.m_CastleList);
    EXPECT_TRUE(Sprite(F::FLAG_BASE)->IsHidden());
    EXPECT_FALSE(Sprite(F::FLAG_BACK_BASE)->IsHidden());
    F::ToggleCityFlags(m_scene, m_campaign.m_CastleList);
    EXPECT_FALSE(Sprite(F::FLAG_BASE)->IsHidden());
    EXPECT_TRUE(Sprite(F::FLAG_BACK_BASE)->IsHidden());
}

} // namespace
