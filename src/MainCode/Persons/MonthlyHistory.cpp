// CMonthlyHistory: a person's history of monthly values, up to a year of them inside the record.
#include "MainCode/Persons/MonthlyHistory.h"

#include <algorithm>
#include <cstdint>

#include "Math/IntList.h"
#include "System/File.h"

CMonthlyHistory::CMonthlyHistory(const CMonthlyHistory& other)
{
    *this = other;
}

CMonthlyHistory& CMonthlyHistory::operator=(const CMonthlyHistory& other)
{
    if (this == &other) return *this;
    if (other.m_pMore) {
        m_pMore = std::make_unique<std::vector<int>>(*other.m_pMore);
    } else {
        m_pMore.reset();
        std::copy(other.begin(), other.end(), m_anHeld);
    }
    m_nSize = other.m_nSize;
    return *this;
}

void CMonthlyHistory::clear()
{
    m_pMore.reset();
    m_nSize = 0;
}

void CMonthlyHistory::push_back(int n)
{
    if (m_pMore) {
        m_pMore->push_back(n);
    } else if (m_nSize < HELD) {
        m_anHeld[m_nSize] = n;
    } else {
        m_pMore = std::make_unique<std::vector<int>>(m_anHeld, m_anHeld + m_nSize);
        m_pMore->push_back(n);
    }
    ++m_nSize;
}

int CMonthlyHistory::PopFront()
{
    if (m_nSize == 0) return -1;
    int* pValues = Data();
    const int n = pValues[0];
    std::copy(pValues + 1, pValues + m_nSize, pValues);
    --m_nSize;
    if (m_pMore) m_pMore->pop_back();
    Settle();
    return n;
}

bool CMonthlyHistory::Contains(int n) const
{
    return std::find(begin(), end(), n) != end();
}

void CMonthlyHistory::PushBackKeeping(int n, size_t nKept)
{
    if (nKept == 0) {
        clear();
        return;
    }
    if (m_nSize < nKept) {
        push_back(n);
        return;
    }
    if (!m_pMore && m_nSize == HELD && nKept == HELD) {
        // The month's usual case, a full year in the record: a shift of a known length.
        std::copy(m_anHeld + 1, m_anHeld + HELD, m_anHeld);
        m_anHeld[HELD - 1] = n;
        return;
    }
    // Full or beyond: the values after the dropped ones move to the front and n follows them.
    const size_t nDropped = m_nSize - nKept + 1;
    int* pValues = Data();
    std::copy(pValues + nDropped, pValues + m_nSize, pValues);
    pValues[nKept - 1] = n;
    m_nSize = static_cast<unsigned>(nKept);
    if (m_pMore) m_pMore->resize(nKept);
    Settle();
}

bool CMonthlyHistory::operator==(const CMonthlyHistory& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool CMonthlyHistory::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(m_nSize));
    for (int n : *this) file.WriteValue<int32_t>(n);
    return file.Ok();
}

bool CMonthlyHistory::Read(CFile& file)
{
    // An int list's record, checked by the list's reader.
    CIntList read;
    if (!read.Read(file)) return false;
    for (int n : read) push_back(n);
    return true;
}

void CMonthlyHistory::Settle()
{
    if (!m_pMore || m_nSize > HELD) return;
    std::copy(m_pMore->begin(), m_pMore->begin() + m_nSize, m_anHeld);
    m_pMore.reset();
}
