// CDate: month arithmetic of the campaign calendar and the date record.
#include "System/Date.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

namespace {

// Keeps a date as a signed year, with no year 0, and a month counted from 0, and does the
// arithmetic that has to step over the missing year. Saved records start with a version; reading
// checks the whole record before it changes the object.
constexpr int DATE_VERSION = 1;
constexpr int MONTHS_PER_YEAR = 12;

}  // namespace

CDate& CDate::operator=(const CDate& other)
{
    m_nYear = other.m_nYear;
    m_nMonth = other.m_nMonth;
    return *this;
}

bool CDate::Write(CFile& file)
{
    m_nVersion = DATE_VERSION;
    file.WriteValue(m_nVersion);
    file.WriteValue(m_nYear);
    file.WriteValue(m_nMonth);
    return file.Ok();
}

bool CDate::Read(CFile& file)
{
    int nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDate::Read - record cut short before its version\n");
        return false;
    }
    if (nVersion != DATE_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDate::Read - unknown version %d\n", nVersion);
        return false;
    }
    int nYear = 0;
    int nMonth = 0;
    file.ReadValue(nYear);
    file.ReadValue(nMonth);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDate::Read - record cut short\n");
        return false;
    }
    if (nYear == 0 || nMonth < 0 || nMonth >= MONTHS_PER_YEAR) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDate::Read - invalid date: year %d, month %d\n", nYear, nMonth);
        return false;
    }
    m_nVersion = nVersion;
    m_nYear = nYear;
    m_nMonth = nMonth;
    return true;
}

void CDate::AdvanceMonth()
{
    if (++m_nMonth < MONTHS_PER_YEAR) return;
    m_nMonth = 0;
    ++m_nYear;
    // Month 11 of year -1 is followed by month 0 of year 1.
    if (m_nYear == 0) m_nYear = 1;
}

int CDate::GetMonthsSince(const CDate& other) const
{
    int64_t nMonths = int64_t{MONTHS_PER_YEAR} * (int64_t{m_nYear} - other.m_nYear) +
                      (int64_t{m_nMonth} - other.m_nMonth);
    // Across the missing year the plain difference is 12 too large: from month 11 of year -1 to
    // month 0 of year 1 it gives 24 - 11 = 13, corrected to 1.
    if (m_nYear > 0 && other.m_nYear < 0) nMonths -= MONTHS_PER_YEAR;
    if (m_nYear < 0 && other.m_nYear > 0) nMonths += MONTHS_PER_YEAR;
    // Two distant int years can lie more months apart than an int holds, so the 64-bit sum is
    // clamped.
    return static_cast<int>(std::clamp<int64_t>(nMonths, INT_MIN, INT_MAX));
}

void CDate::SetYear(int nYear) { m_nYear = nYear == 0 ? -1 : nYear; }

bool CDate::IsLaterThan(const CDate& other) const
{
    return m_nYear > other.m_nYear || (m_nYear == other.m_nYear && m_nMonth > other.m_nMonth);
}

bool CDate::IsEarlierThan(const CDate& other) const
{
    return m_nYear < other.m_nYear || (m_nYear == other.m_nYear && m_nMonth < other.m_nMonth);
}

int CDate::GetSeason() const
{
    // SetMonth and the constructor check nothing, so a month out of range is logged and counted as
    // the last season.
    if (m_nMonth < 0 || m_nMonth >= MONTHS_PER_YEAR) {
        LOG_Write(LOG_LEVEL_WARNING, "CDate::GetSeason() - Unkown month\n");
        return 3;
    }
    return m_nMonth / 3;
}
