// CBillboardInstMap: billboard instances by id, in ascending id, owned by the map.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Engine3D/BillboardInst.h"

#pragma once

class CBillboardInstMap {
public:
    using Map = std::map<int, std::unique_ptr<CBillboardInst>>;

    // Stores the instance under its id; an id already present is refused (null, instance deleted).
    CBillboardInst* Add(std::unique_ptr<CBillboardInst> pInstance);
    CBillboardInst* Find(int nId) const;
    // Takes the entry out and hands the instance over; null when absent.
    std::unique_ptr<CBillboardInst> Remove(int nId);
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_instances.size()); }
    // The instances in ascending id as a flat array, kept until the map changes (frames walk it).
    const std::vector<CBillboardInst*>& GetOrdered() const;

    Map::const_iterator begin() const { return m_instances.begin(); }
    Map::const_iterator end() const { return m_instances.end(); }

private:
    Map m_instances;
    mutable std::vector<CBillboardInst*> m_ordered;
    mutable bool m_bOrderedValid = true;
};
