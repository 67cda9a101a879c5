// Tests of the influence map: tables, nearest cities, routes and the move-cost table records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "Math/Pt2iList.h"
#include "System/File.h"

namespace {
// Little-endian bytes of a hand-built record.
struct SBytes {
    // The bytes grow in call order, so a record is read back field by field in the order in which
    // the Add and Ints calls were chained.
    std::vector<uint8_t> data;
    // The argument's type fixes how many bytes are written, which is why callers cast: int16_t(77)
    // adds two bytes, a plain 77 adds four. T must be a type whose object bytes are its value,
    // such as an integer or a float.
    template <typename T>
    SBytes& Add(T value)
    {
        // The bytes are taken as they lie in memory, so the record comes out little-endian because
        // the host is.
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof(T));
        return *this;
    }
    SBytes& Ints(std::initializer_list<int32_t> values)
    {
        for (int32_t n : values) Add(n);
        return *this;
    }
};

// Three cities (castle ids 7, 3, 9) on a grid of 4 x 3 cells of 15 units.
class WrldInfluenceMapTest : public ::testing::Test {
protected:
    // 4 columns times 3 rows. Cells are numbered row by row, so cell 5 is (1, 1) and cell 11 is
    // (3, 2).
    static constexpr int CELLS = 12;

    void SetUp() override
    {
        m_Grid.Init(60, 45, 15, 15, 2, true, 16);
        // The order of adding gives the city index: castle 7 is index 0, castle 3 is index 1 and
        // castle 9 is index 2. Ids and indices differ on purpose of the checks, since a mix-up of
        // the two then shows as a wrong value.
        for (int nId : {7, 3, 9}) {
            m_Castles.push_back(std::make_unique<CCastle>());
            m_Castles.back()->m_nId = nId;
            m_CityList.Add(m_Castles.back().get());
        }
        m_Map.Init(&m_Grid, &m_Nations, &m_CityList);
    }

    // The reader is passed as a member pointer. A new CFile is opened for each call, so reading
    // starts at the first byte whatever an earlier read consumed.
    bool Read(const SBytes& bytes, bool (CWrldInfluenceMap::*pRead)(CFile&))
    {
        CFile file;
        file.OpenMemory(bytes.data.data(), bytes.data.size());
        return (m_Map.*pRead)(file);
    }

    // Checks the state after Init: no cost in any of the 36 table entries and no route between any
    // pair. A failing ASSERT leaves only this helper, so the calling test goes on with its next
    // case.
    void ExpectAsInit() const
    {
        for (int nCity = 0; nCity < 3; ++nCity) {
            for (int nCell = 0; nCell < CELLS; ++nCell)
                ASSERT_EQ(m_Map.GetMoveCostByIndex(nCity, nCell), CWrldInfluenceMap::NO_COST);
            for (int j = 0; j < 3; ++j) ASSERT_EQ(m_Map.GetRouteLength(nCity, j), 0);
        }
    }

    static CPt2iList Path(std::initializer_list<CPt2i> points)
    {
        CPt2iList path;
        for (const CPt2i& pt : points) path.push_back(pt);
        return path;
    }

    // The castles are declared before the list and the map that refer to them, so they are
    // destroyed after both.
    CPathMapInformation m_Grid;
    std::vector<std::unique_ptr<CCastle>> m_Castles;
    CCastleList m_CityList;
    CNationList m_Nations;
    CWrldInfluenceMap m_Map;
};
} // namespace

