// CBattlefield: the projectiles launched in a frame, which fly from the next one (or from the release frame
// of the shooter's firing animation, under the battle mode's volleys).
#include <algorithm>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"

// Holds the projectiles launched in the current frame until they go into flight. m_NewMissiles
// owns them, while the shooter keeps a bare pointer to its own and is listed in m_ShootingUnits.
// TakeOverNewMissiles sends the whole batch into flight, LaunchNewMissile sends one shooter's. The
// two removal methods are for shooters that leave first: they take the waiting projectile away
// with them. Code that destroys an entry of m_NewMissiles must also clear the shooter's pointer,
// which would otherwise dangle.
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

CProjectile* CBattlefield::LaunchNewMissile(CUnit& shooter)
{
    const auto it = std::find_if(m_NewMissiles.begin(), m_NewMissiles.end(),
                                 [&](const std::unique_ptr<CProjectile>& p) { return p.get() == shooter.m_pNewMissile; });
    // Cleared only after the search, whose lambda reads the pointer through the shooter. The
    // shooter stays in m_ShootingUnits.
    shooter.m_pNewMissile = nullptr;
    if (it == m_NewMissiles.end()) return nullptr;
    // Moved out first, because erasing the entry would destroy a projectile it still owned.
    std::unique_ptr<CProjectile> pProjectile = std::move(*it);
    m_NewMissiles.erase(it);
    return &AddProjectile(std::move(pProjectile));
}

void CBattlefield::RemoveShootingUnit(CUnit& shooter)
{
    m_ShootingUnits.Remove(&shooter);
    if (shooter.m_pNewMissile == nullptr) return;
    const auto it = std::find_if(m_NewMissiles.begin(), m_NewMissiles.end(),
                                 [&](const std::unique_ptr<CProjectile>& p) { return p.get() == shooter.m_pNewMissile; });
    // Erasing destroys the projectile here, whereas RemoveShootingUnits hands it to
    // m_Projectiles.GiveBack.
    if (it != m_NewMissiles.end()) m_NewMissiles.erase(it);
    shooter.m_pNewMissile = nullptr;
}

void CBattlefield::RemoveShootingUnits(const CUnitList& shooters)
{
    // The leaving shooters by address, for the walk; kept between calls so that it allocates nothing once warm.
    static std::vector<const CUnit*> s_Leaving;
    s_Leaving.clear();
    for (CUnit* pShooter : shooters) {
        s_Leaving.push_back(pShooter);
        if (pShooter->m_pNewMissile == nullptr) continue;
        const auto it =
            std::find_if(m_NewMissiles.begin(), m_NewMissiles.end(),
                         [&](const std::unique_ptr<CProjectile>& p) { return p.get() == pShooter->m_pNewMissile; });
        if (it != m_NewMissiles.end()) {
            m_Projectiles.GiveBack(std::move(*it));
            m_NewMissiles.erase(it);
        }
        pShooter->m_pNewMissile = nullptr;
    }
    if (s_Leaving.empty()) return;
    // The binary search below needs this order; it lets one pass over m_ShootingUnits drop all the
    // leaving shooters.
    std::sort(s_Leaving.begin(), s_Leaving.end());
    m_ShootingUnits.RemoveIf(
        [](const CUnit* pUnit) { return std::binary_search(s_Leaving.begin(), s_Leaving.end(), pUnit); });
}
