// CFlatCopy: the entries of a linked list as one array in list order, made again at the first use after the
// list changed, so that a walk over many entries reads their pointers from a few cache lines instead of
// one scattered list node after another.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class CFlatCopy {
public:
    // The list's entries in order; made from the list when the copy is out of date.
    template <typename TList>
    const std::vector<T*>& Get(const TList& list) const
    {
        if (!m_bValid) {
            m_Entries.assign(list.begin(), list.end());
            m_bValid = true;
        }
        return m_Entries;
    }
    // Whether Entries holds the list as it is.
    bool IsValid() const { return m_bValid; }
    const std::vector<T*>& Entries() const { return m_Entries; }

    // The list changed: the copy is made again at its next use.
    void Forget() { m_bValid = false; }
    // The list gained the entry at its end, or lost every entry equal to it: a valid copy follows.
    void NoteAddedAtEnd(T* pEntry)
    {
        if (m_bValid) m_Entries.push_back(pEntry);
    }
    void NoteRemoved(const T* pEntry)
    {
        if (m_bValid) m_Entries.erase(std::remove(m_Entries.begin(), m_Entries.end(), pEntry), m_Entries.end());
    }

private:
    mutable std::vector<T*> m_Entries;
    mutable bool m_bValid = false;
};
