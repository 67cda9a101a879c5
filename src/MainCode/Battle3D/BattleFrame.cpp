// The battle's frame counter and the passes of one simulation frame.
#include "MainCode/Battle3D/BattleFrame.h"

#include <climits>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "System/Profiler.h"

namespace {

int s_nFrameCounter = 0;

// A division made by hand without a formation list has no order intake and makes no decisions: its units
// march straight to its orders' targets, and neither it nor its battalions take a pass.
bool HasOrderIntake(const CDivision* pDivision)
{
    return pDivision == nullptr || pDivision->m_pFormationList != nullptr;
}

} // namespace

int B3D_GetFrameCounter()
{
    return s_nFrameCounter;
}

void B3D_SetFrameCounter(int nFrame)
{
    s_nFrameCounter = nFrame;
}

void B3D_AdvanceFrameCounter()
{
    s_nFrameCounter = s_nFrameCounter == INT_MAX ? 0 : s_nFrameCounter + 1;
}

void B3D_RunArmyPass(CBattlefield& field)
{
    CProfilerScope timer("CDDMB3D::ProcessFrame-ArmyAI");
    CArmyPassScope scope(field);
    for (CArmy* pArmy : field.GetArmies()) pArmy->Action();
}

void B3D_RunUnitPass(CBattlefield& field)
{
    CProfilerScope timer("CDDMB3D::ProcessFrame-UnitAI");
    field.UpdateUnitCloseToEnemiesFlags();
    for (CUnit* pUnit : field.GetUnits()) pUnit->Action();
}

int B3D_RunFrame(CBattlefield& field, CBattleFrameSteps& steps)
{
    B3D_AdvanceFrameCounter();
    CProfilerScope total("CDDMB3D::ProcessFrame-TotalAI");
    {
        CProfilerScope timer("CDDMB3D::ProcessFrame-ProcessWeather");
        steps.RunWeather(field);
    }
    int nExecuted = 0;
    {
        CProfilerScope timer("CDDMB3D::ProcessFrame-ProcessStuff");
        for (CTerrain* pStructure : field.GetStructures()) pStructure->Update();
        nExecuted = steps.RunDueOrders(field);
        steps.RunVolleys(field);
    }
    B3D_RunArmyPass(field);
    {
        CProfilerScope timer("CDDMB3D::ProcessFrame-DivAI");
        for (CDivision* pDivision : field.GetDivisions())
            if (HasOrderIntake(pDivision)) pDivision->Action();
    }
    {
        CProfilerScope timer("CDDMB3D::ProcessFrame-BattAI");
        for (CBattalion* pBattalion : field.GetBattalions())
            if (HasOrderIntake(pBattalion->m_pDivision)) pBattalion->Action();
    }
    B3D_RunUnitPass(field);
    steps.TakeOverLaunches(field);
    // Last, once everything has acted on the structures: gates, ladders and flags turn toward their target
    // states, which they enter only once turned.
    B3D_TurnStructures(field);
    return nExecuted;
}
