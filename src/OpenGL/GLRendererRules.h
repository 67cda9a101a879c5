// GLR_ functions: the OpenGL renderer's decisions that need no context: display-mode choice,
// texture sides and the software-driver test.
#pragma once

#include <vector>

#include "Platform/Window.h"

class CIntList;

struct SGLModeChoice {
    bool bFound = false;
    // Deepest mode, then the highest refresh rate; the first found wins ties.
    SPlatDisplayMode best;
    // Shallowest mode, then the lowest refresh rate.
    SPlatDisplayMode minimum;
};

// Among the modes of the size whose depth is in the list and whose refresh rate does not exceed
// the desktop's, the best and the minimum.
SGLModeChoice GLR_ChooseDisplayModes(const std::vector<SPlatDisplayMode>& modes, int nDesktopRefresh,
                                     const CIntList& depths, int nWidth, int nHeight);

// The smallest power of two, at least 2, not below nSide.
int GLR_TextureSide(int nSide);

// True for a generic software OpenGL: the old system rasteriser (vendor "Microsoft Corporation",
// version "1.1.0") or one of Mesa's software rasterisers (named by the renderer string).
bool GLR_IsGenericSoftwareDriver(const char* pszVendor, const char* pszVersion, const char* pszRenderer);
