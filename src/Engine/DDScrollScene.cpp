// CDDScrollScene: a large field picture shown through a movable, zoomable view, with a mini-map.
#include "Engine/DDScrollScene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "System/Log.h"

namespace {

constexpr uint32_t MINIMAP_VIEW_COLOUR = 0xffffff;
// The view frame sits this many layers above the mini-map sprite, so it ranks over the picture it
// marks.
constexpr int MINIMAP_VIEW_LAYER_OFFSET = 100;
// Only decides when ScreenToField logs its warning; the conversion itself goes on and is done in
// wider integers.
constexpr int OVERFLOW_WARNING = 32768;

int ClampToInt(int64_t n)
{
    return static_cast<int>(std::clamp<int64_t>(n, INT_MIN, INT_MAX));
}

// trunc(v) kept inside the int range (NaN gives 0).
int TruncToInt(double v)
{
    // NaN is the one value unequal to itself. It has to be caught here, because clamp would let it
    // through and casting it to int is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

int FloorToInt(double v)
{
    return TruncToInt(std::floor(v));
}

// Moves [lo, hi) of the given size back inside [0, nLimit): past the far edge it ends there, else
// past the near edge it starts at 0.
void ClampSpan(int64_t lo, int64_t nSize, int nLimit, int32_t& nLow, int32_t& nHigh)
{
    // The size is kept and only the position moves: 900 with size 300 and limit 1000 would end at
    // 1200, so it becomes 700 to 1000. Both ends lie inside only if nSize is no larger than
    // nLimit.
    int64_t hi = lo + nSize;
    if (hi > nLimit) {
        hi = nLimit;
        lo = nLimit - nSize;
    } else if (lo < 0) {
        lo = 0;
        hi = nSize;
    }
    nLow = ClampToInt(lo);
    nHigh = ClampToInt(hi);
}

// The zoomed span around the centre c, clamped against 0 and nLimit.
void ZoomSpan(int c, int nSize, int nLimit, int32_t& nLow, int32_t& nHigh)
{
    // Too close to the near edge for half the size to fit: centre 100 with size 400 gives 0 to
    // 400. The far edge is not checked here, so the caller must pass an nSize no larger than
    // nLimit, as Zoom does.
    if (c < nSize / 2) {
        nLow = 0;
        nHigh = nSize;
        return;
    }
    nLow = c - nSize / 2;
    // Adding the size less its half keeps odd sizes exact: size 301 spans c - 150 to c + 151.
    nHigh = ClampToInt(int64_t(c) + nSize - nSize / 2);
    if (nHigh > nLimit) {
        nHigh = nLimit;
        nLow = nLimit - nSize;
    }
}

double Ratio(int nNumerator, int nDenominator)
{
    // An empty field or mini-map gives a ratio of 0 instead of infinity or NaN, so the coordinates
    // built on it stay finite.
    return nDenominator == 0 ? 0.0 : double(nNumerator) / double(nDenominator);
}

} // namespace

CDDScrollScene::CDDScrollScene() : CDDBackgroundScene(SCENE_TYPE_SCROLL) {}

CDDBkgnd* CDDScrollScene::NewBackground(const char* pszPath, const CRect& screenArea, int nPitch, int nFormat)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScrollScene::NewBackground\n");
    std::unique_ptr<CMyImage> pPicture = LoadPicture(pszPath);
    if (!pPicture) {
        LOG_Write(LOG_LEVEL_ERROR, "Failed to image from file %s.\n", pszPath ? pszPath : "");
        return nullptr;
    }
    auto pBackground = std::make_unique<CDDBkgnd>(std::move(pPicture));
    if (FAILED(pBackground->InitBuffer(screenArea, nPitch, nFormat))) return nullptr;
    // The scene's rectangles and zoom limits are set only once both the picture and the buffer
    // have succeeded, so an earlier return leaves them as they were.
    m_field = CRect(0, 0, pBackground->GetWidth(), pBackground->GetHeight());
    m_screenArea = screenArea;
    m_dLargestZoom = 1.0;
    // The larger ratio wins so that the view fits the field on both axes. With a screen of 800x600
    // and a field of 3200x1200 the ratios are 0.25 and 0.5; at 0.5 the view is 1600x1200, while
    // 0.25 would need a height of 2400.
    m_dSmallestZoom = std::max(Ratio(screenArea.GetWidth(), m_field.GetWidth()),
                               Ratio(screenArea.GetHeight(), m_field.GetHeight()));
    m_view = CRect(0, 0, screenArea.GetWidth(), screenArea.GetHeight());
    m_view.CenterOn(m_field.GetCenter());
    // Ownership moves to the base class here, so pBackground must not be used afterwards; the
    // returned pointer takes its place.
    CDDBkgnd* pResult = SetBackground(std::move(pBackground));
    pResult->UpdateBuffer(m_view);
    // NewMiniMap makes the same call, so the background and the mini-map can be created in either
    // order.
    UpdateMiniMapViewRect();
    return pResult;
}

