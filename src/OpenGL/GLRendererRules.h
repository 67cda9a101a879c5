// GLR_ functions: the OpenGL renderer's decisions that need no context: display-mode choice,
// texture sides, texture pages and the software-driver test.
#pragma once

#include <cstdint>
#include <vector>

#include "Math/Pt2i.h"
#include "Math/Rect.h"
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

// Where a picture lands on a texture page: the page (counted from 0) and its top-left texel.
struct SGLPagePlace {
    int nPage = 0;
    int x = 0;
    int y = 0;
};

// Pictures of the sizes given (each at least 1 x 1) packed in rows onto square-limited pages of at most
// nPageSide texels a side: every picture starts on a multiple of 4 (compressed blocks never hold two
// pictures) with at least nGutter empty texels (a multiple of 4) between it and its neighbours and the
// page's edges. Pages are as small as powers of two allow; a picture wider or higher than a page allows
// gets a page of its own, as large as it needs. Places follow the sizes' order; pageSizes gets
// (width, height) per page.
void GLR_PackPages(const std::vector<CPt2i>& sizes, int nPageSide, int nGutter, std::vector<SGLPagePlace>& places,
                   std::vector<CPt2i>& pageSizes);

// True for a generic software OpenGL: the old system rasteriser (vendor "Microsoft Corporation",
// version "1.1.0") or one of Mesa's software rasterisers (named by the renderer string).
bool GLR_IsGenericSoftwareDriver(const char* pszVendor, const char* pszVersion, const char* pszRenderer);

// The anisotropy textures are filtered with: the driver's maximum where the option is on and the driver
// rasterises in hardware, else 1 (none). A software rasteriser filters anisotropically texel by texel, at
// several times the cost of a whole frame without it, whatever the degree.
float GLR_AnisotropyDegree(bool bOptionOn, float fDriverMax, bool bSoftware);

// The minification filter a texture is drawn with, given the one its material asks for (a GL filter): where the
// material blends the two nearest mipmap levels, each filtered linearly, a software rasteriser filters the nearest
// level alone. Blending levels samples every texel twice; on a software rasteriser that costs a third of the
// battle's soldiers' drawing, for a step seen only where a figure's size crosses a level. Nearest texels of two
// levels stay as asked: a software rasteriser draws them no faster from one level (its magnification filter
// differs then). Hardware draws as asked.
int GLR_DrawnMinFilter(int nFilter, bool bSoftware);

// The part of a tile of a 32-bit picture (blue, green, red, alpha; nPitch bytes a row) that its texels of any
// alpha fill, grown by nMargin texels on each side and kept within the tile: a quad over the rest of the tile
// draws nothing the alpha test lets through. The whole tile when none of its texels has any alpha.
CRect GLR_DrawnPart(const uint8_t* pPixels, int nPitch, const CRect& tile, int nMargin);

// Whether the driver starts drawing what a frame has issued so far on a flush, beside the thread that issues the
// rest: a hardware driver does, and llvmpipe does when it has rasteriser threads (LP_NUM_THREADS, given as
// pszThreadsAsked, else one a usable CPU where there are more than one). Mesa's other software rasterisers, and
// llvmpipe without threads, draw in the issuing thread: a flush there draws what came so far at once, and the
// frame's pixels go through the caches once for each part flushed rather than once, tile by tile.
bool GLR_FlushDrawsAlongside(bool bSoftware, const char* pszRenderer, int nUsableCpus, const char* pszThreadsAsked);

// The CPUs this process may run on (its affinity), at least 1.
int GLR_UsableCpuCount();
