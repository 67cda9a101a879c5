// CDDCmb: a hover button, a sprite whose cell column shows its state (0 normal, 1 highlighted).
#include "Engine/DDCmb.h"

CDDCmb::CDDCmb(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet) : CDDSprite(nID, x, y, nLayer, pImageSet)
{
    AddFlags(RENDER_FLAG_BUTTON);
}

CDDCmb::~CDDCmb()
{
    // The labels are members of this class and are destroyed before the base part, so the sprite
    // must let go of the shown one first.
    ShowLabel(nullptr);
}

void CDDCmb::ShowState(int nColumn, bool bHighlighted)
{
    SetCol(nColumn);
    ShowLabel(bHighlighted ? GetHighlightedLabel() : GetNormalLabel());
}

void CDDCmb::SetHover(bool bOn)
{
    ShowState(bOn ? BUTTON_COLUMN_HIGHLIGHTED : BUTTON_COLUMN_NORMAL, bOn);
}

void CDDCmb::SetPressed(bool bOn)
{
    SetHover(bOn);
}

void CDDCmb::SetLabels(std::unique_ptr<CTextBlock> pNormal, std::unique_ptr<CTextBlock> pHighlighted)
{
    // The shown label may be one of the two that the next assignments delete, so it is detached
    // beforehand.
    ClearLabel();
    m_pNormalLabel = std::move(pNormal);
    m_pHighlightedLabel = std::move(pHighlighted);
    // Any column other than 0, the pressed one included, takes the highlighted label.
    ShowLabel(GetCol() == BUTTON_COLUMN_NORMAL ? GetNormalLabel() : GetHighlightedLabel());
}
