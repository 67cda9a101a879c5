// CIntList: an ordered list of ints with its record and its byte copy for network messages.
#include "Math/IntList.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

bool CIntList::Contains(int n) const
{
    return std::find(m_list.begin(), m_list.end(), n) != m_list.end();
}

bool CIntList::GetAt(int n, int& nValue) const
{
    // Testing for n <= 0 first keeps a negative n from turning into a huge size_t in the second
    // test.
    if (n <= 0 || static_cast<size_t>(n) > m_list.size()) return false;
    // Position 1 is begin() itself, so the walk takes n - 1 steps and its cost grows with n.
    nValue = *std::next(m_list.begin(), n - 1);
    return true;
}

int CIntList::GetRandom() const
{
    // An empty list would ask for a draw from 0 to -1. A stored -1 gives the same result as an
    // empty list.
    if (m_list.empty()) return -1;
    const int nIndex = MATH_RandInt(0, static_cast<int>(m_list.size()) - 1, RAND_STREAM_MAIN);
    return *std::next(m_list.begin(), nIndex);
}

// Searches from the front on each call, so a repeated value leads back to its first place: in {4,
// 7, 4, 9} the element after 4 is 7, and 9 is not reached by stepping from 4.
int CIntList::GetNext(int nValue) const
{
    auto it = std::find(m_list.begin(), m_list.end(), nValue);
    if (it == m_list.end()) return -1;
    ++it;
    return it == m_list.end() ? -1 : *it;
}

int CIntList::PopFront()
{
    if (m_list.empty()) return -1;
    const int n = m_list.front();
    m_list.pop_front();
    return n;
}

void CIntList::PushBackKeeping(int n, size_t nKept)
{
    // With nothing to keep, the list would be empty at the splice below, which needs a first node
    // to move.
    if (nKept == 0) {
        m_list.clear();
        return;
    }
    while (m_list.size() > nKept) m_list.pop_front();
    if (m_list.size() < nKept) {
        m_list.push_back(n);
        return;
    }
    // Splicing within one list relinks the node without allocating. With {1, 2, 3}, nKept 3 and n
    // 4 the order becomes {2, 3, 1}, and overwriting the last value gives {2, 3, 4}.
    m_list.splice(m_list.end(), m_list, m_list.begin());
    m_list.back() = n;
}

bool CIntList::RemoveDuplicates()
{
    // Kept in ascending order so that each lookup is a binary search; the list's own order is left
    // alone.
    std::vector<int> seen;
    const size_t nBefore = m_list.size();
    // The elements are visited front to back, so the first of equal values survives: {3, 1, 3}
    // becomes {3, 1}.
    m_list.remove_if([&seen](int n) {
        const auto it = std::lower_bound(seen.begin(), seen.end(), n);
        if (it != seen.end() && *it == n) return true;
        seen.insert(it, n);
        return false;
    });
    return m_list.size() != nBefore;
}

void CIntList::Sort()
{
    m_list.sort();
}

int CIntList::GetFirstUnused(int nStart) const
{
    // Only values in [start, start + n) can be taken; 64 bits keep start + n from overflowing.
    const int64_t nCount = static_cast<int64_t>(m_list.size());
    // One flag per candidate offset from nStart. For {5, 6, 8} and nStart 5, offsets 0 and 1 are
    // marked, 8 falls outside the three flags, and the first free offset 2 gives 7.
    std::vector<bool> abTaken(static_cast<size_t>(nCount), false);
    for (int v : m_list) {
        const int64_t nOffset = int64_t{v} - nStart;
        if (nOffset >= 0 && nOffset < nCount) abTaken[static_cast<size_t>(nOffset)] = true;
    }
    // When every flag is set, find returns the end, and the result is nStart plus the element
    // count; an empty list gives nStart itself.
    const auto it = std::find(abTaken.begin(), abTaken.end(), false);
    return static_cast<int>(nStart + static_cast<int64_t>(it - abTaken.begin()));
}

// The field order and widths here must stay in step with Read and GetWriteSize.
bool CIntList::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(m_list.size()));
    for (int n : m_list) file.WriteValue<int32_t>(n);
    return file.Ok();
}

bool CIntList::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": cut short before its version",
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": unknown version %d",
                  file.GetPath().c_str(), nVersion);
        return false;
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, sizeof(int32_t))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": count negative or beyond the end",
                  file.GetPath().c_str());
        return false;
    }
    // Values are gathered apart from m_list, so a record that breaks off midway leaves the held
    // values unchanged.
    std::list<int> read;
    for (int i = 0; i < nCount; ++i) {
        int32_t n = 0;
        if (!file.ReadValue(n)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list record in \"%s\": cut short at value %d of %d",
                      file.GetPath().c_str(), i, nCount);
            return false;
        }
        read.push_back(n);
    }
    // Moves the nodes over without copying them, behind the values already held.
    m_list.splice(m_list.end(), read);
    return true;
}

int CIntList::GetWriteSize() const
{
    // The 2 stands for the version and the count, so three values take 20 bytes.
    return static_cast<int>(sizeof(int32_t) * (2 + m_list.size()));
}

bool CIntList::WriteToBuffer(void* pBuffer, int nBytes) const
{
    CFile file;
    if (pBuffer == nullptr || !file.OpenMemoryWrite() || !Write(file)) return false;
    // The record is built in memory first, so its size is known and checked before pBuffer is
    // written.
    const std::vector<uint8_t>& bytes = file.GetMemory();
    if (nBytes < 0 || static_cast<size_t>(nBytes) < bytes.size()) return false;
    std::memcpy(pBuffer, bytes.data(), bytes.size());
    std::memset(static_cast<uint8_t*>(pBuffer) + bytes.size(), 0, nBytes - bytes.size());
    return true;
}

bool CIntList::ReadFromBuffer(const void* pBuffer, int nBytes)
{
    CFile file;
    if (pBuffer == nullptr || nBytes < 0 || !file.OpenMemory(pBuffer, static_cast<size_t>(nBytes))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Int list block: no bytes to read");
        return false;
    }
    // Read stops after the stored count, so the zeros that WriteToBuffer puts behind the record
    // are not taken as values.
    return Read(file);
}
