// Tests of an engagement's battlefield with its draws, and the morale and movement changes with their limits.
#include "MainCode/WorldMap/WrldEngagement.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "Math/RandStream.h"

namespace {

TEST(WrldEngagementTest, CastleMapsWithoutADraw)
{
    // Castle numbers without a map of their own, here 38, 0 and -2, fall back to the default
    // terrain. The number -2 is not taken as a field battle, unlike the -1 used in the next test.
    const std::pair<int, const char*> cases[] = {
        {1, "bttl_data_TerrainData_VRS_CastleMimowa"},       {4, "bttl_data_TerrainData_VRS_CastleSunpu"},
        {5, "bttl_data_TerrainData_VRS_CastleKanoji"},       {11, "bttl_data_TerrainData_VRS_CastleAzuchi"},
        {36, "bttl_data_TerrainData_VRS_Castle_Genetic2"},   {37, "bttl_data_TerrainData_VRS_CastleKiyosu"},
        {14, "bttl_data_TerrainData_VRS_CastleOkazaki"},     {19, "bttl_data_TerrainData_VRS_CastleOdawara"},
        {21, "bttl_data_TerrainData_VRS_CastleTsutsujigasakiyakata"},
        {29, "bttl_data_TerrainData_VRS_CastleKasugayama"}, {35, "bttl_data_TerrainData_VRS_Castle_Genetic1"},
        {38, "bttl_data_TerrainDataDefault"},                {0, "bttl_data_TerrainDataDefault"},
        {-2, "bttl_data_TerrainDataDefault"},
    };
    // The count is taken around the whole table: one stray draw for a castle would shift every
    // later result of the stream.
    const int nDraws = MATH_GetRandomDrawCount();
    for (const auto& [nCastle, pszMap] : cases)
        EXPECT_STREQ(CWrldEngagement::GetBattleTerrainName(nCastle, 1), pszMap) << nCastle;
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST(WrldEngagementTest, FieldBattlesDrawOnceFromTheSeasonsMaps)
{
    const char* const winterMaps[11] = {
        "bttl_data_TerrainData_VRS_Plain5_Winter",  "bttl_data_TerrainData_VRS_Plain1_Winter",
        "bttl_data_TerrainData_VRS_Plain2_Winter",  "bttl_data_TerrainData_VRS_Hill3_Winter",
        "bttl_data_TerrainData_VRS_River1",         "bttl_data_TerrainData_VRS_River3",
        "bttl_data_TerrainData_VRS_Plain5_Winter2", "bttl_data_TerrainData_VRS_Hill5_Winter2",
        "bttl_data_TerrainData_VRS_Hill5_Winter",   "bttl_data_TerrainData_VRS_Hill4_b_Winter",
        "bttl_data_TerrainData_VRS_River1_Winter"};
    for (uint32_t nSeed = 1; nSeed <= 20; ++nSeed) {
        // The seed is set twice: first to learn which number comes up, then so that the function
        // draws the same one. A draw of 1 means index 0 of the table, 11 means index 10.
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        const int nWinter = MATH_RandInt(1, 11, RAND_STREAM_MAIN);
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        const int nDraws = MATH_GetRandomDrawCount();
        EXPECT_STREQ(CWrldEngagement::GetBattleTerrainName(CWrldEngagement::FIELD_BATTLE, 2), winterMaps[nWinter - 1]);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 1);
        // Summer (also a month out of range) draws from 1 to 30: the same seed gives the same draw.
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        // The name is copied into a string, so it can be compared with the later call for month
        // 12, which must be treated like month 3.
        const std::string summer = CWrldEngagement::GetBattleTerrainName(-1, 3);
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        EXPECT_EQ(CWrldEngagement::GetBattleTerrainName(-1, 12), summer);
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        // Number 1 stands for the default terrain, and is checked just for those seeds that happen
        // to draw it.
        if (MATH_RandInt(1, 30, RAND_STREAM_MAIN) == 1) {
            EXPECT_EQ(summer, "bttl_data_TerrainDataDefault");
        }
    }
    // In winter only the two river maps come from the summer table; 28 and 29 share one map.
    std::set<std::string> winter;
    // The set drops repeats, so its size is the number of different maps. With 400 draws from 11
    // numbers, missing one is practically impossible, and the stream continues from a fixed seed,
    // so the result repeats.
    for (int n = 0; n < 400; ++n) winter.insert(CWrldEngagement::GetBattleTerrainName(-1, 0));
    EXPECT_EQ(winter.size(), 11u);
    EXPECT_EQ(winter.count("bttl_data_TerrainData_VRS_Plain11_b"), 0u);
    std::set<std::string> summer;
    for (int n = 0; n < 2000; ++n) summer.insert(CWrldEngagement::GetBattleTerrainName(-1, 7));
    // Thirty numbers give 29 names because two of them share a map.
    EXPECT_EQ(summer.size(), 29u);
}

TEST(WrldEngagementTest, MoraleAndMovementChangesStayFinite)
{
    struct MoraleCase {
        bool bWon;
        double dRatio;
        int nChange;
    };
    // A victory gives 2 x ratio and a defeat -10 / ratio, cut towards zero: 0.7 gives 1.4, so 1,
    // and 3.0 gives -3.33, so -3. Results stay within -100 to 100. Dividing by 0.0 gives minus
    // infinity, so -100, by -0.0 plus infinity, so 100; an undefined ratio changes nothing.
    const MoraleCase morale[] = {
        {true, 2.0, 4},   {false, 0.5, -20}, {false, 3.0, -3}, {true, 0.7, 1},
        {false, 0.0, -100}, {true, 1e300, 100}, {false, -0.0, 100}, {true, std::nan(""), 0},
    };
    for (const MoraleCase& c : morale)
        EXPECT_EQ(CWrldEngagement::GetMoraleChange(c.bWon, c.dRatio), c.nChange) << c.dRatio;
    struct MoveCase {
        int nOwn;
        int nOther;
        double dChange;
    };
    // The change is -(1.5 + 15 x other / own), with the ratio at least 0.2: 300 against 100 gives
    // -(1.5 + 45) = -46.5, while 100 against 1000 counts as 0.2 and gives -4.5. An own strength of
    // 0 is divided as 1, so 40 against 0 gives -(1.5 + 600).
    const MoveCase movement[] = {
        {500, 500, -16.5}, {1000, 0, -4.5}, {1000, 100, -4.5}, {100, 300, -46.5}, {0, 0, -4.5}, {0, 40, -601.5},
    };
    for (const MoveCase& c : movement)
        EXPECT_DOUBLE_EQ(CWrldEngagement::GetMovementChange(c.nOwn, c.nOther), c.dChange) << c.nOwn << " " << c.nOther;
}

} // namespace
