// CRenderer: software composition of static and scrolling scenes, dialogs, backgrounds and sprites.
#include <cmath>

#include "Engine/DDDialog.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDStaticScene.h"
#include "Math/MathUtil.h"
#include "Engine/Renderer.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// The first dialog of the chain (from pFirst on) that wants the whole screen, or null.
CDDDialog* FindFullScreenDialog(CDDDialog* pFirst)
{
    for (CDDDialog* pDialog = pFirst; pDialog; pDialog = pDialog->GetChild())
        if (pDialog->IsFullScreen()) return pDialog;
    return nullptr;
}

int RoundToInt(double v)
{
    return MATH_Round(v);
}

} // namespace

// The scene's type number chooses the case and the cast confirms it, so a scene whose number and
// class disagree gives E_FAIL. The pointer's static type then selects the overload below.
HRESULT CRenderer::Render(CDDScene* pScene)
{
    if (!pScene) return E_FAIL;
    switch (pScene->GetSceneType()) {
    case SCENE_TYPE_STATIC:
        if (auto* pStatic = dynamic_cast<CDDStaticScene*>(pScene)) return Render(pStatic);
        return E_FAIL;
    case SCENE_TYPE_SCROLL:
        if (auto* pScroll = dynamic_cast<CDDScrollScene*>(pScene)) return Render(pScroll);
        return E_FAIL;
    default: return E_FAIL;
    }
}

// Draws back to front: background, objects in list order, then the dialog chain. A full-screen
// dialog anywhere in the chain is drawn in place of all of these. Results of the single drawings
// are dropped, so one failing object does not stop the frame.
HRESULT CRenderer::Render(CDDStaticScene* pScene)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::Render(CDDStaticScene)\n");
    if (CDDDialog* pFull = FindFullScreenDialog(pScene->GetDialog())) return Render(pFull);
    if (CDDBkgnd* pBackground = pScene->GetBackground()) {
        CProfilerScope timer("CRenderer::RenderBackground");
        Render(pBackground);
    }
    {
        CProfilerScope timer("CRenderer::RenderSprites");
        for (CDDRenderObject* pObject : pScene->GetRenderList()) RenderObject(pObject);
    }
    if (CDDDialog* pDialog = pScene->GetDialog()) {
        CProfilerScope timer("CRenderer::RenderDialogs");
        Render(pDialog);
    }
    if (pScene->GetPaletteTest()) TestPalette();
    if (m_bHasImageBuffer) {
        CProfilerScope timer("CRenderer::DrawImageBuf");
        DrawImageBuffer();
    }
    return S_OK;
}

