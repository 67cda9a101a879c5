// CArmy: division-wide operations: the battlefield factor, division popups, rectangles, ready divisions,
// friendly units near a point, the sound hand-over and the charge and engagement of a castle's structure.
#include "MainCode/Army/Army.h"

#include "MainCode/Battlefield/Battlefield.h"

double CArmy::GetBattlefieldFactor()
{
    if (m_pBattlefield == nullptr) return m_dBattlefieldFactor;
    // In single precision, as the projectiles take the same value as a percentage.
    const float fFactor = m_pBattlefield->GetWeatherParams().GetCurrentSet().m_fVisibility;
    m_dBattlefieldFactor = static_cast<int>(fFactor * 100.0f) * 0.01;
    return m_dBattlefieldFactor;
}
