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

// Places structures from terrain records on an otherwise empty battlefield and compares the
// rectangles, points, positions and facings they end up with. The first fixture writes box meshes
// into a temporary folder and redirects the battlefield's file-name hook there, so it can check
// both which paths are asked for and what the meshes add. The rule tests use a smaller field and
// pass no mesh lookup, which leaves the flags, the facing, the mesh name and the record's own
// rectangles to decide the result. In both, the path map and the cells must be set up and the
// records added before B3D_PlaceMeshStructures is called.
struct SPiece {
    unsigned nFlags;
    const char* pszMesh;
    CPt2i at;
    float fFacing;
    // Half sizes as the piece lies on the map, after its facing is applied; WriteMeshes turns them
    // back for the file.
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
    // Vertices 1 to 4 are the corners at height 0 and 5 to 8 the same corners at height 100, in
    // the same order round the box. The face list relies on that order and on OBJ indices starting
    // at 1: two triangles for each of the six sides, twelve in all.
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

// The field holds one record per entry of PIECES, in that order, but nothing is placed until a
// test asks for it, so the meshes can be written first.
class MeshStructuresTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBattlePathController& map = m_field.GetBattlefieldInfo().m_PathController;
        ASSERT_TRUE(map.Init(10000, 10000, 100, 100, 0, false, 0));
        // 10000 units in cells of 100 give 100 cells each way, and each is set to 1 so that the
        // ground is the same under all pieces.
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
        // The hook notes the path as it was asked for, with its backslashes, and only then turns
        // them into slashes to find the file in the temporary folder. It captures this fixture and
        // is held outside it, so TearDown has to remove it before the members go.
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
            // A quarter turn swaps width and depth. The left wall piece, 100 by 300 on the map at
            // 90 degrees, is therefore written as a box of 300 by 100; the gate at 180 keeps its
            // 300 by 50.
            const bool bTurned = piece.fFacing == 90.0f || piece.fFacing == 270.0f;
            m_folder.MakeFile(std::string(pszFolder) + piece.pszMesh,
                              BoxObj(bTurned ? piece.nHalfDepth : piece.nHalfWidth,
                                     bTurned ? piece.nHalfWidth : piece.nHalfDepth));
        }
    }

    int PlaceAndCountExtensionRects()
    {
        // A new mesh store for each call, so files read by an earlier call cannot answer for this
        // one.
        CStructureMeshes meshes("game\\");
        // All eleven pieces must be placed whether or not their mesh is found; a missing mesh
        // costs only the extension rectangles.
        EXPECT_EQ(B3D_PlaceMeshStructures(m_field, meshes.GetLookup(), CPt2i(0, 0)), static_cast<int>(std::size(PIECES)));
        int n = 0;
        for (const CTerrain* pTerrain : m_field.GetStructures()) n += static_cast<int>(pTerrain->m_ExtensionRects.size());
        return n;
    }

    CTempFolder m_folder;
    CBattlefield m_field;
    // The paths in the order they were asked for, including those of files that do not exist.
    std::vector<std::string> m_Asked;
};

} // namespace

TEST_F(MeshStructuresTest, TheWallsAndTheKeepTakeTheirExtensionRectanglesFromTheTerrainFolder)
{
    WriteMeshes("game/terrain/");
    // The total over all the structures, so a change in one family's extensions shows here without
    // telling which family it was.
    EXPECT_EQ(PlaceAndCountExtensionRects(), 21);
    ASSERT_FALSE(m_Asked.empty());
    // The records are placed in the order they were added, so the gate's mesh is the first one
    // asked for.
    EXPECT_EQ(m_Asked.front(), std::string("game\\terrain\\") + PIECES[0].pszMesh);
    // The eleven names all differ, so reading each file once means eleven requests.
    EXPECT_EQ(m_Asked.size(), std::size(PIECES));
}

TEST_F(MeshStructuresTest, MeshesElsewhereOrNamesOutsideTheFolderGiveNoExtension)
{
    // The folder the structures' meshes once were read from holds nothing the battle looks at.
    WriteMeshes("game/data/bttl/mesh/");
    EXPECT_EQ(PlaceAndCountExtensionRects(), 0);

    m_field.Reset();
    // The first half has asked for paths as well; they are dropped so that the list below shows
    // only what Find asks for.
    m_Asked.clear();
    WriteMeshes("game/terrain/");
    CTerrainObjRecord record;
    record.m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
    CStructureMeshes meshes("game\\");
    // The meshes now are in the terrain folder, and the second name would lead back to a file that
    // exists there. A null result therefore comes from the form of the name: empty, with a parent
    // folder, with a subfolder or with a drive.
    for (const char* pszName : {"", "..\\terrain\\MeshObjWallLeft.obj", "sub/MeshObjWallLeft.obj", "c:x.obj"}) {
        record.m_pMeshInfo->m_MeshName = pszName;
        EXPECT_EQ(meshes.Find(record, CPt2i(0, 0)), nullptr) << pszName;
    }
    EXPECT_TRUE(m_Asked.empty()) << "no such name is looked up";
    record.m_pMeshInfo->m_MeshName = "MeshObjWallLeft.obj";
    // The same store is asked twice for a plain name; the second answer must come without another
    // call of the hook, which the count of 1 below shows.
    EXPECT_NE(meshes.Find(record, CPt2i(0, 0)), nullptr);
    EXPECT_NE(meshes.Find(record, CPt2i(0, 0)), nullptr);
    EXPECT_EQ(m_Asked.size(), 1u) << "a file is read once";
}

