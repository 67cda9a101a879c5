// CBattlefield: the projectiles launched in a frame, which fly from the next one.
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Units/Unit.h"

void CBattlefield::AddNewMissile(CUnit& shooter, std::unique_ptr<CProjectile> pProjectile)
{
    shooter.m_pNewMissile = pProjectile.get();
    m_ShootingUnits.Add(&shooter);
    m_NewMissiles.push_back(std::move(pProjectile));
}

void CBattlefield::TakeOverNewMissiles()
{
    for (CUnit* pShooter : m_ShootingUnits) pShooter->m_pNewMissile = nullptr;
    m_ShootingUnits.Clear();
    for (std::unique_ptr<CProjectile>& pProjectile : m_NewMissiles) AddProjectile(std::move(pProjectile));
    m_NewMissiles.clear();
}
