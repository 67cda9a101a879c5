// Tests of the clans' colour indexes and base colours, the city icon cells and the castle cell check.
#include "MainCode/WorldMap/WrldClanColors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

// The fixture owns the clans in m_clans, while m_list holds plain pointers to them. As m_clans is
// declared first, it is destroyed last, and the clans outlive the list that points to them.
class WrldClanColorsTest : public CLogFolderTest {
protected:
    WrldClanColorsTest() : CLogFolderTest(0) {}

    // The clan is allocated on its own, so its address in m_list stays valid when the vector
    // grows.
    CNation* AddClan(int nId, int nColour)
    {
        m_clans.push_back(std::make_unique<CNation>());
        m_clans.back()->m_nId = nId;
        m_clans.back()->m_nColourId = nColour;
        m_list.Add(m_clans.back().get());
        return m_clans.back().get();
    }
    // The two colour lists run in parallel: the colour at one place in the first becomes the
    // colour at the same place in the second.
    static CColorConversion Entry(const char* pszFrom, const char* pszTo, std::vector<int32_t> from,
                                  std::vector<int32_t> to)
    {
        CColorConversion entry;
        entry.Set(pszFrom, pszTo, from, to);
        return entry;
    }

    std::vector<std::unique_ptr<CNation>> m_clans;
    CNationList m_list;
};

TEST_F(WrldClanColorsTest, BaseColoursFromThePurplesEntryOfEachColour)
{
    CColorConversionDB table;
    // The purple 0xCC2996 stands second here, so clan 1 gets the second target, 0x0000FF, and not
    // 0x654321.
    table.Add(Entry("Purple", "red", {0x123456, 0xCC2996}, {0x654321, 0x0000FF}));
    table.Add(Entry("purple", "WHITE", {0xCC2996}, {0xFFFFFF}));
    table.Add(Entry("Purple", "green", {0x111111}, {0x222222}));
    table.Add(Entry("Purple", "pink", {0xCC2996}, {0x00FF00}));
    struct Case {
        int nClanId;
        int nColour;
        int nIndex;
        int nBase;
    };
    const Case cases[] = {
        {1, 0, 0, 0x0000FF},         // the target at the purple's place, whatever the case of the name
        {2, 5, 5, 0xCC2996},         // purple itself without a lookup
        {3, 11, 11, 0},              // the entry does not list the purple
        {4, 4, 4, 0},                // no entry: logged
        {5, 40, 10, 0xFFFFFF},       // out of range: white
        {6, -1, 10, 0xFFFFFF},
    };
    for (const Case& c : cases) AddClan(c.nClanId, c.nColour);
    CWrldClanColors colours;
    // One call fills the colours of the whole list, so all clans must be added before it; the
    // lookups afterwards only read the result.
    colours.GetBaseColorForClan(m_list, table);
    for (const Case& c : cases) {
        EXPECT_EQ(CWrldClanColors::GetClanColorIndex(m_list, c.nClanId), c.nIndex) << c.nClanId;
        EXPECT_EQ(colours.LookupClanColor(c.nClanId), c.nBase) << c.nClanId;
    }
    // A base colour of 0 can mean an unknown clan, a colour without an entry, or an entry that
    // lacks the purple. The index of an unknown clan falls back to 10, White.
    EXPECT_EQ(colours.LookupClanColor(99), 0);
    EXPECT_EQ(CWrldClanColors::GetClanColorIndex(m_list, 99), 10);
    EXPECT_NE(LogText().find("warning: invalid table index found in CDDModeWrld::GetBaseColorForClan"),
              std::string::npos);
    // Rebuilt whole: a clan that is gone loses its entry.
    m_list.Clear(false);
    colours.GetBaseColorForClan(m_list, table);
    EXPECT_EQ(colours.GetClanColorMap().GetCount(), 0);
}

TEST_F(WrldClanColorsTest, CityIconCellByPopulation)
{
    // The pairs stand on both sides of each limit, and a limit belongs to the higher cell: 24999
    // gives 0, 25000 gives 1. A negative population is not raised to zero but gets the last cell,
    // 4.
    const std::pair<int, int> cases[] = {{0, 0},      {24999, 0},  {25000, 1},  {49999, 1}, {50000, 2},
                                         {79999, 2},  {80000, 3},  {149999, 3}, {150000, 4}, {-1, 4}};
    for (const auto& [nPopulation, nCell] : cases)
        EXPECT_EQ(CWrldClanColors::GetCityIconCell(nPopulation), nCell) << nPopulation;
}

TEST_F(WrldClanColorsTest, CastlesMustStandInland)
{
    CPathMapInformation land;
    InitGrid(land, 4, 1);
    CWrldInfluenceMap map;
    map.Init(&land, nullptr, nullptr);
    // The codes lie at the edges of the rejected range: 42 and 59 fail, while their outer
    // neighbours 41 and 60 pass.
    const int anCodes[4] = {41, 42, 59, 60};
    for (int x = 0; x < 4; ++x) map.SetCellCode(CPt2i(x, 0), anCodes[x]);
    const bool abExpected[4] = {true, false, false, true};
    for (int x = 0; x < 4; ++x) {
        CCastle castle;
        // A castle's position is in world units, so the check must first turn it into a cell; this
        // point lies off the cell's centre.
        castle.m_Position = CPt2i(x * CELL + 3, 5);
        // A list with a single castle ties each result to one cell code.
        CCastleList castles;
        castles.Add(&castle);
        EXPECT_EQ(CWrldClanColors::CheckCastleCells(castles, land, map), abExpected[x]) << anCodes[x];
    }
}

} // namespace
