// CTerrain::BuildExtensionRects: the walkways of wall pieces and the parts of the keep, from the mesh.
#include "MainCode/Battlefield/Terrain.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Engine3D/MeshObject.h"

namespace {

// The n characters ending nFromEnd characters before the end ("Long" in "WallLong.obj": 8, 4).
bool PartFromEndIs(const std::string& name, size_t nFromEnd, size_t n, const char* pszText)
{
    // A name of nFromEnd characters or fewer is taken whole, which also keeps the unsigned
    // subtraction from wrapping round.
    const std::string tail = name.size() > nFromEnd ? name.substr(name.size() - nFromEnd) : name;
    return tail.substr(0, n) == pszText;
}

// The last n characters of the first nFirst ("Left" in the first 15: 15, 4).
bool PartOfStartIs(const std::string& name, size_t nFirst, size_t n, const char* pszText)
{
    // A name shorter than nFirst is not rejected: its own last n characters are compared instead,
    // so with 15 and 4 an 8-character "WallLeft" matches "Left" just as a longer name does with
    // "Left" at index 11.
    const std::string head = name.substr(0, nFirst);
    return (head.size() > n ? head.substr(head.size() - n) : head) == pszText;
}

enum class EFamily { None, Sides, Corner, Long, Short, Cross, Left, Straight, Right, Ends, Keep };

// The order of the tests decides: the first family bit found wins, and the name only chooses
// within that bit's group. A 0x10000000 or 0x2000000 piece whose name fits nothing ends at None
// and is not tried against the later bits.
EFamily ChooseFamily(unsigned nFlags, const std::string& name)
{
    if (nFlags & 0x4000000) return EFamily::Sides;
    if (nFlags & 0x8000000) return EFamily::Corner;
    if (nFlags & 0x10000000) {
        // The second test looks at the single character before a four-character extension, so
        // "Wall1.obj" counts as a long piece as well as "WallLong.obj".
        if (PartFromEndIs(name, 8, 4, "Long") || PartFromEndIs(name, 5, 1, "1")) return EFamily::Long;
        if (PartFromEndIs(name, 9, 5, "Short")) return EFamily::Short;
        if (PartFromEndIs(name, 9, 5, "Cross")) return EFamily::Cross;
        return EFamily::None;
    }
    if (nFlags & 0x2000000) {
        // All three words are looked for at index 11 of the name (15 - 4, 19 - 8, 16 - 5), so a
        // different prefix length makes the piece fall through to None.
        if (PartOfStartIs(name, 15, 4, "Left")) return EFamily::Left;
        if (PartOfStartIs(name, 19, 8, "Straight")) return EFamily::Straight;
        if (PartOfStartIs(name, 16, 5, "Right")) return EFamily::Right;
        return EFamily::None;
    }
    if (nFlags & 0x20000) return EFamily::Ends;
    if ((nFlags & 0x2) && name == "MeshObjKeep_PalaceBase1.obj") return EFamily::Keep;
    return EFamily::None;
}

// The keep's nine rectangles around its mesh position, by compass index.
void AddKeepRects(int c, const CPt2i& m, CRectList& out)
{
    // Offsets are left, top, right, bottom from the mesh position, one row per compass index. A
    // column keeps its part of the keep while the facing turns: the second rectangle lies at the
    // top, left, bottom and right in rows 0 to 3. The rows are not exact turns of each other, as
    // the fourth and fifth rectangles reach 600 in the even rows but 607 in the odd ones, so one
    // row cannot be computed from another.
    static const int s_aKeep[4][9][4] = {
        {{-581, -482, 581, 482}, {-230, -498, 230, -450}, {-230, 450, 230, 498}, {-600, -230, -552, 230},
         {552, -230, 600, 230}, {-230, -604, 230, -498}, {-230, 498, 230, 604}, {-707, -230, -596, 230},
         {596, -230, 707, 230}},
        {{-482, -581, 482, 581}, {-498, -230, -450, 230}, {450, -230, 498, 230}, {-230, 559, 230, 607},
         {-230, -607, 230, -559}, {-604, -230, -498, 230}, {498, -230, 604, 230}, {-230, 596, 230, 707},
         {-230, -707, 230, -596}},
        {{-581, -482, 581, 482}, {-230, 450, 230, 498}, {-230, -498, 230, -450}, {552, -230, 600, 230},
         {-600, -230, -552, 230}, {-230, 498, 230, 604}, {-230, -604, 230, -498}, {596, -230, 707, 230},
         {-707, -230, -596, 230}},
        {{-482, -581, 482, 581}, {450, -230, 498, 230}, {-498, -230, -450, 230}, {-230, -607, 230, -559},
         {-230, 559, 230, 607}, {498, -230, 604, 230}, {-604, -230, -498, 230}, {-230, -707, 230, -596},
         {-230, 596, 230, 707}},
    };
    // With the mesh at (1000, 2000) and compass 0 the first rectangle becomes (419, 1518, 1581,
    // 2482).
    for (const auto& o : s_aKeep[c])
        out.push_back(CRect(m.x + o[0], m.y + o[1], m.x + o[2], m.y + o[3]));
}

// The rectangles of a band family for compass index c, from the bands b and the mesh's ground bounds.
void AddBandRects(EFamily family, int c, const std::vector<CRect>& b, const CRect& bounds, const CPt2i& m,
                  CRectList& out)
{
    // These accessors do not check the index. The caller must have compared the number of bands
    // with BandsNeeded first.
    const auto L = [&b](int i) { return b[static_cast<size_t>(i)].left; };
    const auto T = [&b](int i) { return b[static_cast<size_t>(i)].top; };
    const auto R = [&b](int i) { return b[static_cast<size_t>(i)].right; };
    const auto B = [&b](int i) { return b[static_cast<size_t>(i)].bottom; };
    // Half the extents, rounded up: 101 gives 51 and 100 gives 50. Only the Short family uses
    // them.
    const int W2 = (std::abs(bounds.right - bounds.left) + 1) / 2;
    const int H2 = (std::abs(bounds.top - bounds.bottom) + 1) / 2;
    std::vector<CRect> rects;
    switch (family)
    {
    case EFamily::Sides:
        // Compass 0 stays one unit clear of both bands, while the other facings touch or overlap
        // them. Bands (0, 0, 100, 20) and (0, 80, 100, 100) give (0, 21, 100, 79) for compass 0
        // and (-1, 20, 101, 80) for compass 2.
        rects = {c == 0 ? CRect(L(0), B(0) + 1, R(0), T(1) - 1)
                 : c == 2 ? CRect(L(0) - 1, B(0), R(0) + 1, T(1))
                          : CRect(R(1), T(1) - 1, L(0), B(1) + 1)};
        break;
    case EFamily::Corner:
    {
        // All four entries are computed before c picks one, here and in the tables below, so every
        // band named in any row must exist whatever the facing is.
        const CRect a[4] = {{R(1), B(0) - 1, R(0), B(1) + 1}, {L(0) - 1, B(0), L(1), B(1) + 1},
                            {L(0) - 1, T(1) - 1, L(1), T(0)}, {R(1), T(1) - 1, R(0) + 1, T(0)}};
        rects = {a[c]};
        break;
    }
    case EFamily::Long:
    {
        // Two stretches that meet at a band, one running down and one across. For compass 0, bands
        // (0, 0, 40, 40), (0, 100, 40, 140) and (200, 100, 240, 140) give (-1, 40, 41, 100) and
        // (40, 99, 200, 141).
        const CRect a[4][2] = {{{L(0) - 1, B(0), R(0) + 1, T(1)}, {R(1), T(1) - 1, L(2), B(1) + 1}},
                               {{R(1), T(1) - 1, L(0), B(2) + 1}, {L(1) - 1, B(1), R(1), T(2)}},
                               {{R(1), T(1) - 1, L(2), B(1) + 1}, {L(0) - 1, B(1), R(0) + 1, T(0)}},
                               {{R(0), T(0) - 1, L(1), B(2) + 1}, {L(1), B(1), R(1) + 1, T(2)}}};
        rects = {a[c][0], a[c][1]};
        break;
    }
    case EFamily::Short:
    {
        // With a single band the far end comes from the mesh: the rectangle runs from the band to
        // one unit past half the mesh's extent. For compass 3, a band ending at x 120, a mesh at x
        // 100 and W2 of 50 give x from 119 to 151.
        const CRect a[4] = {{L(0) - 1, B(0) - 1, R(0) + 1, m.y + H2 + 1},
                            {m.x - W2 - 1, T(0) - 1, L(0) + 1, B(0) + 1},
                            {L(0) - 1, m.y - H2 - 1, R(0) + 1, T(0) + 1},
                            {R(0) - 1, T(0) - 1, m.x + W2 + 1, B(0) + 1}};
        rects = {a[c]};
        break;
    }
    case EFamily::Left:
    {
        const CRect a[4][2] = {{{L(0) - 1, B(0), L(1), T(2)}, {R(0), T(0) - 1, L(1), B(0) + 1}},
                               {{R(1), T(1) - 1, L(2), T(0)}, {L(2), B(2), R(2) + 1, T(0)}},
                               {{R(1), B(0), R(2) + 1, T(2)}, {R(1), T(2), L(2), B(2) + 1}},
                               {{R(2), B(0), L(1), B(1) + 1}, {L(2) - 1, B(0), R(2), T(2)}}};
        rects = {a[c][0], a[c][1]};
        break;
    }
    case EFamily::Straight:
        // Opposite facings share a rectangle: the even ones fill the space down between the bands,
        // the odd ones the space across.
        rects = {c % 2 == 0 ? CRect(L(0) - 1, B(0), R(0) + 1, T(1)) : CRect(R(0), T(0) - 1, L(1), B(0) + 1)};
        break;
    case EFamily::Right:
    {
        // For compass 0 the first rectangle equals that of Left, but the second runs along band 2
        // instead of band 0.
        const CRect a[4][2] = {{{L(0) - 1, B(0), L(1), T(2)}, {R(2), T(2) - 1, L(1), B(2) + 1}},
                               {{R(2), T(2) - 1, L(1), T(0)}, {L(2) - 1, B(2), R(2), T(0)}},
                               {{R(1), B(0), R(2) + 1, T(2)}, {R(1), T(0) - 1, L(0), B(0)}},
                               {{R(1), B(0), L(2), B(2) + 1}, {L(2) - 1, B(0), R(2), T(2)}}};
        rects = {a[c][0], a[c][1]};
        break;
    }
    case EFamily::Ends:
        // The axes are the reverse of Straight: even facings go across and odd ones down, the
        // latter stopping one unit short of each band.
        rects = {c % 2 == 0 ? CRect(R(0), T(0) - 1, L(1), B(0) + 1) : CRect(L(0), B(0) + 1, R(0), T(1) - 1)};
        break;
    default:
        break;
    }
    for (const CRect& rc : rects)
        out.push_back(rc);
}

// One more than the highest band index that AddBandRects reads for the family. A formula that
// starts using another band needs its count raised here.
int BandsNeeded(EFamily family)
{
    switch (family)
    {
    case EFamily::Short: return 1;
    case EFamily::Long:
    case EFamily::Left:
    case EFamily::Right: return 3;
    default: return 2;
    }
}

} // namespace

