// CProjectileList: adding projectiles and stepping them once per frame.
#include "MainCode/Battlefield/ProjectileList.h"

CProjectile& CProjectileList::Add(std::unique_ptr<CProjectile> pProjectile)
{
    m_Projectiles.push_back(std::move(pProjectile));
    return *m_Projectiles.back();
}

void CProjectileList::StepAll()
{
    size_t nKept = 0;
    for (size_t i = 0; i < m_Projectiles.size(); ++i) {
        if (!m_Projectiles[i]->Step()) {
            ++m_anEnded[m_Projectiles[i]->GetEnding()];
            continue;
        }
        if (nKept != i) m_Projectiles[nKept] = std::move(m_Projectiles[i]);
        ++nKept;
    }
    m_Projectiles.resize(nKept);
}
