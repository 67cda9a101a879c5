// CDDScene factories: image sets, sprites, buttons, portraits, texts, tooltips and shapes.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "Engine/DDScene.h"
#include "Engine/PortraitLabel.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Math/Pt2iList.h"
#include "Math/Size2i.h"
#include "Platform/ErrorStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

constexpr int BLANK_SIDE = 4;
// Space between the box edge and the text on each side, so a box is 10 pixels wider and higher
// than its text. The one-pixel border lies inside it.
constexpr int TOOLTIP_MARGIN = 5;
constexpr uint32_t TOOLTIP_BORDER = 0xff000000;
constexpr uint32_t TOOLTIP_FILL = 0xffe1ffff;

// Grids come from callers; a grid without cells would divide by zero.
int AtLeastOne(int nCount, const char* pszWhat)
{
    if (nCount >= 1) return nCount;
    LOG_Write(LOG_LEVEL_WARNING, "Image set with %d %s: 1 is used\n", nCount, pszWhat);
    return 1;
}

// Returns null both when the file cannot be opened and when its contents are unusable; NewImageSet
// then makes no set at all.
std::unique_ptr<CImageShrinkData> ReadShrinkData(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        LOG_Write(LOG_LEVEL_ERROR, "Error in NewImageSet: unable to find image shrink data file %s\n", pszPath);
        return nullptr;
    }
    auto pShrink = std::make_unique<CImageShrinkData>();
    // At least one row and one column are required because NewImageSet reads cell (0, 0) without a
    // further check.
    if (!pShrink->Read(file) || pShrink->GetRows() < 1 || pShrink->GetColumns() < 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "NewImageSet: image shrink data file %s is broken\n", pszPath);
        return nullptr;
    }
    return pShrink;
}

CGameFont* FontOf(int nFont)
{
    // A negative number stands for no font and is not passed to the manager; callers must handle
    // null.
    return nFont >= 0 ? g_FontManager.GetFont(nFont) : nullptr;
}

// Wraps the block's text to its width in its font (nothing without a width, text or font).
void WrapToWidth(CTextBlock& block)
{
    // A block that lacks any of the three keeps its text as it is, so callers need not check
    // first.
    if (block.GetWidth() <= 0 || !block.GetText()) return;
    const CGameFont* pFont = FontOf(block.GetFont());
    if (!pFont) return;
    const std::u16string wrapped = pFont->WrapText(block.GetText(), block.GetWidth());
    block.SetText(wrapped.c_str());
}

std::unique_ptr<CMyImage> MakeTooltipPicture(int nWidth, int nHeight)
{
    auto pPicture = std::make_unique<CMyImage>();
    // Create takes the height before the width. The third argument is the bytes in a row, at four
    // bytes a pixel.
    if (FAILED(pPicture->Create(nHeight, nWidth, nWidth * 4, IMAGE_FORMAT_BGRA32))) return nullptr;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            // The outermost pixel on each side is border: in a 30 x 20 box that is columns 0 and
            // 29 and rows 0 and 19.
            const bool bBorder = x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1;
            pPicture->SetPixel(x, y, bBorder ? TOOLTIP_BORDER : TOOLTIP_FILL);
        }
    }
    return pPicture;
}

// Each picture that could not be read is named once a run: a box opened again and again would
// otherwise repeat its lines on every opening.
void WarnOfPicture(const char* pszPath)
{
    // Both statics last for the whole run and are shared by all scenes and dialogs that load
    // pictures; the mutex guards the set.
    static std::mutex s_mutex;
    static std::set<std::string> s_named;
    // Known by the folder it was looked for in as well: another game folder may lack it too.
    std::error_code error;
    // This overload reports failure through the error code instead of throwing; the path as given
    // then serves as the key below.
    const std::string key = std::filesystem::absolute(pszPath, error).string();
    {
        std::lock_guard lock(s_mutex);
        // insert reports false for a key already in the set, which ends the call without a
        // message. The inner block releases the lock before the line is written.
        if (!s_named.insert(error ? std::string(pszPath) : key).second) return;
    }
    PLAT_WriteErrorLine("warning: the picture " + PLAT_ResolvePath(pszPath) + " could not be read");
}

} // namespace

