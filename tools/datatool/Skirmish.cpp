// datatool skirmish: an army's sector grid on a field of a given size and facing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Commands.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"

namespace {

const char* const USAGE = "usage: datatool skirmish sectors W H FACING";

bool ParseInt(const char* pszText, long nMin, long nMax, long& nValue)
{
    char* pEnd = nullptr;
    nValue = std::strtol(pszText, &pEnd, 10);
    return pEnd != pszText && *pEnd == '\0' && nValue >= nMin && nValue <= nMax;
}

bool ParseAngle(const char* pszText, double& dValue)
{
    char* pEnd = nullptr;
    dValue = std::strtod(pszText, &pEnd);
    return pEnd != pszText && *pEnd == '\0' && std::isfinite(dValue) && std::fabs(dValue) <= 36000.0;
}

int PrintSectors(long W, long H, double dFacing)
{
    // A grid of about a hundred cells across; the sector grid needs only the field's bounds.
    CBattlefield field;
    if (!field.InitCells(int(H), int(W), std::max(1, int(W) / 100)))
        return DATATOOL_Fail("a %ld x %ld field is not one the battle can use", W, H);
    CArmy army(0);
    army.m_pBattlefield = &field;
    army.m_Facing.SetAngle(float(dFacing));
    army.InitSectors();
    if (!army.HasSectorGrid()) {
        std::printf("sectors none\n");
        return 0;
    }
    std::string line = "sectors bands";
    for (int b = 0; b < CArmy::SECTOR_BANDS; ++b) line += " " + std::to_string(army.GetBandStart(b));
    line += " columns";
    for (int c = 0; c < CArmy::SECTOR_COLUMNS; ++c) line += " " + std::to_string(army.GetColumnStart(c));
    std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace

int DATATOOL_Skirmish(int argc, char** argv)
{
    long W = 0;
    long H = 0;
    double dFacing = 0.0;
    if (argc != 4 || std::strcmp(argv[0], "sectors") != 0 || !ParseInt(argv[1], 1, CBattlefield::MAX_EXTENT, W) ||
        !ParseInt(argv[2], 1, CBattlefield::MAX_EXTENT, H) || !ParseAngle(argv[3], dFacing))
        return DATATOOL_Fail("%s", USAGE);
    return PrintSectors(W, H, dFacing);
}
