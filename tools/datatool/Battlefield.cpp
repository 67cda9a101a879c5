// datatool battlefield: reads a battlefield file (".ted") and prints its version, terrain id, size,
// deployment direction, weather, ground and fog, and the counts of what it holds.
#include <cstdio>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "System/File.h"

namespace {

// The battlefield's name: the file name without its folder and extension.
std::string NameOf(const std::string& path)
{
    // Both kinds of slash count as separators, whatever the platform. For "maps/field.v2.ted" the
    // name starts at 5 and the last dot is at 13, which gives the 8 characters "field.v2".
    const size_t nStart = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
    const size_t nDot = path.rfind('.');
    // A dot before the start of the name belongs to a folder: in "maps.old/field" the dot at 4
    // lies before the start at 9, so the whole rest, "field", is the name.
    return path.substr(nStart, nDot == std::string::npos || nDot < nStart ? std::string::npos : nDot - nStart);
}

void Print(const CBattlefieldInfo& info, const std::string& name)
{
    const CBattlePathController& controller = info.m_PathController;
    // The size is not read from a field of its own but worked out from the path grid: 100 columns
    // of width 32 give 3200.
    const int nWidth = controller.GetColumns() * controller.GetCellSize().width;
    const int nHeight = controller.GetRows() * controller.GetCellSize().height;
    int nCellSize = 0;
    // When no grid cell size is found for these measures, 0 is printed instead.
    const bool bGrid = CBattlefield::FindCellSize(nWidth, nHeight, nCellSize);
    // A scratch object takes the id that follows from the file name, so it can be printed beside
    // the stored id without changing the info that was read.
    CBattlefieldInfo named;
    named.SetTerrainId(-1, name.c_str());
    std::printf("version %d\n", info.m_nVersion);
    std::printf("terrain id %d (stored %d)\n", named.m_nTerrainId, info.m_nTerrainId);
    std::printf("size %d x %d, path cells %d x %d, grid cell size %d\n", nWidth, nHeight, controller.GetColumns(),
                controller.GetRows(), bGrid ? nCellSize : 0);
    std::printf("deploy direction %d, weather %d\n", int(info.m_nDefaultDeployDirection), int(info.m_nWeather));
    std::printf("ground %d, fog density %g, fog start %g\n", int(info.m_nGroundKind), double(info.m_fFogDensity),
                double(info.m_fFogStart));
    std::printf("objects %d, structures %d, nodes %d, meshes %d, water boxes %d, detail textures %d\n",
                info.m_TerrainObjRecords.GetCount(), info.m_Structures.GetCount(),
                controller.GetGraph().GetVertexCount(), info.m_Meshes.GetCount(), info.m_WaterBoxes.GetCount(),
                info.m_DetailTextures.GetCount());
}

} // namespace

int DATATOOL_Battlefield(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 1)) return DATATOOL_Fail("usage: datatool battlefield FILE.ted");
    CFile file;
    if (!file.Open(argv[0], "rb")) return DATATOOL_Fail("'%s' could not be opened", argv[0]);
    CBattlefieldInfo info;
    if (!info.Read(file)) return DATATOOL_Fail("'%s' is broken (result.txt says why)", argv[0]);
    // A successful Read must also use up the file; leftover bytes mean that its layout is not what
    // the reader took it for, so nothing is printed.
    if (file.GetBytesLeft() != 0)
        return DATATOOL_Fail("'%s' holds %u bytes after the battlefield", argv[0], file.GetBytesLeft());
    Print(info, NameOf(argv[0]));
    return 0;
}
