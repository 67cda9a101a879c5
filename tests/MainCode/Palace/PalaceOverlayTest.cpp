// The map overlay's painting on a 6 x 3 influence map: columns 0 to 2 belong to clan 3, columns 3 to 5 to
// clan 9, cell (5, 1) is sea. A cell next to a higher clan id is a border (colour 0), so the border lies on
// the lower clan's side; a sea cell is colour 0; the rest takes its clan's colour.
#include <gtest/gtest.h>

#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/WorldMap/WorldMapFixture.h"

namespace {

class PalaceOverlayTest : public CLogFolderTest {
protected:
    void SetUp() override
    {
        CLogFolderTest::SetUp();
        FillSmallCampaign(m_campaign);
        WorldMapFixture::InitGrid(m_campaign.m_LandPathMap, 6, 3);
        CWrldInfluenceMap& map = m_campaign.m_InfluenceMap;
        map.Init(&m_campaign.m_LandPathMap, &m_campaign.m_NationList, &m_campaign.m_CastleList);
        for (int nCell = 0; nCell < map.GetCellCount(); ++nCell) {
            for (int k = 0; k < map.GetCityCount(); ++k) map.SetMoveCostByIndex(k, nCell, 100);
            map.SetMoveCostByIndex(nCell % 6 < 3 ? 0 : 3, nCell, 1);
        }
        map.ComputeNearestCities();
        map.SetCellCode(CPt2i(5, 1), 55);
        for (int i = 0; i < map.GetCityCount(); ++i) m_cityClans.push_back(map.GetCity(i)->GetNationID());
        m_picture.Create(353, 594, 594 * 3, IMAGE_FORMAT_BGR24);
    }

    CCampaignData m_campaign;
    std::vector<int> m_cityClans;
    CMyImage m_picture;
};

TEST_F(PalaceOverlayTest, BordersLieOnTheLowerClansSideAndSeaIsDark)
{
    int nCalls = 0;
    PALACE_PaintOverlay(m_picture, m_campaign.m_InfluenceMap, m_cityClans, [&](int nClan) {
        ++nCalls;
        return static_cast<uint32_t>(nClan * 0x010101);
    });
    // A pixel per cell: column x at 99 x, row y at 118 y (both round to the cell).
    struct SCase {
        int x;
        int y;
        uint32_t nColour;
    };
    const SCase cases[] = {{0, 0, 3 * 0x010101u}, {1, 2, 3 * 0x010101u}, {2, 1, 0u},           {3, 1, 9 * 0x010101u},
                           {4, 1, 9 * 0x010101u}, {5, 1, 0u},           {5, 0, 9 * 0x010101u}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_picture.GetPixelColour(c.x * 99, c.y * 118) & 0xFFFFFF, c.nColour) << "cell " << c.x << "," << c.y;
    // The colours are asked for per cell, not per pixel.
    EXPECT_LE(nCalls, 18);
}

} // namespace
