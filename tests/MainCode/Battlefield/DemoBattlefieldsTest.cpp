// Loads each battlefield of the demo data (the folder named by TORVASK_DEMO_DATA, written by
// makedemodata) as the engagement briefing does. Skipped without the variable.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Engine3D/Mesh.h"
#include "Engine3D/ObjLoader.h"
#include "Graphics/Image.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/TerrainObjRecord.h"
#include "Math/Geometry.h"
#include "Math/MathUtil.h"
#include "Platform/PathResolver.h"

namespace {

using DemoBattlefieldsTest = CDemoDataFolderTest<>;

} // namespace

TEST_F(DemoBattlefieldsTest, EachBattlefieldOfTheBriefingLoads)
{
    const struct {
        const char* pszName;
        int nDirection;
        bool bCastle;
        CPt2i blockedCell;
    } cases[] = {
        {"bttl_data_TerrainData_VRS_River1", -1, false, {49, 10}},
        {"bttl_data_TerrainData_VRS_Plain7_b", 0, false, {32, 26}},
        {"bttl_data_TerrainData_VRS_Plain1_Winter", 2, false, {22, 16}},
        {"bttl_data_TerrainData_VRS_Hill4_b", 4, false, {65, 38}},
        {"bttl_data_TerrainData_VRS_CastleMimowa", 6, true, {75, 35}},
        {"bttl_data_TerrainData_VRS_Plain11_b", -1, false, {22, 57}},
        {"bttl_data_TerrainData_VRS_Castle_Genetic2", 6, true, {75, 35}},
        {"bttl_data_TerrainData_VRS_CastleAzuchi", 6, true, {75, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CBattlefield field;
        ASSERT_TRUE(field.Init(c.pszName));
        EXPECT_EQ(field.GetBounds(), CRect(0, 0, 20000, 16000));
        EXPECT_EQ(field.GetCellSize(), 200);
        EXPECT_EQ(field.GetDefaultDeployDirection(), c.nDirection);
        EXPECT_EQ(field.GetWeather(), 5);
        EXPECT_EQ(field.IsCastleBattlefield(), c.bCastle);
        const CBattlePathController& controller = field.GetBattlefieldInfo().m_PathController;
        EXPECT_GT(controller.GetGraph().GetVertexCount(), 0);
        EXPECT_FALSE(controller.IsCellPassable(c.blockedCell));
        EXPECT_TRUE(controller.IsCellPassable(CPt2i(5, 5)));
    }
}

namespace {

// Deep water on a map picture: blue well above red and green.
bool IsWaterColour(uint32_t n)
{
    const int r = int(n & 0xFF), g = int((n >> 8) & 0xFF), b = int((n >> 16) & 0xFF);
    return b > r + 60 && b > g + 30;
}

} // namespace

// The river of River Fords shows on its deployment map and its minimap exactly where its path map blocks the
// cells (its deep water), and nowhere else; its fords, passable, show in another colour across it.
TEST_F(DemoBattlefieldsTest, RiverFordsMapPicturesShowTheRiverWhereThePathMapBlocksIt)
{
    const char* const pszField = "bttl_data_TerrainData_VRS_River1";
    CBattlefield field;
    ASSERT_TRUE(field.Init(pszField));
    const CBattlePathController& controller = field.GetBattlefieldInfo().m_PathController;
    const struct {
        std::string path;
        // The rows of the picture's lettering, left out.
        int nLetteringTop, nLetteringBottom;
    } pictures[] = {
        {std::string("images\\tctc\\tctc_") + pszField + ".bmp", 406, 440},
        {std::string("Images\\bttl\\mapdata\\") + pszField + "Minimap.bmp", 0, 0},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.path);
        CMyImage map;
        ASSERT_TRUE(SUCCEEDED(map.LoadBmp(PLAT_ResolvePath(picture.path.c_str()).c_str())));
        const int w = map.GetWidth(), h = map.GetHeight();
        int nWater = 0, nFord = 0, nWrong = 0;
        for (int y = 2; y < h - 2; ++y) {
            if (y >= picture.nLetteringTop && y < picture.nLetteringBottom) continue;
            for (int x = 2; x < w - 2; ++x) {
                // The cell under the pixel's middle.
                const CPt2i cell((2 * x + 1) * 20000 / (2 * w) / 200, (2 * y + 1) * 16000 / (2 * h) / 200);
                const bool bBlocked = !controller.IsCellPassable(cell);
                const bool bWater = IsWaterColour(map.GetPixelColour(x, y));
                nWater += bWater;
                nWrong += bWater != bBlocked;
                // A ford: a passable cell between two stretches of the river, unlike the ground beside it.
                const bool bBetween = !controller.IsCellPassable(CPt2i(cell.x, cell.y - 4)) &&
                                      !controller.IsCellPassable(CPt2i(cell.x, cell.y + 4));
                nFord += !bBlocked && bBetween && map.GetPixelColour(x, y) != map.GetPixelColour(x - w / 4, y);
            }
        }
        EXPECT_GT(nWater, (h - 4) * w / 100) << "the river is missing";
        EXPECT_GT(nFord, 0);
        EXPECT_EQ(nWrong, 0);
    }
}

// The battle turns the minimap with the view: a minimap picture shows its field in a few flat colours (frame,
// ground, grid, water, ford) and carries no lettering, which would stand on its head when the view looks south.
TEST_F(DemoBattlefieldsTest, MinimapsCarryNoLettering)
{
    for (const char* pszField : {"bttl_data_TerrainDataDefault", "bttl_data_TerrainData_VRS_River1",
                                 "bttl_data_TerrainData_VRS_Plain7_b", "bttl_data_TerrainData_VRS_CastleAzuchi"}) {
        SCOPED_TRACE(pszField);
        CMyImage map;
        const std::string path = std::string("Images\\bttl\\mapdata\\") + pszField + "Minimap.bmp";
        ASSERT_TRUE(SUCCEEDED(map.LoadBmp(PLAT_ResolvePath(path.c_str()).c_str())));
        std::set<uint32_t> colours;
        for (int y = 0; y < map.GetHeight(); ++y)
            for (int x = 0; x < map.GetWidth(); ++x) colours.insert(map.GetPixelColour(x, y));
        EXPECT_LE(colours.size(), 5u);
    }
}

// The castles' walls, gate, keep, platform, posts, ladder and banners are shaped meshes with the castle's picture,
// not plain blocks: more faces than a box's twelve, vertices at several heights; and each keeps the ground box of
// its record's rectangle, so that the cells it blocks stay those of its place.
TEST_F(DemoBattlefieldsTest, CastlePiecesAreShapedAndTexturedWithinTheirRectangles)
{
    for (const char* pszField : {"bttl_data_TerrainData_VRS_CastleMimowa", "bttl_data_TerrainData_VRS_CastleAzuchi",
                                 "bttl_data_TerrainData_VRS_Castle_Genetic2"}) {
        CBattlefield field;
        ASSERT_TRUE(field.Init(pszField)) << pszField;
        const CTerrainObjRecordList& records = field.GetBattlefieldInfo().m_TerrainObjRecords;
        int nPieces = 0;
        for (int i = 0; i < records.GetCount(); ++i) {
            const CTerrainObjRecord& record = *records.GetAt(i);
            if (!record.m_pMeshInfo || record.m_Rects.empty()) continue;
            const std::string& name = record.m_pMeshInfo->m_MeshName;
            SCOPED_TRACE(std::string(pszField) + " " + name);
            ++nPieces;
            CMesh mesh;
            ASSERT_TRUE(CObjLoader().LoadObj(&mesh, 0, PLAT_ResolvePath(("terrain\\" + name).c_str()).c_str()));
            EXPECT_GT(mesh.GetFaceCount(), 12);
            const std::vector<CVec3f>& vertices = mesh.GetFrame(0)->m_vertices;
            CVec3f vMin, vMax;
            MATH_GetBoundingBox(int(vertices.size()), vertices.data(), vMin, vMax);
            const CRect& rect = *record.m_Rects.begin();
            EXPECT_EQ(MATH_RoundF(vMax.x - vMin.x), rect.GetWidth());
            EXPECT_EQ(MATH_RoundF(vMax.z - vMin.z), rect.GetHeight());
            std::set<int> heights;
            for (const CVec3f& v : vertices) heights.insert(MATH_RoundF(v.y));
            EXPECT_GE(heights.size(), 3u);
            CMyImage picture;
            EXPECT_TRUE(SUCCEEDED(picture.LoadBmp(
                PLAT_ResolvePath(("terrain\\" + record.m_pMeshInfo->m_TextureName).c_str()).c_str())));
        }
        EXPECT_GE(nPieces, 15) << pszField;
    }
}

// Faces show from one side only, the one from which their corners run counter-clockwise: a camp's tent shows every
// face from outside (wound away from its middle), and a flag's pole and cloth show from both sides.
TEST_F(DemoBattlefieldsTest, CampsAndFlagsShowTheirFacesFromOutside)
{
    const auto normal = [](const CMesh& mesh, const CFace& face) {
        const std::vector<CVec3f>& v = mesh.GetFrame(0)->m_vertices;
        const CVec3f a = v[size_t(face.m_anVertex[0])], b = v[size_t(face.m_anVertex[1])];
        const CVec3f c = v[size_t(face.m_anVertex[2])];
        return std::pair{(b - a).Cross(c - a), (1.0f / 3.0f) * (a + b + c)};
    };
    for (const char* pszTent : {"MeshObjCamp_CampS_00.obj", "MeshObjCamp_CampN_00.obj"}) {
        SCOPED_TRACE(pszTent);
        CMesh mesh;
        const std::string path = PLAT_ResolvePath((std::string("terrain\\") + pszTent).c_str());
        ASSERT_TRUE(CObjLoader().LoadObj(&mesh, 0, path.c_str()));
        EXPECT_GE(mesh.GetFaceCount(), 5);
        for (const CFace& face : mesh.GetFaces()) {
            const auto [n, centre] = normal(mesh, face);
            EXPECT_GT(n.Dot(centre - CVec3f(0.0f, 10.0f, 0.0f)), 0.0f);
        }
    }
    CMesh flag;
    ASSERT_TRUE(CObjLoader().LoadObj(&flag, 0, PLAT_ResolvePath("terrain\\MeshObjFlag_BigFlag1_00.obj").c_str()));
    int nFront = 0, nBack = 0;
    for (const CFace& face : flag.GetFaces()) (normal(flag, face).first.z >= 0.0f ? nFront : nBack) += 1;
    EXPECT_GT(nBack, 0);
    EXPECT_EQ(nFront, nBack);
}
