// C3DScrollScene: the mini-map and its view triangle, screen objects, and the terrain's meshes.
#include "Engine3D/3DScrollScene.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "DataStructures/IntToStrMap.h"
#include "Engine/DDPolygon.h"
#include "Engine/DDSprite.h"
#include "Engine/Renderer.h"
#include "Math/Degrees.h"
#include "Math/Geometry.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Ties together three coordinate systems: the field, the mini-map measured from its own top left
// corner, and the screen. The mini-map is set up once with its rectangle and view polygon; after
// that the conversions read the two rectangles, and the view triangle is redrawn from the camera
// position, zoom and heading. Loading terrain moves the meshes into the scene, makes a ground
// object for each and replaces the field rectangle, on which the conversions depend. Screen
// sprites and buttons are ordinary ones with the screen flag added.
CPt2iList MakePoints(std::initializer_list<CPt2i> points)
{
    CPt2iList list;
    for (const CPt2i& pt : points) list.push_back(pt);
    return list;
}

} // namespace

// Needs the picture and its rectangle; the overlay is optional. The mini-map counts as present
// only once the picture's sprite exists, otherwise false is returned.
bool C3DScrollScene::NewMiniMap(const char* pszPicture, const char* pszOverlay, int nPictureSetId, int nOverlaySetId,
                                int nPictureSpriteId, int nOverlaySpriteId, int nOverlayX, int nOverlayY,
                                const CRect* pRect)
{
    if (!pszPicture || !pRect) return false;
    CDDSprite* pPicture = NewSprite3(pszPicture, nPictureSetId, nPictureSpriteId, 1, 1, pRect->left, pRect->top,
                                     pRect->top + SCREEN_LAYER, false);
    if (pPicture) pPicture->AddFlags(RENDER_FLAG_SCREEN);
    if (pszOverlay && *pszOverlay) {
        CDDSprite* pOverlay = NewSprite3(pszOverlay, nOverlaySetId, nOverlaySpriteId, 1, 1, nOverlayX, nOverlayY,
                                         nOverlayY + SCREEN_LAYER, true);
        if (pOverlay) pOverlay->AddFlags(RENDER_FLAG_SCREEN);
    }
    if (!pPicture) return false;
    pPicture->AddFlags(RENDER_FLAG_TURNS_WITH_VIEW);
    m_bHasMiniMap = true;
    // Set before RefreshMiniMapView runs, since that places the triangle by this rectangle.
    m_miniMapRect = *pRect;
    m_nMiniMapPictureId = pPicture->GetID();
    // The renderer draws the view triangle itself; the scene keeps it out of its render list.
    m_pViewPolygon = std::make_unique<CDDPolygon>();
    m_pViewPolygon->SetID(VIEW_POLYGON_ID);
    // Starts as four equal points, which cover no area. The layer, 100 above the picture, is kept
    // by later refreshes.
    m_pViewPolygon->Set(MakePoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}}), 0xffffff, pPicture->GetLayer() + 100);
    m_pViewPolygon->AddFlags(RENDER_FLAG_HIDDEN);
    RefreshMiniMapView();
    return true;
}

// The result is measured from the mini-map's top left corner and cut to whole pixels. On a field
// of 0 .. 4000 and a map 200 wide, x = 1000 gives 50. A field without width or height gives a
// default point instead of a division by zero.
CPt2i C3DScrollScene::FieldToMiniMap(const CPt2i& pt) const
{
    const double dFieldWidth = std::abs(double(m_fieldRect.right) - m_fieldRect.left);
    const double dFieldHeight = std::abs(double(m_fieldRect.bottom) - m_fieldRect.top);
    if (dFieldWidth == 0.0 || dFieldHeight == 0.0) return CPt2i();
    const double dMapWidth = std::abs(double(m_miniMapRect.right) - m_miniMapRect.left);
    const double dMapHeight = std::abs(double(m_miniMapRect.bottom) - m_miniMapRect.top);
    return CPt2i(int((double(pt.x) - m_fieldRect.left) * dMapWidth / dFieldWidth),
                 int((double(pt.y) - m_fieldRect.top) * dMapHeight / dFieldHeight));
}

// Inverse of FieldToMiniMap up to its rounding. With the same sizes, 50 gives 1000, but so does
// field x = 1019 after a trip there and back, since 50.95 was cut to 50. A map without area gives
// the field's top left corner.
CPt2i C3DScrollScene::MiniMapToField(const CPt2i& pt) const
{
    const double dMapWidth = std::abs(double(m_miniMapRect.right) - m_miniMapRect.left);
    const double dMapHeight = std::abs(double(m_miniMapRect.bottom) - m_miniMapRect.top);
    if (dMapWidth == 0.0 || dMapHeight == 0.0) return CPt2i(m_fieldRect.left, m_fieldRect.top);
    const double dFieldWidth = std::abs(double(m_fieldRect.right) - m_fieldRect.left);
    const double dFieldHeight = std::abs(double(m_fieldRect.bottom) - m_fieldRect.top);
    return CPt2i(MATH_Round(pt.x * dFieldWidth / dMapWidth) + m_fieldRect.left,
                 MATH_Round(pt.y * dFieldHeight / dMapHeight) + m_fieldRect.top);
}

