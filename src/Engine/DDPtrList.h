// CDDPtrList: a list of render objects that owns them and deletes them with itself.
#pragma once

#include <memory>
#include <vector>

#include "Engine/DDRenderObject.h"

class CDDPtrList {
public:
    CDDPtrList() = default;
    virtual ~CDDPtrList() = default;

    CDDPtrList(const CDDPtrList&) = delete;
    CDDPtrList& operator=(const CDDPtrList&) = delete;

    CDDRenderObject* Append(std::unique_ptr<CDDRenderObject> pObject);
    // Moves every item of the other list to the end of this one (the other list is left empty), so
    // that each object keeps exactly one owner.
    void AppendAll(CDDPtrList& other);
    // Takes the item out without deleting it; null when the list does not hold it.
    std::unique_ptr<CDDRenderObject> Remove(const CDDRenderObject* pObject);
    void Clear() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CDDRenderObject* GetAt(int nIndex) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<CDDRenderObject>> m_items;
};