// Runs ComposeScroll twice: the measure pass lists what each item would draw, the list is compared
// with the last frame's, and the draw pass repaints only the parts that differ. When parts cannot
// be used, a single pass draws everything.
HRESULT CRenderer::Render(CDDScrollScene* pScene)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::Render(CDDScrollScene)\n");
    if (CDDDialog* pFull = FindFullScreenDialog(pScene->GetDialog())) return Render(pFull);
    CMyImage* pBuffer = m_pImageBuffer.get();
    // Parts need a 24- or 32-bit buffer and no palette involved; other frames are drawn whole.
    const bool bInParts = pBuffer && !pBuffer->IsEmpty() && !IsPaletteDisplay() && !pScene->GetPaletteTest() &&
                          (pBuffer->GetFormat() == IMAGE_FORMAT_BGR24 || pBuffer->GetFormat() == IMAGE_FORMAT_BGRA32);
    if (!bInParts) {
        // This frame leaves no item list behind, so the next one composed in parts must not
        // compare with an older list.
        m_bComposedKnown = false;
        ComposeScroll(pScene);
    } else {
        const CRect whole(0, 0, pBuffer->GetWidth(), pBuffer->GetHeight());
        // Rounds up so that cut squares at the right and bottom edges count: 800x600 gives 25 by
        // 19, that is 475 squares, although 600 / 32 is only 18.75.
        const size_t nSquares = size_t((whole.right + CHANGE_TILE - 1) / CHANGE_TILE) *
                                size_t((whole.bottom + CHANGE_TILE - 1) / CHANGE_TILE);
        // From here until the flag is cleared, draw calls go by m_ePass; in the measure pass they
        // add to bounds and digests and leave the pixels alone.
        m_bComposing = true;
        m_ePass = EPass::Measure;
        m_drawnItems.clear();
        m_drawnLooks.clear();
        m_nLastItemsShift = 0;
        ComposeScroll(pScene);
        m_ePass = EPass::Draw;
        // Must be worked out before the resize below, which would make the size test true every
        // time. The serials catch another scene, or a buffer changed by something other than the
        // last composition.
        const bool bKnown = m_bComposedKnown && m_nComposedScene == pScene->GetSerial() &&
                            m_nComposedBufferSerial == pBuffer->GetSerial() && m_redrawSquares.size() == nSquares;
        m_redrawSquares.resize(nSquares);
        const bool bFound = bKnown && FindRedrawSquares();
        // With nothing to compare with, or when the comparison gives up, every square is marked
        // and the whole frame is drawn.
        if (!bFound) std::fill(m_redrawSquares.begin(), m_redrawSquares.end(), uint8_t(1));
        // Must come before the shrinking, which works on the rectangles made here.
        JoinSquares(m_redrawSquares, m_redrawnParts);
        // What is drawn again is what changed, not the whole squares about it (the buffer holds the rest).
        if (bFound) ShrinkPartsToChanges();
        // What the buffer holds besides these squares differs from the frame presented where it did before.
        if (!m_bTouchedKnown || m_nTouchedSerial != pBuffer->GetSerial() || m_touchedSquares.size() != nSquares)
            m_touchedSquares.assign(nSquares, 1);
        // Adds to the marks and does not replace them: if one composition drew square 3 and the
        // next draws square 5 before PresentIfChanged looks, both must be compared.
        for (size_t i = 0; i < nSquares; ++i) m_touchedSquares[i] |= m_redrawSquares[i];
        // No parts means the buffer already holds this frame, so the draw pass is left out.
        if (!m_redrawnParts.empty()) {
            CProfilerScope timer("CRenderer::RenderParts");
            // The draw pass walks m_drawnItems from its start again, one entry for each
            // ComposeItem call.
            m_nItem = 0;
            m_partsBounds = m_redrawnParts.front();
            for (const CRect& part : m_redrawnParts) m_partsBounds.UnionWith(part);
            ComposeScroll(pScene);
        }
        m_bComposing = false;
        // This frame's list becomes the one to compare with; the old one's storage is cleared and
        // reused by the next measure pass.
        std::swap(m_drawnItems, m_lastItems);
        std::swap(m_drawnLooks, m_lastLooks);
        m_nLastContext = m_nDrawnContext;
        m_bComposedKnown = true;
        m_nComposedScene = pScene->GetSerial();
        // Read after the draw pass, so that the composition's own drawing is not taken for a
        // change from outside.
        m_nComposedBufferSerial = pBuffer->GetSerial();
        m_bTouchedKnown = true;
        m_nTouchedSerial = pBuffer->GetSerial();
    }
    if (pScene->GetPaletteTest()) TestPalette();
    if (m_bHasImageBuffer) DrawImageBuffer();
    return S_OK;
}