TEST_F(WrldInfluenceMapTest, InitPartitionAndLookups)
{
    EXPECT_EQ(m_Map.GetCityCount(), 3);
    EXPECT_EQ(m_Map.GetCityIndex(3), 1);
    EXPECT_EQ(m_Map.GetCityIndex(4), -1);
    // The nearest city is looked up in a result that ComputeNearestCities fills, so before that
    // call even a cell inside the grid has no city.
    EXPECT_EQ(m_Map.GetCityAtCell(CPt2i(1, 1), false), nullptr) << "no city before the partition";
    m_Map.ComputeNearestCities();
    // With no cost set, the three cities tie on every cell and index 0 wins.
    for (int nCell = 0; nCell < CELLS; ++nCell) ASSERT_EQ(m_Map.GetNearestCityIndex(nCell), 0) << "ties: lowest";
    // Cell (3, 2) gets a tie at 10 between indices 1 and 2, while index 0 has no cost there. Cell
    // (0, 0) gets 5 for castle 9 against 6 for castle 7, so the lower cost must beat the lower
    // index.
    m_Map.SetMoveCost(3, CPt2i(3, 2), 10);
    m_Map.SetMoveCost(9, CPt2i(3, 2), 10);
    m_Map.SetMoveCost(9, CPt2i(0, 0), 5);
    m_Map.SetMoveCost(7, CPt2i(0, 0), 6);
    // The costs changed after the first partition, so it is computed again before the lookups.
    m_Map.ComputeNearestCities();
    // Cells outside the grid are clamped to its edge: (50, 99) becomes (3, 2) and gives castle 3,
    // (-4, -4) becomes (0, 0) and gives castle 9. Cell (1, 0) has no costs and falls to index 0,
    // castle 7.
    const struct {
        CPt2i cell;
        int nCastleId;
    } cases[] = {{{3, 2}, 3}, {{50, 99}, 3}, {{0, 0}, 9}, {{-4, -4}, 9}, {{1, 0}, 7}};
    for (const auto& c : cases) {
        const CCastle* pCity = m_Map.GetCityAtCell(c.cell, false);
        ASSERT_NE(pCity, nullptr);
        EXPECT_EQ(pCity->m_nId, c.nCastleId) << c.cell.x << "," << c.cell.y;
    }
}

TEST_F(WrldInfluenceMapTest, UnknownCastlesAndCellsNeverReachATable)
{
    // A recognisable value in the first table: a lookup that fell back to index 0 for an unknown
    // castle would return 12.
    m_Map.SetMoveCost(7, CPt2i(0, 0), 12);
    EXPECT_EQ(m_Map.GetMoveCost(7, CPt2i(0, 0)), 12);
    EXPECT_EQ(m_Map.GetMoveCost(42, CPt2i(0, 0)), CWrldInfluenceMap::NO_COST) << "not the table of index 0";
    // Castle 42 has no table, so the write must be dropped; the next check looks for it in the
    // table of index 0.
    m_Map.SetMoveCost(42, CPt2i(1, 0), 1);
    EXPECT_EQ(m_Map.GetMoveCost(7, CPt2i(1, 0)), CWrldInfluenceMap::NO_COST);
    // Column 4 is one past the last. Without a check on the column the cell number would be 0 * 4
    // + 4 = 4, which is cell (0, 1).
    m_Map.SetMoveCost(7, CPt2i(4, 0), 1);
    EXPECT_EQ(m_Map.GetMoveCost(7, CPt2i(4, 0)), CWrldInfluenceMap::NO_COST);
    EXPECT_EQ(m_Map.GetMoveCost(7, CPt2i(0, 1)), CWrldInfluenceMap::NO_COST) << "(4, 0) did not wrap to (0, 1)";
    // These two writes use a city below the range and a cell one past it. No value is compared for
    // them; they must simply be ignored.
    m_Map.SetMoveCostByIndex(-1, 0, 1);
    m_Map.SetMoveCostByIndex(0, CELLS, 1);
    EXPECT_EQ(m_Map.GetMoveCostByIndex(3, 0), CWrldInfluenceMap::NO_COST);
    m_Map.SetCellCode(CPt2i(2, 2), 57);
    // Writing a code outside the grid is ignored, and reading one there gives -1, so such a cell
    // does not count as sea.
    m_Map.SetCellCode(CPt2i(9, 9), 57);
    EXPECT_TRUE(m_Map.IsSeaCell(CPt2i(2, 2)));
    EXPECT_FALSE(m_Map.IsSeaCell(CPt2i(9, 9)));
    EXPECT_EQ(m_Map.GetCellCode(CPt2i(-1, 0)), -1);
    // Site codes run from 42 to 53 with both ends included; the next line tests the neighbours 41
    // and 54.
    EXPECT_TRUE(CWrldInfluenceMap::IsSiteCode(42) && CWrldInfluenceMap::IsSiteCode(53));
    EXPECT_FALSE(CWrldInfluenceMap::IsSiteCode(41) || CWrldInfluenceMap::IsSiteCode(54));
}

