// The water of the demo battlefields: each river field's river runs from the north edge to the south edge through
// the field's middle, deep but for its fords; the 3D view draws it as water boxes, the map pictures paint it.
#include "DemoFieldWater.h"

#include <memory>
#include <string>

#include "DemoData.h"
#include "Engine3D/WaterBox.h"
#include "Graphics/Image.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"

// A named namespace: the maker is built in batches, and these helpers' names are common ones.
namespace demo_field_water {

// The demo fields: 100 x 80 path cells of 200 field units.
constexpr int CELL = 200;
constexpr int FIELD_WIDTH = 100 * CELL;
constexpr int FIELD_HEIGHT = 80 * CELL;
// The surfaces lie a little above the flat ground (height 0), the fords' as high as the deep water's.
constexpr float WATER_HEIGHT = 4.0f;
const char* const WATER_PICTURE = "bttl_tex_DemoWater.bmp";
const char* const FORD_PICTURE = "bttl_tex_DemoFord.bmp";

struct SFieldWater {
    const char* pszField;
    std::initializer_list<CRect> deep;
    std::initializer_list<CRect> fords;
};

const SFieldWater s_water[] = {
    {"bttl_data_TerrainData_VRS_River1",
     {{49, 0, 51, 20}, {49, 24, 51, 55}, {49, 59, 51, 80}},
     {{49, 20, 51, 24}, {49, 55, 51, 59}}},
    {"bttl_data_TerrainData_VRS_River1_Winter",
     {{49, 0, 51, 20}, {49, 24, 51, 55}, {49, 59, 51, 80}},
     {{49, 20, 51, 24}, {49, 55, 51, 59}}},
    {"bttl_data_TerrainData_VRS_River3",
     {{49, 0, 51, 15}, {49, 19, 51, 38}, {49, 42, 51, 62}, {49, 66, 51, 80}},
     {{49, 15, 51, 19}, {49, 38, 51, 42}, {49, 62, 51, 66}}},
};

const SFieldWater* FindWater(std::string_view field)
{
    for (const SFieldWater& water : s_water)
        if (field == water.pszField) return &water;
    return nullptr;
}

bool InCells(const std::initializer_list<CRect>& rects, int x, int y)
{
    for (const CRect& r : rects)
        if (x >= r.left * CELL && x < r.right * CELL && y >= r.top * CELL && y < r.bottom * CELL) return true;
    return false;
}

void AddBox(CBattlefieldInfo& info, const CRect& cells, const CPt2i& corner, const char* pszPicture)
{
    auto pBox = std::make_unique<CWaterBox>();
    pBox->m_area = CFloatRect(float(corner.x + cells.left * CELL), float(corner.y + cells.top * CELL),
                              float(corner.x + cells.right * CELL), float(corner.y + cells.bottom * CELL));
    pBox->m_fHeight = WATER_HEIGHT;
    // The picture once over the box (the water's material clamps): it is drawn long for the long stretches.
    pBox->m_textureRect = CFloatRect(0.0f, 0.0f, 1.0f, 1.0f);
    pBox->m_texture = pszPicture;
    info.m_WaterBoxes.Add(std::move(pBox));
}

} // namespace demo_field_water

std::span<const CRect> DEMO_GetFieldWater(std::string_view field)
{
    using namespace demo_field_water;
    const SFieldWater* pWater = FindWater(field);
    if (pWater == nullptr) return {};
    return {pWater->deep.begin(), pWater->deep.size()};
}

EDemoFieldLook DEMO_GetFieldLook(std::string_view field, int x, int y)
{
    using namespace demo_field_water;
    const SFieldWater* pWater = FindWater(field);
    if (pWater == nullptr) return EDemoFieldLook::GROUND;
    if (InCells(pWater->deep, x, y)) return EDemoFieldLook::WATER;
    if (InCells(pWater->fords, x, y)) return EDemoFieldLook::FORD;
    return EDemoFieldLook::GROUND;
}

EDemoFieldLook DEMO_GetMapLook(std::string_view field, int x, int y, int nWidth, int nHeight)
{
    using namespace demo_field_water;
    // The pixel's middle on the field.
    return DEMO_GetFieldLook(field, (2 * x + 1) * FIELD_WIDTH / (2 * nWidth),
                             (2 * y + 1) * FIELD_HEIGHT / (2 * nHeight));
}

uint32_t DEMO_GetFieldLookColour(EDemoFieldLook look, uint32_t nGround)
{
    using namespace demo_field_water;
    switch (look) {
    case EDemoFieldLook::WATER: return DEMO_Rgb(40, 90, 170);
    case EDemoFieldLook::FORD: return DEMO_Rgb(170, 150, 100);
    case EDemoFieldLook::GROUND: break;
    }
    return nGround;
}

void DEMO_AddWaterBoxes(CBattlefieldInfo& info, std::string_view field, const CPt2i& corner)
{
    using namespace demo_field_water;
    const SFieldWater* pWater = FindWater(field);
    if (pWater == nullptr) return;
    for (const CRect& cells : pWater->deep) AddBox(info, cells, corner, WATER_PICTURE);
    for (const CRect& cells : pWater->fords) AddBox(info, cells, corner, FORD_PICTURE);
}

bool DEMO_WriteWaterPictures()
{
    using namespace demo_field_water;
    // Deep water: blue with light ripples running along the river; the ford: gravel with shallow water
    // across it. The pictures stretch over their boxes (a ford 400 x 800, a stretch up to 6200 long).
    const auto water = DEMO_Draw(32, 256, [](int x, int y) {
        const int n = ((x * 5 + y * 3) ^ (y / 4 * 7)) % 13;
        const bool bRipple = n == 0 || (x % 11 == 3 && y % 9 < 5);
        return bRipple ? DEMO_Rgb(110, 165, 230) : DEMO_Rgb(50 + n, 110 + n, 195 + n);
    });
    const auto ford = DEMO_Draw(32, 64, [](int x, int y) {
        const int n = ((x * 7 + y * 13) ^ (x * y)) % 11;
        const bool bShallow = (y / 3 + x / 8) % 5 == 0;
        if (bShallow) return DEMO_Rgb(120, 160, 190);
        return n == 0 ? DEMO_Rgb(110, 95, 70) : DEMO_Rgb(165 + n, 145 + n, 100 + n);
    });
    return DEMO_Save(std::string("terrain\\") + WATER_PICTURE, water) &&
           DEMO_Save(std::string("terrain\\") + FORD_PICTURE, ford);
}
