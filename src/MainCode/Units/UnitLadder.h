// The height of a climber on a raised ladder, shared by the climb and the altitude step.
#pragma once

#include "Math/Pt2i.h"

class CBattlefield;
class CTerrain;

// The ground at the ladder's foot, rising along the ladder's run to its top as the point comes up it.
double UNIT_GetLadderClimbHeight(const CBattlefield* pField, const CTerrain& ladder, const CPt2i& point);
