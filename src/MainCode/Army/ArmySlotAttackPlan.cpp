// CArmy: the slot attack plan of root formation 7: nine divisions attack from their slots or close on a target.
#include "MainCode/Army/Army.h"

void CArmy::RunSlotAttackPlan() {}
