// Portraits of persons in dialogs: the portrait sprite with its icons and the grade-icon cell.
#pragma once

#include "Math/Pt2i.h"

// The (column, row) of the grade-icon cell for a unit type and a skill percent: column by unit type
// 0 → 2, 1 → 1, 2 → 0, 3 → 4, 4 → 3 (others 0); row 0 from 90 percent, 1 from 80, 2 from 70,
// 3 from 60, else 4.
CPt2i GAME_GetSkillIconCell(int nUnitType, int nPercent);
