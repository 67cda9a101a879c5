// CProjectileList: the battlefield's projectiles in flight, in the order fired; the list owns them.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Battlefield/Projectile.h"

class CProjectileList {
public:
    // Room for this many projectiles in flight before the list grows.
    static constexpr size_t INITIAL_CAPACITY = 512;

    CProjectileList() { m_Projectiles.reserve(INITIAL_CAPACITY); }
    virtual ~CProjectileList() = default;
    CProjectileList(const CProjectileList&) = delete;
    CProjectileList& operator=(const CProjectileList&) = delete;

    CProjectile& Add(std::unique_ptr<CProjectile> pProjectile);
    // A new projectile made as by its constructor; an ended one given back is made over rather than a new one
    // allocated. It joins no list.
    template <typename... TArgs>
    std::unique_ptr<CProjectile> Make(TArgs&&... args)
    {
        if (m_Spares.empty()) return std::make_unique<CProjectile>(std::forward<TArgs>(args)...);
        std::unique_ptr<CProjectile> pProjectile = std::move(m_Spares.back());
        m_Spares.pop_back();
        *pProjectile = CProjectile(std::forward<TArgs>(args)...);
        return pProjectile;
    }
    // A projectile that is done with, kept for Make.
    void GiveBack(std::unique_ptr<CProjectile> pProjectile)
    {
        if (pProjectile) m_Spares.push_back(std::move(pProjectile));
    }
    // Steps every projectile in list order and gives back those whose step ends them, counting how they ended;
    // the survivors keep their order. Allocates nothing once as many have ended as ever flew at once.
    void StepAll() { StepAll([](const CProjectile&) {}); }
    // The same, calling onEnded (const CProjectile&) for each ended projectile, in list order, before it
    // is given back.
    template <typename TOnEnded>
    void StepAll(TOnEnded onEnded)
    {
        size_t nKept = 0;
        for (size_t i = 0; i < m_Projectiles.size(); ++i) {
            if (!m_Projectiles[i]->Step()) {
                ++m_anEnded[m_Projectiles[i]->GetEnding()];
                onEnded(*m_Projectiles[i]);
                GiveBack(std::move(m_Projectiles[i]));
                continue;
            }
            if (nKept != i) m_Projectiles[nKept] = std::move(m_Projectiles[i]);
            ++nKept;
        }
        m_Projectiles.resize(nKept);
    }
    // Flights ended since the list was made, by how they ended (CProjectile::EEnding); for tools and tests.
    int GetEndedCount(CProjectile::EEnding eEnding) const { return m_anEnded[eEnding]; }
    void Clear() { m_Projectiles.clear(); }
    size_t size() const { return m_Projectiles.size(); }
    bool empty() const { return m_Projectiles.empty(); }
    auto begin() const { return m_Projectiles.begin(); }
    auto end() const { return m_Projectiles.end(); }

private:
    std::vector<std::unique_ptr<CProjectile>> m_Projectiles;
    // Ended projectiles kept for Make.
    std::vector<std::unique_ptr<CProjectile>> m_Spares;
    int m_anEnded[4] = {};
};
