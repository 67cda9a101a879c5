// CArmy: relations, divisions and the enemy divisions of an army.
#include "MainCode/Army/Army.h"

#include <algorithm>

#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

// Enters the army in its own slot table and manages the divisions it owns. The enemy search reads
// this army's relations and table, and the constructor fills in just its own slot, so other armies
// count once their pointers are there too.
CArmy::CArmy(int nSlot) : m_nSlot(nSlot)
{
    for (int k = 0; k < 4; ++k)
        m_anRelations[k] = k == nSlot ? RELATION_FRIEND : RELATION_ENEMY;
    if (nSlot >= 0 && nSlot < 4)
        m_apArmies[nSlot] = this;
    m_Drum.Init(this);
}

CArmy::~CArmy() = default;

CDivision* CArmy::GetDivisionById(int nId) const
{
    for (const auto& pDivision : m_Divisions)
        if (pDivision->m_nNumber == nId)
            return pDivision.get();
    return nullptr;
}

void CArmy::GetEnemyDivisions(CDivList& out) const
{
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_ENEMY && m_apArmies[k] && m_apArmies[k] != this)
            for (const auto& pDivision : m_apArmies[k]->GetDivisions())
                out.Add(pDivision.get());
}

CDivision& CArmy::AddDivision(std::unique_ptr<CDivision> pDivision)
{
    // Must come before the move, which leaves pDivision null; the argument itself must not be
    // null.
    pDivision->m_pArmy = this;
    ++m_nDivisionCount;
    m_Divisions.push_back(std::move(pDivision));
    return *m_Divisions.back();
}
