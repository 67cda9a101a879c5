// CBattalion: what the generals mean to a battalion: its morale from its surroundings (its division, its own
// general, the enemy's objective) and the attack on the enemy general when he comes close.
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

constexpr int DIVISION_NEAR = 1000;
constexpr int GENERAL_NEAR = 800;
constexpr int OBJECTIVE_REACH = 2000;
constexpr int GENERAL_REACH = 150;
// Action types in which a battalion goes for the enemy general.
constexpr int GENERAL_ACTIONS[] = {2, 4, 8, 16, 256, 512, 1024, 2048, 8192, 16384, 65536, 131072};

bool IsGeneralAction(int nType)
{
    for (int n : GENERAL_ACTIONS)
        if (n == nType)
            return true;
    return false;
}

} // namespace

void CBattalion::ApplyMoraleOfSurroundings()
{
    if (m_pDivision && MATH_IsWithinDistance(m_ptPosition, m_pDivision->GetPosition(), DIVISION_NEAR))
        AdjustMoraleOfUnits(-1);
    if (m_pArmy == nullptr)
        return;
    const CPerson* pGeneral = m_pArmy->m_pGeneral;
    const CUnit* pGeneralUnit = pGeneral ? m_pArmy->GetGeneralUnit(false) : nullptr;
    if (pGeneralUnit && MATH_IsWithinDistance(m_ptPosition, pGeneralUnit->GetPosition(), GENERAL_NEAR))
        AdjustMoraleOfUnits(pGeneral->m_nLeadership / 20);
    // Without an enemy general or division to aim at there is no objective to be near.
    const CPt2i objective = m_pArmy->GetEnemyObjectivePoint(m_ptPosition);
    if (objective == PT2I_NONE)
        return;
    const int d = MATH_Round(std::sqrt(static_cast<double>(MATH_SquaredDistance(m_ptPosition, objective))));
    if (d < OBJECTIVE_REACH)
        AdjustMoraleOfUnits((2200 - d) / 300);
}

void CBattalion::AttackEnemyGeneral()
{
    if (IsMountedKind() || m_pArmy == nullptr)
        return;
    CUnit* pGeneral = m_pArmy->GetEnemyGeneralUnit(true);
    if (pGeneral == nullptr || !IsGeneralAction(m_Action.m_nType) ||
        !MATH_IsWithinDistance(pGeneral->GetPosition(), m_ptPosition, GENERAL_REACH))
        return;
    const int nNeeded = 7 - pGeneral->m_FirstAttackers.GetSize();
    if (nNeeded > 2)
        SendAgainstLeader(*pGeneral, nNeeded, true);
}
