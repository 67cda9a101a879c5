// The structures' meshes as the battle and the tools find them: read from the terrain folder through the
// file-name hook, each file once, and the extension rectangles they give the walls and the keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "Platform/TempFolder.h"

namespace {

struct SPiece {
    unsigned nFlags;
    const char* pszMesh;
    CPt2i at;
    float fFacing;
    int nHalfWidth, nHalfDepth;
};

// One piece of each wall family, a gate and the keep, as a castle places them.
const SPiece PIECES[] = {
    {0x100000, "MeshObjGate_Demo.obj", {6500, 8550}, 180.0f, 300, 50},
    {0x4000000, "MeshObjWall_DemoSides.obj", {6000, 6100}, 0.0f, 400, 100},
    {0x8000000, "MeshObjWall_DemoCorner.obj", {5100, 6100}, 0.0f, 100, 100},
    {0x10000000, "MeshObjWall_DemoLong.obj", {7000, 6100}, 0.0f, 400, 100},
    {0x10000000, "MeshObjWall_DemoShort.obj", {7600, 6100}, 0.0f, 200, 100},
    {0x10000000, "MeshObjWall_DemoCross.obj", {7900, 6100}, 0.0f, 100, 100},
    {0x2000000, "MeshObjWallLeft.obj", {7900, 6800}, 90.0f, 100, 300},
    {0x2000000, "MeshObjWallStraight.obj", {7900, 7400}, 90.0f, 100, 300},
    {0x2000000, "MeshObjWallRight.obj", {7900, 8000}, 90.0f, 100, 300},
    {0x20000, "MeshObjWall_DemoEnds.obj", {5100, 7000}, 0.0f, 100, 400},
    {0x2, "MeshObjKeep_PalaceBase1.obj", {6500, 7300}, 0.0f, 600, 500},
};

// A box of the size around its origin, 100 high.
std::string BoxObj(int nHalfWidth, int nHalfDepth)
{
    std::string text;
    char line[96];
    for (int y : {0, 100})
        for (const auto& [sx, sz] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
            std::snprintf(line, sizeof line, "v %d %d %d\n", sx * nHalfWidth, y, sz * nHalfDepth);
            text += line;
        }
    return text + "f 1 2 3\nf 1 3 4\nf 5 7 6\nf 5 8 7\nf 1 5 6\nf 1 6 2\nf 2 6 7\nf 2 7 3\nf 3 7 8\nf 3 8 4\n"
                  "f 4 8 5\nf 4 5 1\n";
}

class MeshStructuresTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBattlePathController& map = m_field.GetBattlefieldInfo().m_PathController;
        ASSERT_TRUE(map.Init(10000, 10000, 100, 100, 0, false, 0));
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y) map.SetCell(CPt2i(x, y), 1);
        ASSERT_TRUE(m_field.InitCells(10000, 10000, 100));
        int nId = 1;
        for (const SPiece& piece : PIECES) {
            auto pRecord = std::make_unique<CTerrainObjRecord>();
            pRecord->m_nId = nId++;
            pRecord->m_nType = TERRAIN_TYPE_MESH;
            pRecord->m_nFlags = static_cast<int>(piece.nFlags);
            pRecord->m_ptPosition = piece.at;
            pRecord->m_Facing.SetAngle(piece.fFacing);
            pRecord->m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
            pRecord->m_pMeshInfo->m_MeshName = piece.pszMesh;
            m_field.GetBattlefieldInfo().m_TerrainObjRecords.Add(std::move(pRecord));
        }
        CBattlefield::SetFileNameFunction([this](const std::string& path) {
            m_Asked.push_back(path);
            std::string mapped = path;
            std::replace(mapped.begin(), mapped.end(), '\\', '/');
            return m_folder / mapped;
        });
    }
    void TearDown() override { CBattlefield::SetFileNameFunction(nullptr); }

    // The meshes written where the name says, each box turned with its piece.
    void WriteMeshes(const char* pszFolder)
    {
        for (const SPiece& piece : PIECES) {
            const bool bTurned = piece.fFacing == 90.0f || piece.fFacing == 270.0f;
            m_folder.MakeFile(std::string(pszFolder) + piece.pszMesh,
                              BoxObj(bTurned ? piece.nHalfDepth : piece.nHalfWidth,
                                     bTurned ? piece.nHalfWidth : piece.nHalfDepth));
        }
    }

    int PlaceAndCountExtensionRects()
    {
        CStructureMeshes meshes("game\\");
        EXPECT_EQ(B3D_PlaceMeshStructures(m_field, meshes.GetLookup()), static_cast<int>(std::size(PIECES)));
        int n = 0;
        for (const CTerrain* pTerrain : m_field.GetStructures()) n += static_cast<int>(pTerrain->m_ExtensionRects.size());
        return n;
    }

    CTempFolder m_folder;
    CBattlefield m_field;
    std::vector<std::string> m_Asked;
};

} // namespace

TEST_F(MeshStructuresTest, TheWallsAndTheKeepTakeTheirExtensionRectanglesFromTheTerrainFolder)
{
    WriteMeshes("game/terrain/");
    EXPECT_EQ(PlaceAndCountExtensionRects(), 21);
    ASSERT_FALSE(m_Asked.empty());
    EXPECT_EQ(m_Asked.front(), std::string("game\\terrain\\") + PIECES[0].pszMesh);
    EXPECT_EQ(m_Asked.size(), std::size(PIECES));
}

TEST_F(MeshStructuresTest, MeshesElsewhereOrNamesOutsideTheFolderGiveNoExtension)
{
    // The folder the structures' meshes once were read from holds nothing the battle looks at.
    WriteMeshes("game/data/bttl/mesh/");
    EXPECT_EQ(PlaceAndCountExtensionRects(), 0);

    m_field.Reset();
    m_Asked.clear();
    WriteMeshes("game/terrain/");
    CTerrainObjRecord record;
    record.m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
    CStructureMeshes meshes("game\\");
    for (const char* pszName : {"", "..\\terrain\\MeshObjWallLeft.obj", "sub/MeshObjWallLeft.obj", "c:x.obj"}) {
        record.m_pMeshInfo->m_MeshName = pszName;
        EXPECT_EQ(meshes.Find(record), nullptr) << pszName;
    }
    EXPECT_TRUE(m_Asked.empty()) << "no such name is looked up";
    record.m_pMeshInfo->m_MeshName = "MeshObjWallLeft.obj";
    EXPECT_NE(meshes.Find(record), nullptr);
    EXPECT_NE(meshes.Find(record), nullptr);
    EXPECT_EQ(m_Asked.size(), 1u) << "a file is read once";
}
