// datatool world: sets a campaign of a game folder on the world map headless, routes and supplies its
// armies and prints the geography's counts and a hash of what was built.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "CampaignRun.h"
#include "ArgParse.h"
#include "Commands.h"
#include "DataStructures/Graph.h"
#include "DataStructures/GraphEdgeList.h"
#include "DataStructures/NearbyVertexTable.h"
#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldInfluenceDisplay.h"
#include "MainCode/WorldMap/WrldSupply.h"
#include "Math/Pt2iList.h"
#include "System/Log.h"

namespace {

// Opens a campaign on the world map, plans a route and a supply path for its armies, computes the
// castles' supply and condenses the result into one line. WorldSummary counts cells, vertices and
// edges and feeds the grids, tables and army paths to a CFnvHash, so two runs can be compared by a
// single number. The overlay picture and the saved master list are optional and come after the
// summary. The line is printed last, so a failure in either leaves no result line.
const char* const WORLD_USAGE = "usage: datatool world GAMEFOLDER CAMPAIGN_ID [--overlay OUT.bmp] [--save-master]";

// FNV-1a over 64 bits; values go in as their little-endian bytes.
class CFnvHash {
public:
    // The XOR comes before the multiplication, as FNV-1a requires; the unsigned product wraps at
    // 64 bits.
    void Byte(uint8_t n) { m_nHash = (m_nHash ^ n) * 0x100000001B3ULL; }
    // Shifting out the bytes, lowest first, makes the hash independent of the machine's byte
    // order. The unsigned copy keeps negative values well defined: -1 goes in as four bytes of
    // 0xFF.
    void Int(int32_t n)
    {
        const uint32_t u = static_cast<uint32_t>(n);
        for (int b = 0; b < 32; b += 8) Byte(static_cast<uint8_t>(u >> b));
    }
    uint64_t Get() const { return m_nHash; }

private:
    // The standard 64-bit FNV starting value; another start would change every hash.
    uint64_t m_nHash = 0xCBF29CE484222325ULL;
};

// An empty overlay path means that no picture is wanted.
struct SWorldOptions {
    long nCampaignId = -1;
    std::string overlay;
    bool bSaveMaster = false;
};

// Accepts the options in any order after the two fixed arguments. On false the reason has been
// printed, and the caller adds the usage line.
bool WorldParseOptions(int argc, char** argv, SWorldOptions& options)
{
    if (argc < 2) return DATATOOL_Fail("%d arguments given: 2 or more expected", argc) == 0;
    if (!DATATOOL_ArgLong("CAMPAIGN_ID", argv[1], -1, 2147483647L, options.nCampaignId)) return false;
    // The file name after --overlay is consumed by the extra ++i. The second test for --overlay is
    // reached only when it is the last argument and so has no file.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--save-master") == 0)
            options.bSaveMaster = true;
        else if (std::strcmp(argv[i], "--overlay") == 0 && i + 1 < argc)
            options.overlay = argv[++i];
        else if (std::strcmp(argv[i], "--overlay") == 0)
            return DATATOOL_Fail("--overlay takes a file") == 0;
        else
            return DATATOOL_Fail("unknown option '%s': --overlay or --save-master", argv[i]) == 0;
    }
    return true;
}

// Goes row by row; the order of the cells is part of the hash.
void HashGrid(CFnvHash& hash, const CPathMapInformation& grid)
{
    for (int y = 0; y < grid.GetRows(); ++y)
        for (int x = 0; x < grid.GetColumns(); ++x) hash.Byte(grid.GetCell(CPt2i(x, y)));
}

// Adds up the lengths of the vertices' edge lists, so an edge listed at both of its ends counts
// twice. A vertex without a list adds nothing.
int CountEdges(const CGraph& graph)
{
    int nEdges = 0;
    for (const auto& [nId, position] : graph.GetPositions())
        if (const CGraphEdgeList* pEdges = graph.GetEdgeList(nId)) nEdges += static_cast<int>(pEdges->size());
    return nEdges;
}

// Passable cells of the grid that reach no highway vertex.
int CountDetached(const CPathMapInformation& grid)
{
    const CNearbyVertexTable& table = grid.GetNearbyVertices();
    int nDetached = 0;
    // The table is indexed by cell number, row after row: with 100 columns, cell 250 is x 50, y 2.
    // The loop stops at the shorter of table and grid, and a negative vertex means none was found.
    for (int c = 0; c < table.GetCount() && c < grid.GetColumns() * grid.GetRows(); ++c)
        if (table.GetVertex(c) < 0 && grid.GetCell(CPt2i(c % grid.GetColumns(), c / grid.GetColumns())) <
                                          CPathMapInformation::CELL_BLOCKED_HARD)
            ++nDetached;
    return nDetached;
}

