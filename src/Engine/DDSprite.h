// CDDSprite: one cell of an image set shown on the screen or field; sprites form parent-child trees.
#pragma once

#include <memory>

#include "Engine/DDRenderObject.h"
#include "Engine/DDSpriteList.h"
#include "Math/Pt2i.h"
#include "Engine/TextBlock.h"

class CDDImageSet;

// Layers are capped here so that tooltips (at this layer) stay on top.
constexpr int SPRITE_MAX_LAYER = 0x7fff;

class alignas(64) CDDSprite : public CDDRenderObject {
public:
    // Width and height are the set's cell size (0 without a set).
    CDDSprite(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet);
    // Placed relative to the parent (position and layer offsets) and appended to its children; a
    // null parent gives the plain form.
    CDDSprite(int nID, int dx, int dy, int dLayer, CDDImageSet* pImageSet, CDDSprite* pParent);
    // Deletes the label and the tooltip; leaves the parent's child list and lets the children go.
    ~CDDSprite() override;

    CDDImageSet* GetImageSet() const { return m_pImageSet; }
    // Shows another picture; the size becomes its cell's.
    void SetImageSet(CDDImageSet* pImageSet);
    // The caller keeps the cell inside the set's grid; a cell outside it draws nothing and hits
    // nothing.
    void SetCol(int nColumn)
    {
        if (nColumn == m_nColumn) return;
        m_nColumn = nColumn;
        NoteLookChange();
    }
    void SetRow(int nRow)
    {
        if (nRow == m_nRow) return;
        m_nRow = nRow;
        NoteLookChange();
    }
    int GetCol() const { return m_nColumn; }
    int GetRow() const { return m_nRow; }
    // Part of the cell to draw, relative to its top-left corner; all zero = the whole cell.
    CRect GetSourceRect() const { return m_sourceRect; }
    void SetSourceRect(const CRect& rect)
    {
        if (rect == m_sourceRect) return;
        m_sourceRect = rect;
        NoteLookChange();
    }
    bool HasSourceRect() const;

    // Moves the sprite (centred on the point when asked) and its children by the same offset.
    void SetPosition(int x, int y, bool bCentre = false);
    void SetX(int x);
    void SetY(int y);
    // Relative to the parent's layer when there is a parent; capped at SPRITE_MAX_LAYER; children
    // keep their offset.
    void SetLayer(int nLayer);
    void SetVisible(bool bVisible);
    void SetChildrenVisible(bool bVisible);
    void SetSwitchableVisibility(int nValue);
    int GetSwitchableVisibility() const { return m_nVisibilitySwitchable; }
    void SetDisabled(bool bDisabled);
    bool IsDisabled() const { return HasFlags(RENDER_FLAG_DISABLED); }
    // The sprite, its direct children and a disabled label.
    void SetAlphaFactor(float fFactor);
    // The drawing scale of the sprite and its children: the picture is drawn from the sprite's top-left
    // at its size times the zoom (the position, the size and the hit test are the unscaled ones).
    void SetZoom(float fZoom);
    float GetZoom() const { return m_fZoom; }

    // (dx, dy) relative to the sprite's top-left, tested on the cell pixel unscaled.
    bool PtIsTransparent(int dx, int dy) const;
    bool ContainsPoint(const CPt2i& pt, bool bIgnoreTransparency) const;

    bool GetKeepsOwnVisibility() const { return m_bKeepsOwnVisibility; }
    void SetKeepsOwnVisibility(bool bKeep) { m_bKeepsOwnVisibility = bKeep; }
    bool GetNoHitTest() const { return m_bNoHitTest; }
    void SetNoHitTest(bool bNoHitTest) { m_bNoHitTest = bNoHitTest; }

    // The label drawn with the sprite, its position an offset from the sprite's top-left.
    CTextBlock* GetLabel() const { return m_pLabel; }
    void SetLabel(std::unique_ptr<CTextBlock> pLabel);

    // The tooltip sprite and the image set it shows, both owned by this sprite.
    CDDSprite* GetTooltip() const { return m_pTooltip.get(); }
    void SetTooltip(std::unique_ptr<CDDSprite> pTooltip, std::unique_ptr<CDDImageSet> pTooltipSet);
    int GetTooltipEnabled() const { return m_nTooltipEnabled; }
    void SetTooltipEnabled(int nEnabled) { m_nTooltipEnabled = nEnabled; }

    CDDSprite* GetParent() const { return m_pParent; }
    const CDDSpriteList& GetChildren() const { return m_children; }
    CDDSpriteList& GetChildren() { return m_children; }

protected:
    // Points the label field at a block owned elsewhere (the button's labels).
    void ShowLabel(CTextBlock* pLabel)
    {
        m_pLabel = pLabel;
        NoteLookChange();
    }
    // Drops the label field and the label this sprite owns.
    void ClearLabel();

private:
    void MoveChildren(int dx, int dy);

    // What moving and showing a sprite reads besides the base's fields comes first, so that a sprite moved in
    // every frame (a soldier's minimap dot) is read in two cache lines; what drawing it reads besides the
    // base's fields comes together in the third.
    CDDSpriteList m_children;
    CDDSprite* m_pParent = nullptr;
    int m_nVisibilitySwitchable = 1;
    bool m_bKeepsOwnVisibility = false;
    bool m_bNoHitTest = false;
    // Declared before the tooltip so that the tooltip sprite goes first.
    std::unique_ptr<CDDImageSet> m_pTooltipSet;
    std::unique_ptr<CDDSprite> m_pTooltip;
    CRect m_sourceRect;
    CDDImageSet* m_pImageSet = nullptr;
    int m_nColumn = 0;
    int m_nRow = 0;
    CTextBlock* m_pLabel = nullptr;
    std::unique_ptr<CTextBlock> m_pOwnedLabel;
    int m_nTooltipEnabled = 1;
    float m_fZoom = 1.0f;
};
