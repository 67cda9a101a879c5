// CArmy: the flank wheel plan of root formation 3: the main group closes on a target or wheels onto its depth.
#include "MainCode/Army/Army.h"

void CArmy::RunFlankWheelPlan() {}

int CArmy::GetWheelCrossing(int, int, const CPt2i&, const CPt2i&, CPt2i&) { return WHEEL_NO_RULE; }
