// CFormationList: the ordered list of formation pointers under the army, division and battalion formation
// lists; it owns its formations only when told (Clear with deletion).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "MainCode/Units/Formation.h"

class CFormationList {
public:
    // The smallest stored formation record (base version 7 with an empty name and no follow-ups), for
    // bounding a list count.
    static constexpr unsigned MIN_FORMATION_BYTES = 4 + 4 + 1 + 1 + 4 * 5 + 8;

    CFormationList() = default;
    // Frees the list, not the formations.
    virtual ~CFormationList() = default;
    CFormationList(const CFormationList&) = delete;
    CFormationList& operator=(const CFormationList&) = delete;

    // Empties the list, first deleting every formation when asked.
    void Clear(bool bDelete)
    {
        if (bDelete)
            for (CFormation* pFormation : m_Formations) delete pFormation;
        m_Formations.clear();
    }
    int GetCount() const { return static_cast<int>(m_Formations.size()); }
    bool IsEmpty() const { return m_Formations.empty(); }

protected:
    std::vector<CFormation*> m_Formations;
};

// The typed face of a formation list: its entries are all of one formation kind.
template <class T>
class CTypedFormationList : public CFormationList {
public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(std::vector<CFormation*>::const_iterator it) : m_it(it) {}
        T* operator*() const { return static_cast<T*>(*m_it); }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--()
        {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }

    private:
        std::vector<CFormation*>::const_iterator m_it;
    };

    const_iterator begin() const { return const_iterator(m_Formations.begin()); }
    const_iterator end() const { return const_iterator(m_Formations.end()); }
    T* Get(int n) const { return static_cast<T*>(m_Formations[static_cast<size_t>(n)]); }
    T* back() const { return static_cast<T*>(m_Formations.back()); }

    // Appends; the list does not own the formation.
    void Add(T* pFormation)
    {
        if (pFormation) m_Formations.push_back(pFormation);
    }
    // Appends a formation that is deleted with Clear(true).
    void Add(std::unique_ptr<T> pFormation) { Add(pFormation.release()); }
    void push_back(std::unique_ptr<T> pFormation) { Add(std::move(pFormation)); }
    void Swap(CTypedFormationList& other) { m_Formations.swap(other.m_Formations); }
    // The first formation with the id, or null; never draws.
    T* FindFirstById(int nId) const
    {
        for (T* pFormation : *this)
            if (pFormation->m_nId == nId) return pFormation;
        return nullptr;
    }

    // Takes a formation just read and the file offset its record starts at.
    using Taker = std::function<void(std::unique_ptr<T> pFormation, unsigned nOffset)>;

protected:
    // Reads a version-2 list record: version, count, then each formation, read into a formation
    // built with id 0 (its name and slots left to the record) and handed to fnTake. False at a wrong
    // version, a bad count or the first formation that does not read (those before it were handed
    // over). A wrong version is also logged as the class's own error line when a class name is given.
    static bool ReadEachFormation(CFile& file, const char* pszRecord, const char* pszClass, int nLevel,
                                  const Taker& fnTake);
    // The same appended to the list; a failed read adds nothing.
    bool ReadList(CFile& file, const char* pszRecord, const char* pszClass, int nLevel);
    bool WriteList(CFile& file) const;
};

extern template class CTypedFormationList<class CArmyFormation>;
extern template class CTypedFormationList<class CDivFormation>;
extern template class CTypedFormationList<class CBattFormation>;
