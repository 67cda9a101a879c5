// CIntList: an ordered list of ints (ids of persons, castles, vertices...) with its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

class CFile;

class CIntList {
public:
    using iterator = std::list<int>::iterator;
    using const_iterator = std::list<int>::const_iterator;

    CIntList() = default;
    CIntList(const CIntList& other) = default;
    CIntList& operator=(const CIntList& other) = default;
    ~CIntList() = default;

    // The standard-list part that callers use directly.
    void push_back(int n) { m_list.push_back(n); }
    void push_front(int n) { m_list.push_front(n); }
    // Removes every element equal to n.
    void remove(int n) { m_list.remove(n); }
    iterator erase(const_iterator it) { return m_list.erase(it); }
    void clear() { m_list.clear(); }
    size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    int front() const { return m_list.front(); }
    int back() const { return m_list.back(); }
    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    bool operator==(const CIntList& other) const { return m_list == other.m_list; }

    bool Contains(int n) const;
    // The n-th element counting from 1; false when n is not within 1..count.
    bool GetAt(int n, int& nValue) const;
    // An element drawn from the main random stream; -1 (and no draw) when the list is empty.
    int GetRandom() const;
    // The element after the first one equal to nValue; -1 when there is none.
    int GetNext(int nValue) const;
    // Removes and returns the first element; -1 when the list is empty.
    int PopFront();
    // Appends n, then drops the oldest (first) elements until at most nKept are left. A list already
    // holding nKept elements moves its first node to the end for n, so a full history allocates nothing.
    void PushBackKeeping(int n, size_t nKept);
    // Keeps the first of each value; true when anything was removed.
    bool RemoveDuplicates();
    // Ascending and stable.
    void Sort();
    // The smallest value not below nStart that the list does not hold.
    int GetFirstUnused(int nStart) const;

    // Version-1 record: version, count, the values in order.
    bool Write(CFile& file) const;
    // Appends the stored values to those held. False on another version or a broken record; the
    // list then holds what it held before.
    bool Read(CFile& file);

    // Byte copy of the record for network messages.
    int GetWriteSize() const;
    // Copies the record into the buffer and zeroes what is left of it; false (buffer untouched) when
    // the buffer is too small.
    bool WriteToBuffer(void* pBuffer, int nBytes) const;
    // Read from a block of bytes: the values are appended.
    bool ReadFromBuffer(const void* pBuffer, int nBytes);

private:
    std::list<int> m_list;
};
