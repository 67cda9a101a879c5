// The benchmarks' battlefields: a square of whole path cells for n units at constant density.
#pragma once

#include <cmath>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Battlefield/BattlePathController.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "Math/Pt2i.h"

constexpr int BENCH_PATH_CELL = 200;
constexpr int BENCH_AREA_PER_UNIT = 4000;

// The field's path cells, blocked where isWall(x, y, cells per side) says (path nodes built when asked),
// and its battlefield cells; returns the square's side.
template <class FIsWall>
int BENCH_SetUpSquareField(CBattlefield& field, int nUnits, FIsWall isWall, bool bBuildNodes)
{
    const int nSide = BENCH_PATH_CELL *
                      static_cast<int>(std::ceil(std::sqrt(double(nUnits) * BENCH_AREA_PER_UNIT) / BENCH_PATH_CELL));
    const int nCells = nSide / BENCH_PATH_CELL;
    CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
    map.Init(nSide, nSide, BENCH_PATH_CELL, BENCH_PATH_CELL, 0, false, 0);
    for (int x = 0; x < nCells; ++x)
        for (int y = 0; y < nCells; ++y)
            map.SetCell(CPt2i(x, y), isWall(x, y, nCells) ? CPathMapInformation::CELL_BLOCKED : 1);
    if (bBuildNodes) map.BuildNodes(true, nullptr, nullptr);
    int nCellSize = 0;
    CBattlefield::FindCellSize(nSide, nSide, nCellSize);
    field.InitCells(nSide, nSide, nCellSize);
    return nSide;
}

// Free ground: every path cell open.
inline int BENCH_SetUpOpenField(CBattlefield& field, int nUnits)
{
    return BENCH_SetUpSquareField(field, nUnits, [](int, int, int) { return false; }, false);
}