namespace {

// One record on a free 4000 x 4000 field, placed without meshes.
struct SRuleCase {
    const char* pszCase;
    unsigned nFlags;
    float fFacing;
    const char* pszMesh;
    // When set, fFacing goes into the record's second facing and the first facing stays 0.
    bool bSecondFacing;
    // The record's only rectangle; its centre becomes the record's position, so (1000, 1000, 1200,
    // 1100) stands at (1100, 1050).
    CRect rect;
    std::vector<CPt2i> gatePoints, wallPoints;
    // The gate points it takes (attack points), the wall points (defence points), where it stands, its facing.
    std::vector<CPt2i> taken, defended;
    CPt2i at;
    float fFacingAfter;
};

// A field of its own for each case, so points and structures of one case cannot reach the next.
struct SRuleField {
    CBattlefield field;

    SRuleField()
    {
        CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
        // The constructor uses EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(map.Init(4000, 4000, 100, 100, 0, false, 0));
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y) map.SetCell(CPt2i(x, y), 1);
        EXPECT_TRUE(field.InitCells(4000, 4000, 100));
    }
    // Adds a mesh record and returns a reference to it, so the caller can add further rectangles
    // or a pending one before the placement. The reference outlives the move below, since only the
    // owning pointer changes hands and the record stays where it is.
    CTerrainObjRecord& Add(int nId, unsigned nFlags, float fFacing, const char* pszMesh, bool bSecondFacing,
                           const CRect& rect)
    {
        auto pRecord = std::make_unique<CTerrainObjRecord>();
        pRecord->m_nId = nId;
        pRecord->m_nType = TERRAIN_TYPE_MESH;
        pRecord->m_nFlags = static_cast<int>(nFlags);
        pRecord->m_ptPosition = rect.GetCenter();
        // The angle is written to the second facing in both cases; m_bHasSecondFacing tells
        // whether it counts.
        pRecord->m_Facing.SetAngle(bSecondFacing ? 0.0f : fFacing);
        pRecord->m_bHasSecondFacing = bSecondFacing;
        pRecord->m_SecondFacing.SetAngle(fFacing);
        pRecord->m_Rects.push_back(rect);
        pRecord->m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
        pRecord->m_pMeshInfo->m_MeshName = pszMesh;
        CTerrainObjRecord& record = *pRecord;
        field.GetBattlefieldInfo().m_TerrainObjRecords.Add(std::move(pRecord));
        return record;
    }
};

std::vector<CPt2i> PointsOf(const CPt2iList& list)
{
    // Copied into a vector so that the lists can be compared with the expected points, order
    // included.
    return std::vector<CPt2i>(list.begin(), list.end());
}

} // namespace

