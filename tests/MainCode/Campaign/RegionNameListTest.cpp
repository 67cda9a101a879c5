// Tests of the name-list file chosen by a castle's region.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Campaign/RegionNameList.h"
#include "Math/RandStream.h"

// Picks a name-list file and a code from a castle's region, and may change a flag that the caller
// passes in. Some regions have a fixed answer and must leave the random stream alone; others take
// one draw from 1 to 100 and fall back to the Greek list when it exceeds the region's threshold.
// Regions -1 and 54 give an empty file name and code 0, and leave the flag as it was.
TEST(RegionNameListTest, FixedRowsDrawNothing)
{
    const struct {
        int nRegion;
        uint8_t nFlagBefore, nFlagAfter;
        const char* pszFile;
        int nCode;
    } cases[] = {{-1, 7, 7, "", 0},
                 {54, 0, 0, "", 0},
                 {5, 0, 1, "name list roman.txt", 1},
                 {13, 1, 1, "name list carthage.txt", 2},
                 {3, 0, 0, "name list germanic.txt", -1},
                 {27, 0, 0, "name list greek.txt", -1},
                 {53, 0, 0, "name list japanese.txt", 6}};
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    for (const auto& c : cases) {
        uint8_t nFlag = c.nFlagBefore;
        // Starts at a code no row returns, so a function that forgot to set it would be noticed.
        int nCode = 99;
        EXPECT_STREQ(GetRegionNameList(c.nRegion, nFlag, nCode), c.pszFile) << c.nRegion;
        EXPECT_EQ(nCode, c.nCode) << c.nRegion;
        EXPECT_EQ(nFlag, c.nFlagAfter) << c.nRegion;
    }
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
}

TEST(RegionNameListTest, DrawnRowsTakeOneDrawAgainstTheirThreshold)
{
    const struct {
        int nRegion;
        const char* pszFile;
        int nCode, nLastDraw;
    } cases[] = {{16, "name list egyptian.txt", 4, 34}, {24, "name list persian.txt", 3, 49}};
    for (const auto& c : cases) {
        int nDrawn = 0;
        for (uint32_t nSeed = 0; nSeed < 300; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            // Looks at the coming draw, then seeds again so that the function receives the same
            // number. For region 16 a draw of 34 still gives the Egyptian list and 35 the Greek
            // one.
            const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            uint8_t nFlag = 0;
            int nCode = 99;
            const std::string file = GetRegionNameList(c.nRegion, nFlag, nCode);
            ASSERT_EQ(MATH_GetRandomDrawCount(), 1);
            const bool bList = r <= c.nLastDraw;
            EXPECT_EQ(file, bList ? c.pszFile : "name list greek.txt") << c.nRegion << " r " << r;
            EXPECT_EQ(nCode, bList ? c.nCode : -1);
            nDrawn += bList;
        }
        // Both outcomes must have occurred, or the loop would have tested one branch alone.
        EXPECT_GT(nDrawn, 0);
        EXPECT_LT(nDrawn, 300);
    }
}
