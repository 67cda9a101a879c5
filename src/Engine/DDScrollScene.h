// CDDScrollScene: a large field picture shown through a movable, zoomable view, with a mini-map.
#pragma once

#include "Engine/DDBackgroundScene.h"

// Default layer bands: field sprites from y + 0x3fff, screen sprites (and the blend) from 0x5fff.
constexpr int SCROLL_FIELD_LAYER_BASE = 0x3fff;
constexpr int SCROLL_SCREEN_LAYER_BASE = 0x5fff;
// Id of the rectangle that marks the view on the mini-map.
constexpr int SCROLL_MINIMAP_VIEW_RECT_ID = 0x7ffffffe;

class CDDScrollScene : public CDDBackgroundScene {
public:
    CDDScrollScene();
    ~CDDScrollScene() override = default;

    // Loads the field picture and makes the view buffer over the screen area (pitch and format of
    // the buffer); the view starts centred on the field. Null when the picture or buffer fails.
    CDDBkgnd* NewBackground(const char* pszPath, const CRect& screenArea, int nPitch, int nFormat);

    // Sprites on the field (flag 0x2; layer -1 = y + 0x3fff) and fixed on the screen (flag 0x10;
    // layer -1 = y + 0x5fff).
    CDDSprite* NewFieldSprite1(int nSetID, int nID, int x, int y, int nLayer);
    CDDSprite* NewFieldSprite1(CDDSprite* pParent, int nSetID, int nID, int dx, int dy, int nLayer);
    CDDSprite* NewFieldSprite2(CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDSprite* NewScreenSprite1(CDDSprite* pParent, int nSetID, int nID, int x, int y, int nLayer);
    CDDSprite* NewScreenSprite2(CDDSprite* pParent, CDDImageSet* pSet, int nID, int x, int y, int nLayer);
    CDDSprite* NewScreenSprite3(CDDSprite* pParent, const char* pszPath, int nSetID, int nID, int nRows,
                                int nColumns, int x, int y, int nLayer, bool bColourKey);
    // The mini-map picture at the rectangle's top-left, an optional overlay picture (empty path:
    // none) and the view rectangle on it. False when the mini-map sprite is not made.
    bool NewMiniMap(const char* pszMiniMapPath, const char* pszOverlayPath, int nMiniMapSetID, int nOverlaySetID,
                    int nMiniMapSpriteID, int nOverlaySpriteID, int nOverlayX, int nOverlayY, const CRect& miniMap);

    void Scroll(int dx, int dy);
    void CenterOn(const CPt2i& pt);
    // pt relative to the mini-map's top-left; a point off the mini-map is logged and ignored.
    void CenterOnMiniMapPoint(const CPt2i& pt);
    void Zoom(double dDelta);
    // -2 the largest zoom, -3 the smallest, -1 their mean.
    void SetZoom(double dValue);

    // pt relative to the screen area's top-left.
    CPt2i ScreenToField(const CPt2i& pt) const;
    CPt2i FieldToMiniMap(const CPt2i& pt) const;
    CPt2i MiniMapToField(const CPt2i& pt) const;
    CPt2i ScreenToMiniMap(const CPt2i& pt) const { return pt - m_miniMapRect.GetTopLeft(); }
    CPt2i MiniMapToScreen(const CPt2i& pt) const { return pt + m_miniMapRect.GetTopLeft(); }

    // Field sprites are tested with the point turned into field coordinates, others with pt.
    CDDSprite* GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency, const CIntList* pExcluded) override;
    CDDSprite* GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency)
    {
        return GetSpriteAtPoint(pt, bIgnoreTransparency, nullptr);
    }

    uint32_t GetBlendColour() const { return m_nBlendColour; }
    float GetBlendFactor() const { return m_fBlendFactor; }
    void SetBlend(uint32_t nColour, float fFactor)
    {
        m_nBlendColour = nColour;
        m_fBlendFactor = fFactor;
    }
    const CRect& GetView() const { return m_view; }
    const CRect& GetField() const { return m_field; }
    const CRect& GetScreenArea() const { return m_screenArea; }
    const CRect& GetMiniMapRect() const { return m_miniMapRect; }
    CDDRectangle* GetMiniMapViewRect() const { return m_pMiniMapViewRect; }
    bool HasMiniMap() const { return m_bHasMiniMap; }
    double GetZoom() const { return m_dZoom; }
    double GetSmallestZoom() const { return m_dSmallestZoom; }
    double GetLargestZoom() const { return m_dLargestZoom; }

protected:
    // Field objects only when they overlap the view; polygons never.
    bool ShouldList(const CDDRenderObject& object) const override;

private:
    // Keeps the view inside the field, refills the buffer and moves the mini-map frame.
    void ClampViewAndRefresh();
    void UpdateMiniMapViewRect();

    uint32_t m_nBlendColour = 0;
    float m_fBlendFactor = 0.0f;
    CDDRectangle* m_pMiniMapViewRect = nullptr;
    CRect m_miniMapRect;
    CRect m_view;
    CRect m_field;
    CRect m_screenArea;
    bool m_bHasMiniMap = false;
    double m_dZoom = 1.0;
    double m_dSmallestZoom = 1.0;
    double m_dLargestZoom = 1.0;
};