std::unique_ptr<CMyImage> CDDScene::LoadPicture(const char* pszPath)
{
    auto pImage = std::make_unique<CMyImage>();
    // A null path is never passed to LoadBmp. An empty one is tried, but its failure, like that of
    // a null path, brings no warning, since no picture was named.
    if (pszPath && SUCCEEDED(pImage->LoadBmp(pszPath))) return pImage;
    // The screen goes on without it (or ends with its own line): the player hears of it either way.
    if (pszPath && *pszPath) WarnOfPicture(pszPath);
    return nullptr;
}

std::unique_ptr<CMyImage> CDDScene::MakeBlankPicture()
{
    auto pImage = std::make_unique<CMyImage>();
    // Four pixels of four bytes make rows of 16 bytes. The format is the one NewImageSet takes as
    // a sign of alpha, so a blank picture is handled like a 32-bit one.
    pImage->Create(BLANK_SIDE, BLANK_SIDE, BLANK_SIDE * 4, IMAGE_FORMAT_BGRA32);
    return pImage;
}

CDDImageSet* CDDScene::NewImageSet(const char* pszPath, int nID, int nRows, int nColumns, const char* pszShrinkPath,
                                   bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "Scene::NewImageSet1\n");
    // Both counts are raised to at least 1 before the divisions below: with 0 rows, a picture 64
    // pixels high becomes one row of cells 64 high.
    nRows = AtLeastOne(nRows, "rows");
    nColumns = AtLeastOne(nColumns, "columns");
    std::unique_ptr<CMyImage> pImage = LoadPicture(pszPath);
    // Noted before the blank picture takes over, because pImage is not null afterwards and the
    // shrink data below depends on whether the real picture loaded.
    const bool bLoaded = pImage != nullptr;
    if (!bLoaded) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Error in CDDScene::NewImageSet - loading image '%s' failed\n",
                  pszPath ? pszPath : "");
        pImage = MakeBlankPicture();
    }
    // Read from the picture actually in hand, loaded or blank. Alpha overrides the caller's colour
    // key when the set is made.
    const bool bAlpha = pImage->GetFormat() == IMAGE_FORMAT_BGRA32;
    std::unique_ptr<CImageShrinkData> pShrink;
    // Integer division drops the remainder: a picture 100 wide in 3 columns gives cells 33 wide.
    int nCellWidth = pImage->GetWidth() / nColumns, nCellHeight = pImage->GetHeight() / nRows;
    // Shrink data describes the cells of the real picture, so it is not read when the blank one is
    // used.
    if (bLoaded && pszShrinkPath && *pszShrinkPath) {
        pShrink = ReadShrinkData(pszShrinkPath);
        // Nothing has been appended yet, so the scene is unchanged and the loaded picture is freed
        // on return.
        if (!pShrink) return nullptr;
        // The full rectangle of the first cell gives the cell size for the whole set, replacing
        // the size divided out above.
        const CRect& first = pShrink->GetFull(0, 0);
        nCellWidth = first.GetWidth();
        nCellHeight = first.GetHeight();
    }
    // The list owns the set from here on; callers get a borrowed pointer that ends with
    // DeleteImageSet or the scene.
    return m_imageSets.Append(std::make_unique<CDDImageSet>(nID, nRows, nColumns, nCellWidth, nCellHeight,
                                                            bColourKey && !bAlpha, bAlpha, std::move(pImage),
                                                            std::move(pShrink)));
}

