// Tests of CTerrain's data and read-only operations: construction, reset, target states, shapes,
// footprint moves and fire thresholds.
#include "MainCode/Battlefield/Terrain.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Puts a new state straight into the terrain, bypassing InitStates, and replaces one already at
// that index. The terrain owns the state, so the returned reference is good until Reset or another
// AddState for the same index. Rectangles are in map coordinates and are not moved to the
// terrain's position. The tests build on this to give a structure just the footprints they need.
CTerrainState& AddState(CTerrain& terrain, int nState, std::initializer_list<CRect> rects)
{
    auto& pState = terrain.m_apStates[static_cast<size_t>(nState)];
    pState = std::make_unique<CTerrainState>();
    for (const CRect& r : rects) pState->m_Footprint.push_back(r);
    return *pState;
}

// Copies the list into a vector, so that a whole footprint can be compared in order with one
// written out in braces.
std::vector<CRect> Rects(const CRectList& list)
{
    return std::vector<CRect>(list.begin(), list.end());
}

std::vector<CRect> Shape(const CTerrain& terrain, int nState, int nKind)
{
    // GetStateShape fills a list owned by the caller, and the rectangle put in beforehand would
    // show up in each comparison if it were not cleared.
    CRectList out;
    out.push_back(CRect(9, 9, 9, 9)); // must be emptied first
    terrain.GetStateShape(out, nState, nKind);
    return Rects(out);
}

} // namespace

TEST(TerrainTest, ConstructorsSetTheirDefaults)
{
    const CTerrain plain;
    EXPECT_EQ(plain.m_nType, 0);
    EXPECT_EQ(plain.m_nId, 0);
    // An unplaced structure has PT2I_NONE as its position and defence point, while its reference
    // point starts at (-1, -1). The two markers are not interchangeable.
    EXPECT_EQ(plain.GetPosition(), PT2I_NONE);
    EXPECT_EQ(plain.m_ptDefence, PT2I_NONE);
    EXPECT_EQ(plain.m_ptReference, CPt2i(-1, -1));
    EXPECT_EQ(plain.m_nHitPoints, -1);
    EXPECT_EQ(plain.m_nRecordId, -1);
    EXPECT_EQ(plain.m_nArmySlot, -1);
    EXPECT_EQ(plain.m_nMeshInstance, -1);
    EXPECT_EQ(plain.m_nFireLevel, -1);
    EXPECT_EQ(plain.m_nFirstListCount, 1);
    // This bit is set by both constructors; the mask keeps the check independent of the other
    // bits.
    EXPECT_EQ(plain.m_nObjFlags & 2, 2);
    EXPECT_FALSE(plain.m_bPlaced);
    EXPECT_EQ(plain.GetMaxAttackers(), 50);
    for (int s = 0; s < TERRAIN_STATE_COUNT; ++s) EXPECT_EQ(plain.GetState(s), nullptr);

    COrientation facing;
    facing.SetAngle(135.0f);
    const CTerrain placed(TERRAIN_TYPE_MESH, 7, facing, CPt2i(300, 400), CPt2i(310, 420));
    EXPECT_EQ(placed.m_nType, TERRAIN_TYPE_MESH);
    EXPECT_EQ(placed.m_nId, 7);
    // The id given to the constructor also becomes the record id, and the facing angle also
    // becomes the swing.
    EXPECT_EQ(placed.m_nRecordId, 7);
    EXPECT_EQ(placed.GetOrientation().GetAngle(), 135.0f);
    EXPECT_EQ(placed.m_fSwing, 135.0f);
    EXPECT_TRUE(placed.m_bPlaced);
    EXPECT_EQ(placed.GetPosition(), CPt2i(300, 400));
    EXPECT_EQ(placed.m_ptDefence, CPt2i(310, 420));
    EXPECT_EQ(placed.m_nObjFlags & 2, 2);
}

