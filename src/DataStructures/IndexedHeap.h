// CIndexedHeap: a d-ary min-heap of small int items with keys that can be lowered in place.
#pragma once

#include <cstdint>
#include <vector>

// Items are non-negative ints (node or vertex indices); each stands in the heap at most once.
// An entry is its key with the item in it: TEntry needs an int member nItem and operator<, which
// must not look at nItem. The smallest entry comes out first, so the key decides every tie and the
// order of the items is the same on every machine.
template <typename TEntry, int ARITY = 4>
class CIndexedHeap {
public:
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool Contains(int nItem) const
    {
        return nItem >= 0 && nItem < static_cast<int>(m_positions.size()) && m_positions[nItem] >= 0;
    }

    // The entry of an item in the heap.
    const TEntry& GetEntry(int nItem) const { return m_entries[m_positions[nItem]]; }

    // Empties the heap; the buffers stay allocated for the next search.
    void Clear()
    {
        for (const TEntry& entry : m_entries) m_positions[entry.nItem] = -1;
        m_entries.clear();
    }

    void Reserve(int nItems)
    {
        if (nItems > static_cast<int>(m_positions.size())) m_positions.resize(nItems, -1);
    }

    void Push(const TEntry& entry)
    {
        Reserve(entry.nItem + 1);
        m_entries.push_back(entry);
        SiftUp(static_cast<int>(m_entries.size()) - 1);
    }

    // Replaces the entry of an item in the heap by one that is not greater.
    void Lower(const TEntry& entry)
    {
        const int nPos = m_positions[entry.nItem];
        m_entries[nPos] = entry;
        SiftUp(nPos);
    }

    // Removes and returns the item with the smallest key; the heap must not be empty.
    int Pop()
    {
        const int nTop = m_entries.front().nItem;
        m_positions[nTop] = -1;
        const TEntry last = m_entries.back();
        m_entries.pop_back();
        if (!m_entries.empty()) SiftDown(last);
        return nTop;
    }

private:
    void Place(int nPos, const TEntry& entry)
    {
        m_entries[nPos] = entry;
        m_positions[entry.nItem] = nPos;
    }

    void SiftUp(int nPos)
    {
        const TEntry entry = m_entries[nPos];
        while (nPos > 0) {
            const int nParent = (nPos - 1) / ARITY;
            if (!(entry < m_entries[nParent])) break;
            Place(nPos, m_entries[nParent]);
            nPos = nParent;
        }
        Place(nPos, entry);
    }

    // Puts the entry into the hole at the root and lets it sink.
    void SiftDown(const TEntry& entry)
    {
        const int nCount = static_cast<int>(m_entries.size());
        int nPos = 0;
        for (;;) {
            const int nFirst = ARITY * nPos + 1;
            if (nFirst >= nCount) break;
            const int nLast = nFirst + ARITY < nCount ? nFirst + ARITY : nCount;
            int nChild = nFirst;
            for (int i = nFirst + 1; i < nLast; ++i)
                if (m_entries[i] < m_entries[nChild]) nChild = i;
            if (!(m_entries[nChild] < entry)) break;
            Place(nPos, m_entries[nChild]);
            nPos = nChild;
        }
        Place(nPos, entry);
    }

    std::vector<TEntry> m_entries;
    std::vector<int32_t> m_positions;  // item -> place in m_entries, -1 when not in the heap
};
