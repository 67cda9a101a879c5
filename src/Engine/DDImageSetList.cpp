// CDDImageSetList: the image sets of a scene or dialog, owned, in the order they were added.
#include "Engine/DDImageSetList.h"

#include <algorithm>

CDDImageSet* CDDImageSetList::Append(std::unique_ptr<CDDImageSet> pSet)
{
    if (!pSet) return nullptr;
    m_sets.push_back(std::move(pSet));
    return m_sets.back().get();
}

CDDImageSet* CDDImageSetList::FindByID(int nID) const
{
    auto it = std::find_if(m_sets.begin(), m_sets.end(), [nID](const auto& p) { return p->GetID() == nID; });
    return it == m_sets.end() ? nullptr : it->get();
}

std::unique_ptr<CDDImageSet> CDDImageSetList::RemoveByID(int nID)
{
    auto it = std::find_if(m_sets.begin(), m_sets.end(), [nID](const auto& p) { return p->GetID() == nID; });
    if (it == m_sets.end()) return nullptr;
    std::unique_ptr<CDDImageSet> pSet = std::move(*it);
    m_sets.erase(it);
    return pSet;
}