// The draw pass pairs its n-th call with the n-th measured item, so both passes must make the same
// calls in the same order. An item added in one pass only would shift the bounds of all that
// follow.
template <typename TDraw>
void CRenderer::ComposeItem(const void* pItem, const TDraw& draw)
{
    if (!m_bComposing || m_ePass == EPass::Measure) {
        if (BeginItem(pItem)) {
            draw();
            EndItem();
        }
        return;
    }
    // The parts do not overlap: an item drawn into each part it covers before the next item is drawn
    // leaves every part as drawing all the items into one part after the other would.
    const CRect* pBounds = m_nItem < m_drawnItems.size() ? &m_drawnItems[m_nItem++].bounds : nullptr;
    // Most items lie away from all the parts (the minimap's dots while a cloud drifts over the field): one
    // test against the parts' bounds passes them over.
    const auto meets = [](const CRect& a, const CRect& b) {
        // Right and bottom edges are exclusive: an item starting at x = 32 does not meet a part
        // that ends at 32.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // An item without measured bounds is not passed over; it is drawn into each part.
    if (pBounds && !meets(*pBounds, m_partsBounds)) return;
    for (const CRect& part : m_redrawnParts) {
        if (pBounds && !meets(*pBounds, part)) continue;
        // Set before each call, because the drawing functions limit themselves to m_clip; an item
        // that spans two parts is drawn twice, each time cut to one of them.
        m_clip = part;
        draw();
    }
}

// Called for both passes, so what it decides must not change between them. The order is the
// stacking order: background, field objects, blend, screen band, dialogs. The addresses of the two
// static chars identify the items that have no object of their own.
void CRenderer::ComposeScroll(CDDScrollScene* pScene)
{
    // Items that are not scene objects: the screen band's blend and the darkening of a field alone.
    static const char s_blendItem = 0, s_darkenItem = 0;
    if (CDDBkgnd* pBackground = pScene->GetBackground()) {
        CProfilerScope timer("CRenderer::RenderBackground");
        ComposeItem(pBackground, [&] { Render(pBackground); });
    }
    const CRect& view = pScene->GetView();
    const double dZoom = pScene->GetZoom();
    const float fFactor = pScene->GetBlendFactor();
    if (IsPaletteDisplay()) {
        // The tint goes into the palette and so covers the whole screen, which is why no place in
        // the list is sought for it. ComposeItem is not needed here, as palette displays are not
        // composed in parts.
        BlendScreen(pScene->GetBlendColour(), fFactor, nullptr);
        CProfilerScope timer("CRenderer::RenderSprites");
        for (CDDRenderObject* pObject : pScene->GetRenderList()) RenderObjectZoomed(pObject, view, dZoom);
    } else {
        CProfilerScope timer("CRenderer::RenderSprites");
        bool bBlended = false;
        const uint64_t nContext = m_ePass == EPass::Measure ? MeasureContext(*pScene) : 0;
        if (m_ePass == EPass::Measure) m_nDrawnContext = nContext;
        // The draw pass takes the screen band's place from the measure pass: an object outside every
        // part is then passed over without being read.
        const bool bDrawPass = m_bComposing && m_ePass == EPass::Draw;
        // Stays at SIZE_MAX when no object reaches the band, an index the draw pass never meets,
        // so it too falls through to the darkening below.
        if (!bDrawPass) m_nScreenBandAt = SIZE_MAX;
        const std::vector<CDDRenderObject*>& list = pScene->GetRenderList();
        for (size_t i = 0; i < list.size(); ++i) {
            // Only a hint to fetch an object the loop will soon read; the bound keeps the index
            // inside the list. The draw pass leaves it out because it reads few of the objects.
            if (!bDrawPass && i + RENDER_PREFETCH_AHEAD < list.size())
                __builtin_prefetch(list[i + RENDER_PREFETCH_AHEAD]);
            CDDRenderObject* pObject = list[i];
            // Fires once, at the first object of the band, and relies on the list being ordered by
            // layer. With layers 0x100, 0x5ffe, 0x5fff and 0x7000 the measure pass blends before
            // index 2, and the draw pass finds that index again without reading layers.
            if (!bBlended && (bDrawPass ? i == m_nScreenBandAt : pObject->GetLayer() >= RENDER_SCREEN_BAND_LAYER)) {
                bBlended = true;
                m_nScreenBandAt = i;
                // A factor of 0 makes no item, but bBlended is already set, so the darkening after
                // the loop is left out as well.
                if (fFactor != 0.0f)
                    ComposeItem(&s_blendItem,
                                [&] { BlendScreen(pScene->GetBlendColour(), fFactor, &m_screenRect); });
            }
            ComposeItem(pObject, [&] {
                // When the last frame's bounds and digest could be taken over, the object need not
                // be measured again.
                if (!MeasureAsBefore(*pObject, nContext)) RenderObjectZoomed(pObject, view, dZoom);
            });
        }
        // Without screen objects the field is darkened as a whole; a factor of 0 leaves it as it is.
        if (!bBlended && m_pImageBuffer && fFactor != 0.0f) {
            ComposeItem(&s_darkenItem, [&] {
                if (m_ePass == EPass::Measure) {
                    // The factor enters the digest in steps of 1/65536 (0.5 becomes 32768), so a
                    // changed factor marks the whole screen for redrawing.
                    MeasureDrawing(m_screenRect.GetIntersection(
                                       CRect(0, 0, m_pImageBuffer->GetWidth(), m_pImageBuffer->GetHeight())),
                                   0xDA4C, uint64_t(fFactor * 65536.0f), 0);
                } else {
                    // BlendBlack is given its rectangle directly, so the cut to the current part
                    // is made here. Darkening outside it would darken kept pixels a second time.
                    CRect part = m_screenRect;
                    if (!m_bComposing || part.Intersect(m_screenRect, m_clip))
                        m_pImageBuffer->BlendBlack(fFactor, part);
                }
            });
        }
    }
    // The whole dialog chain is one item, drawn last and so on top; a change in any of its dialogs
    // changes the digest of all.
    if (CDDDialog* pDialog = pScene->GetDialog()) {
        CProfilerScope timer("CRenderer::RenderDialogs");
        ComposeItem(pDialog, [&] { Render(pDialog); });
    }
}

HRESULT CRenderer::Render(CDDBkgnd* pBackground)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDisplay::Render(Bkgnd)\n");
    // A background with its own buffer is scaled from the buffer's rectangle to its screen area;
    // one without is copied unscaled from the screen's top-left. Being wholly off the screen
    // counts as success.
    if (pBackground->HasBuffer()) {
        CRect dest = pBackground->GetScreenArea();
        CRect src = pBackground->GetBufferRect();
        if (!ClipScaledToScreen(dest, src, false)) return S_OK;
        return BltIBuf2FromSet(&dest, pBackground->GetBufferSet(), &src, 0, 1.0f);
    }
    int x = 0, y = 0;
    CRect src(0, 0, pBackground->GetWidth(), pBackground->GetHeight());
    if (!ClipToScreen(x, y, src, false)) return S_OK;
    return BltIBufFromSet(x, y, pBackground->GetImageSet(), &src, 1.0f);
}

