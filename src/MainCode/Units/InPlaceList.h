// CInPlaceList: an ordered list whose first N elements are held in place, so the short lists of a
// formation (follow-up ids, condition pointers) cost no allocation of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename T, size_t N>
class CInPlaceList {
public:
    void push_back(T value)
    {
        if (m_nSize < N) {
            m_InPlace[m_nSize++] = std::move(value);
            return;
        }
        if (m_nSize == N) {
            m_More.reserve(2 * N);
            for (T& held : m_InPlace) m_More.push_back(std::exchange(held, T()));
        }
        m_More.push_back(std::move(value));
        ++m_nSize;
    }
    void clear()
    {
        for (size_t i = 0; i < std::min(m_nSize, N); ++i) m_InPlace[i] = T();
        m_More.clear();
        m_nSize = 0;
    }
    // Room for nCount elements in all, so that adding them allocates at most once.
    void reserve(size_t nCount)
    {
        if (nCount > N) m_More.reserve(nCount);
    }
    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    const T& front() const { return data()[0]; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_nSize; }
    bool operator==(const CInPlaceList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    const T* data() const { return m_nSize <= N ? m_InPlace : m_More.data(); }

    T m_InPlace[N] = {};
    // Every element once there are more than N.
    std::vector<T> m_More;
    size_t m_nSize = 0;
};
