// CMeshObject::AddBlockingRects: the ground that wall and keep pieces block, as edges of the
// piece's box chosen by its kind and facing.
#include "Engine3D/MeshObject.h"

#include <cstdlib>

#include "DataStructures/MyString.h"
#include "Math/MathUtil.h"
#include "Math/Rect.h"
#include "Math/RectList.h"

namespace {

enum class EPieceKind { TwoSides, Corner, TwoEnds, TurnLeft, Straight, TurnRight, OpenSide, Short, None, Footprint, PalaceBase };

// Blocked ground is counted in cells of this many world units.
constexpr int CELL = 16;

bool NamePartIs(const CMyString& name, int nLeft, int nRight, const char* pszText)
{
    return name.Left(nLeft).Right(nRight).Compare(pszText);
}

bool NameEndIs(const CMyString& name, int nRight, int nLeft, const char* pszText)
{
    return name.Right(nRight).Left(nLeft).Compare(pszText);
}

EPieceKind ChoosePieceKind(int nFlags, const CMyString& name)
{
    if (nFlags & PIECE_FLAG_TWO_SIDES) return EPieceKind::TwoSides;
    if (nFlags & PIECE_FLAG_CORNER) return EPieceKind::Corner;
    if (!(nFlags & PIECE_FLAG_NAME_END) && !(nFlags & PIECE_FLAG_WALL_TURN)) {
        if (nFlags & PIECE_FLAG_SIDES) return EPieceKind::TwoSides;
        if (nFlags & PIECE_FLAG_ENDS) return EPieceKind::TwoEnds;
        if ((nFlags & PIECE_FLAG_PALACE_BASE) && name.Compare("MeshObjKeep_PalaceBase1.obj")) return EPieceKind::PalaceBase;
        return EPieceKind::Footprint;
    }
    if (!(nFlags & PIECE_FLAG_NAME_END)) {
        if (NamePartIs(name, 15, 4, "Left")) return EPieceKind::TurnLeft;
        if (NamePartIs(name, 19, 8, "Straight")) return EPieceKind::Straight;
        if (NamePartIs(name, 16, 5, "Right")) return EPieceKind::TurnRight;
        return EPieceKind::Footprint;
    }
    if (NameEndIs(name, 8, 4, "Long") || NameEndIs(name, 5, 1, "1")) return EPieceKind::OpenSide;
    if (NameEndIs(name, 9, 5, "Short")) return EPieceKind::Short;
    if (NameEndIs(name, 9, 5, "Cross")) return EPieceKind::None;
    return EPieceKind::Footprint;
}

// Widens an edge to the cells it touches. An edge lying exactly on a cell border would come out
// with its far side one unit before its near side; it blocks the one cell it lies on instead.
CRect SnapToCells(CRect rect)
{
    rect.left = MATH_RoundDownToMultiple(rect.left, CELL);
    rect.top = MATH_RoundDownToMultiple(rect.top, CELL);
    rect.right = MATH_RoundUpToMultiple(rect.right, CELL) - 1;
    rect.bottom = MATH_RoundUpToMultiple(rect.bottom, CELL) - 1;
    if (rect.right < rect.left) rect.right = rect.left + CELL - 1;
    if (rect.bottom < rect.top) rect.bottom = rect.top + CELL - 1;
    return rect;
}

int Trunc(float f)
{
    return static_cast<int>(f);
}

// The box of a piece around its ground position: half width a, half depth b, full width w and
// depth d, both even.
struct SPieceBox {
    int X, Z, a, b, w, d;
    CRect N() const { return CRect(X - a, Z - b, X + a, Z - b); }
    CRect S() const { return CRect(X - a, Z + b, X + a, Z + b); }
    CRect W() const { return CRect(X - a, Z - b, X - a, Z + b); }
    CRect E() const { return CRect(X + a, Z - b, X + a, Z + b); }
};

// The snapped edges of a kind for a facing; false for the kinds without a table row.
bool AddEdges(EPieceKind kind, int nDirection, const SPieceBox& p, CRectList& out)
{
    const int X = p.X, Z = p.Z, a = p.a, b = p.b;
    const float fd = 1.2f * float(p.d), fw = 1.2f * float(p.w);
    auto add = [&out](std::initializer_list<CRect> rects) {
        for (const CRect& rect : rects) out.push_back(SnapToCells(rect));
    };
    switch (kind) {
    case EPieceKind::TwoSides: nDirection % 2 == 0 ? add({p.N(), p.S()}) : add({p.E(), p.W()}); return true;
    case EPieceKind::Straight: nDirection % 2 == 0 ? add({p.N(), p.S()}) : add({p.W(), p.E()}); return true;
    case EPieceKind::TwoEnds: nDirection % 2 == 0 ? add({p.W(), p.E()}) : add({p.N(), p.S()}); return true;
    case EPieceKind::Corner: {
        const CRect rects[4][2] = {{p.N(), p.W()}, {p.N(), p.E()}, {p.S(), p.E()}, {p.S(), p.W()}};
        add({rects[nDirection][0], rects[nDirection][1]});
        return true;
    }
    case EPieceKind::Short: {
        const CRect rects[4] = {p.N(), p.E(), p.S(), p.W()};
        add({rects[nDirection]});
        return true;
    }
    case EPieceKind::TurnLeft:
        switch (nDirection) {
        case 0: add({CRect(X - a, Z - b, Trunc(float(X + a) - fd), Z - b), p.E(), p.S()}); break;
        case 1: add({p.S(), p.W(), CRect(X + a, Z - b, X + a, Trunc(float(Z + b) - fw))}); break;
        case 2: add({p.N(), p.W(), CRect(Trunc(float(X - a) + fd), Z + b, X + a, Z + b)}); break;
        default: add({p.N(), p.E(), CRect(X - a, Trunc(float(Z - b) + fw), X - a, Z + b)}); break;
        }
        return true;
    case EPieceKind::TurnRight:
        switch (nDirection) {
        case 0: add({p.N(), p.E(), CRect(X - a, Z + b, Trunc(float(X + a) - fd), Z + b)}); break;
        case 1: add({p.S(), p.E(), CRect(X - a, Z - b, X - a, Trunc(float(Z + b) - fw))}); break;
        case 2: add({CRect(Trunc(float(X - a) + fd), Z - b, X + a, Z - b), p.W(), p.S()}); break;
        default: add({p.N(), p.W(), CRect(X + a, Trunc(float(Z - b) + fw), X + a, Z + b)}); break;
        }
        return true;
    case EPieceKind::OpenSide:
        // The open edge has a gap as wide as the piece is thick.
        switch (nDirection) {
        case 0: add({p.N(), CRect(X - a, Z + b, X - b, Z + b), CRect(X + b, Z + b, X + a, Z + b)}); break;
        case 1: add({p.E(), CRect(X - a, Z - b, X - a, Z - a), CRect(X - a, Z + a, X - a, Z + b)}); break;
        case 2: add({p.S(), CRect(X - a, Z - b, X - b, Z - b), CRect(X + b, Z - b, X + a, Z - b)}); break;
        default: add({p.W(), CRect(X + a, Z - b, X + a, Z - a), CRect(X + a, Z + a, X + a, Z + b)}); break;
        }
        return true;
    default: return false;
    }
}

// The four L-shaped corners of the palace base, leaving the middle of each side open.
void AddPalaceBase(int nDirection, int X, int Z, CRectList& out)
{
    static const int s_offsets[2][8][4] = {
        {{-628, -530, -230, -482}, {-628, -530, -581, -230}, {230, -530, 628, -482}, {581, -530, 628, -230},
         {-628, 482, -230, 530}, {-628, 230, -581, 530}, {230, 482, 628, 530}, {581, 230, 628, 530}},
        {{-530, -628, -230, -590}, {-530, -628, -485, -230}, {230, -628, 530, -590}, {485, -628, 530, -230},
         {-530, 590, -230, 628}, {-530, 230, -485, 628}, {230, 590, 530, 628}, {485, 230, 530, 628}},
    };
    for (const auto& o : s_offsets[nDirection % 2]) {
        CRect rect(X + o[0], Z + o[1], X + o[2], Z + o[3]);
        rect.Normalize();
        out.push_back(rect);
    }
}

} // namespace

bool CMeshObject::AddBlockingRects(int nDirection, int nFlags, const char* pszMeshName, CRectList* pOut) const
{
    CRect footprint;
    if (!pOut || nDirection < 0 || nDirection > 3 || !GetFootprint(footprint)) return false;
    int w = std::abs(footprint.right - footprint.left) + 1;
    int d = std::abs(footprint.bottom - footprint.top) + 1;
    w += w % 2;
    d += d % 2;
    const CPt2i ground = GetPosition2D();
    const SPieceBox box{ground.x, ground.y, w / 2, d / 2, w, d};
    const EPieceKind kind = ChoosePieceKind(nFlags, CMyString(pszMeshName ? pszMeshName : ""));
    if (kind == EPieceKind::Footprint) pOut->push_back(footprint);
    else if (kind == EPieceKind::PalaceBase) AddPalaceBase(nDirection, box.X, box.Z, *pOut);
    else AddEdges(kind, nDirection, box, *pOut);
    return true;
}