// Stricter than NewImageSet: a failed load gives null and no blank picture is put in. The set is
// always made with alpha and without a colour key.
CDDImageSet* CDDScene::NewAlphaImageSet(const char* pszColourPath, const char* pszAlphaPath, int nID, int nRows,
                                        int nColumns)
{
    LOG_Write(LOG_LEVEL_TRACE, "Scene::NewAlphaImageSet\n");
    nRows = AtLeastOne(nRows, "rows");
    nColumns = AtLeastOne(nColumns, "columns");
    auto pImage = std::make_unique<CMyImage>();
    // Both paths are tested before LoadBmp is called, and null ones are logged as empty text
    // because %s must not be given a null pointer.
    if (!pszColourPath || !pszAlphaPath || FAILED(pImage->LoadBmp(pszColourPath, pszAlphaPath))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Error in CDDScene::NewAlphaImageSet - loading images %s,%s failed\n",
                  pszColourPath ? pszColourPath : "", pszAlphaPath ? pszAlphaPath : "");
        return nullptr;
    }
    const int nCellWidth = pImage->GetWidth() / nColumns, nCellHeight = pImage->GetHeight() / nRows;
    return m_imageSets.Append(std::make_unique<CDDImageSet>(nID, nRows, nColumns, nCellWidth, nCellHeight, false, true,
                                                            std::move(pImage), nullptr));
}

CDDSprite* CDDScene::AddSprite(std::unique_ptr<CDDSprite> pSprite)
{
    return m_sprites.Add(std::move(pSprite));
}

// The parent's shown state is copied once, after the child is in the map; this call sets up no
// later link between the two.
CDDSprite* CDDScene::AddChildSprite(std::unique_ptr<CDDSprite> pSprite, const CDDSprite* pParent)
{
    CDDSprite* pAdded = m_sprites.Add(std::move(pSprite));
    // pSprite has been moved from by now, so the child is reached through the pointer the map
    // returned, which may be null.
    if (pAdded) pAdded->SetVisible(!pParent->IsHidden());
    return pAdded;
}

CDDSprite* CDDScene::NewSprite2(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewSprite2\n");
    // This check lets NewSprite1 pass on the result of GetImageSet untested: an unknown set id
    // ends here as null.
    if (!pSet) return nullptr;
    // With the layer taken from y, sprites lower on the screen are drawn later: one at y 200
    // covers one at y 120. The value -1 therefore cannot be asked for as a real layer.
    return AddSprite(std::make_unique<CDDSprite>(nID, x, y, nLayer == -1 ? y : nLayer, pSet));
}

CDDSprite* CDDScene::NewSprite2(CDDSprite* pParent, CDDImageSet* pSet, int nID, int dx, int dy, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewSprite2\n");
    if (!pParent || !pSet) return nullptr;
    // The position is an offset here, and the default layer is the offset dy, not an absolute y;
    // the constructor gets the parent as well.
    auto pSprite = std::make_unique<CDDSprite>(nID, dx, dy, nLayer == -1 ? dy : nLayer, pSet, pParent);
    return AddChildSprite(std::move(pSprite), pParent);
}

CDDSprite* CDDScene::NewSprite1(int nSetID, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewSprite1\n");
    return NewSprite2(GetImageSet(nSetID), nID, x, y, nLayer);
}

CDDSprite* CDDScene::NewSprite1(CDDSprite* pParent, int nSetID, int nID, int dx, int dy, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewSprite1\n");
    return NewSprite2(pParent, GetImageSet(nSetID), nID, dx, dy, nLayer);
}

CDDSprite* CDDScene::NewSprite3(const char* pszPath, int nSetID, int nID, int nRows, int nColumns, int x, int y,
                                int nLayer, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewSprite3\n");
    // No shrink path is given, so a picture that fails to load still leads to a sprite, showing
    // the blank picture.
    CDDImageSet* pSet = NewImageSet(pszPath, nSetID, nRows, nColumns, nullptr, bColourKey);
    return pSet ? NewSprite2(pSet, nID, x, y, nLayer) : nullptr;
}

CDDSprite* CDDScene::NewSprite3(CDDSprite* pParent, const char* pszPath, int nSetID, int nID, int nRows,
                                int nColumns, int dx, int dy, int nLayer, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewSprite3\n");
    // Tested before the image set is made, so a null parent does not leave an unused set in the
    // scene.
    if (!pParent) return nullptr;
    CDDImageSet* pSet = NewImageSet(pszPath, nSetID, nRows, nColumns, nullptr, bColourKey);
    return pSet ? NewSprite2(pParent, pSet, nID, dx, dy, nLayer) : nullptr;
}

