// CMonthlyHistory: one of a person's month-by-month histories, oldest first, kept inside the person's record.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CFile;

// The persons' month adds one value to some thirty histories of every person; as lists of single nodes
// those were scattered over the heap, and the month visited several cache lines per history. Up to
// twelve values (a year of months, all that a history keeps once it runs) lie in the history itself, so
// that a person's histories fill a few consecutive lines of the record. A longer history (read from an
// older record, which kept every month) holds its values in a heap block until it is cut back to twelve.
// The record is that of an int list: version 1, count, the values in order.
class CMonthlyHistory {
public:
    static constexpr size_t HELD = 12;

    CMonthlyHistory() = default;
    CMonthlyHistory(const CMonthlyHistory& other);
    CMonthlyHistory& operator=(const CMonthlyHistory& other);
    ~CMonthlyHistory() = default;

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    const int* begin() const { return Data(); }
    const int* end() const { return Data() + m_nSize; }
    int* begin() { return Data(); }
    int* end() { return Data() + m_nSize; }
    // Oldest and newest value; the history must not be empty.
    int front() const { return *begin(); }
    int back() const { return end()[-1]; }
    int& back() { return end()[-1]; }
    void clear();
    void push_back(int n);
    // Removes and returns the oldest value; -1 when the history is empty.
    int PopFront();
    bool Contains(int n) const;
    // Appends n, then drops the oldest values until at most nKept are left (none when nKept is 0).
    void PushBackKeeping(int n, size_t nKept);
    bool operator==(const CMonthlyHistory& other) const;

    bool Write(CFile& file) const;
    // Appends the stored values to those held. False on another version or a broken record; the
    // history then holds what it held before.
    bool Read(CFile& file);

private:
    const int* Data() const { return m_pMore ? m_pMore->data() : m_anHeld; }
    int* Data() { return m_pMore ? m_pMore->data() : m_anHeld; }
    // Back into the record once the values fit.
    void Settle();

    int m_anHeld[HELD] = {};
    unsigned m_nSize = 0;
    std::unique_ptr<std::vector<int>> m_pMore; // all the values, while more than HELD
};
