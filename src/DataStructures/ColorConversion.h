// CColorConversion: one named colour conversion, a list of (from, to) colour pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "DataStructures/MyString.h"

class CFile;

class CColorConversion {
public:
    void Clear();
    // The two lists must be of equal length (pairs beyond the shorter one are dropped).
    void Set(const char* pszFromName, const char* pszToName, const std::vector<int32_t>& fromColors,
             const std::vector<int32_t>& toColors);

    int GetCount() const { return static_cast<int>(m_fromColors.size()); }
    const std::vector<int32_t>& GetFromColors() const { return m_fromColors; }
    const std::vector<int32_t>& GetToColors() const { return m_toColors; }
    const CMyString& GetFromName() const { return m_FromName; }
    const CMyString& GetToName() const { return m_ToName; }
    // "<from name> to <to name>".
    CMyString GetName() const;

    // Version 1: version, pair count, from name, to name, then per pair the from and to colour.
    bool Write(CFile& file) const;
    // A bad version, a pair count the bytes left cannot hold, or a record cut short is a failed
    // read (logged); the conversion is then empty.
    bool Read(CFile& file);

private:
    std::vector<int32_t> m_fromColors;
    std::vector<int32_t> m_toColors;
    CMyString m_FromName;
    CMyString m_ToName;
};