CDDSprite* CDDScrollScene::NewFieldSprite1(int nSetID, int nID, int x, int y, int nLayer)
{
    return NewFieldSprite2(GetImageSet(nSetID), nID, x, y, nLayer);
}

CDDSprite* CDDScrollScene::NewFieldSprite1(CDDSprite* pParent, int nSetID, int nID, int dx, int dy, int nLayer)
{
    // The layer goes on unchanged: with a parent, -1 does not ask for the default band as it does
    // in NewFieldSprite2.
    CDDSprite* pSprite = NewSprite1(pParent, nSetID, nID, dx, dy, nLayer);
    if (pSprite) pSprite->AddFlags(RENDER_FLAG_FIELD);
    return pSprite;
}

CDDSprite* CDDScrollScene::NewFieldSprite2(CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    // The default layer grows with y, so a sprite lower on the field ranks above one behind it: y
    // 200 gives 16383 + 200 = 16583.
    const int nDefault = ClampToInt(int64_t(y) + SCROLL_FIELD_LAYER_BASE);
    CDDSprite* pSprite = NewSprite2(pSet, nID, x, y, nLayer == -1 ? nDefault : nLayer);
    if (pSprite) pSprite->AddFlags(RENDER_FLAG_FIELD);
    return pSprite;
}

CDDSprite* CDDScrollScene::NewScreenSprite1(CDDSprite* pParent, int nSetID, int nID, int x, int y, int nLayer)
{
    return NewScreenSprite2(pParent, GetImageSet(nSetID), nID, x, y, nLayer);
}

CDDSprite* CDDScrollScene::NewScreenSprite2(CDDSprite* pParent, CDDImageSet* pSet, int nID, int x, int y, int nLayer)
{
    CDDSprite* pSprite = nullptr;
    // Only a sprite without a parent gets the default layer for -1; with a parent the value is
    // handed on as it is.
    if (pParent)
        pSprite = NewSprite2(pParent, pSet, nID, x, y, nLayer);
    else
        pSprite = NewSprite2(pSet, nID, x, y, nLayer == -1 ? ClampToInt(int64_t(y) + SCROLL_SCREEN_LAYER_BASE) : nLayer);
    if (pSprite) pSprite->AddFlags(RENDER_FLAG_SCREEN);
    return pSprite;
}

CDDSprite* CDDScrollScene::NewScreenSprite3(CDDSprite* pParent, const char* pszPath, int nSetID, int nID, int nRows,
                                            int nColumns, int x, int y, int nLayer, bool bColourKey)
{
    CDDImageSet* pSet = NewImageSet(pszPath, nSetID, nRows, nColumns, nullptr, bColourKey);
    return pSet ? NewScreenSprite2(pParent, pSet, nID, x, y, nLayer) : nullptr;
}