TEST_F(WrldInfluenceMapTest, RoutesAreStoredOnceAndWalkedFromEitherEnd)
{
    // The points lie in cells (0, 0), (1, 0) and (2, 1). The path is not symmetric, so walking it
    // from the wrong end gives other points.
    const CPt2iList path = Path({{7, 7}, {22, 7}, {37, 22}});
    m_Map.SetRoute(2, 1, &path);
    EXPECT_EQ(m_Map.GetRouteLength(1, 2), 0) << "i > j stores nothing";
    m_Map.SetRoute(1, 2, &path);
    // The route was stored for the pair (1, 2). Asking for (2, 1) finds the same route and counts
    // its points from the other end, so point 0 is (37, 22) and point 2 is (7, 7).
    EXPECT_EQ(m_Map.GetRouteLength(2, 1), 3);
    EXPECT_EQ(m_Map.GetRoutePoint(1, 2, 0), CPt2i(7, 7));
    EXPECT_EQ(m_Map.GetRoutePoint(2, 1, 0), CPt2i(37, 22));
    EXPECT_EQ(m_Map.GetRoutePoint(2, 1, 2), CPt2i(7, 7));
    // Index 3 is one past the last point. It gives the same (-1000, -1000) as a city index that
    // does not exist.
    EXPECT_EQ(m_Map.GetRoutePoint(2, 1, 3), CPt2i(-1000, -1000));
    EXPECT_EQ(m_Map.GetRoutePoint(-1, 1, 0), CPt2i(-1000, -1000));
    // x = 75 falls in column 75 / 15 = 5, outside the four columns. One such point rejects the
    // whole route, so the length stays 0 and not 1.
    const CPt2iList outside = Path({{7, 7}, {75, 7}});
    m_Map.SetRoute(0, 0, &outside);
    EXPECT_EQ(m_Map.GetRouteLength(0, 0), 0);
}

TEST_F(WrldInfluenceMapTest, WholeFileRoundTrip)
{
    // Each pair of city and cell gets its own value, from 0 to 2 * 1000 + 11 * 7 = 2077, so
    // swapped tables or shifted cells would show.
    for (int nCity = 0; nCity < 3; ++nCity)
        for (int nCell = 0; nCell < CELLS; ++nCell)
            m_Map.SetMoveCostByIndex(nCity, nCell, static_cast<uint16_t>(nCity * 1000 + nCell * 7));
    // The file keeps one number per route point, the cell, so the points chosen here are cell
    // centres that come back unchanged. The steps go to diagonal neighbours.
    const CPt2iList path = Path({{7, 7}, {22, 22}, {37, 37}});
    m_Map.SetRoute(0, 2, &path);
    m_Map.SetRoute(1, 1, &path);
    CFile out;
    out.OpenMemoryWrite();
    ASSERT_TRUE(m_Map.WriteAll(out));
    const std::vector<uint8_t> bytes = out.GetMemory();
    // The parts are version and city count (8), three tables of 28 bytes, the route records of
    // cities 0, 1 and 2 with three, two and one lengths (16, 12 and 8), and two routes of three
    // 4-byte cells (24): 152 bytes in all.
    EXPECT_EQ(bytes.size(), 8u + 3 * (4 + CELLS * 2) + (4 + 3 * 4) + (4 + 2 * 4) + (4 + 4) + 2 * 3 * 4);
    CWrldInfluenceMap copy;
    copy.Init(&m_Grid, &m_Nations, &m_CityList);
    CFile in;
    in.OpenMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(copy.ReadAll(in));
    for (int nCity = 0; nCity < 3; ++nCity)
        for (int nCell = 0; nCell < CELLS; ++nCell)
            ASSERT_EQ(copy.GetMoveCostByIndex(nCity, nCell), m_Map.GetMoveCostByIndex(nCity, nCell));
    // The inner loop runs over the lengths in the source map, so it compares nothing for empty
    // routes. The length of the copy is checked separately below, from the far end of the route.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < m_Map.GetRouteLength(i, j); ++k)
                ASSERT_EQ(copy.GetRoutePoint(i, j, k), m_Map.GetRoutePoint(i, j, k));
    EXPECT_EQ(copy.GetRouteLength(2, 0), 3);
}

