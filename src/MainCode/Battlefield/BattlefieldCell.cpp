// CBattlefieldCell: emptying a cell of the battlefield's grid.
#include "MainCode/Battlefield/BattlefieldCell.h"

void CBattlefieldCell::Clear()
{
    m_Structures.clear();
    for (std::vector<CUnit*>& units : m_Units) units.clear();
    m_Objects.clear();
}

bool CBattlefieldCell::IsEmpty() const
{
    for (const std::vector<CUnit*>& units : m_Units)
        if (!units.empty()) return false;
    return m_Structures.empty() && m_Objects.empty();
}
