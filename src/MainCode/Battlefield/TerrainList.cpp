// CTerrainList: a list of structures in insertion order, owning those added as owned.
#include "MainCode/Battlefield/TerrainList.h"

#include <algorithm>
#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"
#include "MainCode/Battlefield/Terrain.h"

namespace {

// The shortest structure record (versions 7 to 9): version, type, id, position, facing sector.
constexpr unsigned MIN_TERRAIN_RECORD_BYTES = 24;

// The first operand is widened before the subtraction, so the differences and squares are worked
// out in 64 bits: points 100000 apart on one axis give 10000000000, which a 32-bit int could not
// hold. No root is taken, so callers must compare the result with a squared limit.
long long SquaredDistance(const CPt2i& a, const CPt2i& b)
{
    const long long dx = static_cast<long long>(a.x) - b.x;
    const long long dy = static_cast<long long>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares CTerrain,
// and destroying the unique_ptr members needs the complete type.
CTerrainList::CTerrainList() = default;
CTerrainList::~CTerrainList() = default;

void CTerrainList::Add(std::unique_ptr<CTerrain> pTerrain)
{
    if (!pTerrain) return;
    // The plain pointer is taken before the move in the next step, which leaves pTerrain empty. It
    // stays valid when m_Owned grows, since only the unique_ptr moves, not the structure.
    m_Items.push_back(pTerrain.get());
    m_Owned.push_back(std::move(pTerrain));
}

// The same pointer can be added twice and then counts twice. The caller must keep the structure
// alive for as long as the list refers to it.
void CTerrainList::Add(CTerrain* pTerrain)
{
    if (pTerrain) m_Items.push_back(pTerrain);
}

void CTerrainList::AddUnique(CTerrain* pTerrain)
{
    if (pTerrain && !Contains(pTerrain)) m_Items.push_back(pTerrain);
}

void CTerrainList::Remove(CTerrain* pTerrain, bool bDelete)
{
    // The references go first, so m_Items holds no dangling pointer once the structure is deleted.
    // Only addresses are compared here. Other lists that refer to the structure are not touched.
    std::erase(m_Items, pTerrain);
    if (bDelete && pTerrain)
        std::erase_if(m_Owned, [pTerrain](const std::unique_ptr<CTerrain>& p) { return p.get() == pTerrain; });
}

void CTerrainList::Clear()
{
    m_Items.clear();
    m_Owned.clear();
}

CTerrain* CTerrainList::GetAt(int i) const
{
    // The range is tested on the signed index, because a negative one would turn into a huge
    // size_t in the cast.
    if (i < 0 || i >= GetCount()) return nullptr;
    return m_Items[static_cast<size_t>(i)];
}

bool CTerrainList::Contains(const CTerrain* pTerrain) const
{
    return std::find(m_Items.begin(), m_Items.end(), pTerrain) != m_Items.end();
}

// Const although it changes the structures: the list holds pointers, and constness covers the
// pointers, not what they point to.
void CTerrainList::ClearMarks() const
{
    for (CTerrain* p : m_Items)
        if (p) p->m_nFlags &= ~TERRAIN_MARK;
}

int CTerrainList::GetMaxId() const
{
    int nMax = 0;
    for (const CTerrain* p : m_Items)
        if (p && p->m_nId > nMax) nMax = p->m_nId;
    return nMax;
}

CTerrain* CTerrainList::FindNearestWithoutFlags(const CPt2i& point, unsigned nMask) const
{
    CTerrain* pBest = nullptr;
    // The limit is a squared distance and the test below is strict: a structure 999 away (998001)
    // can be taken, one exactly 1000 away cannot. Among equally near structures the earliest in
    // the list wins.
    long long nBest = 1000LL * 1000LL;
    for (CTerrain* p : m_Items) {
        if (!p || p->HasFlag(nMask)) continue;
        const long long d = SquaredDistance(point, p->GetPosition());
        if (d < nBest) {
            nBest = d;
            pBest = p;
        }
    }
    return pBest;
}

CTerrain* CTerrainList::FindNearestOfKindWithin(const CPt2i& point, int nRadius, unsigned nExcludedMask) const
{
    CTerrain* pBest = nullptr;
    // Widened before multiplying, as a radius of 50000 squares to 2500000000, beyond a 32-bit int.
    // With radius 50 the limit is 2500, so a gate offset by (30, 40) lies exactly on it and is not
    // taken; radius 0 finds nothing.
    long long nBest = static_cast<long long>(nRadius) * nRadius;
    for (CTerrain* p : m_Items) {
        if (!p || !p->HasFlag(TERRAIN_GATE) || p->HasFlag(nExcludedMask)) continue;
        const long long d = SquaredDistance(point, p->GetPosition());
        if (d < nBest) {
            nBest = d;
            pBest = p;
        }
    }
    return pBest;
}

CTerrain* CTerrainList::FindAt(const CPt2i& point) const
{
    for (CTerrain* p : m_Items)
        if (p && p->GetPosition() == point) return p;
    return nullptr;
}

int CTerrainList::CountInRect(const CRect& rect) const
{
    return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(),
                                          [&rect](const CTerrain* p) { return p && rect.Contains(p->GetPosition()); }));
}