CDDCmb* CDDScene::NewCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewCmb1\n");
    if (!pSet) return nullptr;
    // AddSprite returns the base type; the cast restores the type of the object just made.
    return static_cast<CDDCmb*>(AddSprite(std::make_unique<CDDCmb>(nID, x, y, nLayer == -1 ? y : nLayer, pSet)));
}

CDDCmb* CDDScene::NewCmb2(int nSetID, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewCmb2\n");
    return NewCmb1(GetImageSet(nSetID), nID, x, y, nLayer);
}

CDDCmb* CDDScene::NewCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer, bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewCmb3\n");
    // The picture is one row of two cells side by side: one 120 wide gives cells 60 wide.
    return NewCmb1(NewImageSet(pszPath, nSetID, 1, 2, nullptr, bColourKey), nID, x, y, nLayer);
}

CDDPushCmb* CDDScene::NewPushCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewPushCmb1\n");
    if (!pSet) return nullptr;
    auto* pButton = static_cast<CDDPushCmb*>(
        AddSprite(std::make_unique<CDDPushCmb>(nID, x, y, nLayer == -1 ? y : nLayer, pSet)));
    m_buttons.Append(pButton);
    return pButton;
}

CDDPushCmb* CDDScene::NewPushCmb2(int nSetID, int nID, int x, int y, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewPushCmb2\n");
    return NewPushCmb1(GetImageSet(nSetID), nID, x, y, nLayer);
}

CDDPushCmb* CDDScene::NewPushCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer,
                                  bool bColourKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewPushCmb3\n");
    // A push button's picture has three cells in its row, not two: one 120 wide gives cells 40
    // wide.
    return NewPushCmb1(NewImageSet(pszPath, nSetID, 1, 3, nullptr, bColourKey), nID, x, y, nLayer);
}

CDDSprite* CDDScene::NewPortraitSprite(CDDImageSet* pSet, int nID, const char16_t* pszLabel, int nFont, int x, int y,
                                       int nLayer, const CPt2i& labelOffset)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewPortraitSprite\n");
    CDDSprite* pSprite = NewSprite2(pSet, nID, x, y, nLayer);
    // A null set has already been turned into a null sprite by NewSprite2, so the label is
    // attached only to a sprite that exists.
    if (!pSprite) return nullptr;
    DD_AttachPortraitLabel(*pSprite, pszLabel, nFont, labelOffset);
    return pSprite;
}

CDDSprite* CDDScene::NewPortraitSprite2(int nSetID, int nID, const char16_t* pszLabel, int nFont, int x, int y,
                                        int nLayer, const CPt2i& labelOffset)
{
    return NewPortraitSprite(GetImageSet(nSetID), nID, pszLabel, nFont, x, y, nLayer, labelOffset);
}

// The id and position are set after the copy so that the template's values do not replace them.
// Wrapping comes last because it needs the copied text, font and width.
std::unique_ptr<CTextBlock> CDDScene::MakeTextBlock(int nID, const CTextBlock* pTemplate, const CPt2i& pos)
{
    auto pBlock = std::make_unique<CTextBlock>();
    if (pTemplate) pBlock->CopyFrom(*pTemplate);
    pBlock->SetID(nID);
    pBlock->SetPosition(pos.x, pos.y);
    WrapToWidth(*pBlock);
    return pBlock;
}

CTextBlock* CDDScene::NewText(int nID, int nFont, const char16_t* pszText, const CPt2i& pos)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewText\n");
    // A temporary template carries the font and text, so both forms of NewText build their block
    // through MakeTextBlock.
    CTextBlock source;
    source.SetFont(nFont);
    source.SetText(pszText);
    return m_textBlocks.Add(MakeTextBlock(nID, &source, pos));
}

CTextBlock* CDDScene::NewText(int nID, const CTextBlock* pTemplate, const CPt2i& pos)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewText\n");
    return m_textBlocks.Add(MakeTextBlock(nID, pTemplate, pos));
}

CDDSprite* CDDScene::NewTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewTooltip\n");
    return MakeTooltip(pSprite, pTemplate);
}