CPt2i C3DScrollScene::MiniMapToScreen(const CPt2i& pt) const
{
    return pt + m_miniMapRect.GetTopLeft();
}

// Gives a point measured from the map's top left corner. When the map is drawn turned with the
// view, the turn is undone first.
CPt2i C3DScrollScene::ScreenToMiniMap(const CPt2i& screenPt, bool bRotated) const
{
    if (!bRotated) return screenPt - m_miniMapRect.GetTopLeft();
    const CPt2i centre = m_miniMapRect.GetCenter();
    // The picture turns about its centre, so the point is taken relative to it, turned back by the
    // heading, then moved to the corner's origin.
    CPt2i d = screenPt - centre;
    d.Rotate(-(double(m_heading.GetAngle()) * MATH_DEG_TO_RAD), true);
    return centre + d - m_miniMapRect.GetTopLeft();
}

// Takes a point measured from the map's top left corner, hence the shift before the test against
// the screen rectangle. A point off the map is logged and the view stays where it is.
void C3DScrollScene::CentreOnMiniMapPoint(const CPt2i& pt)
{
    if (!m_miniMapRect.Contains(pt + m_miniMapRect.GetTopLeft())) {
        LOG_Write(LOG_LEVEL_WARNING, "Error Centering field at mini map point:  Point given was not on mini map\n");
        return;
    }
    CentreOnPoint(MiniMapToField(pt));
}

// Redraws the triangle with its tip at the camera's position on the map. Does nothing until
// NewMiniMap has made the polygon.
void C3DScrollScene::RefreshMiniMapView()
{
    if (!m_pViewPolygon) return;
    const CPt2i c = MiniMapToScreen(FieldToMiniMap(m_cameraPosition));
    // Zooming in shrinks the triangle: zoom 0 gives 1.25 and zoom 100 gives 0.75, for which the
    // far corners are (6, -9) and (-6, -9) before turning.
    const float s = float(100 - m_nZoom) * 0.005f + 0.75f;
    CPt2i p1(MATH_RoundF(8.0f * s), MATH_RoundF(-12.5f * s)), p2(MATH_RoundF(-8.0f * s), MATH_RoundF(-12.5f * s));
    const double dHeading = double(m_heading.GetAngle()) * MATH_DEG_TO_RAD;
    p1.Rotate(dHeading, false);
    p2.Rotate(dHeading, false);
    // Set takes the layer along with the points, so the current one is read and handed back.
    const int nLayer = m_pViewPolygon->GetLayer();
    if (m_bViewConeShown) m_pViewPolygon->Set(MakePoints({c, c + p1, c + p2}), 0xffffffff, nLayer);
    else m_pViewPolygon->Set(MakePoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}}), 0xffffffff, nLayer);
}

// A layer of -1 means one taken from y, so a sprite lower on the screen gets a higher layer: y =
// 40 gives SCREEN_LAYER + 40.
CDDSprite* C3DScrollScene::NewScreenSprite1(int nSetId, int nId, int x, int y, int nLayer)
{
    CDDSprite* pSprite = NewSprite1(nSetId, nId, x, y, nLayer == -1 ? y + SCREEN_LAYER : nLayer);
    if (pSprite) pSprite->AddFlags(RENDER_FLAG_SCREEN);
    return pSprite;
}

// Chooses the layer as NewScreenSprite1 does; null is passed on when no button was made.
CDDCmb* C3DScrollScene::NewScreenCmb1(CDDImageSet* pSet, int nId, int x, int y, int nLayer)
{
    CDDCmb* pButton = NewCmb1(pSet, nId, x, y, nLayer == -1 ? y + SCREEN_LAYER : nLayer);
    if (pButton) pButton->AddFlags(RENDER_FLAG_SCREEN);
    return pButton;
}

CDDSprite* C3DScrollScene::NewScreenLabelSprite(CDDImageSet* pSet, int nId, const char16_t* pszText, int nFont, int x,
                                                int y, int nLayer, const CPt2i& labelPos)
{
    CDDSprite* pSprite = NewPortraitSprite(pSet, nId, pszText, nFont, x, y, nLayer == -1 ? y : nLayer, labelPos);
    if (pSprite) pSprite->AddFlags(RENDER_FLAG_SCREEN);
    return pSprite;
}

bool C3DScrollScene::NewBackground(const char* pszPath, const char* pszTexture, int nMeshIdOffset, int nObjectIdOffset,
                                   int nTextureIdOffset)
{
    CIntToStrMap textures;
    // Key 0 matches the texture number that the single-mesh path below gives its material.
    textures.Set(0, pszTexture);
    return NewBackground(pszPath, textures, nMeshIdOffset, nObjectIdOffset, nTextureIdOffset);
}

