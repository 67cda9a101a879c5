// CPtrList: an ordered list of object pointers that either owns its objects or only refers to
// objects owned elsewhere (the scene's lists own; lists filled by collectors do not).
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

template <typename T>
class CPtrList {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;

    explicit CPtrList(bool bOwns) : m_bOwns(bOwns) {}
    virtual ~CPtrList() { DeleteAll(); }

    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    bool OwnsObjects() const { return m_bOwns; }

    // An owning list takes the object; a list that does not own keeps a reference.
    T* Append(T* pObject)
    {
        if (pObject) m_items.push_back(pObject);
        return pObject;
    }
    T* Append(std::unique_ptr<T> pObject) { return Append(pObject.release()); }

    // The first object with the id, or null.
    T* FindByID(int nId) const
    {
        for (T* pObject : m_items)
            if (pObject->GetId() == nId) return pObject;
        return nullptr;
    }

    // Removes the first object with the id; false when absent. An owning list deletes it when
    // bDestroy is set or when no pTaken is given, else hands it over through pTaken; a list that
    // does not own never deletes.
    bool Remove(int nId, bool bDestroy, std::unique_ptr<T>* pTaken = nullptr)
    {
        const auto it = std::find_if(m_items.begin(), m_items.end(), [nId](const T* p) { return p->GetId() == nId; });
        if (it == m_items.end()) return false;
        T* pObject = *it;
        m_items.erase(it);
        if (!m_bOwns) return true;
        std::unique_ptr<T> pOwned(pObject);
        if (!bDestroy && pTaken) *pTaken = std::move(pOwned);
        return true;
    }
    // Removes the object without deleting it and hands it to the caller (owning lists only).
    std::unique_ptr<T> Take(int nId)
    {
        std::unique_ptr<T> pTaken;
        if (m_bOwns) Remove(nId, false, &pTaken);
        return pTaken;
    }
    // Empties the list; an owning list deletes its objects.
    void DeleteAll()
    {
        if (m_bOwns)
            for (T* pObject : m_items) {
                const std::unique_ptr<T> pDeleted(pObject);
            }
        m_items.clear();
    }
    // Hands every object over to the caller, emptying the list (owning lists only).
    std::vector<std::unique_ptr<T>> TakeAll()
    {
        std::vector<std::unique_ptr<T>> taken;
        if (!m_bOwns) return taken;
        for (T* pObject : m_items) taken.emplace_back(pObject);
        m_items.clear();
        return taken;
    }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetAt(int nIndex) const { return m_items[size_t(nIndex)]; }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

protected:
    // Stable: objects of equal keys keep their order. A list still in order from the last sort (the
    // usual case from frame to frame) is only checked.
    template <typename TLess>
    void StableSort(TLess less)
    {
        if (!std::is_sorted(m_items.begin(), m_items.end(), less)) std::stable_sort(m_items.begin(), m_items.end(), less);
    }

private:
    bool m_bOwns;
    std::vector<T*> m_items;
};
