// CRenderer: the one object through which the system draws; composes 2D scenes in software into the
// image buffer, which the back ends (OpenGL, the software display) put on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Graphics/Image.h"
#include "Math/Rect.h"
#include "Platform/Status.h"

class CDDBkgnd;
class CDDDialog;
class CDDImageSet;
class CDDLine;
class CDDPolygon;
class CDDRectangle;
class CDDRenderObject;
class CDDScene;
class CDDScrollScene;
class CDDSprite;
class CDDStaticScene;
class CGameFont;
class CIntList;
class CTextBlock;

// The first layer of the screen band of a scrolling scene; the blend goes under it.
constexpr int RENDER_SCREEN_BAND_LAYER = 0x5fff;

class CRenderer {
public:
    CRenderer();
    virtual ~CRenderer();

    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Back-end operations; the base does nothing (or fails) where a display is needed.
    virtual void Close() {}
    // Chooses a display of one of the depths (bits per pixel, in order of preference) and makes the
    // image buffer.
    virtual HRESULT Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen);
    virtual const char* GetErrorText(HRESULT hr) const;
    virtual HRESULT RestoreSurfaces() { return E_FAIL; }
    virtual HRESULT CreateAppWindow(const char* pszTitle, bool bFullScreen);
    virtual HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bRecreate);
    virtual int GetColourDepth() const { return 0; }
    // 256 entries of 0x00BBGGRR; with bStore they become the palette saved with 8-bit screenshots.
    virtual HRESULT SetPalette(const uint32_t* pEntries, bool bStore);
    virtual HRESULT DrawGDIText(const char* pszText, int x, int y, uint32_t nColour);
    virtual HRESULT Present() { return E_FAIL; }
    // Presents the frame unless it rests: a frame composed in the image buffer alone that equals the
    // one this call presented last, less than REPAINT_INTERVAL milliseconds (nNow, any millisecond
    // clock) ago, with no repaint asked for since. A frame kept back only waits for its slot, so the
    // frames keep their pace. A frame in the image buffer that differs from the one presented last only
    // in parts goes to PresentChanged with those parts.
    HRESULT PresentIfChanged(uint32_t nNow);
    // The window's contents were lost or changed (exposed, resized, activated): the next frame is
    // presented.
    void AskForRepaint() { m_bRepaintAsked = true; }
    // The frames PresentIfChanged kept back so far.
    int GetKeptBackFrames() const { return m_nKeptBackFrames; }
    static constexpr uint32_t REPAINT_INTERVAL = 1000;
    // The side of the squares a frame is compared in: a changed part is a rectangle of whole squares
    // (cut at the buffer's edges).
    static constexpr int CHANGE_TILE = 32;
    // A scrolling scene is composed in parts: only the squares (of CHANGE_TILE pixels) where something
    // drawn differs from the frame composed before are drawn again, from the background up; the others
    // keep their pixels. The whole frame is drawn when the image buffer was changed otherwise since, when
    // another scene was composed, or when the order of things drawn over one another changed.
    // The next scrolling scene is composed whole.
    void ForgetComposedFrame() { m_bComposedKnown = false; }
    // The squares the last scrolling scene was drawn in again, joined into rectangles as the presented
    // parts are (the whole screen for a whole frame, none when nothing changed).
    const std::vector<CRect>& GetRedrawnParts() const { return m_redrawnParts; }
    virtual bool IsHardwareAccelerated() const { return true; }
    // Draws one glyph with its top-left at (x, y); returns the glyph's advance.
    virtual int DrawGlyph(const CGameFont* pFont, int x, int y, char16_t ch);
    virtual void ReleaseDialogResources(CDDDialog*) {}
    // PrepareForRendering, Render, Present; returns what Present returns.
    virtual HRESULT RenderScene(CDDScene* pScene);
    virtual HRESULT ShowLoadingScreen(bool bWithText);
    // Static (type 0) and scrolling (type 1) scenes; E_FAIL for others.
    virtual HRESULT Render(CDDScene* pScene);
    virtual bool Supports3D() const { return false; }
    // 3D back ends: loads a picture (with an alpha picture when that path is not empty) as the
    // texture of an id. The software renderer keeps no textures and answers false.
    virtual bool LoadTexture(const char* /*pszPath*/, int /*nTextureId*/, const char* /*pszAlphaPath*/,
                             bool /*bMustExist*/)
    {
        return false;
    }
    // The vertical field of view of the 3D projection, in degrees.
    virtual double GetFieldOfView() const { return 45.0; }
    virtual HRESULT DrawImageBuffer() { return E_FAIL; }
    virtual HRESULT FadePalette(uint32_t nColour, float fFactor);
    virtual HRESULT Clear(uint32_t nColour);
    virtual void TestPalette() {}

    // Cursors: the current one is saved on a stack around long work.
    void PushCursor(int nCursor);
    void PopCursor();
    void SetCursorByName(int nCursor);
    int GetCursorName() const { return m_nCursor; }

    bool IsPaletteDisplay() const { return m_nDisplayFormat == IMAGE_FORMAT_PAL8; }
    int GetDisplayFormat() const { return m_nDisplayFormat; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    const CRect& GetScreenRect() const { return m_screenRect; }
    void SetScreenRect(int nWidth, int nHeight);
    CMyImage* GetImageBuffer() const { return m_pImageBuffer.get(); }
    bool HasImageBuffer() const { return m_bHasImageBuffer; }
    // Saves the image buffer (8-bit buffers with the stored palette); a renderer that draws frames outside it
    // saves the frame last shown.
    virtual HRESULT SaveImageBuffer(const char* pszPath);
    void ReleaseImageBuffer();

    // Blits into the image buffer. Destinations must lie inside the buffer (callers clip first);
    // anything else is refused with E_INVALIDARG.
    HRESULT BltIBuf(int x, int y, const CMyImage* pImage, const CRect& src, int nDrawStyle, float fFactor);
    HRESULT BltIBuf2(const CRect& dest, const CMyImage* pImage, const CRect& src, int nDrawStyle, uint32_t nFlags,
                     float fFactor);
    // The set's draw style: constant alpha for a factor other than 1, else per-pixel alpha, colour
    // key or copy by the set's mode; mirrored when asked. A null source gives E_INVALIDARG; a null
    // destination is the whole screen.
    HRESULT BltIBufFromSet(int x, int y, const CDDImageSet* pSet, const CRect* pSrc, float fFactor,
                           bool bMirrored = false);
    HRESULT BltIBuf2FromSet(const CRect* pDest, const CDDImageSet* pSet, const CRect* pSrc, uint32_t nFlags,
                            float fFactor, bool bMirrored = false);
    // Tints the screen (8-bit displays: the palette, skipped when hardly different from last time).
    HRESULT BlendScreen(uint32_t nColour, float fFactor, const CRect* pRect);

    HRESULT Render(CDDStaticScene* pScene);
    HRESULT Render(CDDScrollScene* pScene);
    HRESULT Render(CDDDialog* pDialog);
    HRESULT Render(CDDBkgnd* pBackground);
    HRESULT RenderObject(CDDRenderObject* pObject);
    HRESULT RenderObjectZoomed(CDDRenderObject* pObject, const CRect& view, double dZoom);
    HRESULT RenderSprite(CDDSprite* pSprite);
    HRESULT RenderSp2(CDDSprite* pSprite, const CRect& view, double dZoom);
    HRESULT DrawTextBlock(CTextBlock* pBlock);
    HRESULT DrawLineObject(const CDDLine* pLine);
    HRESULT DrawRectObject(const CDDRectangle* pRect);
    HRESULT DrawPolygonObject(const CDDPolygon* pPolygon);
    HRESULT DrawLineObjectZoomed(const CDDLine* pLine, const CRect& view, double dZoom);
    HRESULT DrawRectObjectZoomed(const CDDRectangle* pRect, const CRect& view, double dZoom);
    HRESULT DrawPolygonObjectZoomed(const CDDPolygon*, const CRect&, double) { return E_NOTIMPL; }

    // Cuts what lies outside the screen from the source (at the mirrored side when asked) and moves
    // (x, y) onto the screen; false when nothing is left to draw.
    bool ClipToScreen(int& x, int& y, CRect& src, bool bMirrored) const;
    // The same for a scaled blit, cutting the source in proportion.
    bool ClipScaledToScreen(CRect& dest, CRect& src, bool bMirrored) const;

protected:
    // True when the frame Present shows is the image buffer and nothing else (no 3D, no cursor drawn
    // into it by the back end).
    virtual bool IsFrameInImageBuffer() const { return false; }
    // Waits for the next frame's slot, as Present would, without presenting.
    virtual void WaitForFrameSlot() {}
    // Shows the image buffer's frame, of which only the rectangles (disjoint, in buffer pixels) differ
    // from the frame presented last; a back end that cannot show parts presents the whole frame.
    virtual HRESULT PresentChanged(std::span<const CRect> /*changed*/) { return Present(); }
    // A back end's Present calls this first: what is on the screen is no longer known.
    void ForgetShownFrame() { m_shownFrame.clear(); }
    // For back ends: makes the image buffer of the screen's size in the display format.
    HRESULT CreateImageBuffer(int nWidth, int nHeight, int nFormat);
    void SetDisplayFormat(int nFormat) { m_nDisplayFormat = nFormat; }
    void SetFullScreen(bool bFullScreen) { m_bFullScreen = bFullScreen; }
    bool IsFullScreen() const { return m_bFullScreen; }
    const std::vector<uint32_t>& GetStoredPalette() const { return m_storedPalette; }
    // What BlendScreen remembers as the palette's last fade (a back end that sets a fresh palette).
    void SetLastBlend(uint32_t nColour, float fFactor)
    {
        m_nLastBlendColour = nColour;
        m_fLastBlendFactor = fFactor;
    }

private:
    // One thing a scene draws in a frame: what it is, the part of the screen it covers and a digest of
    // every drawing it makes (pictures with their serials, rectangles, styles, colours).
    struct SDrawnItem {
        const void* pItem = nullptr;
        CRect bounds;
        uint64_t nDigest = 0;
        // Of a plain sprite, a digest of all its measure reads (see MeasureAsBefore); 0 for other items.
        uint64_t nSource = 0;
        int nIndex = 0;
        // Where MeasureAsBefore found the same object in the last frame's list (-1: not looked for or not there;
        // FindRedrawSquares sets -1 where that item cannot be its match).
        int nLastAt = -1;
        bool bMatched = false;
    };
    // Of a plain sprite's item, what tells without reading the sprite's fields that it draws as it did: its
    // look stamp, its image set, and the set's picture and serial when measured (pImage null: none kept).
    struct SDrawnLook {
        uint32_t nLook = 0;
        const CDDImageSet* pSet = nullptr;
        const CMyImage* pImage = nullptr;
        uint64_t nSerial = 0;
    };
    // Measure: draw calls only add to the item's bounds and digest; draw: they draw, within m_clip.
    enum class EPass { Draw, Measure };
    // The scrolling scene's drawing, as a list of items in order; in a clipped draw pass an item that
    // covers nothing of the clip is passed over.
    void ComposeScroll(CDDScrollScene* pScene);
    // Measure pass: the item measured by draw(); draw pass: draw() once for each part to redraw that the
    // item's measured bounds meet, with the clip on that part.
    template <typename TDraw>
    void ComposeItem(const void* pItem, const TDraw& draw);
    // Starts the next item of the measure pass (true: measure it).
    bool BeginItem(const void* pItem);
    void EndItem();
    // Adds a drawing of a rectangle of the screen to the item being measured.
    void MeasureDrawing(const CRect& dest, uint64_t a, uint64_t b, uint64_t c);
    // In the measure pass, for a plain sprite (a picture without label or shrink data, its cell inside the
    // grid): when everything its measure reads (the sprite's place, size, cell, flags, zoom and alpha, its
    // set's grid and transparency, its picture and the picture's serial, the screen, the buffer's size and
    // the view) is as it was for the same object in the last frame's list (found where the objects before it
    // were, or where the object notes it was measured), that item's bounds and digest are taken and true
    // returned; else the item notes what it read, for the next frame.
    bool MeasureAsBefore(CDDRenderObject& object, uint64_t nContext);
    // What a scrolling scene's measure reads besides its objects: the scene, its view and zoom, the screen
    // and the buffer's size.
    uint64_t MeasureContext(const CDDScrollScene& scene) const;
    // Marks in m_redrawSquares what differs between m_drawnItems and m_lastItems; false when the whole
    // frame must be drawn.
    bool FindRedrawSquares();
    // Marks the squares the rectangle meets, and adds its piece in each to the square's box of what changed.
    void MarkSquares(const CRect& rect);
    // Shrinks each part to redraw to the boxes of what changed in its squares.
    void ShrinkPartsToChanges();
    // Joins the marked squares of a grid into rectangles (as FindChangedParts does).
    void JoinSquares(const std::vector<uint8_t>& squares, std::vector<CRect>& parts) const;
    HRESULT RenderDialogChain(CDDDialog* pFirst, bool& bDrawn);
    HRESULT DrawSpriteScaled(CDDSprite* pSprite, CRect dest, CRect src, float fFactor);
    HRESULT DrawSpriteLabel(CDDSprite* pSprite, int x, int y);
    void DrawClippedLine(int x0, int y0, int x1, int y1, uint32_t nColour);
    HRESULT DrawTextLines(const CGameFont* pFont, const CTextBlock* pBlock, const char16_t* pszText);
    bool InsideBuffer(const CRect& dest) const;
    // Fills m_changedParts with the rectangles of whole squares in which the image buffer differs from
    // m_shownFrame (of the same size), and copies what differs into m_shownFrame; squares of one band that
    // touch make one rectangle, and a rectangle over the same columns as one of the band above joins it.
    // PresentIfChanged's work; with bTouchedKnown only the squares in m_touchedSquares can differ from the
    // frame presented last.
    HRESULT PresentFrame(uint32_t nNow, bool bTouchedKnown);
    // With bOnlyTouched, only the squares in m_touchedSquares are compared.
    void FindChangedParts(const CMyImage& buffer, bool bOnlyTouched);

    CRect m_screenRect;
    std::unique_ptr<CMyImage> m_pImageBuffer;
    bool m_bHasImageBuffer = false;
    std::vector<uint32_t> m_storedPalette;
    bool m_bFullScreen = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<int> m_cursorStack;
    float m_fLastBlendFactor = 0.0f;
    uint32_t m_nLastBlendColour = 0;
    int m_nDisplayFormat = IMAGE_FORMAT_BGR24;
    int m_nCursor;
    // The wrapped text of the block being drawn; kept so that frames allocate nothing.
    std::vector<char16_t> m_wrapBuffer;
    // The image buffer's bytes as PresentIfChanged last presented them (empty: not known), and when.
    std::vector<uint8_t> m_shownFrame;
    uint32_t m_nShownAt = 0;
    bool m_bRepaintAsked = false;
    int m_nKeptBackFrames = 0;
    // Kept between frames so that comparing allocates nothing: the parts found and, for the band being
    // compared, which squares changed.
    std::vector<CRect> m_changedParts;
    std::vector<uint8_t> m_changedSquares;
    // Composition in parts (all kept between frames, so that frames allocate nothing).
    EPass m_ePass = EPass::Draw;
    bool m_bComposing = false;
    CRect m_clip;
    size_t m_nItem = 0;
    // The place in the scrolling scene's render list of the first object of the screen band, as the
    // measure pass found it (SIZE_MAX: none).
    size_t m_nScreenBandAt = SIZE_MAX;
    SDrawnItem m_measured;
    // In the measure pass: how far the last frame's list stands from this one's at the last object found in it.
    ptrdiff_t m_nLastItemsShift = 0;
    std::vector<SDrawnItem> m_drawnItems, m_lastItems, m_lastByItem;
    // FindRedrawSquares: the last frame's items claimed where MeasureAsBefore found them.
    std::vector<uint8_t> m_lastClaimed;
    // Beside m_drawnItems and m_lastItems, index for index; with the measure context of their lists.
    SDrawnLook m_measuredLook;
    std::vector<SDrawnLook> m_drawnLooks, m_lastLooks;
    uint64_t m_nDrawnContext = 0, m_nLastContext = 0;
    bool m_bComposedKnown = false;
    uint64_t m_nComposedScene = 0;
    uint64_t m_nComposedBufferSerial = 0;
    std::vector<uint8_t> m_redrawSquares;
    // Of each square marked by FindRedrawSquares, the bounds of what changed in it (empty: none known).
    std::vector<CRect> m_redrawBoxes;
    std::vector<CRect> m_redrawnParts;
    // The bounds of all of m_redrawnParts, in the draw pass.
    CRect m_partsBounds;
    // Squares that compositions drew since PresentIfChanged last looked (valid while the image buffer's
    // serial is m_nTouchedSerial); the others equal the frame presented.
    std::vector<uint8_t> m_touchedSquares;
    bool m_bTouchedKnown = false;
    uint64_t m_nTouchedSerial = 0;
};