bool CDDScrollScene::NewMiniMap(const char* pszMiniMapPath, const char* pszOverlayPath, int nMiniMapSetID,
                                int nOverlaySetID, int nMiniMapSpriteID, int nOverlaySpriteID, int nOverlayX,
                                int nOverlayY, const CRect& miniMap)
{
    CDDSprite* pMiniMap = NewScreenSprite3(nullptr, pszMiniMapPath, nMiniMapSetID, nMiniMapSpriteID, 1, 1,
                                           miniMap.left, miniMap.top, -1, false);
    if (!pMiniMap) return false;
    // The overlay's result is not checked, so the mini-map still counts as made when its overlay
    // could not be created.
    if (pszOverlayPath && *pszOverlayPath)
        NewScreenSprite3(nullptr, pszOverlayPath, nOverlaySetID, nOverlaySpriteID, 1, 1, nOverlayX, nOverlayY, -1, true);
    // The flag, the rectangle and the frame pointer must all be set before UpdateMiniMapViewRect
    // runs, since it returns early without the flag or the frame and places the frame from the
    // rectangle.
    m_bHasMiniMap = true;
    m_miniMapRect = miniMap;
    m_pMiniMapViewRect = NewRectangle(SCROLL_MINIMAP_VIEW_RECT_ID, CRect(), MINIMAP_VIEW_COLOUR,
                                      ClampToInt(int64_t(pMiniMap->GetLayer()) + MINIMAP_VIEW_LAYER_OFFSET));
    // The frame starts with an empty rectangle and stays hidden until UpdateMiniMapViewRect has
    // given it a real one and clears this flag.
    m_pMiniMapViewRect->AddFlags(RENDER_FLAG_HIDDEN);
    UpdateMiniMapViewRect();
    return true;
}

void CDDScrollScene::ClampViewAndRefresh()
{
    // The field starts at 0, so its right and bottom edges serve as the limits. Start and size are
    // passed by value, so the results can be written back into the same edges.
    ClampSpan(m_view.left, int64_t(m_view.right) - m_view.left, m_field.right, m_view.left, m_view.right);
    ClampSpan(m_view.top, int64_t(m_view.bottom) - m_view.top, m_field.bottom, m_view.top, m_view.bottom);
    if (CDDBkgnd* pBackground = GetBackground()) pBackground->UpdateBuffer(m_view);
    UpdateMiniMapViewRect();
}

void CDDScrollScene::Scroll(int dx, int dy)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScrollScene::Scroll(%d,%d)\n", dx, dy);
    // The size is measured before any edge moves, because the right and bottom edges are rebuilt
    // from it. A view of 100 to 900 scrolled by -300 becomes -200 to 600, and the clamp then
    // slides it to 0 to 800 without shrinking it.
    const int64_t nWidth = int64_t(m_view.right) - m_view.left, nHeight = int64_t(m_view.bottom) - m_view.top;
    m_view.left = ClampToInt(int64_t(m_view.left) + dx);
    m_view.right = ClampToInt(m_view.left + nWidth);
    m_view.top = ClampToInt(int64_t(m_view.top) + dy);
    m_view.bottom = ClampToInt(m_view.top + nHeight);
    ClampViewAndRefresh();
}

void CDDScrollScene::CenterOn(const CPt2i& pt)
{
    const int64_t nWidth = int64_t(m_view.right) - m_view.left, nHeight = int64_t(m_view.bottom) - m_view.top;
    // The view may hang over the field's edge at this point; ClampViewAndRefresh pushes it back,
    // so a point near a border ends up off centre.
    m_view.left = ClampToInt(pt.x - nWidth / 2);
    m_view.right = ClampToInt(m_view.left + nWidth);
    m_view.top = ClampToInt(pt.y - nHeight / 2);
    m_view.bottom = ClampToInt(m_view.top + nHeight);
    ClampViewAndRefresh();
}

