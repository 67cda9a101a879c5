// CDDScene: what a mode shows: its image sets, sprites, buttons, texts and shapes, the render list
// built each frame, the hit test, and the dialog open over it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/DDButtonList.h"
#include "Engine/DDCmb.h"
#include "Engine/DDImageSetList.h"
#include "Engine/DDLine.h"
#include "Engine/DDPolygon.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDRectangle.h"
#include "Engine/DDSpriteMap.h"
#include "Engine/TextBlockMap.h"

class CDDDialog;
class CIntList;
class CPt2iList;

constexpr int SCENE_TYPE_STATIC = 0;
constexpr int SCENE_TYPE_SCROLL = 1;
constexpr int SCENE_TYPE_3D = 2;
constexpr int SCENE_TYPE_3D_SCROLL = 3;

// The layer of tooltips, above every other sprite.
constexpr int TOOLTIP_LAYER = 0x7fff;

class CDDScene {
public:
    explicit CDDScene(int nSceneType);
    // Deletes the dialog, then the buttons, sprites, image sets, text blocks and shapes.
    virtual ~CDDScene();

    CDDScene(const CDDScene&) = delete;
    CDDScene& operator=(const CDDScene&) = delete;

    // Fills the render list with what is to be drawn, sorted by the draw order.
    virtual void BuildRenderList();
    // Called by the mode every frame before drawing.
    virtual void PrepareForRendering();
    // The topmost visible sprite containing the point, skipping ids within the inclusive (low, high)
    // pairs of pExcluded (a trailing odd element is ignored; the list is not changed).
    virtual CDDSprite* GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency, const CIntList* pExcluded);

    int GetSceneType() const { return m_nSceneType; }
    // Differs between any two scenes made in the run.
    uint64_t GetSerial() const { return m_nSerial; }
    const std::vector<CDDRenderObject*>& GetRenderList() const { return m_renderList; }
    int GetRenderCount() const { return static_cast<int>(m_renderList.size()); }
    bool GetPaletteTest() const { return m_bPaletteTest; }
    void SetPaletteTest(bool bTest) { m_bPaletteTest = bTest; }

    // Image sets. A picture that fails to load is logged and replaced by a blank 4 x 4 one; 32-bit
    // pictures use alpha and no colour key. With a shrink-data path the set takes the packed cells
    // (null when the file is missing or broken).
    CDDImageSet* NewImageSet(const char* pszPath, int nID, int nRows, int nColumns, const char* pszShrinkPath,
                             bool bColourKey);
    // A colour picture with its alpha picture; null when they fail to load.
    CDDImageSet* NewAlphaImageSet(const char* pszColourPath, const char* pszAlphaPath, int nID, int nRows,
                                  int nColumns);

    // Sprites; a layer of -1 asks for y (the parent forms: dy, added to the parent's layer). The
    // parent forms show the child exactly when the parent is shown.
    CDDSprite* NewSprite2(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDSprite* NewSprite2(CDDSprite* pParent, CDDImageSet* pSet, int nID, int dx, int dy, int nLayer);
    CDDSprite* NewSprite1(int nSetID, int nID, int x, int y, int nLayer);
    CDDSprite* NewSprite1(CDDSprite* pParent, int nSetID, int nID, int dx, int dy, int nLayer);
    CDDSprite* NewSprite3(const char* pszPath, int nSetID, int nID, int nRows, int nColumns, int x, int y, int nLayer,
                          bool bColourKey);
    CDDSprite* NewSprite3(CDDSprite* pParent, const char* pszPath, int nSetID, int nID, int nRows, int nColumns,
                          int dx, int dy, int nLayer, bool bColourKey);
    // Hover buttons (sprite map only) and push buttons (sprite map and button list).
    CDDCmb* NewCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDCmb* NewCmb2(int nSetID, int nID, int x, int y, int nLayer);
    CDDCmb* NewCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer, bool bColourKey);
    CDDPushCmb* NewPushCmb1(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDPushCmb* NewPushCmb2(int nSetID, int nID, int x, int y, int nLayer);
    CDDPushCmb* NewPushCmb3(const char* pszPath, int nSetID, int nID, int x, int y, int nLayer, bool bColourKey);
    // A sprite with a text label (layer + 1, placed at the offset from the sprite).
    CDDSprite* NewPortraitSprite(CDDImageSet* pSet, int nID, const char16_t* pszLabel, int nFont, int x, int y,
                                 int nLayer, const CPt2i& labelOffset);
    CDDSprite* NewPortraitSprite2(int nSetID, int nID, const char16_t* pszLabel, int nFont, int x, int y, int nLayer,
                                  const CPt2i& labelOffset);

    // Text blocks, wrapped to their width in their font.
    CTextBlock* NewText(int nID, int nFont, const char16_t* pszText, const CPt2i& pos);
    CTextBlock* NewText(int nID, const CTextBlock* pTemplate, const CPt2i& pos);
    // Gives the sprite a hidden tooltip sprite (layer 0x7fff) showing the template's text in a box.
    CDDSprite* NewTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate);

    // Shapes (bounding boxes and default layers as the shape classes say); a polygon needs a point.
    CDDLine* NewLine(int nID, const CPt2i& from, const CPt2i& to, uint32_t nColour, int nLayer);
    CDDRectangle* NewRectangle(int nID, const CRect& rect, uint32_t nColour, int nLayer);
    CDDPolygon* NewPolygon(int nID, const CPt2iList& points, uint32_t nColour, int nLayer);

    CDDSprite* GetSprite(int nID) const { return m_sprites.Find(nID); }
    CTextBlock* GetText(int nID) const { return m_textBlocks.Find(nID); }
    CDDImageSet* GetImageSet(int nID) const { return m_imageSets.FindByID(nID); }
    const CDDSpriteMap& GetSprites() const { return m_sprites; }

    // Takes the sprite out of the scene and deletes its children; the sprite itself is deleted
    // when bDestroy is set, else handed to the caller.
    std::unique_ptr<CDDSprite> DeleteSprite(int nID, bool bDestroy);
    std::unique_ptr<CTextBlock> DeleteText(int nID, bool bDestroy);
    // The caller deletes the sprites that use a set before the set.
    std::unique_ptr<CDDImageSet> DeleteImageSet(int nID, bool bDestroy);
    std::unique_ptr<CDDLine> DeleteLine(int nID, bool bDestroy);

    // The dialog open over the scene, owned by the scene from here on; ClearDialog hands it back.
    void SetDialog(std::unique_ptr<CDDDialog> pDialog);
    std::unique_ptr<CDDDialog> ClearDialog();
    CDDDialog* GetDialog() const { return m_pDialog.get(); }

    // The tooltip shown now (set by the owner, not owned).
    CDDSprite* GetTooltipSprite() const { return m_pTooltip; }
    void SetTooltipSprite(CDDSprite* pTooltip) { m_pTooltip = pTooltip; }

    // Shows or hides the system cursor until its display count says so.
    static void ShowCursor(bool bShow);

    // The tooltip box of NewTooltip for a sprite (shared with dialogs).
    static CDDSprite* MakeTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate);
    // A text block copied from the template (or empty) at pos, wrapped to its width in its font.
    static std::unique_ptr<CTextBlock> MakeTextBlock(int nID, const CTextBlock* pTemplate, const CPt2i& pos);
    // The picture at the path, or null when it does not load (a line on the error stream names the
    // real path of a picture that was asked for and did not load).
    static std::unique_ptr<CMyImage> LoadPicture(const char* pszPath);
    // The stand-in for a picture that failed to load: 4 x 4 zeroed 32-bit pixels.
    static std::unique_ptr<CMyImage> MakeBlankPicture();

