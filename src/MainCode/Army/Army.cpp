// CArmy: relations, divisions and the enemy divisions of an army.
#include "MainCode/Army/Army.h"

#include <algorithm>

#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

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
    pDivision->m_pArmy = this;
    ++m_nDivisionCount;
    m_Divisions.push_back(std::move(pDivision));
    return *m_Divisions.back();
}

bool CArmy::Action()
{
    if (m_bActive)
        CheckForEnd();
    return true;
}

void CArmy::CheckForEnd()
{
    const auto InPlay = [](const auto& pDivision) { return !pDivision->m_bRouted && pDivision->m_nSpecialState == -1; };
    if (std::any_of(m_Divisions.begin(), m_Divisions.end(), InPlay))
        return;
    m_bDefeated = true;
    const auto LeaderOnField = [](const auto& pDivision) {
        if (pDivision->m_nSpecialState != -1)
            return false;
        const CBattalion* pFirst = pDivision->m_Battalions.FindByNumber(0, false, true);
        const CUnit* pLeader = pFirst ? pFirst->m_Units.GetAt(0) : nullptr;
        return pLeader && pLeader->m_bAlive && pLeader->m_bActive;
    };
    if (std::none_of(m_Divisions.begin(), m_Divisions.end(), LeaderOnField))
        m_bActive = false;
}
