// CIndexBitSet: a set of small ints that hands out its smallest member quickly (a tree of bit words).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Level 0 holds one bit per index; each higher level one bit per non-empty word of the level below,
// up to a single top word. Insert, remove and take-smallest cost one step per level.
class CIndexBitSet {
public:
    // Makes room for indices 0 .. nCount - 1 and empties the set.
    void Resize(int nCount)
    {
        m_levels.clear();
        size_t nWords = (static_cast<size_t>(nCount) + 63) / 64;
        do {
            if (nWords == 0) nWords = 1;
            m_levels.emplace_back(nWords, 0);
            nWords = (nWords + 63) / 64;
        } while (m_levels.back().size() > 1);
        m_nCount = nCount;
    }
    int GetCapacity() const { return m_nCount; }
    bool IsEmpty() const { return m_levels.empty() || m_levels.back()[0] == 0; }

    void Insert(int nIndex)
    {
        size_t n = static_cast<size_t>(nIndex);
        for (std::vector<uint64_t>& level : m_levels) {
            uint64_t& word = level[n >> 6];
            const bool bWasEmpty = word == 0;
            word |= uint64_t(1) << (n & 63);
            if (!bWasEmpty) return;
            n >>= 6;
        }
    }

    // Removes and returns the smallest member; -1 when the set is empty.
    int TakeSmallest()
    {
        if (IsEmpty()) return -1;
        size_t n = 0;
        for (size_t l = m_levels.size(); l-- > 0;)
            n = (n << 6) | static_cast<size_t>(std::countr_zero(m_levels[l][n]));
        Remove(n);
        return static_cast<int>(n);
    }

private:
    void Remove(size_t n)
    {
        for (std::vector<uint64_t>& level : m_levels) {
            uint64_t& word = level[n >> 6];
            word &= ~(uint64_t(1) << (n & 63));
            if (word != 0) return;
            n >>= 6;
        }
    }

    std::vector<std::vector<uint64_t>> m_levels;
    int m_nCount = 0;
};
