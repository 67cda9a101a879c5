// The demo battlefield files (".ted") that the engagement briefing names: a path map of 100 x 80 cells
// of 200 world units (20000 x 16000) with a few obstacles, its node graph, a sky box, the plain's
// scenery objects, the castle's structures, the ground and the fog, and the terrain object database.
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "DemoCastleMeshes.h"
#include "DemoData.h"
#include "DemoFieldWater.h"
#include "DemoTerrainObjects.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "Math/Rect.h"
#include "System/File.h"

namespace {

constexpr int COLUMNS = 100;
constexpr int ROWS = 80;
constexpr int CELL = 200;
constexpr uint8_t FREE = 1;
const char* const CASTLE_PREFIX = "bttl_data_TerrainData_VRS_Castle";

struct SDemoBattlefield {
    const char* pszName;
    // -1: the battle draws the side; else the compass eighth from which side 1 deploys.
    int nDeployDirection;
    // Blocked cells besides the field's deep water, as rectangles of path-map cells (right and bottom excluded).
    std::initializer_list<CRect> obstacles;
    // The ground kind (1 dry, 2 the usual, 4 and 8 raise no dust) and the fog density (0: none).
    int nGroundKind = CBattlefieldInfo::DEFAULT_GROUND_KIND;
    float fFogDensity = 0.0f;
    // How the scene draws the fog: 0 thickening with the distance by the density, 2 linear over the fog range
    // (the battlefield's default, which reaches nothing of the field).
    int nFogMode = 2;
    // The scene's top-left corner of the field: the terrain tiles start there, and the structures and their
    // defence points are written as scene points, the field's points plus the corner.
    CPt2i sceneCorner{0, 0};
};

constexpr int EXPONENTIAL_FOG = 0;

// The castle's walls with a gate gap in the south wall.
const std::initializer_list<CRect> CASTLE_WALLS = {
    {75, 30, 90, 31}, {75, 31, 76, 42}, {89, 31, 90, 42}, {75, 42, 81, 43}, {84, 42, 90, 43}};

// A river from north to south with two fords (its water blocks the cells it covers); woods and ponds on the
// plains (the first with a short wall and a stream, in a fog that shortens sight to 0.8 and thickens with the
// distance on screen); a steep hill top; the castles, the first on dry ground that never gets rain and with its
// scene's field away from the scene's origin.
const SDemoBattlefield s_battlefields[] = {
    {"bttl_data_TerrainData_VRS_River1", -1, {}},
    {"bttl_data_TerrainData_VRS_Plain7_b", 0, {{30, 25, 35, 28}, {65, 50, 68, 56}, {45, 40, 46, 44}, {10, 65, 30, 66}},
     CBattlefieldInfo::DEFAULT_GROUND_KIND, 0.00012f, EXPONENTIAL_FOG},
    {"bttl_data_TerrainData_VRS_Plain1_Winter", 2, {{20, 15, 26, 18}, {75, 60, 79, 64}}},
    {"bttl_data_TerrainData_VRS_Hill4_b", 4, {{60, 35, 70, 42}}},
    {"bttl_data_TerrainData_VRS_CastleMimowa", 6, CASTLE_WALLS, 1, 0.0f, 2, {1000, 600}},
    {"bttl_data_TerrainData_VRS_Plain11_b", -1, {{20, 55, 26, 59}}},
    // The castles of the demo campaign's castle engagements: clan 2's capital and Fenwick.
    {"bttl_data_TerrainData_VRS_Castle_Genetic2", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleAzuchi", 6, CASTLE_WALLS},
    // Every other field the world map's engagements and castles may pick but the default one (an engagement on it
    // is settled on the map): the plains' and hills' woods and ponds in a few layouts, the rivers' water, the
    // castles' walls.
    {"bttl_data_TerrainData_VRS_Hill1", -1, {{60, 35, 70, 42}}},
    {"bttl_data_TerrainData_VRS_Hill5", -1, {{25, 20, 35, 30}, {62, 48, 70, 55}}},
    {"bttl_data_TerrainData_VRS_Hill6", -1, {{40, 30, 58, 38}}},
    {"bttl_data_TerrainData_VRS_Hill7", -1, {{15, 50, 24, 60}, {70, 18, 80, 26}}},
    {"bttl_data_TerrainData_VRS_Hill9", -1, {{60, 35, 70, 42}}},
    {"bttl_data_TerrainData_VRS_Hill10", -1, {{25, 20, 35, 30}, {62, 48, 70, 55}}},
    {"bttl_data_TerrainData_VRS_Hill4", -1, {{40, 30, 58, 38}}},
    {"bttl_data_TerrainData_VRS_Hill8", -1, {{15, 50, 24, 60}, {70, 18, 80, 26}}},
    {"bttl_data_TerrainData_VRS_Hill6_c", -1, {{60, 35, 70, 42}}},
    {"bttl_data_TerrainData_VRS_Hill5_b", -1, {{25, 20, 35, 30}, {62, 48, 70, 55}}},
    {"bttl_data_TerrainData_VRS_Hill6_d", -1, {{40, 30, 58, 38}}},
    {"bttl_data_TerrainData_VRS_Hill6_b", -1, {{15, 50, 24, 60}, {70, 18, 80, 26}}},
    {"bttl_data_TerrainData_VRS_Plain2", -1, {{20, 55, 26, 59}}},
    {"bttl_data_TerrainData_VRS_Plain3", -1, {{30, 25, 35, 28}, {65, 50, 68, 56}}},
    {"bttl_data_TerrainData_VRS_Plain4", -1, {{20, 15, 26, 18}, {75, 60, 79, 64}}},
    {"bttl_data_TerrainData_VRS_Plain6", -1, {{45, 12, 52, 16}, {12, 40, 16, 46}, {80, 62, 86, 66}}},
    {"bttl_data_TerrainData_VRS_Plain7", -1, {{20, 55, 26, 59}}},
    {"bttl_data_TerrainData_VRS_Plain8", -1, {{30, 25, 35, 28}, {65, 50, 68, 56}}},
    {"bttl_data_TerrainData_VRS_Plain1", -1, {{20, 15, 26, 18}, {75, 60, 79, 64}}},
    {"bttl_data_TerrainData_VRS_Plain9", -1, {{45, 12, 52, 16}, {12, 40, 16, 46}, {80, 62, 86, 66}}},
    {"bttl_data_TerrainData_VRS_Plain10", -1, {{20, 55, 26, 59}}},
    {"bttl_data_TerrainData_VRS_Plain11", -1, {{30, 25, 35, 28}, {65, 50, 68, 56}}},
    {"bttl_data_TerrainData_VRS_Plain8_b", -1, {{20, 15, 26, 18}, {75, 60, 79, 64}}},
    {"bttl_data_TerrainData_VRS_Plain5_Winter", -1, {{20, 55, 26, 59}}},
    {"bttl_data_TerrainData_VRS_Plain2_Winter", -1, {{30, 25, 35, 28}, {65, 50, 68, 56}}},
    {"bttl_data_TerrainData_VRS_Hill3_Winter", -1, {{40, 30, 58, 38}}},
    {"bttl_data_TerrainData_VRS_Plain5_Winter2", -1, {{45, 12, 52, 16}, {12, 40, 16, 46}, {80, 62, 86, 66}}},
    {"bttl_data_TerrainData_VRS_Hill5_Winter2", -1, {{60, 35, 70, 42}}},
    {"bttl_data_TerrainData_VRS_Hill5_Winter", -1, {{25, 20, 35, 30}, {62, 48, 70, 55}}},
    {"bttl_data_TerrainData_VRS_Hill4_b_Winter", -1, {{40, 30, 58, 38}}},
    {"bttl_data_TerrainData_VRS_River3", -1, {}},
    {"bttl_data_TerrainData_VRS_River1_Winter", -1, {}},
    {"bttl_data_TerrainData_VRS_CastleSunpu", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleKanoji", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_Castle_Genetic1", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleKiyosu", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleOkazaki", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleOdawara", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleTsutsujigasakiyakata", 6, CASTLE_WALLS},
    {"bttl_data_TerrainData_VRS_CastleKasugayama", 6, CASTLE_WALLS},
};

// The names the player reads on a battlefield's deployment map, by file name (the minimaps carry none: the battle
// turns them with the view).
struct SFieldName {
    const char* pszFile;
    const char16_t* pszName;
};
const SFieldName s_fieldNames[] = {
    {"bttl_data_TerrainDataDefault", u"Open Field"},
    {"bttl_data_TerrainData_VRS_River1", u"River Fords"},
    {"bttl_data_TerrainData_VRS_Plain7_b", u"Misty Plain"},
    {"bttl_data_TerrainData_VRS_Plain1_Winter", u"Winter Plain"},
    {"bttl_data_TerrainData_VRS_Hill4_b", u"Hill Top"},
    {"bttl_data_TerrainData_VRS_CastleMimowa", u"Mimowa Castle"},
    {"bttl_data_TerrainData_VRS_Plain11_b", u"Pond Meadow"},
    {"bttl_data_TerrainData_VRS_Castle_Genetic2", u"Hill Fort"},
    {"bttl_data_TerrainData_VRS_CastleAzuchi", u"Azuchi Castle"},
    {"bttl_data_TerrainData_VRS_Hill1", u"Long Ridge"},
    {"bttl_data_TerrainData_VRS_Hill5", u"Stony Rise"},
    {"bttl_data_TerrainData_VRS_Hill6", u"Pine Hill"},
    {"bttl_data_TerrainData_VRS_Hill7", u"Twin Knolls"},
    {"bttl_data_TerrainData_VRS_Hill9", u"Shepherd's Hill"},
    {"bttl_data_TerrainData_VRS_Hill10", u"Watch Hill"},
    {"bttl_data_TerrainData_VRS_Hill4", u"Crow Hill"},
    {"bttl_data_TerrainData_VRS_Hill8", u"Old Barrow"},
    {"bttl_data_TerrainData_VRS_Hill6_c", u"Pine Hill East"},
    {"bttl_data_TerrainData_VRS_Hill5_b", u"Stony Saddle"},
    {"bttl_data_TerrainData_VRS_Hill6_d", u"Pine Hill South"},
    {"bttl_data_TerrainData_VRS_Hill6_b", u"Pine Hill West"},
    {"bttl_data_TerrainData_VRS_Plain2", u"Rice Fields"},
    {"bttl_data_TerrainData_VRS_Plain3", u"Broad Meadow"},
    {"bttl_data_TerrainData_VRS_Plain4", u"Mill Plain"},
    {"bttl_data_TerrainData_VRS_Plain6", u"Crossroads"},
    {"bttl_data_TerrainData_VRS_Plain7", u"Grey Plain"},
    {"bttl_data_TerrainData_VRS_Plain8", u"Hamlet Fields"},
    {"bttl_data_TerrainData_VRS_Plain1", u"Wide Plain"},
    {"bttl_data_TerrainData_VRS_Plain9", u"Orchard Plain"},
    {"bttl_data_TerrainData_VRS_Plain10", u"Temple Fields"},
    {"bttl_data_TerrainData_VRS_Plain11", u"Marsh Edge"},
    {"bttl_data_TerrainData_VRS_Plain8_b", u"Hamlet Green"},
    {"bttl_data_TerrainData_VRS_Plain5_Winter", u"Frozen Fields"},
    {"bttl_data_TerrainData_VRS_Plain2_Winter", u"Snowy Paddies"},
    {"bttl_data_TerrainData_VRS_Hill3_Winter", u"Icy Ridge"},
    {"bttl_data_TerrainData_VRS_Plain5_Winter2", u"Frost Plain"},
    {"bttl_data_TerrainData_VRS_Hill5_Winter2", u"Snow Saddle"},
    {"bttl_data_TerrainData_VRS_Hill5_Winter", u"Snow Hill"},
    {"bttl_data_TerrainData_VRS_Hill4_b_Winter", u"Winter Hill Top"},
    {"bttl_data_TerrainData_VRS_River3", u"Three Fords"},
    {"bttl_data_TerrainData_VRS_River1_Winter", u"Frozen Fords"},
    {"bttl_data_TerrainData_VRS_CastleSunpu", u"Lakeside Castle"},
    {"bttl_data_TerrainData_VRS_CastleKanoji", u"Stone Castle"},
    {"bttl_data_TerrainData_VRS_Castle_Genetic1", u"Border Fort"},
    {"bttl_data_TerrainData_VRS_CastleKiyosu", u"Moat Castle"},
    {"bttl_data_TerrainData_VRS_CastleOkazaki", u"Riverbank Castle"},
    {"bttl_data_TerrainData_VRS_CastleOdawara", u"Sea Castle"},
    {"bttl_data_TerrainData_VRS_CastleTsutsujigasakiyakata", u"Valley Hall"},
    {"bttl_data_TerrainData_VRS_CastleKasugayama", u"Mountain Castle"},
};

const char* const SKY_NAMES[6] = {"bttl_tex_DemoSkyTop.bmp",   "bttl_tex_DemoSkyBottom.bmp",
                                  "bttl_tex_DemoSkyNorth.bmp", "bttl_tex_DemoSkySouth.bmp",
                                  "bttl_tex_DemoSkyEast.bmp",  "bttl_tex_DemoSkyWest.bmp"};

bool MakePathMap(CBattlePathController& controller, const SDemoBattlefield& field)
{
    if (!controller.Init(COLUMNS * CELL, ROWS * CELL, CELL, CELL, 0, false, 0)) return false;
    for (int x = 0; x < COLUMNS; ++x)
        for (int y = 0; y < ROWS; ++y) controller.SetCell(CPt2i(x, y), FREE);
    const std::span<const CRect> water = DEMO_GetFieldWater(field.pszName);
    std::vector<CRect> blocked(field.obstacles.begin(), field.obstacles.end());
    blocked.insert(blocked.end(), water.begin(), water.end());
    for (const CRect& rect : blocked)
        for (int x = rect.left; x < rect.right; ++x)
            for (int y = rect.top; y < rect.bottom; ++y) controller.SetCell(CPt2i(x, y), CPathMapInformation::CELL_BLOCKED);
    controller.BuildNodes(false, nullptr, nullptr);
    return true;
}

bool WriteBattlefield(const SDemoBattlefield& field)
{
    CBattlefieldInfo info;
    if (!MakePathMap(info.m_PathController, field) ||
        // Stored files hold a second controller, which the battle does not use: a small empty map.
        !info.m_SecondPathController.Init(2 * CELL, 2 * CELL, CELL, CELL, 0, false, 0))
        return DEMO_Fail("cannot make the path map of %s", field.pszName);
    for (int i = 0; i < 6; ++i) info.m_SkyBox.m_names[i] = SKY_NAMES[i];
    info.m_SkyBox.m_nSizeFactor = 2;
    info.m_nDefaultDeployDirection = field.nDeployDirection;
    info.m_nGroundKind = field.nGroundKind;
    info.m_fFogDensity = field.fFogDensity;
    info.m_nLightingInt3 = field.nFogMode;
    info.SetTerrainId(-1, field.pszName);
    const std::string name = field.pszName;
    DEMO_AddTerrainTiles(info, name.find("Winter") != std::string::npos, field.sceneCorner);
    DEMO_AddWaterBoxes(info, name, field.sceneCorner);
    if (name == "bttl_data_TerrainData_VRS_Plain7_b") DEMO_AddFieldObjects(info);
    if (name.rfind(CASTLE_PREFIX, 0) == 0 && !DEMO_AddCastleStructures(info, field.sceneCorner)) return false;
    const std::string path = std::string("terrain\\") + field.pszName + ".ted";
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    const bool bWritten = info.Write(file);
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

} // namespace

const char16_t* DEMO_GetBattlefieldName(std::string_view file)
{
    for (const SFieldName& field : s_fieldNames)
        if (file == field.pszFile) return field.pszName;
    return nullptr;
}

bool DEMO_WriteBattlefields()
{
    if (!DEMO_WriteTerrainObjectDB() || !DEMO_WriteWaterPictures() || !DEMO_WriteCastlePicture()) return false;
    for (const SDemoBattlefield& field : s_battlefields)
        if (!WriteBattlefield(field)) return false;
    return true;
}
