// Demo world map: the 345 x 205 cell path map with every colour, terrain and highway maps, the big
// background, the colour conversion table, the image sets as purple placeholders of their cell grids,
// the demo campaign's fleet and move targets, a master list of two campaigns and the move-cost tables.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "DataStructures/PathMapInformation.h"
#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

constexpr int WORLD_COLUMNS = 345;
constexpr int WORLD_ROWS = 205;
constexpr int WORLD_CELL = 15;
constexpr int PORT_CASTLE_ID = 2;

constexpr uint32_t WorldRgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

const char* const WORLD_MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
const char* const PATH_MAP = "data\\wrld\\CampaignLong\\wrld_data_BigLandPathmap15.bmp";
const char* const HIGHWAY_LAND = "data\\wrld\\CampaignLong\\wrld_data_BigLandHighwaymap15Land.bmp";
const char* const HIGHWAY_SEA = "data\\wrld\\CampaignLong\\wrld_data_BigLandHighwaymap15Sea.bmp";
const char* const TERRAIN_SUMMER = "data\\wrld\\CampaignLong\\wrld_data_TerrainMap.bmp";
const char* const TERRAIN_WINTER = "data\\wrld\\CampaignLong\\wrld_data_TerrainMapWinter.bmp";
const char* const BACKGROUND = "images\\wrld\\CampaignLong\\wrld_bkgnd_big.bmp";
const char* const CASTLE_NAMES = "images\\wrld\\wrld_icon_castleNames.bmp";
const char* const MOVE_COST_FORMAT = "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable%d.tbl";
const char* const COST_IMAGES = "demo_world_cost%d.bmp";

const uint32_t PLAIN = WorldRgb(25, 123, 48);
// The clans' colours by colour id: the colour conversions' targets and the colour plates' faces.
const uint32_t CLAN_COLOURS[18] = {
    WorldRgb(200, 30, 30),   WorldRgb(240, 140, 20),  WorldRgb(240, 220, 40),  WorldRgb(40, 200, 170),
    WorldRgb(40, 70, 210),   WorldRgb(150, 41, 204),  WorldRgb(240, 130, 190), WorldRgb(130, 80, 40),
    WorldRgb(60, 220, 230),  WorldRgb(30, 30, 30),    WorldRgb(245, 245, 245), WorldRgb(40, 170, 50),
    WorldRgb(90, 110, 50),   WorldRgb(50, 190, 190),  WorldRgb(170, 70, 40),   WorldRgb(140, 170, 120),
    WorldRgb(220, 200, 160), WorldRgb(160, 200, 240)};
const uint32_t BLACK = WorldRgb(0, 0, 0);
// The pictures the world map turns from purple into each clan's colour when it loads them.
const char* const RECOLOURED_FOLDER = "images\\wrld\\ColoredNationImages\\";
// Pictures drawn as they are: a muted grey-brown that is no clan's colour.
const uint32_t STAND_IN = WorldRgb(120, 110, 90);
const uint32_t SEA_SHADES[5] = {WorldRgb(0, 84, 166), WorldRgb(0, 64, 128), WorldRgb(0, 44, 88), WorldRgb(0, 37, 73), WorldRgb(0, 22, 44)};

// A rectangle of cells [x0, x1) x [y0, y1) painted in one colour, in order (later ones on top).
struct SDemoArea {
    int x0, y0, x1, y1;
    uint32_t nColour;
};

