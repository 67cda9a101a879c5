// CDDImageSetList: the image sets of a scene or dialog, owned, in the order they were added.
#pragma once

#include <memory>
#include <vector>

#include "Engine/DDImageSet.h"

class CDDImageSetList {
public:
    CDDImageSetList() = default;
    virtual ~CDDImageSetList() = default;

    CDDImageSetList(const CDDImageSetList&) = delete;
    CDDImageSetList& operator=(const CDDImageSetList&) = delete;

    CDDImageSet* Append(std::unique_ptr<CDDImageSet> pSet);
    // The first set with the id, or null.
    CDDImageSet* FindByID(int nID) const;
    CDDImageSet* GetFirst() const { return m_sets.empty() ? nullptr : m_sets.front().get(); }
    // Takes the first set with the id out without deleting it; null when there is none.
    std::unique_ptr<CDDImageSet> RemoveByID(int nID);
    void Clear() { m_sets.clear(); }
    int GetCount() const { return static_cast<int>(m_sets.size()); }

    auto begin() const { return m_sets.begin(); }
    auto end() const { return m_sets.end(); }

private:
    std::vector<std::unique_ptr<CDDImageSet>> m_sets;
};
