// A 2000 x 2000 battlefield of 20 x 20 path cells of 100 units, each cell's byte given by the test.
#pragma once

#include <cstdint>

#include "MainCode/Battlefield/Battlefield.h"
#include "Math/Pt2i.h"

// False when the path map or the cells cannot be set up.
template <typename CellByte>
bool TEST_InitSmallField(CBattlefield& field, CellByte cellByte)
{
    CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
    if (!map.Init(2000, 2000, 100, 100, 0, false, 0))
        return false;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            map.SetCell(CPt2i(x, y), static_cast<uint8_t>(cellByte(x, y)));
    return field.InitCells(2000, 2000, 100);
}
