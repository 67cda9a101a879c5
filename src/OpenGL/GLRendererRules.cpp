// GLR_ functions: the OpenGL renderer's decisions that need no context: display-mode choice,
// texture sides and the software-driver test.
#include "OpenGL/GLRendererRules.h"

#include <cstring>

#include "Math/IntList.h"

SGLModeChoice GLR_ChooseDisplayModes(const std::vector<SPlatDisplayMode>& modes, int nDesktopRefresh,
                                     const CIntList& depths, int nWidth, int nHeight)
{
    SGLModeChoice choice;
    for (const SPlatDisplayMode& mode : modes) {
        if (mode.nWidth != nWidth || mode.nHeight != nHeight) continue;
        if (!depths.Contains(mode.nBitsPerPixel) || mode.nRefreshRate > nDesktopRefresh) continue;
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
    int nResult = 2;
    while (nResult < nSide && nResult < (1 << 30)) nResult *= 2;
    return nResult;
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