TEST(TerrainTest, ResetDropsStatesAndRecordValues)
{
    COrientation facing;
    facing.SetAngle(90.0f);
    // Starts from a placed structure and moves the members away from their reset values, so that
    // one Reset forgets would be noticed.
    CTerrain terrain(5, 12, facing, CPt2i(1, 2), CPt2i(3, 4));
    AddState(terrain, 0, {{0, 0, 10, 10}});
    // An empty state counts too: what Reset must remove is the state object, whether or not it has
    // rectangles.
    AddState(terrain, 3, {});
    terrain.m_nFlags = TERRAIN_GATE;
    terrain.m_nCurrentState = 3;
    terrain.m_nTargetState = 4;
    terrain.m_nHitPoints = 350;
    terrain.m_nStrength = 100;
    terrain.m_nArmySlot = 2;
    terrain.m_bActive = true;
    terrain.m_nRecordVersion = 15;
    terrain.m_ExtensionRects.push_back(CRect(1, 1, 2, 2));
    terrain.m_ptReference = CPt2i(50, 60);
    terrain.Reset();
    for (int s = 0; s < TERRAIN_STATE_COUNT; ++s) EXPECT_EQ(terrain.GetState(s), nullptr);
    EXPECT_EQ(terrain.m_nFlags, 0u);
    EXPECT_EQ(terrain.GetCurrentState(), 0);
    EXPECT_EQ(terrain.GetTargetState(), 0);
    EXPECT_EQ(terrain.m_nHitPoints, -1);
    EXPECT_EQ(terrain.m_nStrength, -1);
    EXPECT_EQ(terrain.m_nArmySlot, -1);
    // A reset structure is not the same as a newly constructed one. Type and id become -1 instead
    // of 0, and the defence point becomes (-1, -1) instead of PT2I_NONE.
    EXPECT_EQ(terrain.m_nType, -1);
    EXPECT_EQ(terrain.m_nId, -1);
    EXPECT_EQ(terrain.m_nRecordVersion, -1);
    EXPECT_FALSE(terrain.m_bActive);
    EXPECT_FALSE(terrain.m_bPlaced);
    EXPECT_EQ(terrain.GetOrientation().GetAngle(), 0.0f);
    EXPECT_TRUE(terrain.m_ExtensionRects.empty());
    EXPECT_EQ(terrain.m_ptReference, CPt2i(-1, -1));
    EXPECT_EQ(terrain.m_ptDefence, CPt2i(-1, -1));
}

TEST(TerrainTest, TargetStateRulesAndStanding)
{
    // Starting state, requested state and the state expected afterwards. From 3 a request for 0 or
    // 1 is ignored and 4 is accepted, while 4 may go back to 0. Requests for 5 and -1 leave the
    // old target in place.
    struct Case {
        int nFrom, nAsked, nExpected;
    };
    // A structure being destroyed only goes on to the ruin; impossible states are ignored.
    for (const Case& c : std::initializer_list<Case>{
             {0, 1, 1}, {1, 0, 0}, {3, 0, 3}, {3, 1, 3}, {3, 4, 4}, {4, 0, 0}, {0, 3, 3}, {0, 5, 0}, {2, -1, 2}}) {
        CTerrain terrain;
        // Set directly, because going through SetTargetState would apply the very rules under
        // test.
        terrain.m_nTargetState = c.nFrom;
        terrain.SetTargetState(c.nAsked);
        EXPECT_EQ(terrain.GetTargetState(), c.nExpected) << c.nFrom << " asked " << c.nAsked;
    }
    for (int s = 0; s < TERRAIN_STATE_COUNT; ++s) {
        CTerrain terrain;
        terrain.m_nTargetState = s;
        // Standing and attack priority follow the target state: the current state is not changed
        // here, yet both results do. A structure thus stops being a target as soon as its
        // destruction has been ordered.
        const bool bDown = s == 3 || s == 4;
        EXPECT_EQ(terrain.IsStanding(), !bDown) << s;
        EXPECT_EQ(terrain.GetAttackPriority(), bDown ? 0 : 50) << s;
    }
}

TEST(TerrainTest, FlagTestsTakeAnyBitOfTheirMasks)
{
    CTerrain terrain;
    // Either of the two flag bits alone is enough, so the carried and the standing kind are tested
    // one after the other.
    terrain.m_nFlags = TERRAIN_CARRIED_FLAG;
    EXPECT_TRUE(terrain.IsFlagObject());
    EXPECT_FALSE(terrain.IsWallLike());
    terrain.m_nFlags = TERRAIN_STANDING_FLAG;
    EXPECT_TRUE(terrain.IsFlagObject());
    terrain.m_nFlags = 0x8000000;
    EXPECT_TRUE(terrain.IsWallPiece());
    EXPECT_TRUE(terrain.IsWallLike());
    EXPECT_FALSE(terrain.IsFamily2000000());
    // The wall-like mask is wider than the wall-piece mask: 0x8000000 is in both, while 0x80000 is
    // in the wider one alone.
    terrain.m_nFlags = 0x80000;
    EXPECT_FALSE(terrain.IsWallPiece());
    EXPECT_TRUE(terrain.IsWallLike());
    terrain.m_nFlags = 0x8;
    EXPECT_TRUE(terrain.IsWallLike());
    EXPECT_FALSE(terrain.IsFlag4Set());
}

