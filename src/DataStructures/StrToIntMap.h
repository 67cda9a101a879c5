// CStrToIntMap: an ordered map from 8-bit texts to ints, stored as a versioned record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CFile;

class CStrToIntMap {
public:
    CStrToIntMap() = default;
    CStrToIntMap(const CStrToIntMap& other) = default;
    CStrToIntMap& operator=(const CStrToIntMap& other) = default;
    virtual ~CStrToIntMap() = default;

    // Inserts the entry or replaces the value of an existing text; a null text is ignored.
    void Set(const char* pszText, int32_t nValue);
    // False when the text is absent (the value is left unchanged).
    bool Lookup(const char* pszText, int32_t& nValue) const;
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // Entries in ascending byte order of their texts, a proper prefix first.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool Write(CFile& file) const;
    // Adds the stored entries (equal texts take the stored value). A failed read leaves the map as it was.
    bool Read(CFile& file);

private:
    std::map<std::string, int32_t, std::less<>> m_entries;
};