// The sea west of the middle, with harbours on its west shore by the port castle (north of the castle's
// name) and coast cells of both other colours on its north and south shores; small patches of every
// other colour, a road, a river and a black blob; a black margin. The patches stay small: every patch
// of other costs makes the move-cost floods correct more cells.
const SDemoArea AREAS[] = {
    {40, 110, 46, 116, WorldRgb(199, 178, 153)},  {300, 175, 306, 181, WorldRgb(153, 134, 117)},
    {260, 70, 266, 76, WorldRgb(163, 211, 156)},  {160, 135, 166, 141, WorldRgb(230, 149, 71)},
    {205, 30, 209, 36, WorldRgb(117, 76, 36)},    {209, 30, 213, 36, WorldRgb(89, 89, 89)},
    {213, 30, 217, 36, WorldRgb(130, 123, 0)},    {209, 32, 211, 34, WorldRgb(230, 230, 230)},
    {230, 100, 231, 110, WorldRgb(125, 167, 217)}, {150, 120, 160, 121, WorldRgb(237, 28, 36)},
    {60, 170, 64, 174, BLACK},
    {120, 49, 126, 50, WorldRgb(255, 255, 0)},    {120, 100, 126, 101, WorldRgb(225, 225, 0)},
    {97, 56, 98, 62, WorldRgb(255, 162, 0)},
};
constexpr int SEA_X0 = 98, SEA_Y0 = 50, SEA_X1 = 141, SEA_Y1 = 100;
constexpr int MARGIN = 2;

// Ships sail the lightest blue only: the deeper blues are small patches in the middle of the sea.
uint32_t SeaShade(int x, int y)
{
    const int dx = x - (SEA_X0 + SEA_X1) / 2;
    const int dy = y - (SEA_Y0 + SEA_Y1) / 2;
    if (dx < 0 || dx >= 8 || dy < 0 || dy >= 2) return SEA_SHADES[0];
    return SEA_SHADES[1 + dx / 2];
}

bool InSea(int x, int y) { return x >= SEA_X0 && x < SEA_X1 && y >= SEA_Y0 && y < SEA_Y1; }

CMyImage WorldMakePathMap()
{
    CMyImage map;
    map.Create(WORLD_ROWS, WORLD_COLUMNS, WORLD_COLUMNS * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < WORLD_ROWS; ++y)
        for (int x = 0; x < WORLD_COLUMNS; ++x) map.SetPixel(x, y, InSea(x, y) ? SeaShade(x, y) : PLAIN);
    for (const SDemoArea& area : AREAS)
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x) map.SetPixel(x, y, area.nColour);
    for (int y = 0; y < WORLD_ROWS; ++y)
        for (int x = 0; x < WORLD_COLUMNS; ++x)
            if (x < MARGIN || y < MARGIN || x >= WORLD_COLUMNS - MARGIN || y >= WORLD_ROWS - MARGIN) map.SetPixel(x, y, BLACK);
    return map;
}