HRESULT CRenderer::Render(CDDDialog* pDialog)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::Render(Dialog)\n");
    // In a chain A, B, C with C full-screen, rendering A draws only C and what follows it.
    if (CDDDialog* pFull = FindFullScreenDialog(pDialog->GetChild())) return Render(pFull);
    if (CDDBkgnd* pBackground = pDialog->GetBackground()) {
        LOG_Write(LOG_LEVEL_TRACE, "CDisplay::Render(bkgnd2)\n");
        CRect dest = pDialog->GetRect();
        // The source has the dialog's own size, so the picture is shown unscaled from its
        // top-left; clipping then cuts both rectangles alike.
        CRect src(0, 0, dest.GetWidth(), dest.GetHeight());
        if (ClipScaledToScreen(dest, src, false)) BltIBuf2FromSet(&dest, pBackground->GetImageSet(), &src, 0, 1.0f);
    }
    // Must precede GetRenderList below. Within a scrolling scene this runs in the measure pass and
    // again for each part the dialog meets.
    pDialog->BuildRenderList();
    for (CDDRenderObject* pObject : pDialog->GetRenderList()) RenderObject(pObject);
    if (CDDDialog* pChild = pDialog->GetChild()) Render(pChild);
    return S_OK;
}

// The flags alone decide the casts, which are unchecked: an object carrying none of the four must
// be a CDDSprite.
HRESULT CRenderer::RenderObject(CDDRenderObject* pObject)
{
    if (pObject->HasFlags(RENDER_FLAG_TEXT)) return DrawTextBlock(static_cast<CTextBlock*>(pObject));
    if (pObject->HasFlags(RENDER_FLAG_LINE)) return DrawLineObject(static_cast<CDDLine*>(pObject));
    if (pObject->HasFlags(RENDER_FLAG_RECTANGLE)) return DrawRectObject(static_cast<CDDRectangle*>(pObject));
    if (pObject->HasFlags(RENDER_FLAG_POLYGON)) return DrawPolygonObject(static_cast<CDDPolygon*>(pObject));
    return RenderSprite(static_cast<CDDSprite*>(pObject));
}

