// CWideStringList: an ordered list of 16-bit texts.
#pragma once

#include <string>
#include <vector>

// AddString stores a null text as an empty entry, so each call adds one element; equal texts are
// kept separately.
class CWideStringList {
public:
    void AddString(const char16_t* pszText);
    void Clear() { m_texts.clear(); }
    int GetCount() const { return static_cast<int>(m_texts.size()); }

    auto begin() const { return m_texts.begin(); }
    auto end() const { return m_texts.end(); }

private:
    std::vector<std::u16string> m_texts;
};
