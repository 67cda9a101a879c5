// Tests of CMeshObject: position, blinking, draw order, footprints and blocking rectangles of wall
// and keep pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine3D/MeshObject.h"
#include "Math/MathUtil.h"
#include "Math/RectList.h"
#include "MeshFixture.h"

namespace {

// Keeps the list's order, so the comparisons below fix the order of the rectangles as well as
// their values.
std::vector<CRect> ToVector(const CRectList& list)
{
    return std::vector<CRect>(list.begin(), list.end());
}

// A piece whose footprint spans 128 x 16 world units around (x, z) (a = 64, b = 8).
class CPiece {
public:
    // The far edges are set one unit short because a CRect here includes its right and bottom:
    // with the default halves x runs from -64 to 63, which is 128 units counting both ends. The
    // object points at the mesh beside it, so a piece must stay where it was built; a copy would
    // still refer to the first one's mesh.
    CPiece(int x, int z, float fHalfWidth = 64.0f, float fHalfDepth = 8.0f)
    {
        FillSquare(m_mesh, -fHalfWidth, -fHalfDepth, fHalfWidth - 1.0f, fHalfDepth - 1.0f);
        m_object.m_pMesh = &m_mesh;
        m_object.m_vPosition = CVec3f(float(x), 0.0f, float(z));
    }
    // An empty result is not a failure: AddBlockingRects must return true even for a piece that
    // blocks nothing, such as the cross.
    std::vector<CRect> Rects(int nDirection, int nFlags, const char* pszName) const
    {
        CRectList out;
        EXPECT_TRUE(m_object.AddBlockingRects(nDirection, nFlags, pszName, &out));
        return ToVector(out);
    }

    CMesh m_mesh;
    CMeshObject m_object;
};

// Edges of the piece at (100, 205), widened to 16-unit cells with right and bottom included. In x,
// 100 - 64 = 36 falls in the cell starting at 32, and 100 + 64 = 164 in the cell 160 to 175. In z,
// 205 - 8 = 197 gives 192 to 207, and 205 + 8 = 213 gives 208 to 223.
const CRect SNAPPED_N(32, 192, 175, 207);
const CRect SNAPPED_S(32, 208, 175, 223);
const CRect SNAPPED_W(32, 192, 47, 223);
const CRect SNAPPED_E(160, 192, 175, 223);

} // namespace

// Truncation is towards zero, so -1.7 becomes -1 and not -2. The height is dropped and z becomes
// the point's y.
TEST(MeshObjectTest, GroundPositionTruncates)
{
    CMeshObject object;
    object.m_vPosition = CVec3f(-1.7f, 55.0f, 2.9f);
    EXPECT_EQ(object.GetPosition2D(), CPt2i(-1, 2));
}

TEST(MeshObjectTest, BlinkTurnsAtOneAndZero)
{
    CMeshObject object;
    // All four channels share one direction, which can turn in the middle of a call, so the result
    // depends on the order of the channels. The step is 0.1.
    float* e = object.m_material.m_afEmission;
    e[0] = 0.95f;
    e[1] = 0.5f;
    e[2] = 0.05f;
    e[3] = 1.0f;
    object.Blink();
    // Red passes 1 and turns the direction down; blue then passes 0 and turns it up again, so
    // alpha rises, is held at 1 and turns it down once more.
    EXPECT_FLOAT_EQ(e[0], 1.0f);
    EXPECT_FLOAT_EQ(e[1], 0.4f);
    EXPECT_EQ(e[2], 0.0f);
    EXPECT_FLOAT_EQ(e[3], 1.0f);
    EXPECT_FALSE(object.m_bBlinkRising);
    // The second call starts downwards: red and green lose 0.1, blue is held at 0 and turns the
    // direction up, then alpha is held at 1 and turns it down again.
    object.Blink();
    EXPECT_FLOAT_EQ(e[0], 0.9f);
    EXPECT_FLOAT_EQ(e[1], 0.3f);
    EXPECT_EQ(e[2], 0.0f);
    EXPECT_FLOAT_EQ(e[3], 1.0f);
    EXPECT_FALSE(object.m_bBlinkRising);
}

