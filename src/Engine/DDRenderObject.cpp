// CDDRenderObject: the base of everything a 2D scene or dialog draws (kind, state, draw-order keys).
#include "Engine/DDRenderObject.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

void CDDRenderObject::Reset()
{
    SetFlags(0);
    m_nLayer = 0;
    m_nX = 0;
    m_nY = 0;
    m_nID = -1;
    m_nHeight = 0;
    m_nWidth = 0;
    m_fAlphaFactor = 1.0f;
    NoteLookChange();
}

uint32_t CDDRenderObject::NextLook()
{
    static std::atomic<uint32_t> s_nLooks{0};
    return s_nLooks.fetch_add(1, std::memory_order_relaxed) + 1;
}

CRect CDDRenderObject::GetRect() const
{
    const auto edge = [](int a, int b) { return static_cast<int>(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX)); };
    return CRect(m_nX, m_nY, edge(m_nX, m_nWidth), edge(m_nY, m_nHeight));
}

int CDDRenderObject::CompareDrawOrder(const void* a, const void* b)
{
    const CDDRenderObject* pA = *static_cast<const CDDRenderObject* const*>(a);
    const CDDRenderObject* pB = *static_cast<const CDDRenderObject* const*>(b);
    if (DrawsBefore(pA, pB)) return -1;
    return DrawsBefore(pB, pA) ? 1 : 0;
}

bool CDDRenderObject::DrawsBefore(const CDDRenderObject* a, const CDDRenderObject* b)
{
    if (a->m_nLayer != b->m_nLayer) return a->m_nLayer < b->m_nLayer;
    if (a->m_nY != b->m_nY) return a->m_nY < b->m_nY;
    if (a->m_nX != b->m_nX) return a->m_nX < b->m_nX;
    return a->m_nID < b->m_nID;
}

namespace {

bool KeyBefore(const CDDRenderObject::SDrawKey& a, const CDDRenderObject::SDrawKey& b)
{
    if (a.nLayer != b.nLayer) return a.nLayer < b.nLayer;
    if (a.nY != b.nY) return a.nY < b.nY;
    if (a.nX != b.nX) return a.nX < b.nX;
    return a.nID < b.nID;
}

} // namespace

void CDDRenderObject::SortByDrawOrder(std::vector<CDDRenderObject*>& list, std::vector<SDrawKey>& keys)
{
    keys.clear();
    for (CDDRenderObject* p : list) keys.push_back({p->m_nLayer, p->m_nY, p->m_nX, p->m_nID, p});
    std::sort(keys.begin(), keys.end(), KeyBefore);
    for (size_t i = 0; i < keys.size(); ++i) list[i] = keys[i].pObject;
}

void CDDRenderObject::CFrameSort::Sort(std::vector<CDDRenderObject*>& list)
{
    if (SortFromLastOrder(list)) {
        // Most objects keep their place: only the ranks that changed are written.
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i].nRank != static_cast<int>(i)) m_keys[i].pObject->m_nDrawRank = static_cast<int>(i);
    } else {
        SortByDrawOrder(list, m_keys);
        for (size_t i = 0; i < list.size(); ++i) list[i]->m_nDrawRank = static_cast<int>(i);
    }
    m_last.assign(list.begin(), list.end());
}

bool CDDRenderObject::CFrameSort::SortFromLastOrder(std::vector<CDDRenderObject*>& list)
{
    // The objects of the last list in its order, and apart those new to it. Each object is read once, into its
    // key.
    m_slots.assign(m_last.size(), -1);
    m_fresh.clear();
    m_listKeys.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + RENDER_PREFETCH_AHEAD < list.size()) __builtin_prefetch(list[i + RENDER_PREFETCH_AHEAD]);
        CDDRenderObject* p = list[i];
        const int nRank = p->m_nDrawRank;
        m_listKeys[i] = SDrawKey{p->m_nLayer, p->m_nY, p->m_nX, p->m_nID, p, nRank};
        const auto r = static_cast<size_t>(nRank);
        if (nRank >= 0 && r < m_last.size() && m_last[r] == p && m_slots[r] < 0)
            m_slots[r] = static_cast<int>(i);
        else
            m_fresh.push_back(i);
    }
    m_keys.clear();
    for (int nSlot : m_slots)
        if (nSlot >= 0) m_keys.push_back(m_listKeys[static_cast<size_t>(nSlot)]);
    // The kept objects: each key moves back past the larger ones before it. The keys before the one being
    // placed are in strictly rising order; a key equal to one of them is a tie, whose place SortByDrawOrder
    // settles.
    const size_t nBudget = 8 * m_keys.size() + 64;
    size_t nMoves = 0;
    for (size_t i = 1; i < m_keys.size(); ++i) {
        if (KeyBefore(m_keys[i - 1], m_keys[i])) continue;
        const SDrawKey placed = m_keys[i];
        size_t j = i;
        while (j > 0 && KeyBefore(placed, m_keys[j - 1])) {
            m_keys[j] = m_keys[j - 1];
            --j;
            if (++nMoves > nBudget) return false;
        }
        if (j > 0 && !KeyBefore(m_keys[j - 1], placed)) return false;
        m_keys[j] = placed;
    }
    // The objects new to the list (clouds drifting into the view) are sorted apart and merged in: one far
    // from the list's end costs no walk back through the list.
    m_freshKeys.clear();
    for (size_t i : m_fresh) m_freshKeys.push_back(m_listKeys[i]);
    std::sort(m_freshKeys.begin(), m_freshKeys.end(), KeyBefore);
    for (size_t i = 1; i < m_freshKeys.size(); ++i)
        if (!KeyBefore(m_freshKeys[i - 1], m_freshKeys[i])) return false;
    if (!m_freshKeys.empty()) {
        m_listKeys.clear();
        size_t a = 0, b = 0;
        while (a < m_keys.size() && b < m_freshKeys.size()) {
            if (KeyBefore(m_freshKeys[b], m_keys[a]))
                m_listKeys.push_back(m_freshKeys[b++]);
            else if (KeyBefore(m_keys[a], m_freshKeys[b]))
                m_listKeys.push_back(m_keys[a++]);
            else
                return false;
        }
        m_listKeys.insert(m_listKeys.end(), m_keys.begin() + ptrdiff_t(a), m_keys.end());
        m_listKeys.insert(m_listKeys.end(), m_freshKeys.begin() + ptrdiff_t(b), m_freshKeys.end());
        m_keys.swap(m_listKeys);
    }
    for (size_t i = 0; i < m_keys.size(); ++i) list[i] = m_keys[i].pObject;
    return true;
}

void CDDRenderObject::CopyBaseFrom(const CDDRenderObject& other)
{
    SetFlags(other.m_nFlags);
    m_nHeight = other.m_nHeight;
    m_nWidth = other.m_nWidth;
    m_nID = other.m_nID;
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    m_nLayer = other.m_nLayer;
    NoteLookChange();
}
