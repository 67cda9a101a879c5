// CBattalion: what the battalion notes of the missiles that hit its units.
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

namespace {

constexpr int FLAT_SHOT_LIMIT = 128;

} // namespace

void CBattalion::NoteMissileHit(const CProjectile& projectile)
{
    if (projectile.GetShooter() != nullptr) m_pLastShooterBattalion = projectile.GetShooter()->m_pBattalion;
    if (projectile.m_nElevation < FLAT_SHOT_LIMIT) ++m_nMissileHits;
}
