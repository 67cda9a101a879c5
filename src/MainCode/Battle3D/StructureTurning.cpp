// The battle mode's turning of mesh-built structures toward their target state's angles.
#include "MainCode/Battle3D/StructureTurning.h"

#include <cmath>
#include <cstdlib>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

double Normalise(double dAngle)
{
    if (!std::isfinite(dAngle))
        return 0.0;
    dAngle = std::fmod(dAngle, 360.0);
    return dAngle < 0.0 ? dAngle + 360.0 : dAngle;
}

int Whole(double dAngle)
{
    return static_cast<int>(std::trunc(std::fmod(dAngle, 1.0e6)));
}

enum class EAngle { Tilt, Swing, Roll };

float TargetAngle(const CTerrain& terrain, EAngle angle)
{
    const CTerrainState* pState = terrain.GetState(terrain.GetTargetState());
    if (!pState)
        return -1.0f;
    switch (angle)
    {
    case EAngle::Tilt: return pState->m_fTilt;
    case EAngle::Swing: return pState->m_fSwing;
    default: return pState->m_fRoll;
    }
}

// Tilt, then roll, then swing, each toward the target state's.
void TurnAll(CTerrain& terrain, float fTiltStep, float fSwingStep, int nSwingSnap)
{
    terrain.m_fTilt = B3D_TurnAngle(terrain.m_fTilt, TargetAngle(terrain, EAngle::Tilt), fTiltStep, 5);
    terrain.m_fRoll = B3D_TurnAngle(terrain.m_fRoll, TargetAngle(terrain, EAngle::Roll), fTiltStep, 5);
    terrain.m_fSwing = B3D_TurnAngle(terrain.m_fSwing, TargetAngle(terrain, EAngle::Swing), fSwingStep, nSwingSnap);
}

// A gate's door moves one degree a frame.
void TurnGate(CTerrain& terrain)
{
    double c = terrain.m_fSwing;
    double g = Normalise(TargetAngle(terrain, EAngle::Swing));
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

float B3D_TurnAngle(float fPresent, float fTarget, float fStep, int nSnap)
{
    const double g = Normalise(fTarget);
    const double c = fPresent;
    if (std::abs(Whole(c) - Whole(g)) <= nSnap)
        return static_cast<float>(g);
    int nDegrees = 0;
    const bool bIncreasing = MATH_GetShortestTurn(Whole(Normalise(c)), Whole(g), nDegrees);
    return static_cast<float>(Whole(Normalise(bIncreasing ? c + fStep : c - fStep)));
}

void B3D_TurnStructure(CTerrain& terrain, const CBattlefield& battlefield)
{
    if (terrain.m_nType != TERRAIN_TYPE_MESH)
        return;
    if (terrain.IsFlagObject())
    {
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
    battlefield.GetStructures().Update();
    B3D_TurnStructures(battlefield);
}
