// CUnit: construction and the strength figure of a soldier figure.
#include "MainCode/Units/Unit.h"

#include <algorithm>
#include <cmath>

#include "Math/MathUtil.h"

CUnit::CUnit(int nArmySlot, const CPt2i& position, const COrientation& facing, int nUnitType)
    : m_nArmySlot(nArmySlot), m_nUnitType(nUnitType), m_ptLastPosition(position), m_Facing(facing)
{
    m_ptPosition = position;
    m_ptSecond = position;
    m_nObjFlags |= 1;
}

int CUnit::GetStrength() const
{
    const double dValue = std::trunc(m_nStrengthBase * m_dStrengthFactorA * m_dStrengthFactorB);
    return std::max(14, static_cast<int>(std::clamp(dValue, -2147483648.0, 2147483647.0)));
}

void CUnit::UpdateMoraleFactor()
{
    m_dMoraleFactor = std::min(2.0, MATH_Log((m_dMorale / 30.0 + 1.0) * 0.15) * 0.55 * 0.9 + 0.1);
}
