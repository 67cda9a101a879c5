// CColorConversion: a named list of colour pairs and its record.
#include "DataStructures/ColorConversion.h"

#include <algorithm>
#include <cstddef>

#include "System/File.h"
#include "System/Log.h"

namespace {
// Holds two parallel colour lists, where entry i of one converts to entry i of the other, with a
// name for each side. Set and Read are the ways to fill them, and both keep the lists equally
// long, which Write relies on when it walks them with one index. Read takes the fields in the
// order Write puts them and fills the members only after the whole record has been read.
constexpr int32_t CONVERSION_VERSION = 1;
// The two colours of a pair.
constexpr unsigned PAIR_BYTES = 4 + 4;
}

void CColorConversion::Clear()
{
    m_fromColors.clear();
    m_toColors.clear();
    m_FromName = "";
    m_ToName = "";
}

void CColorConversion::Set(const char* pszFromName, const char* pszToName, const std::vector<int32_t>& fromColors,
                           const std::vector<int32_t>& toColors)
{
    // With 5 from colours and 3 to colours, 3 pairs are kept.
    const size_t nCount = std::min(fromColors.size(), toColors.size());
    m_fromColors.assign(fromColors.begin(), fromColors.begin() + static_cast<std::ptrdiff_t>(nCount));
    m_toColors.assign(toColors.begin(), toColors.begin() + static_cast<std::ptrdiff_t>(nCount));
    m_FromName = pszFromName;
    m_ToName = pszToName;
}

// CColorConversionDB::FindByName compares with this text, so a change to the separator changes
// which names are found.
CMyString CColorConversion::GetName() const
{
    CMyString name(m_FromName);
    name += " to ";
    name += m_ToName.GetBuffer();
    return name;
}

bool CColorConversion::Write(CFile& file) const
{
    file.WriteValue(CONVERSION_VERSION);
    file.WriteValue(static_cast<int32_t>(m_fromColors.size()));
    m_FromName.Write(file);
    m_ToName.Write(file);
    for (size_t i = 0; i < m_fromColors.size(); ++i) {
        file.WriteValue(m_fromColors[i]);
        file.WriteValue(m_toColors[i]);
    }
    return true;
}

bool CColorConversion::Read(CFile& file)
{
    // Clearing first makes every failed return below leave an empty conversion.
    Clear();
    int32_t nVersion = 0;
    int32_t nCount = 0;
    if (!file.ReadValue(nVersion) || nVersion != CONVERSION_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Colour conversion: missing or unknown version %d\n", nVersion);
        // An unknown version was read without an error, so the file has to be marked as failed by
        // hand.
        file.SetFailed();
        return false;
    }
    CMyString fromName;
    CMyString toName;
    // The && chain reads the fields in stored order and stops at the first that fails.
    const bool bHeader = file.ReadValue(nCount) && fromName.Read(file) && toName.Read(file);
    // The names stand between the count and the pairs, so the count is checked after them.
    if (!bHeader || nCount < 0 || static_cast<uint64_t>(nCount) * PAIR_BYTES > file.GetBytesLeft()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Colour conversion: header cut short or pair count %d beyond the bytes left\n",
                  nCount);
        file.SetFailed();
        return false;
    }
    // The count is now known to fit the bytes left, so a damaged record cannot ask for a huge
    // allocation: 80 bytes left allow at most 80 / 8 = 10 pairs.
    std::vector<int32_t> fromColors(nCount);
    std::vector<int32_t> toColors(nCount);
    for (int32_t i = 0; i < nCount; ++i) {
        file.ReadValue(fromColors[i]);
        file.ReadValue(toColors[i]);
    }
    // One check after the loop stands for all the pair reads, whose own results are not looked at.
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Colour conversion: colour pairs cut short\n");
        return false;
    }
    m_fromColors = std::move(fromColors);
    m_toColors = std::move(toColors);
    m_FromName = fromName;
    m_ToName = toName;
    return true;
}
