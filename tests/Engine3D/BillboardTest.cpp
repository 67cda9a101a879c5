// Tests of CBillboard, CBillboardInst and their containers: tile grids, tiles from image shrink
// data, tile indices and look-ups.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Engine/ImageShrinkData.h"
#include "Engine3D/BillboardInstList.h"
#include "Engine3D/BillboardInstMap.h"
#include "Engine3D/BillboardList.h"
#include "Graphics/Image.h"
#include "Platform/TempFolder.h"

namespace {

CMyImage MakePicture(int nWidth, int nHeight)
{
    CMyImage picture;
    EXPECT_EQ(picture.Create(nHeight, nWidth, nWidth * 4, IMAGE_FORMAT_BGRA32), S_OK);
    return picture;
}

void ExpectRect(const CFloatRect& r, float l, float t, float rr, float b)
{
    EXPECT_FLOAT_EQ(r.left, l);
    EXPECT_FLOAT_EQ(r.top, t);
    EXPECT_FLOAT_EQ(r.right, rr);
    EXPECT_FLOAT_EQ(r.bottom, b);
}

} // namespace

TEST(BillboardTest, TileIndexCountsRowsThenColumnsFromTheFirstTile)
{
    CBillboard sheet;
    ASSERT_TRUE(sheet.BuildGrid(8, 4, MakePicture(256, 128)));
    sheet.m_nFirstTile = 16;
    sheet.m_nSingleTile = 0;
    // Row 2, column 3 of an 8-column grid is tile 2 * 8 + 3 = 19, the same cell the texture
    // rectangles and the renderer's tile textures number.
    EXPECT_EQ(sheet.GetTileIndex(3, 2), 16 + 19);
    EXPECT_EQ(sheet.GetCellIndex(3, 2), 19);
    sheet.m_nSingleTile = 1;
    EXPECT_EQ(sheet.GetTileIndex(3, 2), 16);
    EXPECT_EQ(sheet.GetCellIndex(8, 0), -1);
    EXPECT_EQ(sheet.GetCellIndex(0, 4), -1);
    EXPECT_EQ(sheet.GetCellIndex(-1, 0), -1);
    CBillboard empty;
    EXPECT_EQ(empty.GetCellIndex(0, 0), -1) << "a sheet without tiles has no cell";
}

TEST(BillboardTest, GridTilesAndTextureRectangles)
{
    CBillboard sheet;
    ASSERT_TRUE(sheet.BuildGrid(4, 2, MakePicture(256, 128)));
    ASSERT_EQ(sheet.GetTileCount(), 8);
    EXPECT_EQ(sheet.GetTileRect(5), CRect(0, 0, 64, 64));
    ExpectRect(sheet.GetTextureRect(5), 0.25f, 1.0f, 0.5f, 0.5f);
    ExpectRect(sheet.GetTextureRect(2), 0.5f, 0.5f, 0.75f, 0.0f);
    EXPECT_FALSE(sheet.BuildGrid(0, 2, MakePicture(256, 128))) << "no division by an empty grid";
    EXPECT_FALSE(sheet.BuildGrid(4, 2, CMyImage()));
    EXPECT_FALSE(sheet.BuildGrid(70000, 1, MakePicture(256, 128)));
    EXPECT_EQ(sheet.GetTileCount(), 8) << "a refused grid leaves the sheet as it was";
    CTempFolder folder;
    EXPECT_FALSE(sheet.BuildGrid(1, 1, (folder / "missing.bmp").c_str()));
}

TEST(BillboardTest, TilesFromImageShrinkData)
{
    CImageShrinkData cells;
    ASSERT_TRUE(cells.Allocate(1, 2));
    // Cell (0, 1): full 64 x 64 at (64, 0); drawn part (70, 10) - (90, 60); packed at (20, 4) - (40, 54).
    cells.SetCell(0, 1, CRect(64, 0, 128, 64), CRect(70, 10, 90, 60), CRect(20, 4, 40, 54));
    CBillboard sheet;
    ASSERT_TRUE(sheet.BuildFromImageSet(cells, MakePicture(80, 100)));
    EXPECT_EQ(sheet.m_nColumns, 2);
    EXPECT_EQ(sheet.m_nRows, 1);
    // x from the cell's left edge; y upwards from its bottom edge (64 - 60 = 4 to 64 - 10 = 54).
    EXPECT_EQ(sheet.GetTileRect(1), CRect(6, 4, 26, 54));
    ExpectRect(sheet.GetTextureRect(1), 0.25f, 0.54f, 0.5f, 0.04f);
    CImageShrinkData none;
    EXPECT_FALSE(sheet.BuildFromImageSet(none, MakePicture(80, 100)));
    EXPECT_FALSE(sheet.BuildFromImageSet(cells, CMyImage()));
}