std::string WorldSummary(CDDModeWrld& mode, int nRouted)
{
    CCampaignData& campaign = *mode.GetCampaignData();
    CPathMapInformation& land = campaign.m_LandPathMap;
    CPathMapInformation& sea = campaign.m_SeaPathMap;
    const CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    int nLandOpen = 0, nSeaOpen = 0, nBlack = 0;
    // Each land cell is counted as either open or black, so the two add up to the whole grid. The
    // sea is read at the land's coordinates, which takes both grids to be the same size.
    for (int y = 0; y < land.GetRows(); ++y)
        for (int x = 0; x < land.GetColumns(); ++x) {
            const uint8_t nLand = land.GetCell(CPt2i(x, y));
            (nLand < CPathMapInformation::CELL_BLOCKED_HARD ? nLandOpen : nBlack) += 1;
            nSeaOpen += sea.GetCell(CPt2i(x, y)) < CPathMapInformation::CELL_BLOCKED_HARD ? 1 : 0;
        }
    // The order in which values are fed below is part of the result. Moving, adding or dropping a
    // step changes the hash for unchanged data, and older hashes can no longer be compared.
    CFnvHash hash;
    HashGrid(hash, land);
    HashGrid(hash, sea);
    for (int y = 0; y < map.GetRows(); ++y)
        for (int x = 0; x < map.GetColumns(); ++x) hash.Int(map.GetCellCode(CPt2i(x, y)));
    for (const CPathMapInformation* pGrid : {&land, &sea})
        for (int c = 0; c < pGrid->GetNearbyVertices().GetCount(); ++c)
            hash.Int(pGrid->GetNearbyVertices().GetVertex(c));
    for (int k = 0; k < map.GetCityCount(); ++k)
        for (int c = 0; c < map.GetCellCount(); ++c) hash.Int(map.GetMoveCostByIndex(k, c));
    for (int c = 0; c < map.GetCellCount(); ++c) hash.Int(map.GetNearestCityIndex(c));
    // Paths and TempIds go in as the planning left them, so this summary must come after the
    // routing and supply steps.
    for (const CWorldArmy* pArmy : campaign.m_ArmyList) {
        for (const CPt2i& point : pArmy->m_Path) {
            hash.Int(point.x);
            hash.Int(point.y);
        }
        for (int n : pArmy->m_TempIds) hash.Int(n);
    }
    // Ample for the fixed text, thirteen ints and sixteen hash digits; snprintf would cut a longer
    // line rather than overrun the buffer.
    char szLine[512];
    std::snprintf(szLine, sizeof szLine,
                  "world %d %d land_open=%d sea_open=%d black=%d waypoints=%d land_vertices=%d land_edges=%d "
                  "sea_vertices=%d sea_edges=%d detached=%d harbours=%d routed=%d hash=%016llx",
                  land.GetColumns(), land.GetRows(), nLandOpen, nSeaOpen, nBlack,
                  land.GetCellLinks().GetCount(), land.GetGraph().GetVertexCount(),
                  CountEdges(land.GetGraph()), sea.GetGraph().GetVertexCount(), CountEdges(sea.GetGraph()),
                  CountDetached(land) + CountDetached(sea),
                  static_cast<int>(mode.GetGeography().GetHarbours().size()), nRouted,
                  static_cast<unsigned long long>(hash.Get()));
    return szLine;
}

// The overlay picture is loaded first because the influence map is drawn into it. A failed load or
// drawing returns false before anything is written to the path.
bool SaveOverlay(const CCampaignData& campaign, const std::string& path)
{
    CMyImage tiles;
    CMyImage overlay;
    if (FAILED(tiles.LoadBmp(FILE_GetFileName(2876).c_str())) ||
        FAILED(overlay.LoadBmp(FILE_GetFileName(2332).c_str())))
        return false;
    CWrldInfluenceDisplay display;
    return display.UpdateInfluenceMap(overlay, tiles, campaign.m_InfluenceMap, campaign.m_NationList,
                                      campaign.m_nPlayerNationID, CWrldInfluenceDisplay::DISPLAY_INFLUENCE) &&
           !FAILED(overlay.Save(path.c_str()));
}

} // namespace

int DATATOOL_World(int argc, char** argv)
{
    SWorldOptions options;
    if (!WorldParseOptions(argc, argv, options)) return DATATOOL_Fail("%s", WORLD_USAGE);
    // The overlay's path is taken before the folder changes.
    if (!options.overlay.empty()) options.overlay = std::filesystem::absolute(options.overlay).string();
    const std::unique_ptr<CDDModeWrld> pMode = DATATOOL_OpenWorldMap(argv[0], options.nCampaignId);
    if (!pMode) return 1;
    CDDModeWrld& mode = *pMode;
    CCampaignData& campaign = *mode.GetCampaignData();
    int nRouted = 0;
    // Counts the armies for which ReplanArmyPath reports success; this is the "routed" figure.
    for (CWorldArmy* pArmy : campaign.m_ArmyList)
        if (mode.GetGeography().ReplanArmyPath(*pArmy)) ++nRouted;
    // A separate loop, so that supply is worked out only after every army has been through the
    // routing.
    for (CWorldArmy* pArmy : campaign.m_ArmyList) mode.GetGeography().ComputeSupplyPath(*pArmy);
    CWrldSupply::ComputeAllCastleSupply(campaign, -1);
    // Built before the overlay and the save, so the hash describes the map without any effect of
    // those two steps.
    std::string line = WorldSummary(mode, nRouted);
    if (!options.overlay.empty() && !SaveOverlay(campaign, options.overlay)) {
        LOG_Close();
        return DATATOOL_Fail("the overlay '%s' could not be drawn or written", options.overlay.c_str());
    }
    if (options.bSaveMaster) {
        if (!mode.SaveCampaign(CDDModeWrld::FILEID_MASTER_LIST)) {
            LOG_Close();
            return DATATOOL_Fail("the master list could not be saved (result.txt says why)");
        }
        // Added only after a successful save, so a line without "saved=" means that none was asked
        // for.
        line += " saved=" + std::to_string(mode.GetSavedCampaignCount());
    }
    std::printf("%s\n", line.c_str());
    LOG_Close();
    return 0;
}