// The ids are set against the texture order, so each key has to win over the ones after it. An
// object is not drawn before itself, as a strict ordering of the kind std::sort requires demands.
TEST(MeshObjectTest, DrawOrderIsPriorityTextureThenId)
{
    CMesh low, high;
    low.SetMaterialTexture(1, 0);
    high.SetMaterialTexture(2, 0);
    CMeshObject a, b;
    a.m_pMesh = &high;
    b.m_pMesh = &low;
    a.m_nId = 1;
    b.m_nId = 2;
    EXPECT_TRUE(CMeshObject::IsDrawnBefore(&b, &a)) << "smaller texture first";
    a.m_nPriority = -1;
    EXPECT_TRUE(CMeshObject::IsDrawnBefore(&a, &b)) << "priority before texture";
    a.m_nPriority = 0;
    b.m_pMesh = &high;
    EXPECT_TRUE(CMeshObject::IsDrawnBefore(&a, &b)) << "then the id";
    EXPECT_FALSE(CMeshObject::IsDrawnBefore(&a, &a));
}

TEST(MeshObjectTest, FootprintTurnsWithTheRotation)
{
    CPiece piece(1000, 2000);
    // The angle is in radians: half of pi about the y axis is a quarter turn.
    piece.m_object.m_qRotation.FromAngleAxis(0.5f * 3.14159265f, CVec3f(0.0f, 1.0f, 0.0f));
    CRectList out;
    ASSERT_TRUE(piece.m_object.AddFootprint(&out));
    const CRect rect = *out.begin();
    EXPECT_EQ(rect.right - rect.left, 15) << "a quarter turn swaps width and depth";
    EXPECT_EQ(rect.bottom - rect.top, 127);
    CMeshObject empty;
    EXPECT_FALSE(empty.AddFootprint(&out)) << "no mesh, no footprint";
    EXPECT_FALSE(empty.AddBlockingRects(0, 0, "x", &out));
    // Both refused calls were given the list that already held one footprint; neither may add to
    // it.
    EXPECT_EQ(out.size(), 1u);
}

TEST(MeshObjectTest, WidthAndDepthAreMadeEven)
{
    // Footprint widths 31 and 32 give 32 and 34: half widths 16 and 17.
    for (auto [fHalf, nHalfWidth] : {std::pair{16.0f, 16}, std::pair{16.5f, 17}}) {
        // With x = 1008 a single unit of half width moves the result by a whole cell: 1008 - 16 =
        // 992 is itself a multiple of 16, while 1008 - 17 = 991 rounds down to 976. The short
        // piece gives one rectangle, which keeps the check to its left edge.
        CPiece piece(1008, 1000, fHalf, 8.0f);
        piece.m_mesh.GetFrame(0)->m_vertices[1].x += fHalf == 16.0f ? 0.0f : 0.5f;
        CRectList out;
        ASSERT_TRUE(piece.m_object.AddFootprint(&out));
        const std::vector<CRect> rects = piece.Rects(0, PIECE_FLAG_NAME_END, "MeshObjWall_Short1234");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].left, MATH_RoundDownToMultiple(1008 - nHalfWidth, 16)) << out.begin()->GetWidth();
    }
}

TEST(MeshObjectTest, StraightWallEdgesSnapToTheCellGrid)
{
    const CPiece piece(100, 205);
    EXPECT_EQ(piece.Rects(0, PIECE_FLAG_TWO_SIDES, ""), (std::vector<CRect>{SNAPPED_N, SNAPPED_S}));
    // Centred at (100, 200) the north edge lies on z = 192: it blocks the cell it lies on instead of
    // giving a rectangle whose bottom is above its top.
    const CPiece onBorder(100, 200);
    const std::vector<CRect> rects = onBorder.Rects(0, PIECE_FLAG_TWO_SIDES, "");
    EXPECT_EQ(rects[0], CRect(32, 192, 175, 207));
    for (const CRect& rect : rects) {
        EXPECT_LE(rect.left, rect.right);
        EXPECT_LE(rect.top, rect.bottom);
    }
}