protected:
    CDDSprite* AddSprite(std::unique_ptr<CDDSprite> pSprite);
    CDDSprite* AddChildSprite(std::unique_ptr<CDDSprite> pSprite, const CDDSprite* pParent);
    // Whether an object belongs in this frame's render list (hidden objects never do).
    virtual bool ShouldList(const CDDRenderObject& object) const;
    // The hit test with a field point for field sprites (flag 0x2) and pt for all others.
    CDDSprite* HitTest(const CPt2i& pt, const CPt2i& fieldPt, bool bIgnoreTransparency,
                       const CIntList* pExcluded) const;
    void AddToRenderList(CDDRenderObject* pObject)
    {
        if (ShouldList(*pObject)) m_renderList.push_back(pObject);
    }
    void SortRenderList();
    const std::vector<std::unique_ptr<CDDLine>>& GetLines() const { return m_lines; }
    const std::vector<std::unique_ptr<CDDRectangle>>& GetRectangles() const { return m_rectangles; }
    const std::vector<std::unique_ptr<CDDPolygon>>& GetPolygons() const { return m_polygons; }
    const CTextBlockMap& GetTextBlocks() const { return m_textBlocks; }

private:
    // Drops pointers to a sprite (or its tooltip) that leaves the scene.
    void ForgetSprite(const CDDSprite* pSprite);

    int m_nSceneType;
    uint64_t m_nSerial;
    bool m_bPaletteTest = false;
    CDDSprite* m_pTooltip = nullptr;
    std::unique_ptr<CDDDialog> m_pDialog;
    // Refilled every frame; it keeps its capacity, so frames after the first allocate nothing.
    std::vector<CDDRenderObject*> m_renderList;
    CDDRenderObject::CFrameSort m_drawOrder;
    CDDImageSetList m_imageSets;
    CDDSpriteMap m_sprites;
    CTextBlockMap m_textBlocks;
    std::vector<std::unique_ptr<CDDLine>> m_lines;
    std::vector<std::unique_ptr<CDDRectangle>> m_rectangles;
    std::vector<std::unique_ptr<CDDPolygon>> m_polygons;
    CDDButtonList m_buttons;
};