TEST(MeshStructuresRulesTest, RectanglesPointsAndPlacesFollowTheFlagsTheFacingAndTheMeshName)
{
    // All cases share this rectangle, and y grows to the south. A wall piece facing north reaches
    // 200 behind it, so its lower edge goes from 1100 to 1300: the point at y 1250 is taken and
    // the one at 1350 is not. With 0x100 the gate's left edge goes from 1000 to 850, which takes x
    // 900 and leaves 800, and its wall points reach down to 1100 + 200 + 150 = 1450, which takes y
    // 1400.
    const CRect r(1000, 1000, 1200, 1100);
    const SRuleCase cases[] = {
        {"a wall piece facing north reaches 200 behind it", 0x8, 0.0f, "MeshObjWall.obj", false, r, {},
         {{1100, 1050}, {1100, 1250}, {1100, 1350}, {900, 1050}}, {}, {{1100, 1050}, {1100, 1250}}, {1100, 1050},
         0.0f},
        {"a wall piece facing east reaches 200 west", 0x80000, 90.0f, "MeshObjWall.obj", false, r, {},
         {{850, 1050}, {1250, 1050}}, {}, {{850, 1050}}, {1100, 1050}, 90.0f},
        {"a gate facing east takes the gate points 200 east", 0x100000, 90.0f, "MeshObjGate.obj", false, r,
         {{1250, 1050}, {850, 1050}, {1100, 1150}}, {{850, 1050}}, {{1250, 1050}}, {{850, 1050}}, {1100, 1050},
         90.0f},
        {"a gate facing south reaches 200 south", 0x200000, 180.0f, "MeshObjGate.obj", false, r,
         {{1100, 1250}, {1100, 950}}, {}, {{1100, 1250}}, {}, {1100, 1050}, 180.0f},
        {"a gate of 0x200000 with letter N moves 40 east", 0x200000, 0.0f, "MeshObjGateN.obj", false, r, {}, {}, {},
         {}, {1140, 1050}, 0.0f},
        {"a gate of 0x100000 with letter N moves 40 west", 0x100000, 0.0f, "MeshObjGateN.obj", false, r, {}, {}, {},
         {}, {1060, 1050}, 0.0f},
        {"a gate of 0x100000 with letter E moves 40 north", 0x100000, 0.0f, "MeshObjGateE.obj", false, r, {}, {}, {},
         {}, {1100, 1010}, 0.0f},
        {"a gate with 0x2 takes the points 200 around", 0x100000 | 0x2, 0.0f, "MeshObjGate.obj", false, r,
         {{850, 1050}, {1100, 1250}, {1100, 750}, {1100, 550}}, {}, {{850, 1050}, {1100, 1250}, {1100, 750}}, {},
         {1100, 1050}, 0.0f},
        {"0x100 grows both rectangles by 150", 0x100000 | 0x100, 0.0f, "MeshObjGate.obj", false, r,
         {{900, 1050}, {800, 1050}}, {{1300, 1050}, {1100, 1400}}, {{900, 1050}}, {{1300, 1050}, {1100, 1400}},
         {1100, 1050}, 0.0f},
        {"a wall top TopW looks west and reaches 200 east", 0x4, 90.0f, "MeshObjWallTopW.obj", true, r, {},
         {{1300, 1050}, {850, 1050}}, {}, {{1300, 1050}, {850, 1050}}, {1100, 1050}, 270.0f},
        {"a tag does not turn a structure without a second facing", 0x4, 0.0f, "MeshObjWallTopE.obj", false, r,
         {}, {{850, 1050}}, {}, {{850, 1050}}, {1100, 1050}, 0.0f},
        {"a keep takes no points", 0x10, 0.0f, "MeshObjKeep.obj", false, r, {{1100, 1050}}, {{1100, 1050}}, {}, {},
         {1100, 1050}, 0.0f},
    };
    for (const SRuleCase& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SRuleField world;
        world.Add(1, c.nFlags, c.fFacing, c.pszMesh, c.bSecondFacing, c.rect);
        CBattlefieldInfo& info = world.field.GetBattlefieldInfo();
        // The points must be in the battlefield's lists before the placement, which hands them out
        // to the structure.
        for (const CPt2i& pt : c.gatePoints) info.m_PointLists[B3D_GATE_POINT_LIST].push_back(pt);
        for (const CPt2i& pt : c.wallPoints) info.m_PointLists[B3D_WALL_POINT_LIST].push_back(pt);
        // Without a mesh lookup no extension rectangles from a mesh can widen the reach, so the
        // points follow from the record alone.
        ASSERT_EQ(B3D_PlaceMeshStructures(world.field, nullptr, CPt2i(0, 0)), 1);
        const CTerrain& structure = *world.field.GetStructures().GetAt(0);
        EXPECT_EQ(PointsOf(structure.m_AttackPoints), c.taken);
        EXPECT_EQ(PointsOf(structure.m_DefencePoints), c.defended);
        // Only the gates with a letter in the mesh name move, by 40 from the centre: x 1100
        // becomes 1140 or 1060, or y 1050 becomes 1010.
        EXPECT_EQ(structure.GetPosition(), c.at);
        EXPECT_FLOAT_EQ(structure.GetOrientation().GetAngle(), c.fFacingAfter);
        // The battlefield's own lists stay as the file gave them.
        EXPECT_EQ(info.m_PointLists[B3D_WALL_POINT_LIST].size(), c.wallPoints.size());
    }
}