TEST(TerrainTest, StateShapesByKindAndFlags)
{
    CTerrain terrain;
    // Two rectangles with a gap between them, so that a list and its bounding rectangle cannot be
    // confused. State 1 lies well away from both.
    AddState(terrain, 0, {{0, 0, 10, 10}, {20, 5, 30, 40}});
    AddState(terrain, 1, {{100, 100, 110, 120}});
    const std::vector<CRect> both{{0, 0, 10, 10}, {20, 5, 30, 40}};
    const std::vector<CRect> open{{100, 100, 110, 120}};
    const std::vector<CRect> none;

    // Index -1 stands for the current state, which is 0 in a new structure.
    EXPECT_EQ(Shape(terrain, -1, 1), both);
    EXPECT_EQ(Shape(terrain, 1, 1), open);
    EXPECT_EQ(Shape(terrain, 0, 2), open); // kind 2 is state 1's footprint whatever the index
    EXPECT_EQ(Shape(terrain, 2, 1), none); // no such state
    EXPECT_EQ(Shape(terrain, 2, 2), none);
    EXPECT_EQ(Shape(terrain, 7, 1), none);
    EXPECT_EQ(Shape(terrain, 0, 3), none); // unknown kind

    // A fixed footprint is one bounding rectangle, except for gates and the 0x20000 kind.
    terrain.m_nFlags = TERRAIN_FIXED_FOOTPRINT;
    // The bounds of (0, 0, 10, 10) and (20, 5, 30, 40), gap included.
    EXPECT_EQ(Shape(terrain, 0, 1), (std::vector<CRect>{{0, 0, 30, 40}}));
    for (unsigned nKind : {0x100000u, 0x200000u, TERRAIN_OWN_FOOTPRINT_RULE}) {
        // These kinds keep their separate rectangles even with the fixed-footprint bit set, so the
        // exception must be tested before the merging.
        terrain.m_nFlags = TERRAIN_FIXED_FOOTPRINT | nKind;
        EXPECT_EQ(Shape(terrain, 0, 1), both) << std::hex << nKind;
    }

    // The placed shape is state 0's for a fixed footprint, else the current state's.
    terrain.m_nCurrentState = 1;
    // The gate bit prevents merging, so the result shows which state was used: two rectangles mean
    // state 0, one means state 1.
    terrain.m_nFlags = TERRAIN_FIXED_FOOTPRINT | TERRAIN_GATE;
    CRectList placed;
    terrain.GetPlacedShape(placed);
    EXPECT_EQ(Rects(placed), both);
    // With true the bounds are those of the placed shape, here state 0's although state 1 is
    // current. With false they follow the current state and the kind.
    EXPECT_EQ(terrain.GetShapeBounds(true, 1), CRect(0, 0, 30, 40));
    EXPECT_EQ(terrain.GetShapeBounds(false, 1), CRect(100, 100, 110, 120));
    terrain.m_nFlags = 0;
    // The same list is passed again without being emptied, so GetPlacedShape has to clear it too.
    terrain.GetPlacedShape(placed);
    EXPECT_EQ(Rects(placed), open);
}

// The bounds, computed without a list, are those of the listed shape in every case: placed or not, each kind,
// fixed footprints, a point among the rectangles, a missing current state or state 1.
TEST(TerrainTest, ShapeBoundsAreTheListedShapesBounds)
{
    CTerrain terrain;
    // The first rectangle is a single point inside the bounds of the others. It must not disturb a
    // calculation that starts from the first entry.
    AddState(terrain, 0, {{7, 7, 7, 7}, {0, 0, 10, 10}, {20, 5, 30, 40}});
    // A flat rectangle and a point, so the bounds have width but depend on entries without area.
    AddState(terrain, 3, {{-5, 50, 15, 50}, {3, 3, 3, 3}});
    // The first pass has no state 1, so kind 2 and a current state of 1 give empty shapes. State 2
    // is missing in both passes. Together the loops make 2 x 3 x 4 x 3 = 72 combinations.
    for (bool bWithOpen : {false, true}) {
        if (bWithOpen) AddState(terrain, 1, {{100, 100, 110, 120}, {90, 130, 95, 140}});
        for (unsigned nFlags : {0u, TERRAIN_FIXED_FOOTPRINT, TERRAIN_FIXED_FOOTPRINT | TERRAIN_GATE})
            for (int nCurrent : {0, 1, 2, 3})
                for (int nKind : {1, 2, 3}) {
                    terrain.m_nFlags = nFlags;
                    terrain.m_nCurrentState = nCurrent;
                    CRectList placed;
                    terrain.GetPlacedShape(placed);
                    CRectList shape;
                    terrain.GetStateShape(shape, -1, nKind);
                    // Names the combination in a failure message, as the loops would otherwise
                    // leave no trace of which one failed.
                    const auto where = ::testing::Message() << "open " << bWithOpen << " flags " << nFlags
                                                            << " state " << nCurrent << " kind " << nKind;
                    // The list version serves as the reference, including the result
                    // GetBoundingRect gives for an empty list.
                    EXPECT_EQ(terrain.GetShapeBounds(true, nKind), placed.GetBoundingRect()) << where;
                    EXPECT_EQ(terrain.GetShapeBounds(false, nKind), shape.GetBoundingRect()) << where;
                }
    }
}

