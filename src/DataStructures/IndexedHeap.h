// CIndexedHeap: a binary min-heap of small int items with keys that can be lowered in place.
#pragma once

#include <cstdint>
#include <vector>

// Items are non-negative ints (node or vertex indices); each stands in the heap at most once.
// TKey needs operator<; the smallest key comes out first, so the key decides every tie and the
// order of the items is the same on every machine.
template <typename TKey>
class CIndexedHeap {
public:
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool Contains(int nItem) const
    {
        return nItem >= 0 && nItem < static_cast<int>(m_positions.size()) && m_positions[nItem] >= 0;
    }

    // The key of an item in the heap.
    const TKey& GetKey(int nItem) const { return m_entries[m_positions[nItem]].key; }

    // Empties the heap; the buffers stay allocated for the next search.
    void Clear()
    {
        for (const Entry& entry : m_entries) m_positions[entry.nItem] = -1;
        m_entries.clear();
    }

    void Reserve(int nItems)
    {
        if (nItems > static_cast<int>(m_positions.size())) m_positions.resize(nItems, -1);
    }

    void Push(int nItem, const TKey& key)
    {
        Reserve(nItem + 1);
        m_entries.push_back(Entry{key, nItem});
        SiftUp(static_cast<int>(m_entries.size()) - 1);
    }

    // Gives an item in the heap a key that is not greater than its old one.
    void Lower(int nItem, const TKey& key)
    {
        const int nPos = m_positions[nItem];
        m_entries[nPos].key = key;
        SiftUp(nPos);
    }

    // Removes and returns the item with the smallest key; the heap must not be empty.
    int Pop()
    {
        const int nTop = m_entries.front().nItem;
        m_positions[nTop] = -1;
        const Entry last = m_entries.back();
        m_entries.pop_back();
        if (!m_entries.empty()) SiftDown(last);
        return nTop;
    }

private:
    struct Entry {
        TKey key;
        int nItem;
    };

    void Place(int nPos, const Entry& entry)
    {
        m_entries[nPos] = entry;
        m_positions[entry.nItem] = nPos;
    }

    void SiftUp(int nPos)
    {
        const Entry entry = m_entries[nPos];
        while (nPos > 0) {
            const int nParent = (nPos - 1) >> 1;
            if (!(entry.key < m_entries[nParent].key)) break;
            Place(nPos, m_entries[nParent]);
            nPos = nParent;
        }
        Place(nPos, entry);
    }

    // Puts the entry into the hole at the root and lets it sink.
    void SiftDown(const Entry& entry)
    {
        const int nCount = static_cast<int>(m_entries.size());
        int nPos = 0;
        for (;;) {
            int nChild = 2 * nPos + 1;
            if (nChild >= nCount) break;
            if (nChild + 1 < nCount && m_entries[nChild + 1].key < m_entries[nChild].key) ++nChild;
            if (!(m_entries[nChild].key < entry.key)) break;
            Place(nPos, m_entries[nChild]);
            nPos = nChild;
        }
        Place(nPos, entry);
    }

    std::vector<Entry> m_entries;
    std::vector<int32_t> m_positions;  // item -> place in m_entries, -1 when not in the heap
};
