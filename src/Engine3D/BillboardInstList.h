// CBillboardInstList: a list of billboard instances that the battle mode keeps; the instances
// belong to the scene, so the list never deletes them.
#pragma once

#include <cstddef>
#include <vector>

class CBillboardInst;

class CBillboardInstList {
public:
    void Add(CBillboardInst* pInstance) { m_instances.push_back(pInstance); }
    // The n-th instance counted from 1; null when n < 1 or beyond the end.
    CBillboardInst* GetAt(int n) const;
    // Empties the list (the instances stay with the scene).
    void DeleteAll() { m_instances.clear(); }
    int GetCount() const { return static_cast<int>(m_instances.size()); }

private:
    std::vector<CBillboardInst*> m_instances;
};
