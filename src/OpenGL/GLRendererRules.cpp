// GLR_ functions: the OpenGL renderer's decisions that need no context: display-mode choice,
// texture sides and the software-driver test.
#include "OpenGL/GLRendererRules.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>

#include <sched.h>

#include "Math/IntList.h"

// Turns plain numbers, strings and pixel rows into the renderer's choices, keeping no state
// between calls. Each answer depends on the arguments alone, except the CPU count, which is asked
// of the system. The page packer grows its pages with the same power-of-two rule that sizes single
// textures.
SGLModeChoice GLR_ChooseDisplayModes(const std::vector<SPlatDisplayMode>& modes, int nDesktopRefresh,
                                     const CIntList& depths, int nWidth, int nHeight)
{
    SGLModeChoice choice;
    for (const SPlatDisplayMode& mode : modes) {
        if (mode.nWidth != nWidth || mode.nHeight != nHeight) continue;
        if (!depths.Contains(mode.nBitsPerPixel) || mode.nRefreshRate > nDesktopRefresh) continue;
        // The first mode that fits becomes both ends, so the strict comparisons below have real
        // values to beat. Given 16 bits at 60 Hz, 32 at 60 and 32 at 75, best ends as the last and
        // minimum as the first.
        if (!choice.bFound) {
            choice.bFound = true;
            choice.best = choice.minimum = mode;
            continue;
        }
        const SPlatDisplayMode& best = choice.best;
        if (mode.nBitsPerPixel > best.nBitsPerPixel ||
            (mode.nBitsPerPixel == best.nBitsPerPixel && mode.nRefreshRate > best.nRefreshRate))
            choice.best = mode;
        const SPlatDisplayMode& minimum = choice.minimum;
        if (mode.nBitsPerPixel < minimum.nBitsPerPixel ||
            (mode.nBitsPerPixel == minimum.nBitsPerPixel && mode.nRefreshRate < minimum.nRefreshRate))
            choice.minimum = mode;
    }
    return choice;
}

int GLR_TextureSide(int nSide)
{
    // Starting at 2 covers zero and negative sizes; 5 goes 2, 4, 8. The cap stops the doubling
    // before int overflows, so anything above 2^30 gets 2^30.
    int nResult = 2;
    while (nResult < nSide && nResult < (1 << 30)) nResult *= 2;
    return nResult;
}

void GLR_PackPages(const std::vector<CPt2i>& sizes, int nPageSide, int nGutter, std::vector<SGLPagePlace>& places,
                   std::vector<CPt2i>& pageSizes)
{
    const auto round4 = [](int n) { return (std::max(1, n) + 3) & ~3; };
    places.assign(sizes.size(), SGLPagePlace());
    pageSizes.clear();
    // The tallest first: rows of like heights waste the least.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });
    int nOpen = -1, x = 0, y = 0, nRowHeight = 0;
    for (const size_t i : order) {
        const int w = round4(sizes[i].x), h = round4(sizes[i].y);
        if (w + 2 * nGutter > nPageSide || h + 2 * nGutter > nPageSide) {
            // The index is taken before the page is added. nOpen, x and y stay as they are, so
            // later pictures go on filling the shared page.
            places[i] = {int(pageSizes.size()), nGutter, nGutter};
            pageSizes.emplace_back(GLR_TextureSide(w + 2 * nGutter), GLR_TextureSide(h + 2 * nGutter));
            continue;
        }
        // The row wraps before the page test below, which needs the new y to see whether the page
        // is full.
        if (nOpen >= 0 && x + w + nGutter > nPageSide) {
            x = nGutter;
            y += nRowHeight + nGutter;
            nRowHeight = 0;
        }
        if (nOpen < 0 || y + h + nGutter > nPageSide) {
            nOpen = int(pageSizes.size());
            pageSizes.emplace_back(2, 2);
            x = y = nGutter;
            nRowHeight = 0;
        }
        places[i] = {nOpen, x, y};
        x += w + nGutter;
        nRowHeight = std::max(nRowHeight, h);
        // Taken after any emplace_back of this turn, which could move the pages. x already counts
        // the gutter on its right: with a gutter of 4, a first picture of 30 x 30 takes 32, x
        // becomes 40 and the page 64 x 64.
        CPt2i& page = pageSizes[size_t(nOpen)];
        page.x = std::max(page.x, GLR_TextureSide(x));
        page.y = std::max(page.y, GLR_TextureSide(y + h + nGutter));
    }
}

float GLR_AnisotropyDegree(bool bOptionOn, float fDriverMax, bool bSoftware)
{
    return bOptionOn && !bSoftware && fDriverMax > 1.0f ? fDriverMax : 1.0f;
}

CRect GLR_DrawnPart(const uint8_t* pPixels, int nPitch, const CRect& tile, int nMargin)
{
    // An inside-out box: the first drawn texel sets all four sides, and if there is none, left
    // stays at or beyond right, which the test after the loops catches.
    int nLeft = tile.right, nTop = tile.bottom, nRight = tile.left, nBottom = tile.top;
    for (int y = tile.top; y < tile.bottom; ++y) {
        const uint8_t* pRow = pPixels + size_t(y) * size_t(nPitch);
        for (int x = tile.left; x < tile.right; ++x) {
            if (pRow[size_t(x) * 4 + 3] == 0) continue;
            nLeft = std::min(nLeft, x);
            nRight = std::max(nRight, x + 1);
            nTop = std::min(nTop, y);
            nBottom = std::max(nBottom, y + 1);
        }
    }
    if (nLeft >= nRight) return tile;
    return CRect(std::max(tile.left, nLeft - nMargin), std::max(tile.top, nTop - nMargin),
                 std::min(tile.right, nRight + nMargin), std::min(tile.bottom, nBottom + nMargin));
}

int GLR_DrawnMinFilter(int nFilter, bool bSoftware)
{
    return bSoftware && nFilter == GL_LINEAR_MIPMAP_LINEAR ? GL_LINEAR_MIPMAP_NEAREST : nFilter;
}

bool GLR_IsGenericSoftwareDriver(const char* pszVendor, const char* pszVersion, const char* pszRenderer)
{
    const auto same = [](const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; };
    if (same(pszVendor, "Microsoft Corporation") && same(pszVersion, "1.1.0")) return true;
    if (pszRenderer == nullptr) return false;
    for (const char* pszName : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(pszRenderer, pszName) != nullptr) return true;
    }
    return false;
}

bool GLR_FlushDrawsAlongside(bool bSoftware, const char* pszRenderer, int nUsableCpus, const char* pszThreadsAsked)
{
    if (!bSoftware) return true;
    if (pszRenderer == nullptr || std::strstr(pszRenderer, "llvmpipe") == nullptr) return false;
    long nThreads = nUsableCpus > 1 ? nUsableCpus : 0;
    // An empty string is passed over because strtol would read nothing, stop at its end and give
    // 0, which means no threads. "0" does turn threads off, while "4x" or "-1" leaves the default.
    if (pszThreadsAsked != nullptr && *pszThreadsAsked != '\0') {
        char* pEnd = nullptr;
        const long nAsked = std::strtol(pszThreadsAsked, &pEnd, 10);
        // Read as the driver reads it: a number whole, else the default stands.
        if (pEnd != nullptr && *pEnd == '\0' && nAsked >= 0) nThreads = nAsked;
    }
    return nThreads > 0;
}

int GLR_UsableCpuCount()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
    // Reached when the affinity call fails. hardware_concurrency may answer 0 for unknown, hence
    // the floor of 1.
    return std::max(1, int(std::thread::hardware_concurrency()));
}
