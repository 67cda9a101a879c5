// CDDSprite: one cell of an image set shown on the screen or field; sprites form parent-child trees.
#include "Engine/DDSprite.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Engine/DDImageSet.h"
#include "System/Log.h"

namespace {

// Sum of two ints kept inside the int range.
int AddClamped(int a, int b)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX));
}

} // namespace

CDDSprite::CDDSprite(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet) : m_pImageSet(pImageSet)
{
    SetID(nID);
    // The base versions are called on purpose: this class's own SetPosition and SetLayer also deal
    // with children and a parent, which do not exist yet.
    CDDRenderObject::SetPosition(x, y);
    CDDRenderObject::SetLayer(nLayer);
    if (pImageSet) {
        SetWidth(pImageSet->GetCellWidth());
        SetHeight(pImageSet->GetCellHeight());
    }
    SetSwitchableVisibility(1);
}

CDDSprite::CDDSprite(int nID, int dx, int dy, int dLayer, CDDImageSet* pImageSet, CDDSprite* pParent)
    : CDDSprite(nID, dx, dy, dLayer, pImageSet)
{
    if (!pParent) return;
    // The delegated constructor has stored the bare offsets; they are now replaced by absolute
    // values. A parent at (100, 50) with offsets (10, 5) puts the child at (110, 55).
    CDDRenderObject::SetPosition(AddClamped(pParent->GetX(), dx), AddClamped(pParent->GetY(), dy));
    CDDRenderObject::SetLayer(AddClamped(pParent->GetLayer(), dLayer));
    m_pParent = pParent;
    pParent->m_children.Append(this);
}

void CDDSprite::SetImageSet(CDDImageSet* pImageSet)
{
    m_pImageSet = pImageSet;
    NoteLookChange();
    // Without a set the sprite keeps its last size, though the change of look has already been
    // noted.
    if (!pImageSet) return;
    SetWidth(pImageSet->GetCellWidth());
    SetHeight(pImageSet->GetCellHeight());
}

CDDSprite::~CDDSprite()
{
    // Children are detached, not deleted, and keep their absolute positions. Both links have to be
    // cut, or the children and the parent would hold pointers to a destroyed sprite.
    for (CDDSprite* pChild : m_children) pChild->m_pParent = nullptr;
    if (m_pParent) m_pParent->m_children.Remove(this);
}

bool CDDSprite::HasSourceRect() const
{
    return m_sourceRect.left != 0 || m_sourceRect.top != 0 || m_sourceRect.right != 0 || m_sourceRect.bottom != 0;
}

void CDDSprite::SetPosition(int x, int y, bool bCentre)
{
    // The old position is read before the base changes it, because the children are moved by the
    // difference.
    const int nOldX = GetX(), nOldY = GetY();
    if (bCentre) {
        // The point is turned into a top-left corner: x 100 with width 64 gives 68.
        x = AddClamped(x, -(GetWidth() >> 1));
        y = AddClamped(y, -(GetHeight() >> 1));
    }
    CDDRenderObject::SetPosition(x, y);
    MoveChildren(int(int64_t(x) - nOldX), int(int64_t(y) - nOldY));
}

void CDDSprite::SetX(int x)
{
    SetPosition(x, GetY());
}

void CDDSprite::SetY(int y)
{
    SetPosition(GetX(), y);
}

void CDDSprite::MoveChildren(int dx, int dy)
{
    if (dx == 0 && dy == 0) return;
    // Going through SetPosition carries the move on to the grandchildren.
    for (CDDSprite* pChild : m_children) pChild->SetPosition(AddClamped(pChild->GetX(), dx), AddClamped(pChild->GetY(), dy));
}

void CDDSprite::SetLayer(int nLayer)
{
    const int nOldLayer = GetLayer();
    if (m_pParent) nLayer = AddClamped(nLayer, m_pParent->GetLayer());
    CDDRenderObject::SetLayer(std::min(nLayer, SPRITE_MAX_LAYER));
    // A child's SetLayer adds the parent's new layer, so it must be given an offset, worked out
    // with the parent's old layer. When the parent goes from 100 to 200, a child at 105 is passed
    // 5 and lands at 205.
    for (CDDSprite* pChild : m_children) pChild->SetLayer(AddClamped(pChild->GetLayer(), -nOldLayer));
}

void CDDSprite::SetVisible(bool bVisible)
{
    // The switch guards only this sprite's own flag; the children are visited either way.
    if (m_nVisibilitySwitchable == 1) {
        if (bVisible)
            RemoveFlags(RENDER_FLAG_HIDDEN);
        else
            AddFlags(RENDER_FLAG_HIDDEN);
    }
    // Hiding reaches all children, while showing passes over those that keep their own visibility,
    // together with their subtrees.
    for (CDDSprite* pChild : m_children)
        if (!bVisible || !pChild->m_bKeepsOwnVisibility) pChild->SetVisible(bVisible);
}