HRESULT CRenderer::RenderObjectZoomed(CDDRenderObject* pObject, const CRect& view, double dZoom)
{
    if (pObject->IsHidden()) return S_OK;
    // Objects without the field flag are placed in screen pixels, so view and zoom do not apply to
    // them.
    if (!pObject->HasFlags(RENDER_FLAG_FIELD)) return RenderObject(pObject);
    if (pObject->HasFlags(RENDER_FLAG_TEXT)) return E_NOTIMPL;
    if (pObject->HasFlags(RENDER_FLAG_LINE)) return DrawLineObjectZoomed(static_cast<CDDLine*>(pObject), view, dZoom);
    if (pObject->HasFlags(RENDER_FLAG_RECTANGLE))
        return DrawRectObjectZoomed(static_cast<CDDRectangle*>(pObject), view, dZoom);
    if (pObject->HasFlags(RENDER_FLAG_POLYGON))
        return DrawPolygonObjectZoomed(static_cast<CDDPolygon*>(pObject), view, dZoom);
    if (pObject->IsSprite()) return RenderSp2(static_cast<CDDSprite*>(pObject), view, dZoom);
    return E_FAIL;
}

HRESULT CRenderer::RenderSprite(CDDSprite* pSprite)
{
    CProfilerScope timer("CRenderer::SpriteClipping");
    CDDImageSet* pSet = pSprite->GetImageSet();
    CRect src;
    if (!pSet || FAILED(pSet->GetSourceRect(pSprite->GetRow(), pSprite->GetCol(), src))) return E_FAIL;
    const float fFactor = pSprite->IsDisabled() ? pSprite->GetAlphaFactor() : 1.0f;
    const bool bMirrored = pSprite->HasFlags(RENDER_FLAG_MIRRORED);
    HRESULT hr = S_OK;
    // The short path below handles only an unscaled, unmirrored, whole cell. Everything else goes
    // through RenderSp2 with an empty view and zoom 1, which keeps screen coordinates; that call
    // draws the label too.
    if (pSprite->GetWidth() != pSet->GetCellWidth() || pSprite->GetHeight() != pSet->GetCellHeight() || bMirrored ||
        pSprite->HasSourceRect() || pSprite->GetZoom() != 1.0f) {
        hr = RenderSp2(pSprite, CRect(), 1.0);
    } else {
        int x = pSprite->GetX(), y = pSprite->GetY();
        if (CImageShrinkData* pShrink = pSet->GetShrinkData())
            pShrink->AdjustUnscaled(src, x, y, pSprite->GetRow(), pSprite->GetCol());
        if (ClipToScreen(x, y, src, false)) hr = BltIBufFromSet(x, y, pSet, &src, fFactor);
        // Uses the sprite's own position, since x and y may have been moved by shrinking and
        // clipping. The label is drawn even when the picture lies off the screen.
        DrawSpriteLabel(pSprite, pSprite->GetX(), pSprite->GetY());
    }
    return hr;
}

