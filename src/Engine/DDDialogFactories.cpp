// CDDDialog factories: background, image sets, sprites, buttons, portraits, texts and tooltips.
#include <algorithm>

#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/PortraitLabel.h"
#include "System/Log.h"

// Builds a dialog's parts from pictures, image sets and templates and returns plain pointers to
// them, while the background, sets, sprites and texts are stored in the dialog's members. The
// variants that take a path load an image set and pass it to the variant that takes a set. Root
// items are shifted by the top left of m_rect once, when they are made, so the dialog's position
// must be settled first; child sprites keep their offset and receive their parent instead.
CDDBkgnd* CDDDialog::NewBackground(const char* pszPath)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewBackground(%s)\n", pszPath ? pszPath : "");
    // The old background is dropped before loading, so a failed load leaves the dialog with none
    // and m_rect at its former size.
    m_pBackground.reset();
    std::unique_ptr<CMyImage> pPicture = CDDScene::LoadPicture(pszPath);
    if (!pPicture) {
        LOG_Write(LOG_LEVEL_ERROR, "Failed to create background from bitmap %s.\n", pszPath ? pszPath : "");
        return nullptr;
    }
    m_pBackground = std::make_unique<CDDBkgnd>(std::move(pPicture));
    // Only the right and bottom edges move, as left and top are the origin of the dialog's items:
    // left 100 and a picture 640 wide give right 740.
    m_rect.right = m_rect.left + m_pBackground->GetWidth();
    m_rect.bottom = m_rect.top + m_pBackground->GetHeight();
    return m_pBackground.get();
}

CDDImageSet* CDDDialog::NewImageSet(const char* pszPath, int nID, int nRows, int nColumns, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "Dialog::NewImageSet1\n");
    // Both counts are divisors below, so zero must not get through. Each is raised on its own: 0 x
    // 3 becomes 1 x 3.
    if (nRows < 1 || nColumns < 1) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDDialog::NewImageSet - %d x %d cells: 1 x 1 is used\n", nRows, nColumns);
        nRows = std::max(nRows, 1);
        nColumns = std::max(nColumns, 1);
    }
    std::unique_ptr<CMyImage> pImage = CDDScene::LoadPicture(pszPath);
    if (!pImage) {
        LOG_Write(LOG_LEVEL_ERROR, "Error in CDDDialog::NewImageSet - loading image %s failed\n", pszPath ? pszPath : "");
        // A blank picture takes the place of one that failed to load, so there is something to
        // measure and the caller still gets a set.
        pImage = CDDScene::MakeBlankPicture();
    }
    const bool bAlpha = pImage->GetFormat() == IMAGE_FORMAT_BGRA32;
    // Whole-number division: 100 pixels in 3 columns give cells of 33, and the last pixel column
    // belongs to no cell.
    const int nCellWidth = pImage->GetWidth() / nColumns, nCellHeight = pImage->GetHeight() / nRows;
    // The colour key is given up for a picture with alpha, so Init is not asked for both modes at
    // once.
    return m_imageSets.Append(std::make_unique<CDDImageSet>(nID, nRows, nColumns, nCellWidth, nCellHeight,
                                                            bColourKey && !bAlpha, bAlpha, std::move(pImage), nullptr));
}

CDDSprite* CDDDialog::AddChildSprite(std::unique_ptr<CDDSprite> pSprite, const CDDSprite* pParent)
{
    CDDSprite* pAdded = m_sprites.Add(std::move(pSprite));
    // The parent's visibility is read once, here. The parent must not be null; NewSprite2 checks
    // that before calling.
    if (pAdded) pAdded->SetVisible(!pParent->IsHidden());
    return pAdded;
}

CDDSprite* CDDDialog::NewSprite2(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewSprite2\n");
    if (!pSet) return nullptr;
    // The sprite gets screen coordinates (x 20 in a dialog at left 100 becomes 120), but LayerFor
    // gets y relative to the dialog.
    return m_sprites.Add(
        std::make_unique<CDDSprite>(nID, m_rect.left + x, m_rect.top + y, LayerFor(nLayer, y), pSet));
}

CDDSprite* CDDDialog::NewSprite2(CDDSprite* pParent, CDDImageSet* pSet, int nID, int dx, int dy, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewSprite2\n");
    if (!pParent || !pSet) return nullptr;
    // dx and dy go in without m_rect because they are offsets from the parent.
    return AddChildSprite(std::make_unique<CDDSprite>(nID, dx, dy, LayerFor(nLayer, dy), pSet, pParent), pParent);
}