TEST_F(WrldInfluenceMapTest, OlderRecordVersions)
{
    SBytes floats;
    // A table of version 1 holds floats, which are rounded to the nearest whole cost: 2.4 gives 2,
    // 2.5 gives 3 and 65534.6 gives 65535, the highest cost that fits.
    floats.Ints({1});
    for (int n = 0; n < CELLS; ++n) floats.Add(n == 0 ? 2.4f : n == 1 ? 2.5f : 65534.6f);
    CFile file;
    file.OpenMemory(floats.data.data(), floats.data.size());
    ASSERT_TRUE(m_Map.ReadCityTable(file, 1));
    EXPECT_EQ(m_Map.GetMoveCostByIndex(1, 0), 2);
    EXPECT_EQ(m_Map.GetMoveCostByIndex(1, 1), 3);
    EXPECT_EQ(m_Map.GetMoveCostByIndex(1, 2), 65535);

    // Version 2 routes of city 1: j = 0 holds dropped 16-bit values, j = 1 and 2 cells.
    SBytes v2;
    // After version 2 comes length 2 for j = 0 with two 16-bit values, then length 1 with cell 5
    // and length 2 with cells 5 and 10. The values for j = 0 must be skipped at their own width,
    // or the later lengths would be read from the wrong bytes.
    v2.Ints({2, 2}).Add(int16_t(77)).Add(int16_t(78)).Ints({1, 5, 2, 5, 10});
    file.OpenMemory(v2.data.data(), v2.data.size());
    ASSERT_TRUE(m_Map.ReadCityRoutes(file, 1));
    EXPECT_EQ(m_Map.GetRouteLength(1, 0), 0);
    EXPECT_EQ(m_Map.GetRouteLength(1, 1), 1);
    // Cell 10 is column 2, row 2, and its centre is 2 * 15 + 7 = 37 on both axes.
    EXPECT_EQ(m_Map.GetRoutePoint(1, 2, 1), CPt2i(37, 37));

    // Version 1 routes of city 2: three point lists, only the last kept.
    SBytes v1;
    v1.Ints({1});
    // In each list the count 2 follows three leading numbers, then the pairs (7, 7) and (22, 7).
    // For city 2 only j = 2 satisfies i <= j, but the two lists before it still have to be read
    // past.
    for (int j = 0; j < 3; ++j) v1.Ints({1, 0, 0, 2, 7, 7, 22, 7});
    file.OpenMemory(v1.data.data(), v1.data.size());
    ASSERT_TRUE(m_Map.ReadCityRoutes(file, 2));
    EXPECT_EQ(m_Map.GetRouteLength(2, 2), 2);
    EXPECT_EQ(m_Map.GetRoutePoint(2, 2, 1), CPt2i(22, 7));

    // Whole file of version 3: tables only.
    SBytes v3;
    // The first 3 is the file version, the second the city count. Each table then carries its own
    // version, here 2 for 16-bit costs.
    v3.Ints({3, 3});
    for (int nCity = 0; nCity < 3; ++nCity) {
        v3.Ints({2});
        for (int n = 0; n < CELLS; ++n) v3.Add(static_cast<uint16_t>(nCity + 40));
    }
    ASSERT_TRUE(Read(v3, &CWrldInfluenceMap::ReadAll));
    // Castle 9 is index 2, and its table was filled with 2 + 40.
    EXPECT_EQ(m_Map.GetMoveCost(9, CPt2i(3, 2)), 42);
}

