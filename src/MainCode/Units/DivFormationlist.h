// CDivFormationlist: the division formations of a formation set, in file order.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Units/DivFormation.h"

class CDivFormationlist {
public:
    void Add(std::unique_ptr<CDivFormation> pFormation) { m_formations.push_back(std::move(pFormation)); }
    // The first formation with the id, or null.
    const CDivFormation* FindById(int nID) const
    {
        for (const auto& pFormation : m_formations)
            if (pFormation->GetID() == nID) return pFormation.get();
        return nullptr;
    }
    void Clear() { m_formations.clear(); }

private:
    std::vector<std::unique_ptr<CDivFormation>> m_formations;
};