HRESULT CRenderer::RenderSp2(CDDSprite* pSprite, const CRect& view, double dZoom)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::RenderSp2 (zoom %f)\n", dZoom);
    CDDImageSet* pSet = pSprite->GetImageSet();
    CRect cell;
    if (!pSet || FAILED(pSet->GetSourceRect(pSprite->GetRow(), pSprite->GetCol(), cell))) return E_FAIL;
    // The view's top-left maps to the screen's origin: a sprite at x = 150 with view.left 100 and
    // zoom 0.5 lands at 25.
    const double dX = double(pSprite->GetX()) - view.left, dY = double(pSprite->GetY()) - view.top;
    const int nLeft = RoundToInt(dZoom * dX), nTop = RoundToInt(dZoom * dY);
    // The sprite's own zoom scales its picture from its top-left.
    const double dScale = dZoom * pSprite->GetZoom();
    // Keeps small sprites at least one pixel in size: a width of 3 at scale 0.1 rounds to 0 and
    // becomes 1.
    const auto size = [dScale](int n) { return std::max(1, RoundToInt(dScale * n)); };
    CRect dest(nLeft, nTop, nLeft + size(pSprite->GetWidth()), nTop + size(pSprite->GetHeight()));
    CRect src = cell;
    const CRect crop = pSprite->GetSourceRect();
    CImageShrinkData* pShrink = pSet->GetShrinkData();
    if (pSprite->HasSourceRect() && !pShrink) {
        // The crop is relative to the cell, so it is moved to the cell's place in the picture and
        // kept from reaching neighbouring cells.
        src = crop.Translated(cell.GetTopLeft()).GetIntersection(cell);
        const double dOwn = pSprite->GetZoom();
        // The crop's offset grows with the sprite's own zoom before the view's zoom applies: dX
        // 50, own zoom 2, crop.left 10 and view zoom 0.5 give 0.5 * (50 + 20) = 35.
        const int nCropLeft = RoundToInt(dZoom * (dX + dOwn * crop.left));
        const int nCropTop = RoundToInt(dZoom * (dY + dOwn * crop.top));
        dest = CRect(nCropLeft, nCropTop, nCropLeft + size(crop.GetWidth()), nCropTop + size(crop.GetHeight()));
    }
    // With shrink data the crop has not been applied above; it is handed over here together with
    // both rectangles.
    if (pShrink)
        pShrink->AdjustDrawRects(src, dest, crop, pSprite->HasFlags(RENDER_FLAG_MIRRORED), pSprite->GetRow(),
                                 pSprite->GetCol());
    const float fFactor = pSprite->IsDisabled() ? pSprite->GetAlphaFactor() : 1.0f;
    const HRESULT hr = DrawSpriteScaled(pSprite, dest, src, fFactor);
    // The label hangs on the sprite's uncropped top-left and is not scaled. A picture clipped away
    // entirely also counts as success, so its label is still tried.
    if (SUCCEEDED(hr)) DrawSpriteLabel(pSprite, nLeft, nTop);
    return hr;
}

HRESULT CRenderer::DrawSpriteScaled(CDDSprite* pSprite, CRect dest, CRect src, float fFactor)
{
    const bool bMirrored = pSprite->HasFlags(RENDER_FLAG_MIRRORED);
    // The mirror flag matters for the cut: when a quarter of a mirrored sprite hangs over the left
    // edge, it is the right quarter of the source that must go.
    if (!ClipScaledToScreen(dest, src, bMirrored)) return S_OK;
    return BltIBuf2FromSet(&dest, pSprite->GetImageSet(), &src, 0, fFactor, bMirrored);
}

HRESULT CRenderer::DrawSpriteLabel(CDDSprite* pSprite, int x, int y)
{
    CTextBlock* pLabel = pSprite->GetLabel();
    if (!pLabel) return S_OK;
    const int nOffsetX = pLabel->GetX(), nOffsetY = pLabel->GetY();
    // The label stores an offset from its sprite and is moved to the screen only for the drawing:
    // offset 5 on a sprite at 100 draws at 105. Without restoring it, the next drawing would start
    // from 105, and one frame may draw a label several times.
    pLabel->SetPosition(nOffsetX + x, nOffsetY + y);
    const HRESULT hr = DrawTextBlock(pLabel);
    pLabel->SetPosition(nOffsetX, nOffsetY);
    return hr;
}
