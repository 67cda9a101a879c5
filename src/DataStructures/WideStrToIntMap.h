// CWideStrToIntMap: an ordered map from 16-bit texts to ints (never stored).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CWideStrToIntMap {
public:
    CWideStrToIntMap() = default;
    CWideStrToIntMap(const CWideStrToIntMap& other) = default;
    CWideStrToIntMap& operator=(const CWideStrToIntMap& other) = default;
    virtual ~CWideStrToIntMap() = default;

    // Inserts the entry or replaces the value of an existing text; a null text is ignored.
    void Set(const char16_t* pszText, int32_t nValue);
    // False when the text is absent (the value is left unchanged).
    bool Lookup(const char16_t* pszText, int32_t& nValue) const;
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // Entries in ascending order of their 16-bit units, a proper prefix first.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::map<std::u16string, int32_t, std::less<>> m_entries;
};
