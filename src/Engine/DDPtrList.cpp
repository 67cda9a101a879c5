// CDDPtrList: a list of render objects that owns them and deletes them with itself.
#include "Engine/DDPtrList.h"

#include <algorithm>

// Owns render objects in the order added and lends plain pointers, which stay valid while the
// vector grows because only the owning pointers move.
CDDRenderObject* CDDPtrList::Append(std::unique_ptr<CDDRenderObject> pObject)
{
    if (!pObject) return nullptr;
    m_items.push_back(std::move(pObject));
    return m_items.back().get();
}

void CDDPtrList::AppendAll(CDDPtrList& other)
{
    // Appending a list to itself would grow the vector during its own loop and then clear it.
    if (&other == this) return;
    for (auto& pItem : other.m_items) m_items.push_back(std::move(pItem));
    other.m_items.clear();
}

std::unique_ptr<CDDRenderObject> CDDPtrList::Remove(const CDDRenderObject* pObject)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [pObject](const auto& p) { return p.get() == pObject; });
    if (it == m_items.end()) return nullptr;
    // Ownership is taken out first, as erase would otherwise delete the object.
    std::unique_ptr<CDDRenderObject> pItem = std::move(*it);
    m_items.erase(it);
    return pItem;
}

CDDRenderObject* CDDPtrList::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(nIndex)].get();
}