bool SaveImage(const std::string& path, const CMyImage& image)
{
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(image.Save(FILE_MapFileName(path).c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// Terrain types by path colour: sea and black 0, mountains 3, forests 2, the rest 1.
bool WriteTerrainMaps(const CMyImage& pathMap)
{
    const uint32_t summer[4] = {BLACK, WorldRgb(28, 238, 63), WorldRgb(226, 28, 238), WorldRgb(239, 195, 42)};
    const uint32_t winter[4] = {BLACK, WorldRgb(149, 184, 22), WorldRgb(179, 87, 73), WorldRgb(222, 155, 0)};
    CMyImage maps[2];
    for (int n = 0; n < 2; ++n) maps[n].Create(WORLD_ROWS, WORLD_COLUMNS, WORLD_COLUMNS * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < WORLD_ROWS; ++y)
        for (int x = 0; x < WORLD_COLUMNS; ++x) {
            const SWrldPathColour* pRow = CWrldGeography::FindPathColour(pathMap.GetPixelColour(x, y));
            int nType = 1;
            if (!pRow || pRow->nLandCost == 255 || pRow->nSeaCost == 1 || pRow->nColour == SEA_SHADES[1]) nType = 0;
            if (pRow && pRow->bMountain) nType = 3;
            if (pRow && pRow->nColour == WorldRgb(163, 211, 156)) nType = 2;
            if (InSea(x, y)) nType = 0;
            maps[0].SetPixel(x, y, summer[nType]);
            maps[1].SetPixel(x, y, winter[nType]);
        }
    return SaveImage(TERRAIN_SUMMER, maps[0]) && SaveImage(TERRAIN_WINTER, maps[1]);
}

// Highway vertices: a land vertex every 20 cells where a land army may stand, a sea vertex every 8
// cells of open sea.
bool WriteHighwayMaps(const CMyImage& pathMap)
{
    CMyImage maps[2];
    for (int n = 0; n < 2; ++n) {
        maps[n].Create(WORLD_ROWS, WORLD_COLUMNS, WORLD_COLUMNS * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < WORLD_ROWS; ++y) std::memset(maps[n].GetRow(y), 0, static_cast<size_t>(WORLD_COLUMNS) * 3);
    }
    for (int y = 10; y < WORLD_ROWS; y += 20)
        for (int x = 10; x < WORLD_COLUMNS; x += 20) {
            const SWrldPathColour* pRow = CWrldGeography::FindPathColour(pathMap.GetPixelColour(x, y));
            if (pRow && pRow->nLandCost < 8 && !InSea(x, y)) maps[0].SetPixel(x, y, WorldRgb(255, 255, 255));
        }
    for (int y = SEA_Y0 + 4; y < SEA_Y1; y += 8)
        for (int x = SEA_X0 + 4; x < SEA_X1; x += 8) maps[1].SetPixel(x, y, WorldRgb(255, 255, 255));
    return SaveImage(HIGHWAY_LAND, maps[0]) && SaveImage(HIGHWAY_SEA, maps[1]);
}

// The background painted over the grid at one pixel per map unit, with fields round the castles of the campaign.
bool WriteBackground(const CMyImage& pathMap)
{
    CCampaignDataList list;
    if (!list.ReadFile(WORLD_MASTER_LIST_PATH, nullptr) || !list.FindByID(0))
        return DEMO_Fail("cannot read back %s", WORLD_MASTER_LIST_PATH);
    std::vector<CPt2i> castles;
    for (const CCastle* pCastle : list.FindByID(0)->m_CastleList) castles.push_back(pCastle->GetPosition());
    CMyImage background;
    if (!DEMO_PaintWorldBackground(pathMap, WORLD_CELL, background)) return false;
    DEMO_PaintFarmland(pathMap, WORLD_CELL, castles, background);
    return SaveImage(BACKGROUND, background);
}

// "Purple to <name>" for each colour but purple: the purple and its shade turned into the colour.
bool WriteColourConversions()
{
    const uint32_t* colours = CLAN_COLOURS;
    const int32_t nPurple = CWrldClanColors::SOURCE_PURPLE;
    const int32_t nShade = (nPurple >> 1) & 0x7F7F7F;
    CColorConversionDB table;
    for (int c = 0; c < 18; ++c) {
        if (c == CWrldClanColors::COLOUR_PURPLE) continue;
        const int32_t nTo = static_cast<int32_t>(colours[c]);
        CColorConversion entry;
        entry.Set("Purple", GAME_GetColourName(c), {nPurple, nShade}, {nTo, (nTo >> 1) & 0x7F7F7F});
        table.Add(entry);
    }
    if (!DEMO_PrepareFile(COLORCONV_FILE_NAME)) return false;
    CFile file;
    if (!file.Open(COLORCONV_FILE_NAME, "wb") || !table.Write(file) || !file.Close())
        return DEMO_Fail("cannot write %s", COLORCONV_FILE_NAME);
    return true;
}

// A clan flag's cell: two bands of colours of its own, split across, down or aslant by its number, so that
// no two flags of 0 to 62 look alike.
uint32_t FlagPixel(int nFlag, int x, int y, int nWidth, int nHeight)
{
    const uint32_t nFirst = WorldRgb(60 + nFlag * 53 % 190, 60 + nFlag * 97 % 190, 60 + nFlag * 29 % 190);
    const uint32_t nSecond = WorldRgb(250 - nFlag * 71 % 190, 250 - nFlag * 37 % 190, 250 - nFlag * 113 % 190);
    const int nSplit = nFlag / 21;
    const bool bSecond = nSplit == 0 ? y >= nHeight / 2 : nSplit == 1 ? x >= nWidth / 2 : x * nHeight + y * nWidth >= nWidth * nHeight;
    return bSecond ? nSecond : nFirst;
}

// The flag number of "...NationFlag%.3d.bmp" and its "Mini" and "-big" sizes (-1 for any other path) and the colour id of a colour plate
// "...NationFlagBkgnd%sMini.bmp" (-1 for any other).
int FlagNumberOf(const std::string& path)
{
    const std::string stem = "cmn_btn_NationFlag";
    const size_t nAt = path.rfind(stem);
    if (nAt == std::string::npos || path.size() < nAt + stem.size() + 7) return -1;
    const std::string tail = path.substr(nAt + stem.size());
    const std::string suffix = tail.substr(3);
    if ((suffix != ".bmp" && suffix != "Mini.bmp" && suffix != "-big.bmp") || !std::isdigit(static_cast<unsigned char>(tail[0])) ||
        !std::isdigit(static_cast<unsigned char>(tail[1])) || !std::isdigit(static_cast<unsigned char>(tail[2])))
        return -1;
    return std::stoi(tail.substr(0, 3));
}
int PlateColourOf(const std::string& path)
{
    const std::string stem = "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd";
    for (int c = 0; c < 18; ++c)
        if (path == stem + GAME_GetColourName(c) + "Mini.bmp") return c;
    return -1;
}

// The colour of an image set's cell in column nColumn: purple only where the map recolours the picture
// into the clans' colours; the territory sheet and the harbours' anchors keep one column per colour; any other
// picture a plain stand-in.
uint32_t ImageSetCellColour(const std::string& path, int nId, int nColumn)
{
    if (nId == 2406 && nColumn < 18) return CLAN_COLOURS[nColumn];
    if (nId == 2739 && nColumn >= 1 && nColumn <= 18) return CLAN_COLOURS[nColumn - 1];
    if (path.rfind(RECOLOURED_FOLDER, 0) == 0) return static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
    return STAND_IN;
}

// The harbour's mark: a small anchor in the cell's colour, see-through round it, so that the coast and the names
// beside it show between its strokes.
bool AnchorCovers(int x, int y)
{
    const bool bRing = (y <= 1 && (x == 4 || x == 7)) || (y == 0 && (x == 5 || x == 6));
    const bool bShank = (x == 5 || x == 6) && y >= 2 && y <= 10;
    const bool bStock = y == 4 && x >= 3 && x <= 8;
    const bool bArms = (y == 10 && x >= 3 && x <= 8) || (y == 9 && (x == 2 || x == 9)) || (y == 8 && (x == 1 || x == 10));
    return bRing || bShank || bStock || bArms;
}

// The figure a picture shows, if any.
enum class EFigure { None, Castle, Army, ImperialArmy, Boat };
EFigure FigureOf(const std::string& path)
{
    if (path.rfind("images\\wrld\\wrld_icon_city_", 0) == 0) return EFigure::Castle;
    if (path.rfind(RECOLOURED_FOLDER, 0) != 0) return EFigure::None;
    if (path.find("SeaSymbol") != std::string::npos || path.find("NavyShip") != std::string::npos) return EFigure::Boat;
    if (path.find("ImperialArmySymbol") != std::string::npos) return EFigure::ImperialArmy;
    if (path.find("ArmySymbol") != std::string::npos) return EFigure::Army;
    return EFigure::None;
}

// The figure's colour at a cell's pixel (0 for the colour key), or -1 for a picture without a figure.
int64_t FigurePixel(EFigure eFigure, int nRow, int nColumn, int x, int y)
{
    switch (eFigure) {
    case EFigure::Army: return DEMO_ArmyFigurePixel(nRow, nColumn, x, y, false);
    case EFigure::ImperialArmy: return DEMO_ArmyFigurePixel(nRow, nColumn, x, y, true);
    case EFigure::Boat: return DEMO_BoatPixel(x, y);
    case EFigure::Castle:   // a picture of its own for each city (DEMO_WriteCityIcon)
    case EFigure::None: break;
    }
    return -1;
}

// A round dot's cover at a pixel of a cell: whole inside, smoothed over its edge's pixel, none at the corners.
uint8_t DotAlpha(int x, int y, int nCell)
{
    const double dMid = nCell / 2.0, dRadius = nCell * 0.4;
    const double d = std::hypot(x + 0.5 - dMid, y + 0.5 - dMid) - dRadius;
    return static_cast<uint8_t>(std::lround(std::clamp(0.5 - d, 0.0, 1.0) * 255.0));
}

// Every image set's picture: cells with a black colour key at the top left, the territory sheet in cells
// of a grid cell and the overlay as large as the map. The clan flags and the colour plates are cells of
// their own: each flag its bands, each plate its colour, whole to their corners in 32-bit pictures with no
// key pixel (the map draws them without a colour key, other screens with one: an opaque 32-bit picture
// shows the same everywhere). Soldiers and boats are drawn figures; each city's castle is a picture of its
// own (DEMO_WriteCityIcon).
bool WriteImageSets()
{
    std::set<std::string> written;
    bool bOk = true;
    CDDModeWrld::ListImageSets([&](const std::string& path, int nId, int nRows, int nColumns) {
        if (!bOk || path.empty() || !written.insert(path).second) return;
        const EFigure eFigure = FigureOf(path);
        if (eFigure == EFigure::Castle) {
            bOk = DEMO_WriteCityIcon(path, nId - 3, nColumns);
            return;
        }
        int nCellWidth = 12, nCellHeight = 12;
        if (nId == 2406) nCellWidth = nCellHeight = WORLD_CELL;
        // The big flags stand alone in the city status area: a flag that reads there.
        if (path.size() > 8 && path.compare(path.size() - 8, 8, "-big.bmp") == 0) {
            nCellWidth = 36;
            nCellHeight = 24;
        }
        if (nId == 2405) {
            nCellWidth = WORLD_COLUMNS * WORLD_CELL;
            nCellHeight = WORLD_ROWS * WORLD_CELL;
        }
        const int nFlag = FlagNumberOf(path);
        const int nPlate = PlateColourOf(path);
        const bool bWhole = nFlag >= 0 || nPlate >= 0;
        // The tile sheet's cells are also the movement range's markers: round dots, see-through round them. The
        // territory overlay copies the cells' colours alone, whole as before.
        const bool bDots = nId == 2406;
        const int nBytes = bWhole || bDots ? 4 : 3;
        CMyImage picture;
        const int nWidth = nCellWidth * nColumns;
        picture.Create(nCellHeight * nRows, nWidth, nWidth * nBytes, nBytes == 4 ? IMAGE_FORMAT_BGRA32 : IMAGE_FORMAT_BGR24);
        for (int y = 0; y < picture.GetHeight(); ++y) {
            uint8_t* pRow = picture.GetRow(y);
            for (int x = 0; x < nWidth; ++x) {
                uint32_t nColour = ImageSetCellColour(path, nId, x / nCellWidth);
                if (nFlag >= 0) nColour = FlagPixel(nFlag, x % nCellWidth, y % nCellHeight, nCellWidth, nCellHeight);
                if (nPlate >= 0) nColour = CLAN_COLOURS[nPlate];
                const int64_t nFigure =
                    FigurePixel(eFigure, y / nCellHeight, x / nCellWidth, x % nCellWidth, y % nCellHeight);
                if (nFigure >= 0) nColour = static_cast<uint32_t>(nFigure);
                if (nId == 2739 && !AnchorCovers(x % nCellWidth, y % nCellHeight)) nColour = 0;
                if (nId == 2405 || (!bWhole && x % nCellWidth == 0 && y % nCellHeight == 0)) nColour = 0;
                uint8_t* pPixel = pRow + x * nBytes;
                pPixel[0] = static_cast<uint8_t>(nColour >> 16);
                pPixel[1] = static_cast<uint8_t>(nColour >> 8);
                pPixel[2] = static_cast<uint8_t>(nColour);
                if (bWhole) pPixel[3] = 0xFF;
                if (bDots) pPixel[3] = DotAlpha(x % nCellWidth, y % nCellHeight, nCellWidth);
            }
        }
        bOk = SaveImage(path, picture);
    });
    return bOk;
}

CPt2i CellCentre(int x, int y) { return CPt2i(x * WORLD_CELL + WORLD_CELL / 2, y * WORLD_CELL + WORLD_CELL / 2); }

// Every castle stands on a land cell off the coast.
bool CheckCastles(const CCampaignData& campaign, const CMyImage& pathMap)
{
    for (const CCastle* pCastle : campaign.m_CastleList) {
        const CPt2i cell(pCastle->GetPosition().x / WORLD_CELL, pCastle->GetPosition().y / WORLD_CELL);
        const uint32_t nColour = pathMap.GetPixelColour(cell.x, cell.y);
        const int nCode = CWrldGeography::GetCellCodeOf(nColour, cell.y, WORLD_ROWS);
        if (nCode < 0 || nCode >= 42)
            return DEMO_Fail("castle %d stands on the cell (%d, %d) of code %d", pCastle->m_nId, cell.x, cell.y, nCode);
    }
    return true;
}

// A fleet in the port castle's harbour, led by the castle's general, and a move target for every army.
void AddFleetAndTargets(CCampaignData& campaign)
{
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (pArmy->m_nKind == CWorldArmy::KIND_FLEET) {
            pArmy->m_ptTarget = CellCentre(125, 90);
            continue;
        }
        const CCastle* pHome = pArmy->m_pBaseCastle;
        const CCastle* pGoal = pHome && pHome->GetNation() ? pHome->GetNation()->m_Castles.GetNth(2) : nullptr;
        pArmy->m_ptTarget = (pGoal ? pGoal->GetPosition() : pArmy->GetPosition()) + CPt2i(30, 30);
    }
    // One army marches across the map, over the highways.
    if (CWorldArmy* pFirst = campaign.m_ArmyList.GetFirst()) pFirst->m_ptTarget = CPt2i(4330, 2530);
    CCastle* pPort = campaign.m_CastleList.FindByID(PORT_CASTLE_ID);
    CWorldArmy* pFleet = campaign.CreateNewWorldArmy(-1);
    pFleet->m_nKind = CWorldArmy::KIND_FLEET;
    pFleet->m_pBaseCastle = pPort;
    pFleet->m_Position = pFleet->m_ptDestination = CellCentre(SEA_X0, 60);
    pFleet->m_ptTarget = CellCentre(125, 90);
    pFleet->m_nStatus = 5;
    pFleet->m_bPlaced = 1;
    pFleet->m_nSupplies = 200;
    if (CPerson* pGeneral = pPort->m_Generals.GetNth(1)) {
        pPort->m_Generals.Remove(pGeneral, false);
        pFleet->AddPerson(pGeneral, true, false);
    }
    pPort->m_ArmiesHome.Add(pFleet);
}

// Flooded over the demo map's land grid by the game's own loader; no cache but the master file stays.
bool WriteMoveCostTables(CCampaignData& campaign, const CMyImage& pathMap)
{
    CWrldGeography geography;
    CPathMapInformation& land = campaign.m_LandPathMap;
    CPathMapInformation sea;
    sea.Init(WORLD_COLUMNS * WORLD_CELL, WORLD_ROWS * WORLD_CELL, WORLD_CELL, WORLD_CELL, 2, true, 16);
    geography.InitPathfinder(pathMap, land, sea, "demo_world_waypoints.lst");
    CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    map.Init(&land, &campaign.m_NationList, &campaign.m_CastleList);
    if (!DEMO_PrepareFile(MOVE_COST_FORMAT)) return false;
    const bool bOk = geography.InitMoveCostTables(map, land, FILE_MapFileName(MOVE_COST_FORMAT), COST_IMAGES, 0);
    PLAT_DeleteFile("demo_world_waypoints.lst");
    for (int k = 0; k < map.GetCityCount(); ++k) {
        char szPath[64];
        std::snprintf(szPath, sizeof szPath, COST_IMAGES, k);
        PLAT_DeleteFile(szPath);
    }
    return bOk || DEMO_Fail("the move-cost tables could not be made");
}

// The cities' name plates: one row per city id (row id - 1), the name in light letters on a dark plate. The map
// shrinks them as it zooms out: the letters are large enough to read still at the middle zoom.
bool WriteCastleNames(const CCampaignData& campaign)
{
    constexpr int PLATE_WIDTH = 190, PLATE_HEIGHT = 30, PLATE_ROWS = 37;
    constexpr SDemoPen PLATE_PEN = {"DejaVuSans-Bold.ttf", 20, 0x00C8F0FF, 0x00101010};
    auto pPlates = DEMO_Draw(PLATE_WIDTH, PLATE_HEIGHT * PLATE_ROWS, [](int x, int y) {
        const int cy = y % PLATE_HEIGHT;
        const bool bEdge = x == 0 || cy == 0 || x == PLATE_WIDTH - 1 || cy == PLATE_HEIGHT - 1;
        return bEdge ? DEMO_Rgb(90, 70, 40) : DEMO_Rgb(40, 32, 24);
    });
    if (!pPlates) return DEMO_Fail("cannot make the cities' name plates");
    for (const CCastle* pCastle : campaign.m_CastleList) {
        if (!pCastle || pCastle->m_nId < 1 || pCastle->m_nId > PLATE_ROWS) continue;
        const std::string name = pCastle->GetName().GetBuffer();
        const SDemoBox box = {2, (pCastle->m_nId - 1) * PLATE_HEIGHT + 1, PLATE_WIDTH - 4, PLATE_HEIGHT - 2};
        if (!DEMO_DrawText(*pPlates, box, PLATE_PEN, std::u16string(name.begin(), name.end()))) return false;
    }
    return DEMO_Save(CASTLE_NAMES, pPlates);
}

bool WriteCampaigns(const CMyImage& pathMap)
{
    CCampaignDataList list;
    if (!list.ReadFile(WORLD_MASTER_LIST_PATH, nullptr) || !list.FindByID(0))
        return DEMO_Fail("cannot read back %s", WORLD_MASTER_LIST_PATH);
    CCampaignData& campaign = *list.FindByID(0);
    if (!CheckCastles(campaign, pathMap)) return false;
    AddFleetAndTargets(campaign);
    if (!list.WriteFile(WORLD_MASTER_LIST_PATH)) return DEMO_Fail("cannot write %s", WORLD_MASTER_LIST_PATH);
    // Campaign 1 is campaign 0 read back under the next id.
    CCampaignDataList copy;
    if (!copy.ReadFile(WORLD_MASTER_LIST_PATH, nullptr) || copy.empty()) return DEMO_Fail("cannot read back the list");
    CCampaignData* pCopy = *copy.begin();
    copy.Remove(pCopy->m_nCampaignID, false);
    pCopy->m_nCampaignID = 1;
    DEMO_ShapeScreenCampaign(*pCopy);
    DEMO_ShapeArmyPanelCampaign(*pCopy);
    DEMO_ShapeTreatyCampaign(*pCopy);
    DEMO_ShapePalaceCampaign(*pCopy);
    list.Add(pCopy);
    if (!list.WriteFile(WORLD_MASTER_LIST_PATH)) return DEMO_Fail("cannot write %s", WORLD_MASTER_LIST_PATH);
    return WriteCastleNames(campaign) && WriteMoveCostTables(campaign, pathMap);
}

} // namespace

uint32_t DEMO_ClanColour(int nColourId)
{
    return nColourId >= 0 && nColourId < static_cast<int>(std::size(CLAN_COLOURS)) ? CLAN_COLOURS[nColourId] : BLACK;
}

bool DEMO_WriteWorld()
{
    const CMyImage pathMap = WorldMakePathMap();
    return SaveImage(PATH_MAP, pathMap) && WriteTerrainMaps(pathMap) && WriteHighwayMaps(pathMap) &&
           WriteBackground(pathMap) && WriteColourConversions() && WriteImageSets() && DEMO_WriteArmyMarks() && DEMO_WriteMapMarks() &&
           DEMO_WriteArmySelection() && DEMO_WriteWorldClouds() &&
           WriteCampaigns(pathMap);
}