// The tooltip is not entered in any scene's sprite map: the sprite it describes takes both the
// tooltip and its image set, which is why this can be static and serve dialogs too.
CDDSprite* CDDScene::MakeTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate)
{
    if (!pSprite || !pTemplate) return nullptr;
    auto pLabel = std::make_unique<CTextBlock>();
    pLabel->CopyFrom(*pTemplate);
    int nWidth = pLabel->GetWidth(), nHeight = pLabel->GetHeight();
    // Measuring is needed only when the template leaves a dimension at 0; a size given in full is
    // used as it stands.
    if (nWidth == 0 || nHeight == 0) {
        if (const CGameFont* pFont = FontOf(pLabel->GetFont())) {
            // Wrapping comes before measuring because the line breaks decide the height.
            if (nWidth > 0 && pLabel->GetText()) pLabel->SetText(pFont->WrapText(pLabel->GetText(), nWidth).c_str());
            CSize2i size;
            pFont->MeasureText(size, pLabel->GetText() ? pLabel->GetText() : u"", 1);
            // Only the missing dimension is filled in. A template of 200 x 0 whose wrapped text
            // measures 180 x 32 becomes 200 x 32, and its box 210 x 42.
            if (nHeight == 0) nHeight += size.height;
            if (nWidth == 0) nWidth += size.width;
        }
    }
    // Negative sizes count as 0. With no size and no font to measure by, the box is 10 x 10,
    // margins alone.
    auto pPicture = MakeTooltipPicture(std::max(nWidth, 0) + 2 * TOOLTIP_MARGIN,
                                       std::max(nHeight, 0) + 2 * TOOLTIP_MARGIN);
    if (!pPicture) return nullptr;
    const int nBoxWidth = pPicture->GetWidth(), nBoxHeight = pPicture->GetHeight();
    auto pSet = std::make_unique<CDDImageSet>(-1, 1, 1, nBoxWidth, nBoxHeight, false, true, std::move(pPicture), nullptr);
    // The tooltip keeps a plain pointer to the set, so the set must live as long as the tooltip;
    // SetTooltip below receives both together.
    auto pTooltip = std::make_unique<CDDSprite>(-1, 0, 0, TOOLTIP_LAYER, pSet.get());
    // It starts hidden, so ShouldList keeps it out of the render list until the flag is removed.
    pTooltip->AddFlags(RENDER_FLAG_HIDDEN);
    pLabel->SetPosition(TOOLTIP_MARGIN, TOOLTIP_MARGIN);
    pTooltip->SetLabel(std::move(pLabel));
    // Taken before the move below, after which pTooltip.get() would be null.
    CDDSprite* pResult = pTooltip.get();
    pSprite->SetTooltip(std::move(pTooltip), std::move(pSet));
    return pResult;
}

// The returned pointer stays valid when more lines are added: the vector may move its unique_ptrs,
// but the line itself stays where it is. DeleteLine with bDestroy set ends it.
CDDLine* CDDScene::NewLine(int nID, const CPt2i& from, const CPt2i& to, uint32_t nColour, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewLine\n");
    auto pLine = std::make_unique<CDDLine>();
    pLine->SetID(nID);
    pLine->Set(from, to, nColour, nLayer);
    m_lines.push_back(std::move(pLine));
    return m_lines.back().get();
}

CDDRectangle* CDDScene::NewRectangle(int nID, const CRect& rect, uint32_t nColour, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewRectangle\n");
    auto pRect = std::make_unique<CDDRectangle>();
    pRect->SetID(nID);
    pRect->Set(rect, nColour, nLayer);
    m_rectangles.push_back(std::move(pRect));
    // Read back from the vector because pRect is empty after the move. The scene keeps ownership.
    return m_rectangles.back().get();
}

CDDPolygon* CDDScene::NewPolygon(int nID, const CPt2iList& points, uint32_t nColour, int nLayer)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::NewPolygon\n");
    // Refused before anything is created, so an empty point list leaves the scene unchanged and
    // the caller gets null.
    if (points.empty()) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDScene::NewPolygon - polygon %d has no points\n", nID);
        return nullptr;
    }
    auto pPolygon = std::make_unique<CDDPolygon>();
    pPolygon->SetID(nID);
    pPolygon->Set(points, nColour, nLayer);
    m_polygons.push_back(std::move(pPolygon));
    return m_polygons.back().get();
}