TEST(MeshObjectTest, PieceKindsByFlagsAndName)
{
    const CPiece piece(100, 205);
    // Directions 0 to 3 are north, east, south and west. The rows show which choice wins: two
    // sides over corner, and name end over wall turn. Under the last two the name picks the shape.
    // An unknown turn name or no kind bit falls back to the plain footprint, not snapped to cells:
    // 100 - 64 = 36 to 163, and 205 - 8 = 197 to 212. In the open side rows the gap runs from 92
    // to 108; its ends lie in the cells 80 to 95 and 96 to 111, so the snapped halves meet.
    struct Case {
        const char* pszWhat;
        int nDirection;
        int nFlags;
        const char* pszName;
        std::vector<CRect> expected;
    } cases[] = {
        {"two sides wins over corner", 0, PIECE_FLAG_TWO_SIDES | PIECE_FLAG_CORNER, "", {SNAPPED_N, SNAPPED_S}},
        {"two sides east", 1, PIECE_FLAG_TWO_SIDES, "", {SNAPPED_E, SNAPPED_W}},
        {"corner north", 0, PIECE_FLAG_CORNER, "", {SNAPPED_N, SNAPPED_W}},
        {"corner east", 1, PIECE_FLAG_CORNER, "", {SNAPPED_N, SNAPPED_E}},
        {"corner south", 2, PIECE_FLAG_CORNER, "", {SNAPPED_S, SNAPPED_E}},
        {"corner west", 3, PIECE_FLAG_CORNER, "", {SNAPPED_S, SNAPPED_W}},
        {"sides bit", 2, PIECE_FLAG_SIDES, "", {SNAPPED_N, SNAPPED_S}},
        {"ends bit", 0, PIECE_FLAG_ENDS, "", {SNAPPED_W, SNAPPED_E}},
        {"ends bit east", 1, PIECE_FLAG_ENDS, "", {SNAPPED_N, SNAPPED_S}},
        {"wall turn straight", 1, PIECE_FLAG_WALL_TURN, "MeshObjWallStraight.obj", {SNAPPED_W, SNAPPED_E}},
        // Turn left north: the north edge shortened by 1.2 x depth (19.2) at its east end.
        {"wall turn left", 0, PIECE_FLAG_WALL_TURN, "MeshObjWallLeft.obj",
         {CRect(32, 192, 143, 207), SNAPPED_E, SNAPPED_S}},
        {"wall turn right", 0, PIECE_FLAG_WALL_TURN, "MeshObjWallRight.obj",
         {SNAPPED_N, SNAPPED_E, CRect(32, 208, 143, 223)}},
        {"wall turn right south", 2, PIECE_FLAG_WALL_TURN, "MeshObjWallRight.obj",
         {CRect(48, 192, 175, 207), SNAPPED_W, SNAPPED_S}},
        // Open side north: the south edge has a gap from X - b to X + b.
        {"open side", 0, PIECE_FLAG_NAME_END, "MeshObjWall_Long.obj",
         {SNAPPED_N, CRect(32, 208, 95, 223), CRect(96, 208, 175, 223)}},
        {"name end wins over wall turn", 0, PIECE_FLAG_NAME_END | PIECE_FLAG_WALL_TURN, "MeshObjWall1.obj",
         {SNAPPED_N, CRect(32, 208, 95, 223), CRect(96, 208, 175, 223)}},
        {"short", 3, PIECE_FLAG_NAME_END, "MeshObjShort.obj", {SNAPPED_W}},
        {"cross", 0, PIECE_FLAG_NAME_END, "MeshObjCross.obj", {}},
        {"unknown turn name", 0, PIECE_FLAG_WALL_TURN, "MeshObjWallCurve.obj", {CRect(36, 197, 163, 212)}},
        {"no kind bit", 0, 0, "", {CRect(36, 197, 163, 212)}},
    };
    for (const Case& c : cases) EXPECT_EQ(piece.Rects(c.nDirection, c.nFlags, c.pszName), c.expected) << c.pszWhat;
}

// Eight rectangles make two for each corner. They reach far beyond the 128 x 16 mesh, so their
// offsets do not come from its size: north[0] starts 628 west and 530 north of the centre. Facing
// west the axes change places, and west[1] starts 530 west and 628 north. Only the matching name
// gives this layout.
TEST(MeshObjectTest, PalaceBaseBlocksFourCornersUnsnapped)
{
    const CPiece piece(1000, 2000);
    const std::vector<CRect> north = piece.Rects(0, PIECE_FLAG_PALACE_BASE, "MeshObjKeep_PalaceBase1.obj");
    ASSERT_EQ(north.size(), 8u);
    EXPECT_EQ(north[0], CRect(372, 1470, 770, 1518));
    EXPECT_EQ(north[7], CRect(1581, 2230, 1628, 2530));
    const std::vector<CRect> west = piece.Rects(3, PIECE_FLAG_PALACE_BASE, "MeshObjKeep_PalaceBase1.obj");
    EXPECT_EQ(west[1], CRect(470, 1372, 515, 1770));
    EXPECT_EQ(piece.Rects(0, PIECE_FLAG_PALACE_BASE, "MeshObjKeep_PalaceBase2.obj").size(), 1u) << "another name: footprint";
}
