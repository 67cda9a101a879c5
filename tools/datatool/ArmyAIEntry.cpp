// datatool armyai entry W H FACING NUMBER: where reserve division NUMBER of an army facing FACING enters a W x H
// field, and which way it faces.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "Math/MathUtil.h"

namespace {

constexpr const char* ENTRY_USAGE = "usage: datatool armyai entry W H FACING NUMBER";

} // namespace

int DATATOOL_ArmyAIEntry(int argc, char** argv)
{
    long W = 0, H = 0, nNumber = 0;
    double dFacing = 0.0;
    if (!DATATOOL_ArgCountIs(argc - 1, 4) ||
        !DATATOOL_ArgLong("W", argv[1], 1, CBattlefield::MAX_EXTENT, W) ||
        !DATATOOL_ArgLong("H", argv[2], 1, CBattlefield::MAX_EXTENT, H) ||
        !DATATOOL_ArgNumber("FACING", argv[3], -36000.0, 36000.0, false, dFacing) ||
        !DATATOOL_ArgLong("NUMBER", argv[4], -1000000, 1000000, nNumber))
        return DATATOOL_Fail("%s", ENTRY_USAGE);
    // The entry points need only the field's bounds: a grid of about a hundred cells across.
    CBattlefield field;
    if (!field.InitCells(int(H), int(W), std::max(1, int(std::max(W, H)) / 100)))
        return DATATOOL_Fail("a %ld x %ld field is not one the battle can use", W, H);
    CArmy army(0);
    army.m_pBattlefield = &field;
    army.m_Facing.SetAngle(float(dFacing));
    CPt2i point;
    COrientation facing;
    if (!army.GetReserveEntryPoint(int(nNumber), point, facing)) {
        std::printf("entry none\n");
        return 0;
    }
    std::printf("entry %d %d %d\n", point.x, point.y, MATH_RoundF(facing.GetAngle()));
    return 0;
}
