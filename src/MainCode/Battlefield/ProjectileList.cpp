// CProjectileList: adding projectiles.
#include "MainCode/Battlefield/ProjectileList.h"

// Appends in firing order; the returned reference survives growth, since the vector holds only
// pointers.
CProjectile& CProjectileList::Add(std::unique_ptr<CProjectile> pProjectile)
{
    m_Projectiles.push_back(std::move(pProjectile));
    return *m_Projectiles.back();
}
