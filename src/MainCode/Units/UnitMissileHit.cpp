// CUnit: hits by projectiles and the side test that spares friends.
#include "MainCode/Units/Unit.h"

#include <algorithm>

#include "MainCode/Army/Army.h"

void CUnit::TakeMissileHit(int nDamage, CProjectile*)
{
    m_nHitPoints = std::max(0, m_nHitPoints - std::max(0, nDamage));
}

bool CUnit::IsAlliedWith(const CUnit& other) const
{
    return m_pArmy != nullptr && m_pArmy->GetRelation(other.m_nArmySlot) == CArmy::RELATION_FRIEND;
}
