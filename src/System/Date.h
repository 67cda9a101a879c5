// CDate: the campaign date, a year and a month, stored as a versioned record.
#pragma once

class CFile;

class CDate {
public:
    CDate() = default;
    CDate(int nYear, int nMonth) : m_nYear(nYear), m_nMonth(nMonth) {}
    CDate(const CDate&) = default;
    // Copies the date only: the version describes where this object was last stored.
    CDate& operator=(const CDate& other);

    bool Write(CFile& file);
    // On failure the date is left as it was.
    bool Read(CFile& file);

    void AdvanceMonth();
    // Signed months from the other date to this one; there is no year 0 to count.
    int GetMonthsSince(const CDate& other) const;

    void SetMonth(int nMonth) { m_nMonth = nMonth; }
    // Year 0 does not exist and is stored as -1.
    void SetYear(int nYear);

    bool IsLaterThan(const CDate& other) const;
    bool IsEarlierThan(const CDate& other) const;
    // 0 to 3, three months each.
    int GetSeason() const;

    int GetVersion() const { return m_nVersion; }
    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }

private:
    int m_nVersion = -1;  // -1 until written or read
    int m_nYear = 1;      // never 0; negative years lie before year 1
    int m_nMonth = 0;     // 0 to 11
};
