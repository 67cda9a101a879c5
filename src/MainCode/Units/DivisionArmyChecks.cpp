// CDivision: the checks the army's formation keeping and guards ask of a division.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"

// Doubling the remaining count avoids fractions. The test is strict: of 4 battalions, 2 left gives
// false and 1 left gives true.
bool CDivision::HasLostHalfBattalions() const { return 2 * m_nBattalionCount < m_Battalions.Count(false); }

double CDivision::GetRemainingStrength(bool bBattalionBased) const
{
    // With 3 of 4 battalions left the result is 0.75; a start count of 0 gives 0.
    if (bBattalionBased) {
        const int nStart = m_Battalions.Count(false);
        return nStart > 0 ? static_cast<double>(m_nBattalionCount) / nStart : 0.0;
    }
    return m_nInitialTroops > 0 ? static_cast<double>(CountUnits(false, true)) / m_nInitialTroops : 0.0;
}

bool CDivision::IsInArmyFieldZone() const
{
    return m_pArmy != nullptr && m_pArmy->m_rcZone[4].Contains(GetCoreRect().GetCenter());
}

bool CDivision::IsWellInsideField() const
{
    if (m_bRouted || m_nSpecialState != -1 || m_pBattlefield == nullptr) return false;
    // The bounds are shrunk in a local copy, so the battlefield's own rectangle stays unchanged.
    CRect inner = m_pBattlefield->GetBounds();
    inner.Deflate(300, 300);
    return inner.Contains(m_ptPosition);
}
