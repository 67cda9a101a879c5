// CIntSet: an ordered set of distinct ints (treaty partners, enemies) with its stored record.
#pragma once

#include <cstddef>
#include <set>

class CFile;

class CIntSet {
public:
    using const_iterator = std::set<int>::const_iterator;

    // A value already present is not added again.
    void Insert(int n) { m_Values.insert(n); }
    bool Contains(int n) const { return m_Values.count(n) > 0; }
    void Remove(int n) { m_Values.erase(n); }
    void Clear() { m_Values.clear(); }
    int GetCount() const { return static_cast<int>(m_Values.size()); }
    bool empty() const { return m_Values.empty(); }
    size_t size() const { return m_Values.size(); }
    const_iterator begin() const { return m_Values.begin(); }
    const_iterator end() const { return m_Values.end(); }
    bool operator==(const CIntSet& other) const { return m_Values == other.m_Values; }

    // Version 2: version, count, the values ascending.
    bool Write(CFile& file) const;
    // Versions 1 and 2 (a repeated value adds nothing). Another version, an impossible count or a
    // record cut short is a failed read (logged, file marked) that leaves the set empty.
    bool Read(CFile& file);

private:
    std::set<int> m_Values;
};
