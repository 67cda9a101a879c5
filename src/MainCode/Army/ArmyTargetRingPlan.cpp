// CArmy: the target ring plan of root formation 10: the main group rings one enemy division, the others attack.
#include "MainCode/Army/Army.h"

void CArmy::RunTargetRingPlan() {}

bool CArmy::GetRingPlaces(int, int, const CPt2i&, CPt2i (&)[5]) { return false; }