// The list is not emptied first, so a second call adds the same rectangles again. The keep takes
// its rectangles from a fixed table, Cross from the footprint, and the remaining families from the
// mesh's blocking bands.
void CTerrain::BuildExtensionRects(const CMeshObject* pMesh, const char* pszMeshName, bool bWiden)
{
    if (!pMesh || HasFlag(TERRAIN_GATE))
        return;
    // A null name becomes an empty one; Sides, Corner and Ends still work then because they are
    // chosen by flags alone.
    const std::string name = pszMeshName ? pszMeshName : "";
    const EFamily family = ChooseFamily(m_nFlags, name);
    if (family == EFamily::None)
        return;
    const int c = m_Facing.GetCompass4();
    const CPt2i m = pMesh->GetPosition2D();
    if (family == EFamily::Keep)
    {
        AddKeepRects(c, m, m_ExtensionRects);
        return;
    }
    CRectList footprint;
    if (!pMesh->AddFootprint(&footprint) || footprint.empty())
        return;
    // Only the first footprint rectangle counts as the mesh's bounds; the empty check above makes
    // reading it valid.
    const CRect bounds = *footprint.begin();
    if (family == EFamily::Cross)
    {
        CRect widened = bounds;
        // Cross is the only family that bWiden affects.
        if (bWiden)
            widened.Inflate(16, 16);
        m_ExtensionRects.push_back(widened);
        return;
    }
    CRectList bandList;
    if (!pMesh->AddBlockingRects(c, static_cast<int>(m_nFlags), name.c_str(), &bandList))
        return;
    const std::vector<CRect> bands(bandList.begin(), bandList.end());
    // Too few bands leave the list unchanged rather than half filled; surplus bands are ignored.
    if (static_cast<int>(bands.size()) < BandsNeeded(family))
        return;
    AddBandRects(family, c, bands, bounds, m, m_ExtensionRects);
}
