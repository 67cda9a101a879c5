// Tests of the split of a rectangle into left wing, centre and right wing by a facing.
#include <gtest/gtest.h>

#include "MainCode/Battlefield/Battlefield.h"
#include "Math/Orientation.h"

namespace {

// One row of the table: a facing in degrees, the rectangle to split and the three parts expected
// from it.
struct SSplitCase {
    float fFacing;
    CRect rect;
    CRect left;
    CRect centre;
    CRect right;
};

} // namespace

TEST(BattlefieldAreasTest, SplitRectByFacingGivesWingsForEverySector)
{
    const CRect r(0, 0, 90, 60);
    // Facings near an axis cut the rectangle into thirds: at 0 the width of 90 gives 0 to 30, 31
    // to 60 and 61 to 89, so neighbours share no edge and the last part ends one short. From 23
    // on, a diagonal facing takes three of the four quarters instead. The last row checks that the
    // same arithmetic holds for negative coordinates.
    const SSplitCase cases[] = {
        {0.0f, r, {0, 0, 30, 60}, {31, 0, 60, 60}, {61, 0, 89, 60}},
        {20.0f, r, {0, 0, 30, 60}, {31, 0, 60, 60}, {61, 0, 89, 60}},
        {350.0f, r, {0, 0, 30, 60}, {31, 0, 60, 60}, {61, 0, 89, 60}},
        {180.0f, r, {61, 0, 89, 60}, {31, 0, 60, 60}, {0, 0, 30, 60}},
        {90.0f, r, {0, 0, 90, 20}, {0, 21, 90, 40}, {0, 41, 90, 59}},
        {270.0f, r, {0, 41, 90, 59}, {0, 21, 90, 40}, {0, 0, 90, 20}},
        {23.0f, r, {0, 0, 45, 30}, {46, 0, 90, 30}, {46, 31, 90, 60}},
        {135.0f, r, {45, 0, 90, 29}, {45, 30, 90, 60}, {0, 30, 44, 60}},
        {225.0f, r, {46, 31, 90, 60}, {0, 31, 45, 60}, {0, 0, 45, 30}},
        {315.0f, r, {0, 31, 45, 60}, {0, 0, 45, 30}, {46, 0, 90, 30}},
        {0.0f, {-100, -50, -10, 10}, {-100, -50, -70, 10}, {-69, -50, -40, 10}, {-39, -50, -11, 10}},
    };
    for (const SSplitCase& c : cases) {
        COrientation facing;
        facing.SetAngle(c.fFacing);
        CRect left, centre, right;
        CBattlefield::SplitRectByFacing(c.rect, facing, left, centre, right);
        // The facing in the message tells which row failed, as several rows share one rectangle.
        EXPECT_EQ(left, c.left) << c.fFacing << " left " << left.ToString();
        EXPECT_EQ(centre, c.centre) << c.fFacing << " centre " << centre.ToString();
        EXPECT_EQ(right, c.right) << c.fFacing << " right " << right.ToString();
    }
}
