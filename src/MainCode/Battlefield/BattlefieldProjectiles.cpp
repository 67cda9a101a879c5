// CBattlefield: the projectiles it keeps in flight.
#include "MainCode/Battlefield/Battlefield.h"

CProjectile& CBattlefield::AddProjectile(std::unique_ptr<CProjectile> pProjectile)
{
    pProjectile->SetBattlefield(this);
    return m_Projectiles.Add(std::move(pProjectile));
}
