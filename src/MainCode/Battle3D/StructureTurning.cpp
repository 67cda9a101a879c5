// The battle mode's turning of mesh-built structures toward their target state's angles.
#include "MainCode/Battle3D/StructureTurning.h"

#include <cmath>
#include <cstdlib>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// Folds an angle into one turn counted from 0, so -30 becomes 330; fmod keeps the sign, hence the
// added 360. NaN and infinity become 0, which keeps them out of the integer conversion in Whole.
double Normalise(double dAngle)
{
    if (!std::isfinite(dAngle))
        return 0.0;
    dAngle = std::fmod(dAngle, 360.0);
    return dAngle < 0.0 ? dAngle + 360.0 : dAngle;
}

// Drops the fraction toward zero; the fmod first keeps a huge angle within int range, where the
// cast would otherwise be undefined.
int Whole(double dAngle)
{
    return static_cast<int>(std::trunc(std::fmod(dAngle, 1.0e6)));
}

enum class EAngle { Tilt, Swing, Roll };

float TargetAngle(const CTerrain& terrain, EAngle angle)
{
    const CTerrainState* pState = terrain.GetState(terrain.GetTargetState());
    // Without a target state the angle is -1, which Normalise turns into 359.
    if (!pState)
        return -1.0f;
    switch (angle)
    {
    case EAngle::Tilt: return pState->m_fTilt;
    case EAngle::Swing: return pState->m_fSwing;
    default: return pState->m_fRoll;
    }
}

// One angle turned toward its target; true when it stepped (rather than snapped), with the stepped angle before
// its whole degrees were kept in fStepped.
bool TurnOne(float& fAngle, float fTarget, float fStep, int nSnap, float& fStepped)
{
    const double g = Normalise(fTarget);
    const double c = fAngle;
    // The gap is measured on plain whole degrees, not around the circle: from 358 to 2 it is 356,
    // so a step of 3 is made first, giving 361 and then 1, and the next call snaps to 2.
    if (std::abs(Whole(c) - Whole(g)) <= nSnap)
    {
        fAngle = static_cast<float>(g);
        return false;
    }
    int nDegrees = 0;
    const bool bIncreasing = MATH_GetShortestTurn(Whole(Normalise(c)), Whole(g), nDegrees);
    const double dStepped = Normalise(bIncreasing ? c + fStep : c - fStep);
    // The caller gets the fraction while the stored angle loses it: 10.5 plus 3 reports 13.5 and
    // keeps 13.
    fStepped = static_cast<float>(dStepped);
    fAngle = static_cast<float>(Whole(dStepped));
    return true;
}

// Tilt, then roll, then swing, each toward the target state's; every step is recorded as the structure's latest.
void TurnAll(CTerrain& terrain, float fTiltStep, float fSwingStep, int nSwingSnap)
{
    // The row's position is the axis number recorded below, so reordering the rows changes what
    // nAxis means. The callers pass snap ranges no smaller than the steps, so a turn ends by
    // snapping instead of swinging back and forth about its target.
    const struct
    {
        float* pfAngle;
        EAngle angle;
        float fStep;
        int nSnap;
    } turns[] = {{&terrain.m_fTilt, EAngle::Tilt, fTiltStep, 5},
                 {&terrain.m_fRoll, EAngle::Roll, fTiltStep, 5},
                 {&terrain.m_fSwing, EAngle::Swing, fSwingStep, nSwingSnap}};
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        const auto& turn = turns[nAxis];
        float fStepped = 0.0f;
        if (!TurnOne(*turn.pfAngle, TargetAngle(terrain, turn.angle), turn.fStep, turn.nSnap, fStepped))
            continue;
        CTerrain::STurnStep& step = terrain.m_LastTurnStep;
        step.nAxis = nAxis;
        step.fDegrees = fStepped;
        ++step.nCount;
    }
}

// A gate's door moves one degree a frame.
void TurnGate(CTerrain& terrain)
{
    double c = terrain.m_fSwing;
    double g = Normalise(TargetAngle(terrain, EAngle::Swing));
    // One side is lifted by a full turn so that the comparison goes the short way: from 350 to 10
    // the target becomes 370 and the door moves to 351.
    if (g - c > 180.0)
        c += 360.0;
    else if (g - c < -180.0)
        g += 360.0;
    if (Whole(g) < Whole(c))
        c -= 1.0;
    else if (Whole(c) < Whole(g))
        c += 1.0;
    int nStored = Whole(c);
    while (nStored >= 360)
        nStored -= 360;
    terrain.m_fSwing = static_cast<float>(nStored);
}

} // namespace

// Works on its own copy of the present angle and returns the result, using the same step and snap
// as the structures.
float B3D_TurnAngle(float fPresent, float fTarget, float fStep, int nSnap)
{
    float fStepped = 0.0f;
    TurnOne(fPresent, fTarget, fStep, nSnap, fStepped);
    return fPresent;
}

void B3D_TurnStructure(CTerrain& terrain, const CBattlefield& battlefield)
{
    if (terrain.m_nType != TERRAIN_TYPE_MESH)
        return;
    if (terrain.IsFlagObject())
    {
        // The roll is folded even when the checks below leave the flag unturned.
        terrain.m_fRoll = static_cast<float>(Normalise(terrain.m_fRoll));
        const CUnit* pBearer = terrain.m_pOperator;
        if (terrain.HasFlag(TERRAIN_CARRIED_FLAG) && pBearer &&
            !battlefield.GetBounds().Contains(pBearer->GetPosition()))
            return;
        if (terrain.GetCurrentState() != 4)
            TurnAll(terrain, 3.0f, 5.0f, 5);
    }
    else if (terrain.HasFlag(TERRAIN_GATE))
        TurnGate(terrain);
    else if (terrain.HasFlag(TERRAIN_SELF_PLACING))
    {
        // Turns only while entering, holding or leaving state 1.
        if (terrain.GetCurrentState() == 1 || terrain.GetTargetState() == 1)
            TurnAll(terrain, 3.0f, 5.0f, 5);
    }
    else if (terrain.HasFlag(TERRAIN_LADDER))
    {
        terrain.m_fRoll = static_cast<float>(Normalise(terrain.m_fRoll));
        if (battlefield.GetBounds().Contains(terrain.GetPosition()) && terrain.GetTargetState() <= 2)
            TurnAll(terrain, 3.0f, 6.0f, 6);
    }
}

void B3D_TurnStructures(CBattlefield& battlefield)
{
    for (CTerrain* pTerrain : battlefield.GetStructures())
        B3D_TurnStructure(*pTerrain, battlefield);
}

void B3D_RunStructureFrame(CBattlefield& battlefield)
{
    // The update runs first, so turning uses the states it leaves behind.
    battlefield.GetStructures().Update();
    B3D_TurnStructures(battlefield);
}