// Reads either a list of meshes or a single frame file, chosen by the path's ending. Each failure
// returns before the scene is touched, so the old terrain and field stay as they were.
bool C3DScrollScene::NewBackground(const char* pszPath, const CIntToStrMap& textures, int nMeshIdOffset,
                                   int nObjectIdOffset, int nTextureIdOffset)
{
    LOG_Write(LOG_LEVEL_ERROR, "entering C3DScrollScene::NewBackground\n");
    LOG_Write(LOG_LEVEL_ERROR, "creating mesh\n");
    if (!pszPath) return false;
    CMeshList meshes(true);
    const size_t nLength = std::strlen(pszPath);
    // The length test keeps the comparison from starting before the path's first character. The
    // match is case-sensitive, so "MMF" takes the other branch.
    if (nLength >= 3 && std::strcmp(pszPath + nLength - 3, "mmf") == 0) {
        CFile file;
        if (!file.Open(pszPath, "rb")) {
            LOG_Write(LOG_LEVEL_ERROR, "C3DScrollScene::NewBackground - Unable to find or open the file: %s\n", pszPath);
            return false;
        }
        if (!meshes.Read(file)) return false;
    } else {
        auto pMesh = std::make_unique<CMesh>();
        // Mesh id and texture are both 0, so after the offsets are added they become the offsets
        // themselves.
        pMesh->SetId(0);
        pMesh->InitFrames(1);
        if (!pMesh->LoadFrame(pszPath, 0)) return false;
        pMesh->SetMaterialTexture(0, 0);
        meshes.Append(std::move(pMesh));
    }
    CreateTerrainObjects(meshes, textures, nMeshIdOffset, nObjectIdOffset, nTextureIdOffset);
    return true;
}

// Moves the meshes out of the given list into the scene's, shifting ids and texture numbers by the
// offsets so they don't collide with others. The extent is gathered from these meshes alone, so a
// further call replaces the field rather than widening it.
void C3DScrollScene::CreateTerrainObjects(CMeshList& meshes, const CIntToStrMap& textures, int nMeshIdOffset,
                                          int nObjectIdOffset, int nTextureIdOffset)
{
    LOG_Write(LOG_LEVEL_ERROR, "creating textures\n");
    for (const auto& [nKey, name] : textures) LoadTexture(name.c_str(), nKey + nTextureIdOffset);
    // Starts inverted, so the first mesh with vertices sets all four sides.
    CRect field(INT_MAX, INT_MAX, -0x7fffffff, -0x7fffffff);
    float fTop = -3.4028235e38f, fBottom = 3.4028235e38f;
    bool bAny = false;
    for (std::unique_ptr<CMesh>& pOwned : meshes.TakeAll()) {
        // Read before the shift, because the object id is built from the unshifted mesh id. Id 3
        // with offsets 100 and 500 gives mesh 103 and object 503.
        const int d = pOwned->GetId(), f = pOwned->GetMaterialTexture(0);
        pOwned->SetId(d + nMeshIdOffset);
        pOwned->SetMaterialTexture(f + nTextureIdOffset, 0);
        // Ownership passes to the scene here; pOwned is empty afterwards, so the returned pointer
        // is used from now on.
        CMesh* pMesh = GetMeshes().Append(std::move(pOwned));
        if (CMeshObject* pObject = NewObject(d + nObjectIdOffset, pMesh->GetId(), true, false)) {
            pObject->m_bSorted = true;
            pObject->m_bGround = true;
            pObject->m_pMesh = pMesh;
        }
        const CFrameData* pFrame = pMesh->GetFrame(0);
        // A mesh without vertices keeps its object but has no say in the field's extent.
        if (!pFrame || pFrame->m_vertices.empty()) continue;
        CVec3f vMin, vMax;
        MATH_GetBoundingBox(pFrame->GetVertexCount(), pFrame->m_vertices.data(), vMin, vMax);
        fTop = std::max(fTop, vMax.y);
        fBottom = std::min(fBottom, vMin.y);
        // The field lies in the ground plane: x gives left and right, z gives top and bottom.
        field.left = std::min(field.left, MATH_RoundF(vMin.x));
        field.top = std::min(field.top, MATH_RoundF(vMin.z));
        field.right = std::max(field.right, MATH_RoundF(vMax.x));
        field.bottom = std::max(field.bottom, MATH_RoundF(vMax.z));
        bAny = true;
    }
    // Terrain without vertices leaves an empty field at the origin rather than an inverted one.
    m_fieldRect = bAny ? field : CRect();
    m_fTerrainTop = bAny ? fTop : 0.0f;
    m_fTerrainBottom = bAny ? fBottom : 0.0f;
    LOG_Write(LOG_LEVEL_ERROR, "exiting newbackground");
}
