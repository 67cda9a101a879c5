// CIntToStrMap: an ordered map from int ids to 8-bit texts, stored as a versioned record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CFile;

class CIntToStrMap {
public:
    // Inserts the entry or replaces the text of an existing key (a null text is stored empty).
    void Set(int32_t nKey, const char* pszText);
    // Copies the key's text and its zero into the buffer. False when the key is absent (buffer
    // unchanged) or when the text does not fit (buffer emptied rather than cut).
    bool Lookup(int32_t nKey, char* pBuffer, size_t nSize) const;
    bool Lookup(int32_t nKey, std::string& text) const;
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // Entries in ascending key order.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool Write(CFile& file) const;
    // Adds the stored entries (equal keys take the stored text). A failed read leaves the map as it was.
    bool Read(CFile& file);

private:
    std::map<int32_t, std::string> m_entries;
};