// Three rules on one field, with the structures far enough apart not to disturb one another,
// except for the two wall pieces that overlap on purpose.
TEST(MeshStructuresRulesTest, CollisionRectanglesSnapOutwardAndWallPointsAreTakenOnce)
{
    SRuleField world;
    // The record rectangle (10, 20, 50, 60) collides as (0, 16, 64, 64) in every state.
    world.Add(1, 0x20, 0.0f, "MeshObjPlatform.obj", false, CRect(10, 20, 50, 60));
    // Two wall pieces over one another: the first takes the wall points, the second none of them.
    world.Add(2, 0x8, 0.0f, "MeshObjWall.obj", false, CRect(1000, 1000, 1200, 1100));
    world.Add(3, 0x8, 0.0f, "MeshObjWall.obj", false, CRect(1000, 1000, 1200, 1100));
    // A wall family with a state 2 (a ladder's states): state 0 collides as the bounds of its state 2, snapped.
    world.Add(4, 0x4000000 | 0x40000000, 0.0f, "MeshObjWall_DemoSides.obj", false, CRect(2001, 2003, 2199, 2101))
        .m_Rects.push_back(CRect(2300, 2000, 2400, 2100));
    // The point lies 50 south of both wall pieces, within the 200 each reaches behind it, so only
    // the order of placement decides who gets it.
    world.field.GetBattlefieldInfo().m_PointLists[B3D_WALL_POINT_LIST].push_back(CPt2i(1100, 1150));
    ASSERT_EQ(B3D_PlaceMeshStructures(world.field, nullptr, CPt2i(0, 0)), 4);
    const CTerrainList& structures = world.field.GetStructures();
    for (int nState = 0; nState < TERRAIN_STATE_COUNT; ++nState) {
        CRectList shape;
        structures.GetAt(0)->GetStateShape(shape, nState, 1);
        // A state without a shape has nothing to compare; those that have one must all give the
        // same snapped rectangle.
        if (shape.empty()) continue;
        EXPECT_EQ(*shape.begin(), CRect(0, 16, 64, 64)) << nState;
    }
    // Structures come in the order of their records, so index 1 is the first wall piece and index
    // 2 the one over it.
    EXPECT_EQ(structures.GetAt(1)->m_DefencePoints.size(), 1u);
    EXPECT_TRUE(structures.GetAt(2)->m_DefencePoints.empty());
    const CTerrain& wall = *structures.GetAt(3);
    CRectList raised, ground;
    wall.GetStateShape(raised, 2, 1);
    wall.GetStateShape(ground, 0, 1);
    ASSERT_FALSE(raised.empty());
    // State 0 is one rectangle over the whole, including the gap between the record's two
    // rectangles from x 2199 to 2300.
    ASSERT_EQ(ground.size(), 1u);
    CRect expected = raised.GetBoundingRect();
    expected.SnapToGrid(16, true);
    EXPECT_EQ(*ground.begin(), expected);
    // The rectangles bound (2001, 2000, 2400, 2101); on a grid of 16 the left edge goes down to
    // 2000 and the lower edge up to 2112, while 2000 and 2400 are multiples already. The fixed
    // numbers keep the comparison above from passing with both sides wrong.
    EXPECT_EQ(expected, CRect(2000, 2000, 2400, 2112));
}

TEST(MeshStructuresRulesTest, ThePendingRectangleOfARecordCollidesOnceLikeItsOtherRectangles)
{
    SRuleField world;
    // The pending rectangle is a rectangle of its own: it collides, snapped outward, beside the record's.
    world.Add(1, 0x2, 0.0f, "MeshObjKeep.obj", false, CRect(10, 20, 50, 60)).m_PendingRect =
        CRect(210, 220, 250, 260);
    // One equal to a rectangle the record holds adds nothing.
    world.Add(2, 0x20, 0.0f, "MeshObjPlatform.obj", false, CRect(1010, 1020, 1050, 1060)).m_PendingRect =
        CRect(1010, 1020, 1050, 1060);
    ASSERT_EQ(B3D_PlaceMeshStructures(world.field, nullptr, CPt2i(0, 0)), 2);
    const CTerrainList& structures = world.field.GetStructures();
    CRectList first, second;
    structures.GetAt(0)->GetStateShape(first, 0, 1);
    structures.GetAt(1)->GetStateShape(second, 0, 1);
    // Outward means that left and top go down to a multiple of 16 and right and bottom go up: 210
    // and 220 both become 208, 250 becomes 256 and 260 becomes 272. The order is checked too, with
    // the record's own rectangle first.
    EXPECT_EQ(std::vector<CRect>(first.begin(), first.end()),
              (std::vector<CRect>{CRect(0, 16, 64, 64), CRect(208, 208, 256, 272)}));
    // Just one rectangle, although the pending one was set: the equal pair must not collide twice.
    EXPECT_EQ(std::vector<CRect>(second.begin(), second.end()), std::vector<CRect>{CRect(1008, 1008, 1056, 1072)});
    // The structure answers for a point of its pending rectangle.
    EXPECT_EQ(world.field.FindStructureAt(CPt2i(230, 240), false, 0x2), structures.GetAt(0));
    const CTerrainObjRecordList& records = world.field.GetBattlefieldInfo().m_TerrainObjRecords;
    // The placement changes the record itself: its pending rectangle is empty afterwards.
    EXPECT_EQ(records.GetAt(0)->m_PendingRect, CRect());
    // The equal pending rectangle has not been added to the record's list either.
    EXPECT_EQ(records.GetAt(1)->m_Rects.size(), 1u);
}
