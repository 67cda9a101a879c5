// Tests of the territory overlay: colour columns by clan and display kind, border bits from the
// neighbours (clamped at the map's edge), black and sea cells, and pictures that do not fit the grid.
#include "MainCode/WorldMap/WrldInfluenceDisplay.h"

#include <gtest/gtest.h>

#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

constexpr int TILE = 2;

// The small campaign on a 6 x 3 grid: columns 0 to 2 belong to castle 1 (clan 3, colour 1), columns
// 3 to 5 to castle 4 (clan 9, colour 4, the player's clan, at war with clan 3); cell (5, 1) is sea.
class WrldInfluenceDisplayTest : public CLogFolderTest {
protected:
    void SetUp() override
    {
        CLogFolderTest::SetUp();
        FillSmallCampaign(m_campaign);
        InitGrid(m_campaign.m_LandPathMap, 6, 3);
        CWrldInfluenceMap& map = m_campaign.m_InfluenceMap;
        map.Init(&m_campaign.m_LandPathMap, &m_campaign.m_NationList, &m_campaign.m_CastleList);
        for (int nCell = 0; nCell < map.GetCellCount(); ++nCell) {
            const bool bWest = nCell % 6 < 3;
            for (int k = 0; k < map.GetCityCount(); ++k) map.SetMoveCostByIndex(k, nCell, 100);
            map.SetMoveCostByIndex(bWest ? 0 : 3, nCell, 1);
        }
        map.ComputeNearestCities();
        map.SetCellCode(CPt2i(5, 1), 55);
        // Each tile of the sheet is filled with its own column and row as red and green.
        m_tiles.Create(16 * TILE, 18 * TILE, 18 * TILE * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < m_tiles.GetHeight(); ++y)
            for (int x = 0; x < m_tiles.GetWidth(); ++x) m_tiles.SetPixel(x, y, Rgb(x / TILE, y / TILE, 7));
        m_overlay.Create(3 * TILE, 6 * TILE, 6 * TILE * 3, IMAGE_FORMAT_BGR24);
    }
    bool Draw(int nKind)
    {
        return m_display.UpdateInfluenceMap(m_overlay, m_tiles, m_campaign.m_InfluenceMap, m_campaign.m_NationList,
                                            m_campaign.m_nPlayerNationID, nKind);
    }
    // Column and border bits of the tile drawn at the cell, read back from every corner of it.
    std::pair<int, int> Drawn(int x, int y) const
    {
        const uint32_t nColour = m_overlay.GetPixelColour(x * TILE, y * TILE);
        EXPECT_EQ(m_overlay.GetPixelColour(x * TILE + TILE - 1, y * TILE + TILE - 1), nColour);
        return {static_cast<int>(nColour & 0xFF), static_cast<int>((nColour >> 8) & 0xFF)};
    }

    CCampaignData m_campaign;
    CMyImage m_tiles;
    CMyImage m_overlay;
    CWrldInfluenceDisplay m_display;
};

TEST_F(WrldInfluenceDisplayTest, InfluenceKindShowsClanColoursWithBordersBetweenClans)
{
    ASSERT_TRUE(Draw(CWrldInfluenceDisplay::DISPLAY_INFLUENCE));
    using P = std::pair<int, int>;
    EXPECT_EQ(Drawn(0, 1), P(1, 0));  // the map's edge is no border
    EXPECT_EQ(Drawn(2, 1), P(1, 2));  // clan 9 to the right
    EXPECT_EQ(Drawn(3, 0), P(4, 8));  // clan 3 to the left; the top edge is no border
    EXPECT_EQ(Drawn(4, 1), P(4, 0));  // sea to the right is no border in this kind
    EXPECT_EQ(Drawn(5, 1), P(10, 0)); // a sea cell: neutral, no borders
    EXPECT_EQ(m_display.GetCellTile(2, 2).nBorders, 2);
}

TEST_F(WrldInfluenceDisplayTest, TreatyKindShowsRelationsAndBordersTowardsTheSea)
{
    ASSERT_TRUE(Draw(CWrldInfluenceDisplay::DISPLAY_TREATY));
    using P = std::pair<int, int>;
    EXPECT_EQ(Drawn(2, 1), P(0, 2));   // clan 3 is at war with the player
    EXPECT_EQ(Drawn(4, 1), P(11, 2));  // the player's coast: the sea is a border
    EXPECT_EQ(Drawn(5, 0), P(11, 1));  // sea below
    EXPECT_EQ(Drawn(5, 1), P(10, 0));
}

TEST_F(WrldInfluenceDisplayTest, ClanColumnsByKindAndRelation)
{
    CNation& player = *m_campaign.m_NationList.FindByID(9);
    CNation other;
    other.m_nId = 40;
    other.m_nColourId = 17;
    CNation odd;
    odd.m_nId = 41;
    odd.m_nColourId = 18;
    CNation& enemy = *m_campaign.m_NationList.FindByID(3);
    enemy.m_nColourId = 2;
    player.m_MilitaryTreaties.Insert(3);
    player.m_MilitaryTreaties.Insert(40);
    struct Case {
        int nKind;
        const CNation* pClan;
        int nExpected;
    };
    const Case cases[] = {
        {2, &player, 11}, {2, &enemy, 0},  // war is tested before the treaty
        {2, &other, 11},  {2, &odd, 10},     {2, nullptr, 10},
        {1, &enemy, 2},   {1, &other, 17},   {1, &odd, 10}, {0, &player, 4}, {3, &player, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWrldInfluenceDisplay::GetClanColumn(c.nKind, c.pClan, &player), c.nExpected)
            << c.nKind << " " << (c.pClan ? c.pClan->m_nId : -1);
}

TEST_F(WrldInfluenceDisplayTest, PicturesThatDoNotFitTheGridDrawNothing)
{
    m_overlay.Create(3 * TILE, 5 * TILE, 5 * TILE * 3, IMAGE_FORMAT_BGR24);
    EXPECT_FALSE(Draw(1));
    EXPECT_EQ(m_overlay.GetPixelColour(0, 0), 0u);
    m_overlay.Create(3 * TILE, 6 * TILE, 6 * TILE * 3, IMAGE_FORMAT_BGR24);
    m_tiles.Create(16 * TILE, 18 * TILE - 1, 18 * TILE * 3, IMAGE_FORMAT_BGR24);
    EXPECT_FALSE(Draw(1));
    CMyImage empty;
    EXPECT_FALSE(m_display.UpdateInfluenceMap(m_overlay, empty, m_campaign.m_InfluenceMap, m_campaign.m_NationList,
                                              9, 1));
}

} // namespace
