// CBillboardList: the billboard sheets of a scene, owned by the list.
#pragma once

#include <memory>
#include <vector>

#include "Engine3D/Billboard.h"

class CBillboardList {
public:
    CBillboard* Add(std::unique_ptr<CBillboard> pBillboard);
    // The first sheet with the id, or null.
    CBillboard* Find(int nId) const;
    void DeleteAll() { m_billboards.clear(); }
    int GetCount() const { return static_cast<int>(m_billboards.size()); }

private:
    std::vector<std::unique_ptr<CBillboard>> m_billboards;
};