void CDDScrollScene::CenterOnMiniMapPoint(const CPt2i& pt)
{
    // pt is relative to the mini-map while m_miniMapRect is in screen coordinates, so the map's
    // top-left is added for the test. The conversion to the field below needs the relative point
    // again.
    if (!m_miniMapRect.Contains(MiniMapToScreen(pt))) {
        LOG_Write(LOG_LEVEL_WARNING, "Error Centering field at mini map point:  Point given was not on mini map\n");
        return;
    }
    CenterOn(MiniMapToField(pt));
}

void CDDScrollScene::Zoom(double dDelta)
{
    // The upper limit is applied last and wins when the two cross: a field 640 wide on a screen
    // 800 wide has a smallest zoom of at least 1.25, yet the zoom becomes 1.0.
    m_dZoom = std::min(std::max(m_dZoom + dDelta, m_dSmallestZoom), m_dLargestZoom);
    // The zoom is a divisor below, and it can reach 0 when the screen area is empty; the view then
    // stays as it is.
    if (!(m_dZoom > 0.0)) return;
    // A smaller zoom shows more of the field: 800 / 0.5 = 1600 field pixels. The cap at the
    // field's size is what ZoomSpan relies on.
    const int nWidth = FloorToInt(std::min(std::floor(m_screenArea.GetWidth() / m_dZoom), double(m_field.GetWidth())));
    const int nHeight =
        FloorToInt(std::min(std::floor(m_screenArea.GetHeight() / m_dZoom), double(m_field.GetHeight())));
    // Both centres are taken from the old view before ZoomSpan overwrites its edges, so the zoom
    // holds the middle of the picture where the borders allow it.
    const int cx = ClampToInt((int64_t(m_view.left) + m_view.right) / 2);
    const int cy = ClampToInt((int64_t(m_view.top) + m_view.bottom) / 2);
    ZoomSpan(cx, nWidth, m_field.right, m_view.left, m_view.right);
    ZoomSpan(cy, nHeight, m_field.bottom, m_view.top, m_view.bottom);
    if (CDDBkgnd* pBackground = GetBackground()) pBackground->UpdateBuffer(m_view);
    UpdateMiniMapViewRect();
}

void CDDScrollScene::SetZoom(double dValue)
{
    // Only these exact values are special; any other one goes to Zoom and is clamped there. With
    // limits 1.0 and 0.5, -1 selects 0.75.
    if (dValue == -2.0)
        dValue = m_dLargestZoom;
    else if (dValue == -3.0)
        dValue = m_dSmallestZoom;
    else if (dValue == -1.0)
        dValue = (m_dLargestZoom + m_dSmallestZoom) / 2.0;
    if (dValue == m_dZoom) return;
    // Zoom takes a change, not a target, so the difference is passed.
    Zoom(dValue - m_dZoom);
}

CPt2i CDDScrollScene::ScreenToField(const CPt2i& pt) const
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScrollScene::ScreenToField(%d, %d)\n", pt.x, pt.y);
    if (std::abs(int64_t(pt.x)) >= OVERFLOW_WARNING || std::abs(int64_t(pt.y)) >= OVERFLOW_WARNING)
        LOG_Write(LOG_LEVEL_WARNING, "CDDScrollScene::ScreenToField:: danger of overflow!!\n");
    // 16.16 fixed point, wide enough that no point overflows; the same result as 32-bit unsigned
    // arithmetic wherever that one does not overflow.
    const auto axis = [](int p, int nArea, int nViewLow, int nViewHigh) {
        // The position becomes a fraction of the screen, scaled by 65536, and is then applied to
        // the view's span. For p 200 on a screen 800 wide with a view of 400 to 2000, q is 16384
        // and the result is 400 + 1600 / 4 = 800.
        const int64_t nAreaSize = std::llabs(int64_t(nArea));
        if (nAreaSize == 0) return nViewLow;
        const __int128 q = __int128(p) * 65536 / nAreaSize;
        const __int128 v = nViewLow + (((__int128(nViewHigh) - nViewLow) * q) >> 16);
        return ClampToInt(int64_t(std::clamp<__int128>(v, INT_MIN, INT_MAX)));
    };
    return CPt2i(axis(pt.x, m_screenArea.GetWidth(), m_view.left, m_view.right),
                 axis(pt.y, m_screenArea.GetHeight(), m_view.top, m_view.bottom));
}