int CTerrainList::CountDefencePointsInRect(const CRect& rect) const
{
    int nCount = 0;
    // The counts are summed per structure, so a point held by two structures counts twice.
    for (const CTerrain* p : m_Items)
        if (p) nCount += p->m_DefencePoints.CountInRect(rect);
    return nCount;
}

bool CTerrainList::AnyOverlaps(const CTerrain& terrain) const
{
    // If the given structure is itself in the list, it is tested against itself as well.
    return std::any_of(m_Items.begin(), m_Items.end(),
                       [&terrain](const CTerrain* p) { return p && p->Overlaps(terrain); });
}

// The out list must be a different one, since appending to the list being walked would invalidate
// the loop. It is not emptied first and repeats are not filtered out.
void CTerrainList::CollectNear(CTerrainList& out, unsigned nMask, long long nMaxSquared, const CPt2i& point) const
{
    for (CTerrain* p : m_Items) {
        if (!p || !p->HasFlag(nMask)) continue;
        if (nMaxSquared >= 0) {
            const CRect bounds = p->GetShapeBounds(false, 1);
            // A structure is skipped only when both distances reach the limit. With a limit of
            // 100, a nearest point at 81 keeps it even if the centre is at 400, while 100 and 400
            // drop it. A limit of 0 drops everything, as no square is below 0.
            if (SquaredDistance(point, bounds.ClampPoint(point)) >= nMaxSquared &&
                SquaredDistance(point, bounds.GetCenter()) >= nMaxSquared)
                continue;
        }
        out.Add(p);
    }
}

void CTerrainList::CollectByState(CTerrainList& out, int nState, unsigned nMask) const
{
    for (CTerrain* p : m_Items)
        if (p && p->HasFlag(nMask) && p->GetCurrentState() == nState) out.Add(p);
}

// The place is right only if the list is already ordered around the same point in the same
// direction. With squared distances 4, 9, 9, 16 and nearest first, a new 9 goes in before the 16;
// if no entry qualifies, it goes to the end.
void CTerrainList::InsertByDistance(CTerrain* pTerrain, const CPt2i& point, bool bNearestFirst)
{
    if (!pTerrain) return;
    const long long d = SquaredDistance(point, pTerrain->GetPosition());
    const auto it = std::find_if(m_Items.begin(), m_Items.end(), [&](const CTerrain* p) {
        if (!p) return false;
        const long long e = SquaredDistance(point, p->GetPosition());
        return bNearestFirst ? e > d : e < d;
    });
    m_Items.insert(it, pTerrain);
}

void CTerrainList::SortByDistance(const CPt2i& point, bool bNearestFirst)
{
    std::vector<CTerrain*> items;
    // The entries are moved out and inserted again one by one, so InsertByDistance starts from an
    // empty list and its ordering rule holds throughout. m_Owned is not touched, so ownership does
    // not change. The cost grows with the square of the count.
    items.swap(m_Items);
    for (CTerrain* p : items) {
        // InsertByDistance ignores null, so appending it directly keeps the number of entries
        // unchanged.
        if (p)
            InsertByDistance(p, point, bNearestFirst);
        else
            m_Items.push_back(p);
    }
}

bool CTerrainList::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(m_Items.size()));
    // The entries come from m_Items, so structures that are only referred to are stored too, and
    // Read brings them back as owned. A pointer listed twice is written twice and comes back as
    // two structures.
    for (const CTerrain* p : m_Items) p->Write(file);
    return file.Ok();
}

bool CTerrainList::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return E3D_FailRecord(file, "Structure list", "cut short before its version");
    // Every stored list is version 1; another value means the bytes are not a structure list.
    if (nVersion != 1) return E3D_FailRecord(file, "Structure list", "unknown version %d", nVersion);
    int nCount = 0;
    // The minimum record size lets the count be held against the bytes left before anything is
    // created: 10 structures need at least 240 bytes.
    if (!file.ReadCount(nCount, MIN_TERRAIN_RECORD_BYTES))
        return E3D_FailRecord(file, "Structure list", "count negative or beyond the end");
    // Structures are gathered in a local list, which deletes them if a later one fails; this list
    // then stays empty from the Clear above.
    CTerrainList read;
    for (int i = 0; i < nCount; ++i) {
        auto pTerrain = std::make_unique<CTerrain>();
        if (!pTerrain->Read(file))
            return E3D_FailRecord(file, "Structure list", "structure %d of %d unreadable", i, nCount);
        read.Add(std::move(pTerrain));
    }
    // Both vectors change hands together, so the pointers in m_Items keep their owners in m_Owned.
    m_Items.swap(read.m_Items);
    m_Owned.swap(read.m_Owned);
    return true;
}

// An update must not add to or remove from this list, as that would invalidate the running loop.
void CTerrainList::Update() const
{
    for (CTerrain* pTerrain : m_Items)
        pTerrain->Update();
}
