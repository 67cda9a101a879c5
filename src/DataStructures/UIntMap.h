// CUIntMap: an ordered map from unsigned ids to ints, stored as a versioned record.
#pragma once

#include <cstdint>
#include <map>

class CFile;

class CUIntMap {
public:
    CUIntMap() = default;
    CUIntMap(const CUIntMap& other) = default;
    CUIntMap& operator=(const CUIntMap& other) = default;
    virtual ~CUIntMap() = default;

    // Inserts the entry or replaces the value of an existing key.
    void Set(uint32_t nKey, int32_t nValue) { m_entries.insert_or_assign(nKey, nValue); }
    // False when the key is absent (the value is left unchanged).
    bool Lookup(uint32_t nKey, int32_t& nValue) const;
    // True when an entry was removed.
    bool Remove(uint32_t nKey) { return m_entries.erase(nKey) > 0; }
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // Entries in ascending unsigned key order.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool Write(CFile& file) const;
    // Adds the stored entries (equal keys take the stored value). A failed read leaves the map as it was.
    bool Read(CFile& file);

private:
    std::map<uint32_t, int32_t> m_entries;
};