CPt2i CDDScrollScene::FieldToMiniMap(const CPt2i& pt) const
{
    const int nMiniW = std::abs(m_miniMapRect.GetWidth()), nMiniH = std::abs(m_miniMapRect.GetHeight());
    const int nFieldW = std::abs(m_field.GetWidth()), nFieldH = std::abs(m_field.GetHeight());
    // The result is relative to the mini-map's top-left and loses its fraction: with a field 3200
    // wide and a map 200 wide, x 1000 gives 62.5 and so 62. MiniMapToField turns that into 992, so
    // a round trip is not exact.
    return CPt2i(TruncToInt(Ratio(nMiniW, nFieldW) * pt.x), TruncToInt(Ratio(nMiniH, nFieldH) * pt.y));
}

CPt2i CDDScrollScene::MiniMapToField(const CPt2i& pt) const
{
    const int nMiniW = std::abs(m_miniMapRect.GetWidth()), nMiniH = std::abs(m_miniMapRect.GetHeight());
    const int nFieldW = std::abs(m_field.GetWidth()), nFieldH = std::abs(m_field.GetHeight());
    return CPt2i(TruncToInt(Ratio(nFieldW, nMiniW) * pt.x), TruncToInt(Ratio(nFieldH, nMiniH) * pt.y));
}

void CDDScrollScene::UpdateMiniMapViewRect()
{
    if (!m_bHasMiniMap || !m_pMiniMapViewRect) return;
    const int nMiniW = std::abs(m_miniMapRect.GetWidth()), nMiniH = std::abs(m_miniMapRect.GetHeight());
    CRect rect;
    // With the view's left at 800 in a field 3200 wide, and a map 200 wide starting at 600, the
    // frame's left is 600 + 50 = 650.
    rect.left = ClampToInt(int64_t(FloorToInt(nMiniW * Ratio(m_view.left, m_field.right))) + m_miniMapRect.left);
    rect.top = ClampToInt(int64_t(FloorToInt(nMiniH * Ratio(m_view.top, m_field.bottom))) + m_miniMapRect.top);
    // The width comes from the view's width, not from its right edge, so rounding cannot make the
    // frame change size while the view scrolls.
    rect.right = ClampToInt(int64_t(rect.left) +
                            TruncToInt(Ratio(m_view.GetWidth(), std::abs(m_field.GetWidth())) * nMiniW));
    rect.bottom = ClampToInt(int64_t(rect.top) +
                             TruncToInt(Ratio(m_view.GetHeight(), std::abs(m_field.GetHeight())) * nMiniH));
    m_pMiniMapViewRect->SetRect(rect);
    m_pMiniMapViewRect->RemoveFlags(RENDER_FLAG_HIDDEN);
}

bool CDDScrollScene::ShouldList(const CDDRenderObject& object) const
{
    if (object.IsHidden() || object.HasFlags(RENDER_FLAG_POLYGON)) return false;
    // Field sprites and the view share field coordinates, so they can be compared directly.
    // Objects without the field flag skip this test and are listed wherever they are.
    if (object.HasFlags(RENDER_FLAG_FIELD)) return object.GetRect().IntersectsWith(m_view);
    return true;
}

CDDSprite* CDDScrollScene::GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency, const CIntList* pExcluded)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScrollScene::GetSpriteAtPoint(%d, %d, %s)\n", pt.x, pt.y,
              bIgnoreTransparency ? "true" : "false");
    return HitTest(pt, ScreenToField(pt), bIgnoreTransparency, pExcluded);
}
