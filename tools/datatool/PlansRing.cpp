// datatool plans ring SITUATION FACING PX PY and plans wheel SITUATION FACING PX PY X Y: the target ring's five
// places about a target at (PX, PY), and the flank wheel's crossing rule for a division at (X, Y), for an army
// facing FACING degrees.
#include <cstdio>
#include <cstring>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Army/Army.h"
#include "Math/Orientation.h"
#include "Plans.h"

namespace {

constexpr const char* RING_USAGE = "usage: datatool plans ring SITUATION FACING PX PY";
constexpr const char* WHEEL_USAGE = "usage: datatool plans wheel SITUATION FACING PX PY X Y";
// Points stay far enough from the int limits for the offsets that the rules add.
constexpr long COORDINATE_LIMIT = 1000000;

// The whole-number arguments from index 1 on: the situation, the facing in degrees, then coordinates.
bool ParseArguments(int argc, char** argv, int nCount, long* pnValues)
{
    if (!DATATOOL_ArgCountIs(argc - 1, nCount)) return false;
    if (!DATATOOL_ArgLong("SITUATION", argv[1], -2147483647L - 1, 2147483647L, pnValues[0])) return false;
    if (!DATATOOL_ArgLong("FACING", argv[2], -3600, 3600, pnValues[1])) return false;
    const char* const apszNames[4] = {"PX", "PY", "X", "Y"};
    for (int i = 2; i < nCount; ++i)
        if (!DATATOOL_ArgLong(apszNames[i - 2], argv[i + 1], -COORDINATE_LIMIT, COORDINATE_LIMIT, pnValues[i]))
            return false;
    return true;
}

int QuadrantOf(long nDegrees)
{
    COrientation facing;
    facing.SetAngle(static_cast<float>(nDegrees));
    return facing.GetCompass4();
}

} // namespace

int DATATOOL_PlansRing(int argc, char** argv)
{
    long anValues[4] = {};
    if (!ParseArguments(argc, argv, 4, anValues)) return DATATOOL_Fail("%s", RING_USAGE);
    CPt2i places[5];
    const CPt2i P(static_cast<int>(anValues[2]), static_cast<int>(anValues[3]));
    if (!CArmy::GetRingPlaces(static_cast<int>(anValues[0]), QuadrantOf(anValues[1]), P, places)) {
        std::printf("ring none\n");
        return 0;
    }
    std::printf("ring");
    for (const CPt2i& place : places) std::printf(" %d,%d", place.x, place.y);
    std::printf("\n");
    return 0;
}

int DATATOOL_PlansWheel(int argc, char** argv)
{
    long anValues[6] = {};
    if (!ParseArguments(argc, argv, 6, anValues)) return DATATOOL_Fail("%s", WHEEL_USAGE);
    const CPt2i P(static_cast<int>(anValues[2]), static_cast<int>(anValues[3]));
    const CPt2i at(static_cast<int>(anValues[4]), static_cast<int>(anValues[5]));
    CPt2i Q;
    switch (CArmy::GetWheelCrossing(static_cast<int>(anValues[0]), QuadrantOf(anValues[1]), P, at, Q)) {
    case CArmy::WHEEL_MARCH: std::printf("wheel march %d,%d\n", Q.x, Q.y); break;
    case CArmy::WHEEL_CLOSE: std::printf("wheel close\n"); break;
    default: std::printf("wheel none\n"); break;
    }
    return 0;
}
