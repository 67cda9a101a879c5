// C3DScrollScene: the 3D battlefield scene: a camera that hovers over the terrain along a heading
// at a pitch and zoom, picking of ground points and billboard instances with screen rays, the
// mini-map with the view triangle, screen objects, terrain creation and the meshes that dress it.
#pragma once

#include <memory>
#include <vector>

#include "Engine3D/3DScene.h"
#include "Math/FloatRect.h"
#include "Math/Rect.h"

class CAltitudeMap;
class CDDImageSet;
class CDDPolygon;
class CDetailTextureObj;
class CIntToStrMap;
class CRenderer;
class CSkyBoxInfo;
class CWaterBox;

class C3DScrollScene : public C3DScene {
public:
    struct SRay {
        CVec3f m_vOrigin;
        CVec3f m_vDirection;  // not normalised
    };

    // The layer of screen objects above the 3D view.
    static constexpr int SCREEN_LAYER = 0x5fff;
    // The id of the view triangle's polygon.
    static constexpr int VIEW_POLYGON_ID = 0x7ffffffe;

    // The renderer gives the screen size and field of view for picking and loads textures; null
    // stands for a 1024 x 768 screen with a 45 degree view and no textures.
    explicit C3DScrollScene(CRenderer* pRenderer);
    ~C3DScrollScene() override;

    // Camera.
    // Height above sea level of the camera over a field point: the altitude there, plus the base
    // height, less the zoom steps.
    float GetCameraHeight(const CPt2i& pt, int nZoom) const;
    void RefreshCamera();
    void SetHeading(const COrientation& heading);
    // The pitch is held between the preset's limits; the mini-map view stays as it was.
    void PitchBy(float fDelta);
    void ZoomBy(int nDelta);
    // With bKeepView the ground position moves so that the look-at point stays put.
    void SetZoom(int nZoom, bool bKeepView);
    // With bRotated the delta is turned so that screen directions follow the view.
    void Scroll(const CPt2i& delta, bool bRotated);
    // Places the camera so that it looks at the field point (the altitude map's ground there).
    void CentreOnPoint(const CPt2i& target);
    void CentreOnScreenPoint(const CPt2i& screenPt);
    // A point relative to the mini-map's top-left; one outside the mini-map is logged and ignored.
    void CentreOnMiniMapPoint(const CPt2i& pt);
    // Free (true) or standard limits of zoom, pitch and margin; the current values stay.
    void SetCameraPreset(bool bFree);
    void SetAltitudeMap(CAltitudeMap* pMap) { m_pAltitudeMap = pMap; }
    // The ground's altitude at a field point; 0 without an altitude map.
    float GetAltitudeAt(const CPt2i& pt) const;

    // Picking.
    SRay ScreenToRay(const CPt2i& screenPt) const;
    // The object's faces (frame 0, placed like the object is drawn) hit by the ray in front of
    // its origin: the nearest hit point.
    bool RayHitsObject(const SRay& ray, const CMeshObject* pObject, CVec3f& point) const;
    bool RayHitsBillboard(const SRay& ray, const CBillboardInst* pInstance, CVec3f& point) const;
    // The field point under a screen point: on a ground object (unless bPlaneOnly), else on the
    // plane y = 0; held inside the field rectangle.
    CPt2i PickGroundPoint(const CPt2i& screenPt, bool bPlaneOnly) const;
    // The visible instance of the first map nearest the eye under the screen point; null if none.
    CBillboardInst* PickBillboardInst(const CPt2i& screenPt) const;
    void SetSelectionRect(float fLeft, float fTop, float fRight, float fBottom);
    CFloatRect GetSelectionRect() const { return m_selectionRect; }
    // Left, right, top and bottom planes through the eye and the selection rectangle's corners.
    void GetSelectionPlanes(CPlane3f planes[4]) const;

    // Mini-map and screen objects.
    bool NewMiniMap(const char* pszPicture, const char* pszOverlay, int nPictureSetId, int nOverlaySetId,
                    int nPictureSpriteId, int nOverlaySpriteId, int nOverlayX, int nOverlayY, const CRect* pRect);
    // Field sizes of zero give (0, 0) rather than a division by zero.
    CPt2i FieldToMiniMap(const CPt2i& pt) const;
    CPt2i MiniMapToField(const CPt2i& pt) const;
    CPt2i MiniMapToScreen(const CPt2i& pt) const;
    CPt2i ScreenToMiniMap(const CPt2i& screenPt, bool bRotated) const;
    void RefreshMiniMapView();
    // A layer of -1 asks for y + SCREEN_LAYER.
    CDDSprite* NewScreenSprite1(int nSetId, int nId, int x, int y, int nLayer);
    CDDCmb* NewScreenCmb1(CDDImageSet* pSet, int nId, int x, int y, int nLayer);
    // A screen sprite with a text label at the label position (relative to the sprite); a layer of
    // -1 asks for y.
    CDDSprite* NewScreenLabelSprite(CDDImageSet* pSet, int nId, const char16_t* pszText, int nFont, int x, int y,
                                    int nLayer, const CPt2i& labelPos);

    // Terrain. The meshes of a mesh or mesh-list file (".mmf") or of one Wavefront file become ground
    // objects; the textures of the map are loaded under their key plus the texture id offset.
    bool NewBackground(const char* pszPath, const CIntToStrMap& textures, int nMeshIdOffset, int nObjectIdOffset,
                       int nTextureIdOffset);
    bool NewBackground(const char* pszPath, const char* pszTexture, int nMeshIdOffset, int nObjectIdOffset,
                       int nTextureIdOffset);
    // Moves the meshes into the scene, one sorted ground object each, and fixes the field
    // rectangle and the terrain's top and bottom from their frame-0 vertices.
    void CreateTerrainObjects(CMeshList& meshes, const CIntToStrMap& textures, int nMeshIdOffset,
                              int nObjectIdOffset, int nTextureIdOffset);