void CDDSprite::SetChildrenVisible(bool bVisible)
{
    for (CDDSprite* pChild : m_children) {
        pChild->SetVisible(bVisible);
        // SetVisible alone would skip deeper sprites that keep their own visibility when showing;
        // this second descent reaches them too.
        pChild->SetChildrenVisible(bVisible);
    }
}

void CDDSprite::SetSwitchableVisibility(int nValue)
{
    m_nVisibilitySwitchable = nValue;
    for (CDDSprite* pChild : m_children)
        if (!pChild->m_bKeepsOwnVisibility) pChild->SetSwitchableVisibility(nValue);
}

void CDDSprite::SetDisabled(bool bDisabled)
{
    if (bDisabled)
        AddFlags(RENDER_FLAG_DISABLED);
    else
        RemoveFlags(RENDER_FLAG_DISABLED);
    for (CDDSprite* pChild : m_children) pChild->SetDisabled(bDisabled);
}

void CDDSprite::SetZoom(float fZoom)
{
    if (fZoom != m_fZoom) {
        m_fZoom = fZoom;
        NoteLookChange();
    }
    // The children are updated even when this sprite's zoom is unchanged, since a child may have
    // been given a different one directly.
    for (CDDSprite* pChild : m_children) pChild->SetZoom(fZoom);
}

void CDDSprite::SetAlphaFactor(float fFactor)
{
    CDDRenderObject::SetAlphaFactor(fFactor);
    // The base version is called so that the change stops at the direct children and does not run
    // down the tree or into their labels.
    for (CDDSprite* pChild : m_children) pChild->CDDRenderObject::SetAlphaFactor(fFactor);
    if (m_pLabel && m_pLabel->HasFlags(RENDER_FLAG_DISABLED)) m_pLabel->SetAlphaFactor(fFactor);
}

bool CDDSprite::PtIsTransparent(int dx, int dy) const
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDSprite::PtIsTransparent(%d, %d)\n", dx, dy);
    if (!m_pImageSet) return true;
    CRect cell;
    m_pImageSet->GetSourceRect(m_nRow, m_nColumn, cell);
    // A mirrored sprite is read from the right: in a cell spanning 64 to 128, dx 0 is column 127.
    int x = HasFlags(RENDER_FLAG_MIRRORED) ? cell.right - 1 - dx : cell.left + dx;
    int y = cell.top + dy;
    if (const CImageShrinkData* pShrink = m_pImageSet->GetShrinkData()) {
        if (!pShrink->IsCell(m_nRow, m_nColumn)) return true;
        const CRect& trimmed = pShrink->GetTrimmed(m_nRow, m_nColumn);
        // x and y are still sheet coordinates here; whatever lies outside the trimmed rectangle is
        // not stored and counts as transparent.
        if (!trimmed.Contains(CPt2i(x, y))) return true;
        const CRect& packed = pShrink->GetPacked(m_nRow, m_nColumn);
        // Shifts the point from its place in the sheet to where the trimmed cell is packed: x 75
        // with trimmed left 70 and packed left 10 becomes 15.
        x += packed.left - trimmed.left;
        y += packed.top - trimmed.top;
    }
    return m_pImageSet->PtIsTransparent(x, y);
}

bool CDDSprite::ContainsPoint(const CPt2i& pt, bool bIgnoreTransparency) const
{
    const int64_t dx = int64_t(pt.x) - GetX(), dy = int64_t(pt.y) - GetY();
    // This test must precede the casts to int below, as the 64-bit differences are known to fit
    // only once they lie inside the sprite.
    if (dx < 0 || dy < 0 || dx >= GetWidth() || dy >= GetHeight()) return false;
    if (m_bNoHitTest || IsHidden()) return false;
    if (bIgnoreTransparency) return true;
    return !PtIsTransparent(int(dx), int(dy));
}

void CDDSprite::SetLabel(std::unique_ptr<CTextBlock> pLabel)
{
    m_pOwnedLabel = std::move(pLabel);
    m_pLabel = m_pOwnedLabel.get();
    NoteLookChange();
}

void CDDSprite::ClearLabel()
{
    // The shown label may be the owned one, so the plain pointer is cleared before the block is
    // freed.
    m_pLabel = nullptr;
    m_pOwnedLabel.reset();
    NoteLookChange();
}

void CDDSprite::SetTooltip(std::unique_ptr<CDDSprite> pTooltip, std::unique_ptr<CDDImageSet> pTooltipSet)
{
    // The old tooltip sprite goes before the image set it shows is replaced, so it never outlives
    // its set.
    m_pTooltip.reset();
    m_pTooltipSet = std::move(pTooltipSet);
    m_pTooltip = std::move(pTooltip);
}
