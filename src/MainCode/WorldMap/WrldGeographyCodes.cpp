// CWrldGeography: the cell codes of the influence map, with road and light-blue cells tagged by their region.
#include "MainCode/WorldMap/WrldGeography.h"

#include <algorithm>
#include <string>

#include "Graphics/Image.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldUndefinedColours.h"
#include "System/Log.h"

namespace {

constexpr int GEOGRAPHY_CODES_FILEID_PATH_MAP = 2333;
constexpr int CODE_ROAD = 15;
constexpr int CODE_LIGHT_BLUE = 29;
constexpr int FIRST_TAGGED_CODE = 14;
constexpr int LAST_TAGGED_CODE = 59;
constexpr int LAST_REGION = 13;
constexpr int LAST_BAND_PASS = 5001;

bool IsTagged(int nCode) { return nCode >= FIRST_TAGGED_CODE && nCode <= LAST_TAGGED_CODE; }

// The nearest untagged code along the four bands beside the cell, or -1. Pass k looks at
// (x + j, y - 1), then (x + j, y + 1), (x - 1, y + j) and (x + 1, y + j) for j = -k .. k - 1, each
// clamped into the grid. The cells of pass k - 1 were untagged-free, and codes do not change during
// one search, so pass k need only look at its two new offsets j = -k and j = k - 1 in each band (for
// k = 1 they are all of them); once
// every band is clamped at both ends no pass brings a new cell.
int FindRegion(const CWrldInfluenceMap& map, int x, int y)
{
    const int nColumns = map.GetColumns();
    const int nRows = map.GetRows();
    auto code = [&](int cx, int cy) {
        return map.GetCellCode(CPt2i(std::clamp(cx, 0, nColumns - 1), std::clamp(cy, 0, nRows - 1)));
    };
    const int nLastPass = std::min(LAST_BAND_PASS, std::max(nColumns, nRows) + 1);
    for (int k = 1; k <= nLastPass; ++k) {
        const int anOffsets[2] = {-k, k - 1};
        for (int nBand = 0; nBand < 4; ++nBand)
            for (const int j : anOffsets) {
                const int nCode = nBand == 0   ? code(x + j, y - 1)
                                  : nBand == 1 ? code(x + j, y + 1)
                                  : nBand == 2 ? code(x - 1, y + j)
                                               : code(x + 1, y + j);
                if (nCode >= 0 && !IsTagged(nCode)) return nCode;
            }
    }
    return -1;
}

} // namespace

void CWrldGeography::InitInfMapTerrainTypes(CWrldInfluenceMap& map) const
{
    CMyImage pathMap;
    const std::string path = FILE_MapFileName(FILE_GetFileName(GEOGRAPHY_CODES_FILEID_PATH_MAP));
    pathMap.LoadBmp(path.c_str());
    // The file's colours without a cell code, told above any threshold (each pixel's own line lies below the
    // default).
    SWrldUndefinedColours undefined;
    const int nHeight = pathMap.GetHeight();
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < pathMap.GetWidth(); ++x)
            if (GetCellCodeOf(pathMap.GetPixelColour(x, y), y, nHeight) < 0)
                undefined.Add(x, y, pathMap.GetPixelColour(x, y));
    undefined.Report(path.c_str(), "cell code 1");
    InitInfMapTerrainTypes(pathMap, map);
}

void CWrldGeography::InitInfMapTerrainTypes(const CMyImage& pathMap, CWrldInfluenceMap& map) const
{
    const int nHeight = pathMap.GetHeight();
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < pathMap.GetWidth(); ++x) {
            int nCode = GetCellCodeOf(pathMap.GetPixelColour(x, y), y, nHeight);
            if (nCode < 0) {
                LOG_Write(LOG_LEVEL_WARNING,
                          "CDDModeWrld::InitPathfinder Data() - undefined color found in color map at pixel (%d, %d)\n",
                          x, y);
                nCode = 1;
            }
            map.SetCellCode(CPt2i(x, y), nCode);
        }
    for (int y = 0; y < map.GetRows(); ++y)
        for (int x = 0; x < map.GetColumns(); ++x) {
            const int nCode = map.GetCellCode(CPt2i(x, y));
            if (nCode != CODE_ROAD && nCode != CODE_LIGHT_BLUE) continue;
            const int nRegion = FindRegion(map, x, y);
            if (nRegion < 0 || nRegion > LAST_REGION) continue;
            map.SetCellCode(CPt2i(x, y), (nCode == CODE_ROAD ? 14 : 28) + nRegion);
        }
}
