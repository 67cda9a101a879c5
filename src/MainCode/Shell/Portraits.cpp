// Portraits of persons: the grade-icon cell.
#include "Portraits.h"

CPt2i GAME_GetSkillIconCell(int nUnitType, int nPercent)
{
    static const int s_columns[] = {2, 1, 0, 4, 3};
    const int nColumn = nUnitType >= 0 && nUnitType < 5 ? s_columns[nUnitType] : 0;
    int nRow = 4;
    if (nPercent >= 90)
        nRow = 0;
    else if (nPercent >= 80)
        nRow = 1;
    else if (nPercent >= 70)
        nRow = 2;
    else if (nPercent >= 60)
        nRow = 3;
    return CPt2i(nColumn, nRow);
}
