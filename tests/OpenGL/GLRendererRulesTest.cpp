// Tests of the OpenGL renderer's decisions that need no context: display-mode choice, texture
// sides, texture pages, the software-driver test.
#include "OpenGL/GLRendererRules.h"

#include <GL/gl.h>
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

// Pictures packed on pages: each within its page with the gutter to the edges, on a multiple of 4, no
// two with less than the gutter between them; pages grow only as far as their pictures; a picture
// too large for a page has one of its own.
TEST(GLRendererRules, PagesHoldPicturesApartWithinTheirSides)
{
    struct SCase {
        const char* pszName;
        std::vector<CPt2i> sizes;
        int nPages;
    };
    const SCase cases[] = {
        {"one small", {{6, 5}}, 1},
        {"a row and a half", std::vector<CPt2i>(9, CPt2i(6, 5)), 1},
        {"overflowing", std::vector<CPt2i>(40, CPt2i(10, 13)), 5},
        {"mixed, one too wide", {{3, 30}, {70, 8}, {9, 9}, {1, 1}, {20, 20}}, 2},
    };
    const int nSide = 64, nGutter = 4;
    for (const SCase& c : cases) {
        std::vector<SGLPagePlace> places;
        std::vector<CPt2i> pages;
        GLR_PackPages(c.sizes, nSide, nGutter, places, pages);
        ASSERT_EQ(places.size(), c.sizes.size()) << c.pszName;
        EXPECT_EQ(int(pages.size()), c.nPages) << c.pszName;
        for (size_t i = 0; i < places.size(); ++i) {
            const SGLPagePlace& a = places[i];
            ASSERT_TRUE(a.nPage >= 0 && a.nPage < int(pages.size())) << c.pszName;
            const CPt2i page = pages[size_t(a.nPage)];
            EXPECT_EQ(a.x % 4 + a.y % 4, 0) << c.pszName << " " << i;
            EXPECT_TRUE(a.x >= nGutter && a.y >= nGutter && a.x + c.sizes[i].x + nGutter <= page.x &&
                        a.y + c.sizes[i].y + nGutter <= page.y)
                << c.pszName << " " << i;
            EXPECT_EQ(GLR_TextureSide(page.x), page.x) << c.pszName;
            EXPECT_TRUE(page.x <= nSide || c.sizes[i].x > nSide - 2 * nGutter) << c.pszName << " " << i;
            for (size_t j = 0; j < i; ++j) {
                const SGLPagePlace& b = places[j];
                const bool bApart = a.nPage != b.nPage || a.x >= b.x + c.sizes[j].x + nGutter ||
                                    b.x >= a.x + c.sizes[i].x + nGutter || a.y >= b.y + c.sizes[j].y + nGutter ||
                                    b.y >= a.y + c.sizes[i].y + nGutter;
                EXPECT_TRUE(bApart) << c.pszName << ": " << i << " and " << j;
            }
        }
    }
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

// The option asks for the driver's most, except of a software rasteriser (whatever its most) or a driver without it.
TEST(GLRendererRules, AnisotropyIsTheDriversMostOnlyInHardware)
{
    struct SCase {
        bool bOn;
        float fDriverMax;
        bool bSoftware;
        float fDegree;
    };
    for (const SCase& c : {SCase{true, 16.0f, false, 16.0f}, {false, 16.0f, false, 1.0f}, {true, 16.0f, true, 1.0f},
                           {true, 2.0f, true, 1.0f}, {true, 1.0f, false, 1.0f}, {true, 0.0f, false, 1.0f}})
        EXPECT_EQ(GLR_AnisotropyDegree(c.bOn, c.fDriverMax, c.bSoftware), c.fDegree)
            << c.bOn << " " << c.fDriverMax << " " << c.bSoftware;
}

// The drawn part of a tile: its texels of any alpha and the margin round them, within the tile; a tile with no alpha
// anywhere is drawn whole.
TEST(GLRendererRules, ATilesDrawnPartHoldsItsTexelsOfAnyAlphaAndTheMargin)
{
    constexpr int SIDE = 12;
    struct SCase {
        std::vector<CPt2i> texels;
        int nMargin;
        CRect part;
    };
    const CRect tile(2, 1, 10, 11);
    const SCase cases[] = {
        {{{5, 4}, {6, 7}}, 1, CRect(4, 3, 8, 9)},
        {{{5, 4}, {6, 7}}, 0, CRect(5, 4, 7, 8)},
        {{{2, 1}, {9, 10}}, 1, tile},
        {{{3, 10}}, 2, CRect(2, 8, 6, 11)},
        {{{0, 0}, {11, 11}}, 1, tile},
        {{}, 1, tile},
    };
    for (const SCase& c : cases) {
        std::vector<uint8_t> pixels(SIDE * SIDE * 4, 0x80);
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
        for (const CPt2i& p : c.texels) pixels[size_t(p.y * SIDE + p.x) * 4 + 3] = 1;
        EXPECT_EQ(GLR_DrawnPart(pixels.data(), SIDE * 4, tile, c.nMargin), c.part) << c.texels.size() << " " << c.nMargin;
    }
}

// A software rasteriser filters one mipmap level linearly where two would be; every other filter, and every filter
// in hardware, is drawn as asked.
TEST(GLRendererRules, ASoftwareRasteriserFiltersTheNearestMipmapLevelOnly)
{
    const int filters[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
                           GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR, -1};
    const int software[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
                            GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, -1};
    for (size_t i = 0; i < std::size(filters); ++i) {
        EXPECT_EQ(GLR_DrawnMinFilter(filters[i], false), filters[i]) << i;
        EXPECT_EQ(GLR_DrawnMinFilter(filters[i], true), software[i]) << i;
    }
}

TEST(GLRendererRules, AFlushDrawsAlongsideOnlyWhereTheDriverHasThreadsOfItsOwn)
{
    constexpr const char* LLVMPIPE = "llvmpipe (LLVM 15.0.6, 256 bits)";
    struct SCase {
        bool bSoftware;
        const char* pszRenderer;
        int nCpus;
        const char* pszThreadsAsked;
        bool bAlongside;
    };
    const SCase cases[] = {
        {false, "Some GPU", 1, nullptr, true},        // hardware draws beside the CPU however many it has
        {true, LLVMPIPE, 4, nullptr, true},           // one thread a usable CPU
        {true, LLVMPIPE, 1, nullptr, false},          // a single CPU: no rasteriser threads
        {true, LLVMPIPE, 1, "2", true},               // threads asked for
        {true, LLVMPIPE, 8, "0", false},              // none asked for
        {true, LLVMPIPE, 8, "", true},                // empty or unreadable: the driver's default
        {true, LLVMPIPE, 1, "2x", false},
        {true, LLVMPIPE, 8, "-3", true},
        {true, "softpipe", 8, nullptr, false},        // draws in the issuing thread
        {true, "Mesa X11 Software Rasterizer", 8, "4", false},
        {true, nullptr, 8, nullptr, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& c = cases[i];
        EXPECT_EQ(GLR_FlushDrawsAlongside(c.bSoftware, c.pszRenderer, c.nCpus, c.pszThreadsAsked), c.bAlongside) << i;
    }
    EXPECT_GE(GLR_UsableCpuCount(), 1);
}
