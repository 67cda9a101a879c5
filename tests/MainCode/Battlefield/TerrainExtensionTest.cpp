// Tests of the extension rectangles that mesh-built wall pieces and the keep get from their meshes.
#include <gtest/gtest.h>

#include <vector>

#include "Engine3D/MeshFixture.h"
#include "Engine3D/MeshObject.h"
#include "MainCode/Battlefield/Terrain.h"

namespace {

// A 128 x 64 piece around (1000, 1000).
class TerrainExtensionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Placed at (1000, 1000), these corners give ground bounds of 936 to 1063 in x and 968 to
        // 1031 in z, the numbers the rectangle test starts from.
        FillSquare(m_mesh, -64.0f, -32.0f, 63.0f, 31.0f);
        m_object.m_pMesh = &m_mesh;
        m_object.m_vPosition = CVec3f(1000.0f, 0.0f, 1000.0f);
    }

    std::vector<CRect> Build(unsigned nFlags, const char* pszName, float fFacing = 0.0f, bool bWithMesh = true)
    {
        CTerrain terrain;
        terrain.m_nFlags = nFlags;
        COrientation facing;
        facing.SetAngle(fFacing);
        terrain.SetOrientation(facing);
        terrain.BuildExtensionRects(bWithMesh ? &m_object : nullptr, pszName, true);
        // Copied out because the terrain, and its list with it, is gone when Build returns.
        return std::vector<CRect>(terrain.m_ExtensionRects.begin(), terrain.m_ExtensionRects.end());
    }

    CMesh m_mesh;
    CMeshObject m_object;
};

} // namespace

TEST_F(TerrainExtensionTest, FamiliesByFlagsAndNames)
{
    // The first row shows that 0x100000 suppresses the rectangle that 0x4000000 gives alone. For
    // 0x10000000, 0x2000000 and 0x2 the mesh name decides the count, and a name outside the family
    // gives none.
    const struct
    {
        unsigned nFlags;
        const char* pszName;
        size_t nCount;
    } aCases[] = {
        {0x100000 | 0x4000000, "Wall.obj", 0},
        {0x4000000, "Wall.obj", 1},
        {0x8000000, "Wall.obj", 1},
        {0x10000000, "WallLong.obj", 2},
        {0x10000000, "Wall1.obj", 2},
        {0x10000000, "WallShort.obj", 1},
        {0x10000000, "WallCross.obj", 1},
        {0x10000000, "WallOther.obj", 0},
        {0x2000000, "MeshObjWallLeft.obj", 2},
        {0x2000000, "MeshObjWallStraight.obj", 1},
        {0x2000000, "MeshObjWallRight.obj", 2},
        {0x2000000, "MeshObjWallOther.obj", 0},
        {0x20000, "Wall.obj", 1},
        {0x2, "MeshObjKeep_PalaceBase1.obj", 9},
        {0x2, "MeshObjKeep_Other.obj", 0},
        {0x40, "Wall.obj", 0},
    };
    // A quarter turn may move the rectangles but must not change how many there are.
    for (const auto& c : aCases)
        for (float fFacing : {0.0f, 90.0f, 180.0f, 270.0f})
            EXPECT_EQ(Build(c.nFlags, c.pszName, fFacing).size(), c.nCount) << std::hex << c.nFlags << " " << c.pszName;
    EXPECT_TRUE(Build(0x4000000, "Wall.obj", 0.0f, false).empty());
}

TEST_F(TerrainExtensionTest, RectanglesLieBetweenTheBands)
{
    // Bands (928, 960, 1071, 975) and (928, 1024, 1071, 1039): the walkway lies between them.
    EXPECT_EQ(Build(0x4000000, "Wall.obj")[0], CRect(928, 976, 1071, 1023));
    // The mesh bounds widened by 16 on each side.
    EXPECT_EQ(Build(0x10000000, "WallCross.obj")[0], CRect(936 - 16, 968 - 16, 1063 + 16, 1031 + 16));
    const std::vector<CRect> keep = Build(0x2, "MeshObjKeep_PalaceBase1.obj", 90.0f);
    EXPECT_EQ(keep[0], CRect(1000 - 482, 1000 - 581, 1000 + 482, 1000 + 581));
    // The last rectangle lies beyond the low y edge of the first: it ends at 404 and the first
    // begins at 419.
    EXPECT_EQ(keep[8], CRect(1000 - 230, 1000 - 707, 1000 + 230, 1000 - 596));
}
