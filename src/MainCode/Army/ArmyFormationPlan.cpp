// CArmy's battle-plan routine of the planned formations: its three forms.
#include "MainCode/Army/Army.h"

void CArmy::RunFormationBattlePlan()
{
}

void CArmy::RunFormationBattlePlanWithRangeCheck()
{
}

void CArmy::RunReducedFormationBattlePlan()
{
}
