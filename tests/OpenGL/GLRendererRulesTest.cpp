// Tests of the OpenGL renderer's decisions that need no context: display-mode choice, texture
// sides, the software-driver test.
#include "OpenGL/GLRendererRules.h"

#include <gtest/gtest.h>

#include "Math/IntList.h"

namespace {

CIntList Depths(std::initializer_list<int> values)
{
    CIntList list;
    for (int n : values) list.push_back(n);
    return list;
}

SPlatDisplayMode Mode(int w, int h, int nBits, int nRefresh)
{
    SPlatDisplayMode mode;
    mode.nWidth = w;
    mode.nHeight = h;
    mode.nBitsPerPixel = nBits;
    mode.nRefreshRate = nRefresh;
    return mode;
}

} // namespace

TEST(GLRendererRules, DisplayModeChoiceKeepsTheDeepestFastestModeTheDesktopAllows)
{
    struct SCase {
        const char* pszName;
        std::vector<SPlatDisplayMode> modes;
        int nDesktopRefresh;
        bool bFound;
        int nBestBits, nBestRefresh, nMinBits, nMinRefresh;
    };
    const SCase cases[] = {
        {"75 Hz desktop takes the 75 Hz mode", {Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 75)}, 75, true, 32, 75, 32,
         60},
        {"60 Hz desktop refuses 75 Hz", {Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 75)}, 60, true, 32, 60, 32, 60},
        {"deepest wins over fastest",
         {Mode(1024, 768, 16, 75), Mode(1024, 768, 24, 60), Mode(1024, 768, 16, 60)},
         75, true, 24, 60, 16, 60},
        {"depth outside the list and other sizes do not count",
         {Mode(1024, 768, 8, 60), Mode(800, 600, 32, 60), Mode(1280, 768, 24, 60)},
         60, false, 0, 0, 0, 0},
        {"no modes", {}, 60, false, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        const SGLModeChoice choice = GLR_ChooseDisplayModes(c.modes, c.nDesktopRefresh, Depths({24, 32, 16}), 1024, 768);
        EXPECT_EQ(choice.bFound, c.bFound) << c.pszName;
        if (!c.bFound) continue;
        EXPECT_EQ(choice.best.nBitsPerPixel, c.nBestBits) << c.pszName;
        EXPECT_EQ(choice.best.nRefreshRate, c.nBestRefresh) << c.pszName;
        EXPECT_EQ(choice.minimum.nBitsPerPixel, c.nMinBits) << c.pszName;
        EXPECT_EQ(choice.minimum.nRefreshRate, c.nMinRefresh) << c.pszName;
    }
}

TEST(GLRendererRules, TextureSidesArePowersOfTwoOfAtLeastTwo)
{
    const int cases[][2] = {{1, 2}, {0, 2}, {2, 2}, {3, 4}, {50, 64}, {100, 128}, {128, 128}, {129, 256}};
    for (const auto& c : cases) EXPECT_EQ(GLR_TextureSide(c[0]), c[1]) << c[0];
}

TEST(GLRendererRules, OnlyGenericSoftwareDriversCountAsUnaccelerated)
{
    EXPECT_TRUE(GLR_IsGenericSoftwareDriver("Microsoft Corporation", "1.1.0", "GDI Generic"));
    EXPECT_FALSE(GLR_IsGenericSoftwareDriver("Microsoft Corporation", "1.1.0 ", "GDI Generic"));
    EXPECT_FALSE(GLR_IsGenericSoftwareDriver("Microsoft Corporation", "1.2.0", "GDI Generic"));
    EXPECT_TRUE(GLR_IsGenericSoftwareDriver("Mesa", "4.5 (Compatibility Profile) Mesa 22.3.6",
                                            "llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(GLR_IsGenericSoftwareDriver("Intel", "4.6 (Compatibility Profile) Mesa 22.3.6",
                                             "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(GLR_IsGenericSoftwareDriver(nullptr, nullptr, nullptr));
}