CDDSprite* CDDDialog::NewSprite3(const char* pszPath, int nSetID, int nID, int nRows, int nColumns, int x, int y,
                                 int nLayer, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewSprite3\n");
    return NewSprite2(NewImageSet(pszPath, nSetID, nRows, nColumns, bColourKey), nID, x, y, nLayer);
}

CDDSprite* CDDDialog::NewSprite3(CDDSprite* pParent, const char* pszPath, int nSetID, int nID, int nRows,
                                 int nColumns, int dx, int dy, int nLayer, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewSprite3\n");
    // Checked before loading, so that a null parent does not leave an unused image set in the
    // dialog.
    if (!pParent) return nullptr;
    return NewSprite2(pParent, NewImageSet(pszPath, nSetID, nRows, nColumns, bColourKey), nID, dx, dy, nLayer);
}

CDDCmb* CDDDialog::NewCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewCmb1\n");
    if (!pSet) return nullptr;
    // The cast relies on Add returning the very object it was given, which was made as a CDDCmb.
    return static_cast<CDDCmb*>(m_sprites.Add(
        std::make_unique<CDDCmb>(nID, m_rect.left + x, m_rect.top + y, LayerFor(nLayer, y), pSet)));
}

CDDCmb* CDDDialog::NewCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewCmb3\n");
    return NewCmb1(NewImageSet(pszPath, nSetID, 1, 2, bColourKey), nID, x, y, nLayer);
}

CDDPushCmb* CDDDialog::NewPushCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewPushCmb1\n");
    if (!pSet) return nullptr;
    auto* pButton = static_cast<CDDPushCmb*>(m_sprites.Add(
        std::make_unique<CDDPushCmb>(nID, m_rect.left + x, m_rect.top + y, LayerFor(nLayer, y), pSet)));
    // m_sprites owns the button and m_buttons refers to the same object, so both lists must be
    // kept in step.
    m_buttons.Append(pButton);
    return pButton;
}

CDDPushCmb* CDDDialog::NewPushCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer,
                                   bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewPushCmb3\n");
    // Three columns match the normal, highlighted and pressed cells of CDDPushCmb. A two-cell
    // picture needs its own set with two columns, passed to NewPushCmb1.
    return NewPushCmb1(NewImageSet(pszPath, nSetID, 1, 3, bColourKey), nID, x, y, nLayer);
}

CDDSprite* CDDDialog::NewPortraitSprite(CDDImageSet* pSet, int nID, const char16_t* pszLabel, int nFont, int x, int y,
                                        int nLayer, const CPt2i& labelOffset)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewPortraitSprite\n");
    CDDSprite* pSprite = NewSprite2(pSet, nID, x, y, nLayer);
    if (!pSprite) return nullptr;
    DD_AttachPortraitLabel(*pSprite, pszLabel, nFont, labelOffset);
    return pSprite;
}

CDDSprite* CDDDialog::NewPortraitSprite3(const char* pszPath, const char16_t* pszLabel, int nSetID, int nID, int nFont,
                                         int nRows, int nColumns, int x, int y, int nLayer, bool bColourKey,
                                         const CPt2i& labelOffset)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewPortraitSprite3\n");
    CDDImageSet* pSet = NewImageSet(pszPath, nSetID, nRows, nColumns, bColourKey);
    return pSet ? NewPortraitSprite(pSet, nID, pszLabel, nFont, x, y, nLayer, labelOffset) : nullptr;
}

CTextBlock* CDDDialog::NewText(int nID, int nFont, const char16_t* pszText, const CPt2i& pos)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewText\n");
    // This local block only carries font and text to the overload below and is gone on return.
    CTextBlock source;
    source.SetFont(nFont);
    source.SetText(pszText);
    return NewText(nID, &source, pos);
}

CTextBlock* CDDDialog::NewText(int nID, const CTextBlock* pTemplate, const CPt2i& pos)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewText\n");
    const CPt2i onScreen(m_rect.left + pos.x, m_rect.top + pos.y);
    return m_textBlocks.Add(CDDScene::MakeTextBlock(nID, pTemplate, onScreen));
}

CDDSprite* CDDDialog::NewTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDialog::NewTooltip\n");
    // Unlike the other factories, this one adds nothing to the dialog's lists and applies no
    // m_rect offset.
    return CDDScene::MakeTooltip(pSprite, pTemplate);
}