    // Terrain dressing.
    // Dark vertical bands from the terrain's four borders down to height 0.
    void BuildTerrainSkirts(int nMeshIdBase, int nObjectIdBase, const CMeshList* pTerrain);
    // A band of two triangles per point step; null without points.
    CMesh* BuildStripMesh(const std::vector<CVec3f>& points, int nMeshId);
    void BuildWaterMesh(const CWaterBox* pBox, CMeshObject* pObject);
    // A mesh of the ground faces under the decal's rectangle, textured across it; the object is
    // placed at the offset (the vertices are in world coordinates).
    void BuildDecalMesh(const CDetailTextureObj* pDecal, CMeshObject* pObject, const CVec3f& offset);
    CMeshObject* BuildSkyBox(const CSkyBoxInfo* pInfo, int nMeshId, int nObjectId, int nTextureIdBase,
                             const char* pszFolder);
    // Splits the floor (height -10) of a sky box BuildSkyBox built: the part under the field rectangle, which the
    // ground covers when no part of it lies below the floor, becomes a mesh and object of their own (the ids given,
    // the floor's material), which ShowSkyFloorUnderField shows only while the eye is not over the field; the box
    // keeps the floor round the field (up to four strips). The floor's texture lies as before. Returns the new
    // object; null (nothing changed) when the box is not BuildSkyBox's, the floor has no part under the field,
    // the ground dips below the floor, or an id is taken.
    CMeshObject* SplitSkyBoxFloor(CMeshObject* pBox, int nMeshId, int nObjectId);
    // Shows the sky box's floor under the field only where the eye may see it: from outside the field, or from
    // below the ground. Run by PrepareForRendering, each frame.
    void ShowSkyFloorUnderField();
    void PrepareForRendering() override;

    // State read by the renderer and the battle mode.
    int GetZoom() const { return m_nZoom; }
    // The current preset's zoom limits.
    float GetZoomMax() const { return m_fZoomMax; }
    float GetZoomMin() const { return m_fZoomMin; }
    // The order line on the ground, from start to end (scene points); both at the origin hide it.
    void SetOrderLine(const CVec3f& vStart, const CVec3f& vEnd)
    {
        m_vOrderLineStart = vStart;
        m_vOrderLineEnd = vEnd;
    }
    const CVec3f& GetOrderLineStart() const { return m_vOrderLineStart; }
    const CVec3f& GetOrderLineEnd() const { return m_vOrderLineEnd; }
    bool IsOrderLineShown() const { return m_vOrderLineStart != m_vOrderLineEnd; }
    float GetPitch() const { return m_fPitch; }
    const CPt2i& GetCameraPosition() const { return m_cameraPosition; }
    void SetCameraPosition(const CPt2i& pt) { m_cameraPosition = pt; }
    const CRect& GetFieldRect() const { return m_fieldRect; }
    const CRect& GetMiniMapRect() const { return m_miniMapRect; }
    bool HasMiniMap() const { return m_bHasMiniMap; }
    // The sprite id of the mini-map's picture (-1: none).
    int GetMiniMapPictureId() const { return m_nMiniMapPictureId; }
    CDDPolygon* GetViewPolygon() const { return m_pViewPolygon.get(); }
    bool IsViewConeShown() const { return m_bViewConeShown; }
    void SetViewConeShown(bool bShown) { m_bViewConeShown = bShown; }
    bool IsFreeCamera() const { return m_bFreeCamera; }
    float GetTerrainTop() const { return m_fTerrainTop; }
    float GetTerrainBottom() const { return m_fTerrainBottom; }

private:
    CRect GetCameraBounds() const;
    double GetFieldOfView() const;
    int GetScreenWidth() const;
    int GetScreenHeight() const;
    bool LoadTexture(const char* pszPath, int nTextureId) const;

    bool m_bViewConeShown = true;
    bool m_bFreeCamera = false;
    float m_fZoomMax = 95.0f;
    float m_fZoomMin = 80.0f;
    float m_fPitchMax = 25.0f;
    float m_fPitchMin = 12.0f;
    float m_fMargin = 1000.0f;
    float m_fPresetValue = 500.0f;
    CRenderer* m_pRenderer;
    bool m_bHasMiniMap = false;
    CRect m_miniMapRect;
    int m_nMiniMapPictureId = -1;
    CRect m_fieldRect;
    std::unique_ptr<CDDPolygon> m_pViewPolygon;
    CAltitudeMap* m_pAltitudeMap = nullptr;
    // The battle mode sets the zoom before use; until then it is the standard preset's nearest.
    int m_nZoom = 80;
    CPt2i m_cameraPosition;
    float m_fPitch = 18.5f;
    float m_fBaseHeight = 3500.0f;
    float m_fHeightPerZoomStep = 35.0f;
    float m_fTerrainTop = 0.0f;
    float m_fTerrainBottom = 0.0f;
    // The sky box's floor under the field (-1: none).
    int m_nSkyFloorObjectId = -1;
    CFloatRect m_selectionRect;
    CVec3f m_vOrderLineStart{0.0f, 0.0f, 0.0f};
    CVec3f m_vOrderLineEnd{0.0f, 0.0f, 0.0f};
};