TEST(BillboardTest, InstanceContainers)
{
    CBillboardList sheets;
    auto pSheet = std::make_unique<CBillboard>();
    pSheet->m_nId = 3;
    pSheet->m_nFirstTile = 10;
    CBillboard* pAdded = sheets.Add(std::move(pSheet));
    EXPECT_EQ(sheets.Find(3), pAdded);
    EXPECT_EQ(sheets.Find(4), nullptr);

    CBillboardInstMap map;
    for (int nId : {7, 2, 5}) {
        auto pInstance = std::make_unique<CBillboardInst>();
        pInstance->m_nId = nId;
        pInstance->m_pBillboard = pAdded;
        ASSERT_NE(map.Add(std::move(pInstance)), nullptr);
    }
    auto pDuplicate = std::make_unique<CBillboardInst>();
    pDuplicate->m_nId = 5;
    EXPECT_EQ(map.Add(std::move(pDuplicate)), nullptr);
    std::vector<int> ids;
    for (const auto& [nId, pInstance] : map) ids.push_back(nId);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(map.Find(5)->GetTileIndex(), 10);
    EXPECT_EQ(map.Remove(5)->GetId(), 5);
    EXPECT_EQ(map.Remove(5), nullptr);

    CBillboardInstList list;
    list.Add(map.Find(2));
    list.Add(map.Find(7));
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(2), map.Find(7));
    EXPECT_EQ(list.GetAt(3), nullptr);
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_NE(map.Find(7), nullptr) << "the list never deletes the scene's instances";
}

// The flat array in ascending id and Find follow every way instances come and go, between walks and across them:
// added, made in recycled storage under new ids (the same storage again within one walk's changes), removed and
// recycled, in bursts small and large; ids 1024 apart share Find's slots.
TEST(BillboardTest, OrderedArrayAndFindFollowTheMap)
{
    CBillboardInstMap map;
    uint32_t nSeed = 12345;
    const auto next = [&nSeed](uint32_t nRange) {
        nSeed = nSeed * 1664525u + 1013904223u;
        return int((nSeed >> 8) % nRange);
    };
    for (int nRound = 0; nRound < 60; ++nRound) {
        // Rounds of a few changes and, now and then, a burst past the point where the map is walked again.
        const int nChanges = nRound % 10 == 9 ? 400 : 1 + next(30);
        for (int n = 0; n < nChanges; ++n) {
            const int nId = next(40) + 1024 * next(3);
            map.Find(nId + 1024 * next(2));
            switch (next(4)) {
            case 0: map.Create(nId); break;
            case 1: {
                auto pInstance = std::make_unique<CBillboardInst>();
                pInstance->m_nId = nId;
                map.Add(std::move(pInstance));
                break;
            }
            case 2: map.Recycle(nId); break;
            default: map.Remove(nId); break;
            }
        }
        std::vector<const CBillboardInst*> expected;
        for (const auto& [nId, pInstance] : map) expected.push_back(pInstance.get());
        const std::vector<CBillboardInst*>& ordered = map.GetOrdered();
        ASSERT_EQ(std::vector<const CBillboardInst*>(ordered.begin(), ordered.end()), expected) << "round " << nRound;
        std::map<int, const CBillboardInst*> present;
        for (const auto& [nId, pInstance] : map) present[nId] = pInstance.get();
        for (int nId = 0; nId < 3 * 1024; nId += nId % 1024 == 39 ? 1024 - 39 : 1)
            ASSERT_EQ(map.Find(nId), present.contains(nId) ? present[nId] : nullptr) << "round " << nRound << " id " << nId;
    }
}