TEST(TerrainTest, AddRectAndMoveTouchTheRightStates)
{
    CTerrain terrain;
    // Assigned directly, because SetPosition would also move footprints.
    terrain.m_ptPosition = CPt2i(100, 100);
    AddState(terrain, 0, {{90, 90, 110, 110}});
    AddState(terrain, 3, {});
    // Index -1 adds the rectangle to each state that exists, here 0 and 3.
    terrain.AddRectToState(CRect(0, 0, 1, 1), -1);
    terrain.AddRectToState(CRect(5, 5, 6, 6), 3);
    terrain.AddRectToState(CRect(7, 7, 8, 8), 1); // no state 1: nothing happens
    EXPECT_EQ(Rects(terrain.GetState(0)->m_Footprint), (std::vector<CRect>{{90, 90, 110, 110}, {0, 0, 1, 1}}));
    EXPECT_EQ(Rects(terrain.GetState(3)->m_Footprint), (std::vector<CRect>{{0, 0, 1, 1}, {5, 5, 6, 6}}));

    // The move is (50, -20), the new position minus the old one. State 0's (90, 90, 110, 110)
    // becomes (140, 70, 160, 90), and the rectangle added to it moves along.
    terrain.SetPosition(CPt2i(150, 80));
    EXPECT_EQ(terrain.GetPosition(), CPt2i(150, 80));
    EXPECT_EQ(Rects(terrain.GetState(0)->m_Footprint), (std::vector<CRect>{{140, 70, 160, 90}, {50, -20, 51, -19}}));
    // State 3 keeps its coordinates: moving the structure shifts the footprint of state 0 but not
    // this one.
    EXPECT_EQ(Rects(terrain.GetState(3)->m_Footprint), (std::vector<CRect>{{0, 0, 1, 1}, {5, 5, 6, 6}}));
}

TEST(TerrainTest, OverlapCountsTouchingEdges)
{
    CTerrain a;
    CTerrain b;
    AddState(a, 0, {{0, 0, 10, 10}});
    // Shares just the corner point (10, 10) with the other rectangle, the smallest contact that
    // still counts as an overlap.
    AddState(b, 0, {{10, 10, 20, 20}});
    EXPECT_TRUE(a.Overlaps(b));
    // The shift is (1001, 1000), so the footprint goes from (10, 10, 20, 20) to (1011, 1010, 1021,
    // 1020).
    b.SetPosition(CPt2i(1, 0)); // from (-1000, -1000): far away
    EXPECT_FALSE(a.Overlaps(b));
}

TEST(TerrainTest, FireThresholdsByKindAndFireLevel)
{
    // In every row the start level is the burn level plus one, so a fire starts just above the
    // level at which it burns.
    struct Case {
        unsigned nFlags;
        int nSpread, nBurn, nStart;
    };
    // A database object has the lowest thresholds, but adding the built-in 0x80 or camp bit brings
    // it back to 500 and 1000. A camp without the database bit has a spread of 1000, so the
    // combination is not simply one of its parts.
    for (const Case& c : std::initializer_list<Case>{{0, 1000, 1000, 1001},
                                                     {TERRAIN_CAMP, 1000, 1000, 1001},
                                                     {TERRAIN_KEEP, 500, 1000, 1001},
                                                     {TERRAIN_DATABASE_OBJECT, 125, 600, 601},
                                                     {TERRAIN_DATABASE_OBJECT | TERRAIN_BUILT_IN_80, 500, 1000, 1001},
                                                     {TERRAIN_DATABASE_OBJECT | TERRAIN_CAMP, 500, 1000, 1001},
                                                     {0x100000, 500, 1000, 1001}}) {
        CTerrain terrain;
        terrain.m_nFlags = c.nFlags;
        EXPECT_EQ(terrain.GetFireSpread(), c.nSpread) << std::hex << c.nFlags;
        EXPECT_EQ(terrain.GetFireBurnLevel(), c.nBurn) << std::hex << c.nFlags;
        EXPECT_EQ(terrain.GetFireStartLevel(), c.nStart) << std::hex << c.nFlags;
    }
    CTerrain terrain;
    // The return value is the amount passed in, not the new level. A new structure starts at -1,
    // so adding 5 gives 4.
    EXPECT_EQ(terrain.AddFire(5), 5);
    EXPECT_EQ(terrain.GetFireLevel(), 4);
    // 4 - 10 would be -6, but the level stops at 0. The return value is still the full -10, so a
    // caller cannot tell from it how much was really taken off.
    EXPECT_EQ(terrain.AddFire(-10), -10);
    EXPECT_EQ(terrain.GetFireLevel(), 0);
}