TEST_F(WrldInfluenceMapTest, BrokenFilesLeaveTheTablesAsInitLeftThem)
{
    auto whole = [](int nVersion, int nCount) {
        SBytes b;
        b.Ints({nVersion, nCount});
        return b;
    };
    // Builds the body of a version 3 file after any header. It holds three tables whatever count
    // the header names, so a wrong version or count is the one thing amiss. The third table uses
    // floats.
    auto tables = [](SBytes b, float fFirstCost) {
        for (int nCity = 0; nCity < 3; ++nCity) {
            b.Ints({nCity == 2 ? 1 : 2});
            for (int n = 0; n < CELLS; ++n) {
                if (nCity == 2)
                    b.Add(n == 0 ? fFirstCost : 1.0f);
                else
                    b.Add(uint16_t(5));
            }
        }
        return b;
    };
    // A valid version 4 file with one route, then its broken variants.
    auto file4 = [&](std::initializer_list<int32_t> route, float fCost) {
        SBytes b = whole(4, 3);
        for (int nCity = 0; nCity < 3; ++nCity) {
            b.Ints({nCity == 2 ? 1 : 2});
            for (int n = 0; n < CELLS; ++n) {
                if (nCity == 2)
                    b.Add(n == 0 ? fCost : 1.0f);
                else
                    b.Add(uint16_t(5));
            }
            // Each table is followed by a route record of version 3 with one length for each j
            // from the city's own index up. The given route goes to the pair (0, 1); the others
            // have length 0.
            b.Ints({3});
            for (int j = nCity; j < 3; ++j) {
                if (nCity == 0 && j == 1)
                    b.Ints(route);
                else
                    b.Ints({0});
            }
        }
        return b;
    };
    // The builder itself is proved first: cells 0, 1 and 5 are (0, 0), (1, 0) and (1, 1), each
    // beside the one before. Without this, the cases below could fail for a reason other than the
    // named one.
    ASSERT_TRUE(Read(file4({3, 0, 1, 5}, 3.0f), &CWrldInfluenceMap::ReadAll));
    EXPECT_EQ(m_Map.GetRouteLength(1, 0), 3);
    EXPECT_EQ(m_Map.GetMoveCostByIndex(2, 0), 3);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    SBytes cut = file4({3, 0, 1, 5}, 3.0f);
    // Two bytes less cut the last route length of city 2 in half, so the read fails after the
    // other tables and routes were already taken in.
    cut.data.resize(cut.data.size() - 2);
    // Some cases sit right at a limit. Cells 3 and 4 are consecutive numbers but lie at opposite
    // ends of two rows, -0.6 rounds to -1, and 65535.5 rounds to 65536. Length 1000 has to be
    // refused against the bytes that are left.
    const struct {
        const char* pszWhat;
        SBytes bytes;
    } cases[] = {
        {"unknown version", tables(whole(5, 3), 1.0f)},
        {"version 2", tables(whole(2, 3), 1.0f)},
        {"city count not the map's", tables(whole(3, 2), 1.0f)},
        {"more cities than the map", tables(whole(3, 4), 1.0f)},
        {"route longer than the bytes left", file4({1000, 0}, 3.0f)},
        {"negative route length", file4({-1}, 3.0f)},
        {"cell outside the grid", file4({2, 0, 12}, 3.0f)},
        {"negative cell", file4({2, -1, 0}, 3.0f)},
        {"step to a cell not adjacent", file4({2, 0, 2}, 3.0f)},
        {"row wrap is not a neighbour", file4({2, 3, 4}, 3.0f)},
        {"cost below 0", file4({0}, -0.6f)},
        {"cost above 65535", file4({0}, 65535.5f)},
        {"cost not a number", file4({0}, fNaN)},
        {"truncated", cut},
        {"empty", SBytes{}},
    };
    for (const auto& c : cases) {
        // Leaves a cost in the map before each read, so the check below also proves that a failed
        // read clears old values.
        m_Map.SetMoveCostByIndex(1, 1, 9);
        EXPECT_FALSE(Read(c.bytes, &CWrldInfluenceMap::ReadAll)) << c.pszWhat;
        ExpectAsInit();
    }
    SBytes table;
    table.Ints({7});
    EXPECT_FALSE(Read(table, &CWrldInfluenceMap::ReadAll));
    CFile file;
    file.OpenMemory(table.data.data(), table.data.size());
    EXPECT_FALSE(m_Map.ReadCityTable(file, 0)) << "unknown table version";
    // The file is opened again because the read before it has consumed the version number.
    file.OpenMemory(table.data.data(), table.data.size());
    EXPECT_FALSE(m_Map.ReadCityRoutes(file, 0)) << "unknown routes version";
    file.OpenMemory(table.data.data(), table.data.size());
    EXPECT_FALSE(m_Map.ReadCityTable(file, 3)) << "no such city";
}
