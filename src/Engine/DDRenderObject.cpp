// CDDRenderObject: the base of everything a 2D scene or dialog draws (kind, state, draw-order keys).
#include "Engine/DDRenderObject.h"

#include <algorithm>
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

void CDDRenderObject::SortByDrawOrder(std::vector<CDDRenderObject*>& list, std::vector<SDrawKey>& keys)
{
    keys.clear();
    for (CDDRenderObject* p : list) keys.push_back({p->m_nLayer, p->m_nY, p->m_nX, p->m_nID, p});
    std::sort(keys.begin(), keys.end(), [](const SDrawKey& a, const SDrawKey& b) {
        if (a.nLayer != b.nLayer) return a.nLayer < b.nLayer;
        if (a.nY != b.nY) return a.nY < b.nY;
        if (a.nX != b.nX) return a.nX < b.nX;
        return a.nID < b.nID;
    });
    for (size_t i = 0; i < keys.size(); ++i) list[i] = keys[i].pObject;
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
}
