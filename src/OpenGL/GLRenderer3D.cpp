// CGLRenderer: the native pass of 3D scenes: projection and camera, lights and fog, the mesh
// objects in draw order with display lists and frame blending, and the billboards.
#include "Math/Degrees.h"
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "Engine/DDDialog.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/CameraProjection.h"
#include "Graphics/Image.h"
#include "Math/Mat3f.h"
#include "OpenGL/GLRendererRules.h"
#include "Platform/Clock.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

constexpr GLenum TEXTURE_MAX_ANISOTROPY = 0x84FE;
constexpr double RADIANS_TO_DEGREES = 360.0 / (2.0 * 3.14159265358979323846);

// Material colours to GL: (red, green, blue) of the int 0x00BBGGRR over 255.
void ColourOf(int nColour, float fScale, float fAlpha, float out[4])
{
    const unsigned c = unsigned(nColour);
    out[0] = float(c & 0xff) / 255.0f * fScale;
    out[1] = float((c >> 8) & 0xff) / 255.0f * fScale;
    out[2] = float((c >> 16) & 0xff) / 255.0f * fScale;
    out[3] = fAlpha;
}

bool InRange(int n, size_t nCount)
{
    return n >= 0 && size_t(n) < nCount;
}

// Whether the face's indices fit the frame's vertices and normals and, given pTexCoords, those.
bool FaceFits(const CFace& face, const CFrameData& frame, const std::vector<CVec2f>* pTexCoords)
{
    for (int i = 0; i < 3; ++i) {
        if (!InRange(face.m_anVertex[i], frame.m_vertices.size()) || !InRange(face.m_anNormal[i], frame.m_normals.size()))
            return false;
        if (pTexCoords && !InRange(face.m_anTexCoord[i], pTexCoords->size())) return false;
    }
    return true;
}

// The faces of a group of one frame. Faces whose indices do not fit the frame are skipped: meshes
// built in code are drawn as safely as those read from files, which are checked when read.
void DrawGroupFaces(const CMesh& mesh, const CMesh::SFaceGroup& group, const CFrameData& frame, bool bTexCoords)
{
    const std::vector<CFace>& faces = mesh.GetFaces();
    const std::vector<CVec2f>& uv = mesh.GetTexCoords();
    glBegin(GL_TRIANGLES);
    for (int nFace : group.m_faces) {
        if (!InRange(nFace, faces.size())) continue;
        const CFace& face = faces[size_t(nFace)];
        if (!FaceFits(face, frame, bTexCoords ? &uv : nullptr)) continue;
        for (int i = 0; i < 3; ++i) {
            glNormal3fv(&frame.m_normals[size_t(face.m_anNormal[i])].x);
            if (bTexCoords) glTexCoord2fv(&uv[size_t(face.m_anTexCoord[i])].x);
            glVertex3fv(&frame.m_vertices[size_t(face.m_anVertex[i])].x);
        }
    }
    glEnd();
}

// Two frames blended: t of the current frame and 1 - t of the next.
void DrawGroupBlended(const CMesh& mesh, const CMesh::SFaceGroup& group, const CFrameData& current,
                      const CFrameData& next, float t, bool bTexCoords)
{
    const std::vector<CFace>& faces = mesh.GetFaces();
    const std::vector<CVec2f>& uv = mesh.GetTexCoords();
    glBegin(GL_TRIANGLES);
    for (int nFace : group.m_faces) {
        if (!InRange(nFace, faces.size())) continue;
        const CFace& face = faces[size_t(nFace)];
        const std::vector<CVec2f>* pTexCoords = bTexCoords ? &uv : nullptr;
        if (!FaceFits(face, current, pTexCoords) || !FaceFits(face, next, pTexCoords)) continue;
        for (int i = 0; i < 3; ++i) {
            const size_t n = size_t(face.m_anNormal[i]), v = size_t(face.m_anVertex[i]);
            const CVec3f normal = t * current.m_normals[n] + (1.0f - t) * next.m_normals[n];
            const CVec3f vertex = (1.0f - t) * next.m_vertices[v] + t * current.m_vertices[v];
            glNormal3f(normal.x, normal.y, normal.z);
            if (bTexCoords) glTexCoord2fv(&uv[size_t(face.m_anTexCoord[i])].x);
            glVertex3f(vertex.x, vertex.y, vertex.z);
        }
    }
    glEnd();
}

} // namespace

void CGLRenderer::Setup3DState()
{
    if (!HasContext()) return;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glRasterPos4f(0.0f, 0.0f, 0.0f, 1.0f);
    glPixelZoom(1.0f, 1.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glViewport(0, 0, GetWidth(), GetHeight());
}

CVec3f CGLRenderer::Unproject(const C3DScene* pScene, int x, int y, double dDepth) const
{
    if (pScene == nullptr) return CVec3f();
    return CCameraProjection(pScene->GetCamera(), m_dFieldOfView, GetWidth(), GetHeight()).Unproject(x, y, dDepth);
}

int CGLRenderer::GetMinFilter(int nCode)
{
    static const int s_filters[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
                                     GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    return nCode >= 0 && nCode < 6 ? s_filters[nCode] : -1;
}

void CGLRenderer::ExtractFrustum(CPlane3f planes[6]) const
{
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    float clip[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelview[col * 4 + k];
            clip[col * 4 + row] = sum;
        }
    // Row 4 plus and minus rows 1, 2 and 3: left, right, top, bottom, near, far.
    const int rows[6] = {0, 0, 1, 1, 2, 2};
    const float signs[6] = {1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
    for (int p = 0; p < 6; ++p) {
        float c[4];
        for (int i = 0; i < 4; ++i) c[i] = clip[i * 4 + 3] + signs[p] * clip[i * 4 + rows[p]];
        planes[p] = CPlane3f(CVec3f(c[0], c[1], c[2]), -c[3]);
        planes[p].Normalize();
    }
}

void CGLRenderer::SetLights(const C3DScene& scene, bool bBillboards)
{
    float colour[4], ambient[4];
    ColourOf(scene.GetLightColour(), 1.0f, 1.0f, colour);
    const float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const CVec3f& d = scene.GetLightDirection();
    const float meshLight[4] = {d.x, d.y, d.z, 0.0f}, billboardLight[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    const float fAmbient = bBillboards ? 0.8f : 0.4f;
    ColourOf(scene.GetLightColour(), fAmbient, fAmbient, ambient);
    glLightfv(GL_LIGHT0, GL_POSITION, bBillboards ? billboardLight : meshLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void CGLRenderer::SetFog(const C3DScene& scene)
{
    float colour[4];
    ColourOf(scene.GetFogColour(), 1.0f, 1.0f, colour);
    glFogfv(GL_FOG_COLOR, colour);
    switch (scene.GetFogMode()) {
    case 0:
    case 1:
        glFogi(GL_FOG_MODE, scene.GetFogMode() == 0 ? GL_EXP : GL_EXP2);
        glFogf(GL_FOG_DENSITY, scene.GetFogDensity());
        glHint(GL_FOG_HINT, GL_DONT_CARE);
        break;
    case 2:
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, scene.GetFogStart());
        glFogf(GL_FOG_END, scene.GetFogEnd());
        break;
    default: break;  // the colour only
    }
}

float CGLRenderer::GetAnisotropyDegree() const
{
    return GLR_AnisotropyDegree(m_bAnisotropicOn, m_fMaxAnisotropy, m_bSoftwareDriver);
}

void CGLRenderer::SetTextureParameters(int nMagFilter, int nMinFilter, int nWrap)
{
    // Set off too, so that a texture drawn while the option was on does not keep its filtering.
    if (m_bAnisotropyAvailable) glTexParameterf(GL_TEXTURE_2D, TEXTURE_MAX_ANISOTROPY, GetAnisotropyDegree());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nMagFilter == 0 ? GL_NEAREST : nMagFilter == 1 ? GL_LINEAR : -1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLR_DrawnMinFilter(GetMinFilter(nMinFilter), m_bSoftwareDriver));
    const GLint nWrapMode = nWrap == 0 ? GL_REPEAT : nWrap == 1 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, nWrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, nWrapMode);
    glGetError();
}

void CGLRenderer::SetMeshMaterial(const CMaterial& material)
{
    glMaterialfv(GL_FRONT, GL_SPECULAR, material.m_afSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, material.m_fShininess);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, material.m_afDiffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, material.m_afAmbient);
    glMaterialfv(GL_FRONT, GL_EMISSION, material.m_afEmission);
}

void CGLRenderer::CountMeshDraw(int nTextureId)
{
    ++m_nDrawCalls;
    m_meshDrawTextureIds.push_back(nTextureId);
}

void CGLRenderer::DrawMeshObject(const CMeshObject& object)
{
    if (!m_bMeshesOn || object.m_pMesh == nullptr) return;
    const CMesh& mesh = *object.m_pMesh;
    const CFrameData* pCurrent = mesh.GetFrame(object.m_nCurrentFrame);
    const CFrameData* pNext = mesh.GetFrame(object.m_nNextFrame);
    if (pCurrent == nullptr) return;
    const bool bBlended = object.m_nCurrentFrame != object.m_nNextFrame && pNext != nullptr;
    glPushMatrix();
    glTranslatef(object.m_vPosition.x, object.m_vPosition.y, object.m_vPosition.z);
    float fAngle = 0.0f;
    CVec3f axis;
    object.m_qRotation.ToAngleAxis(fAngle, axis);
    glRotatef(float(fAngle * RADIANS_TO_DEGREES), axis.x, axis.y, axis.z);
    if (object.m_fScale != 1.0f) {
        glScalef(object.m_fScale, object.m_fScale, object.m_fScale);
        glEnable(GL_NORMALIZE);
    }
    if (bBlended) glEnable(GL_NORMALIZE);
    const std::vector<CMaterial>& materials = mesh.GetMaterials();
    const std::vector<CMesh::SFaceGroup>& groups = mesh.GetFaceGroups();
    for (const CMesh::SFaceGroup& group : groups) {
        if (!InRange(group.m_nMaterial, materials.size())) continue;
        const CMaterial& material = materials[size_t(group.m_nMaterial)];
        uint32_t nName = 0;
        const bool bTextured = m_bMeshTexturesOn && material.m_nTextureId != -1 && GetTextureName(material.m_nTextureId, nName);
        if (bTextured) {
            glEnable(GL_TEXTURE_2D);
            BindTexture(nName);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            SetTextureParameters(material.m_nMagFilter, material.m_nMinFilter, material.m_nWrap);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glColor4fv(material.m_afColourFactor);
        // A mesh of one material is drawn with the object's own, so that blinking shows.
        const CMaterial& lighting = materials.size() == 1 ? object.m_material : material;
        SetMeshMaterial(lighting);
        // Every fragment of an opaque group has alpha 1: blending would give its own colour and the alpha test
        // would pass it, so both go off and the rasteriser neither reads the colour buffer back nor holds the
        // depth test until the fragment is coloured.
        const bool bOpaque = lighting.m_afDiffuse[3] >= 1.0f && material.m_afColourFactor[3] >= 1.0f &&
                             (!bTextured || m_opaqueTextureNames.contains(nName));
        if (bOpaque) {
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
        }
        const bool bTexCoords = bTextured && mesh.GetTexCoordCount() > 0;
        CountMeshDraw(bTextured ? material.m_nTextureId : -1);
        if (bBlended) {
            DrawGroupBlended(mesh, group, *pCurrent, *pNext, object.m_fFrameWeight, bTexCoords);
        } else if (object.m_bSorted && m_bDisplayListsOn && groups.size() == 1) {
            // One list per object id holds the one group; a mesh with several groups is drawn
            // directly rather than replaying its first group for all of them.
            const uint32_t nKey = uint32_t(object.m_nId);
            int32_t nList = 0;
            const auto itRevision = m_displayListRevisions.find(nKey);
            const bool bValid = m_displayLists.Lookup(nKey, nList) && itRevision != m_displayListRevisions.end() &&
                                itRevision->second == mesh.GetRevision() && glIsList(GLuint(nList));
            if (bValid) {
                glCallList(GLuint(nList));
            } else {
                if (nList != 0 && glIsList(GLuint(nList))) glDeleteLists(GLuint(nList), 1);
                nList = int32_t(glGenLists(1));
                m_displayLists.Set(nKey, nList);
                m_displayListRevisions[nKey] = mesh.GetRevision();
                // Compiled and drawn at once, so that the frame that compiles the list shows it too.
                glNewList(GLuint(nList), GL_COMPILE_AND_EXECUTE);
                DrawGroupFaces(mesh, group, *pCurrent, bTexCoords);
                glEndList();
            }
        } else {
            DrawGroupFaces(mesh, group, *pCurrent, bTexCoords);
        }
        if (bTextured) {
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_NORMALIZE);
        }
        if (bOpaque) {
            glEnable(GL_BLEND);
            glEnable(GL_ALPHA_TEST);
        }
    }
    glPopMatrix();
}

HRESULT CGLRenderer::Render3DScene(CDDScene* pScene)
{
    auto* p3D = dynamic_cast<C3DScene*>(pScene);
    if (p3D == nullptr || !HasContext()) {
        // A scene of a 3D type without 3D content shows an empty frame.
        m_nFrameTime = 0;
        if (HasContext()) Clear(0);
        return S_OK;
    }
    C3DScene& scene = *p3D;
    PROFILER_StartTimer("CGLRenderer::Render - Total", 0);
    const uint32_t nStart = PLAT_GetTickCount();
    m_nDrawCalls = 0;
    m_nBillboardDrawCalls = 0;
    m_meshDrawTextureIds.clear();
    const bool bScroll = scene.GetSceneType() == SCENE_TYPE_3D_SCROLL;
    const double dAspect = double(GetWidth()) / double(GetHeight() > 0 ? GetHeight() : 1);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_bPerspective) {
        gluPerspective(m_dFieldOfView, dAspect, CCameraProjection::NEAR_PLANE, CCameraProjection::FAR_PLANE);
    } else {
        const double v = m_dViewHeight, a = v * dAspect / 2.0;
        glOrtho(-a, a, -v / 2.0, v / 2.0, CCameraProjection::NEAR_PLANE, CCameraProjection::FAR_PLANE);
    }
    // The mini-map's layer is written into its texture before the frame draws anything: written once drawing of
    // the frame has been handed on (below), the texture would wait for that drawing to end.
    m_nMiniMapLayerPicture = -1;
    if (auto* pScroll = dynamic_cast<C3DScrollScene*>(&scene))
        m_nMiniMapLayerPicture =
            FillMiniMapLayer(*pScroll, scene.GetCameraOrientation().GetAngle(), pScroll->GetMiniMapRect().GetCenter());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    Clear(0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const C3DCamera& camera = scene.GetCamera();
    gluLookAt(camera.m_vEye.x, camera.m_vEye.y, camera.m_vEye.z, camera.m_vLookAt.x, camera.m_vLookAt.y,
              camera.m_vLookAt.z, camera.m_vUp.x, camera.m_vUp.y, camera.m_vUp.z);
    CPlane3f frustum[6];
    ExtractFrustum(frustum);

    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m_bFogOn) {
        SetFog(scene);
        glEnable(GL_FOG);
    }
    if (m_bLightingOn) {
        SetLights(scene, false);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }

    PROFILER_StartTimer("CGLRenderer::Render - DrawMeshes", 0);
    scene.BuildDrawLists(frustum);
    // Depth-tested and written, so that the batches may follow the objects drawn alone in any order.
    m_meshBatchEye = camera.m_vEye;
    for (CMeshObject* pObject : scene.GetDrawList())
        if (!QueueMeshObject(*pObject)) DrawMeshObject(*pObject);
    DrawMeshBatches();
    glDepthMask(GL_FALSE);
    for (CMeshObject* pObject : scene.GetSecondLayerDrawList()) DrawMeshObject(*pObject);
    PROFILER_StopTimer("CGLRenderer::Render - DrawMeshes");
    // The ground and the meshes are handed on to be drawn now: a rasteriser of its own threads draws them while
    // the billboards are gathered and placed, and draws the billboards while the overlay is. One that draws in this
    // thread gets the frame whole, and draws each tile of it at once.
    if (m_bFlushDrawsAlongside) glFlush();

    PROFILER_StartTimer("CGLRenderer::Render-BillboardsTotal", 0);
    PROFILER_StartTimer("CGLRenderer::Render-BillboardsSorting", 0);
    scene.BuildVisibleInstanceList(frustum);
    // Alpha-tested and depth-written, so that the batches may come in any order; sorted by heading,
    // each batch draws its instances back to front (their soft edges blend over those behind).
    if (m_bBillboardSortByHeading) scene.SortVisibleBillboardsByHeading();
    else scene.SortVisibleBillboards();
    glDepthMask(GL_TRUE);
    glAlphaFunc(GL_GREATER, 0.25f);
    PROFILER_StopTimer("CGLRenderer::Render-BillboardsSorting");
    if (m_bLightingOn) SetLights(scene, true);
    const float fHeading = bScroll ? scene.GetCameraOrientation().GetAngle() : 0.0f;
    DrawBillboards(scene.GetVisibleInstances(), fHeading);
    PROFILER_StopTimer("CGLRenderer::Render-BillboardsTotal");
    if (m_bFlushDrawsAlongside) glFlush();

    glDepthMask(GL_FALSE);
    for (GLenum nCap : {GL_BLEND, GL_LIGHT0, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_DEPTH_TEST}) glDisable(nCap);

    PROFILER_StartTimer("CGLRenderer::Render - Ortho", 0);
    RenderOrthoInnerLoop(scene);
    PROFILER_StopTimer("CGLRenderer::Render - Ortho");
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    // Depth writes stay on between frames, so that the next clear reaches the depth buffer.
    glDepthMask(GL_TRUE);
    m_nFrameTime = int(PLAT_GetTickCount() - nStart);
    PROFILER_StopTimer("CGLRenderer::Render - Total");
    return S_OK;
}

bool CGLRenderer::CreateBillboardTextures(CBillboard* pSheet, const CMyImage& picture)
{
    if (pSheet == nullptr || picture.IsEmpty() || !HasContext()) return false;
    const int nTiles = pSheet->GetTileCount();
    std::vector<CRect> sources(static_cast<size_t>(nTiles));
    std::vector<CPt2i> sizes(static_cast<size_t>(nTiles));
    for (int n = 0; n < nTiles; ++n) {
        const CFloatRect uv = pSheet->GetTextureRect(n);
        // The tile's pixels: its texture rectangle in the picture, y counted from the picture's top.
        const int x0 = int(std::floor(std::min(uv.left, uv.right) * float(picture.GetWidth()) + 0.5f));
        const int x1 = int(std::floor(std::max(uv.left, uv.right) * float(picture.GetWidth()) + 0.5f));
        const int y0 = int(std::floor(std::min(uv.top, uv.bottom) * float(picture.GetHeight()) + 0.5f));
        const int y1 = int(std::floor(std::max(uv.top, uv.bottom) * float(picture.GetHeight()) + 0.5f));
        sources[size_t(n)] = CRect(std::clamp(x0, 0, picture.GetWidth()), std::clamp(y0, 0, picture.GetHeight()),
                                   std::clamp(x1, 0, picture.GetWidth()), std::clamp(y1, 0, picture.GetHeight()));
        sizes[size_t(n)] = CPt2i(std::max(1, sources[size_t(n)].GetWidth()), std::max(1, sources[size_t(n)].GetHeight()));
        ForgetTextureId(pSheet->m_nFirstTile + n);
    }
    std::vector<SGLPagePlace> places;
    std::vector<CPt2i> pageSizes;
    GLR_PackPages(sizes, std::min(BILLBOARD_PAGE_SIDE, GetTextureSideLimit()), BILLBOARD_PAGE_GUTTER, places, pageSizes);
    for (size_t nPage = 0; nPage < pageSizes.size(); ++nPage) {
        const CPt2i side = pageSizes[nPage];
        CMyImage page;
        if (FAILED(page.Create(side.y, side.x, side.x * 4, IMAGE_FORMAT_BGRA32))) return false;
        int nKey = -1;
        for (int n = 0; n < nTiles; ++n) {
            const SGLPagePlace& place = places[size_t(n)];
            const CRect& source = sources[size_t(n)];
            if (place.nPage != int(nPage)) continue;
            if (nKey < 0) nKey = pSheet->m_nFirstTile + n;
            if (source.GetWidth() > 0 && source.GetHeight() > 0)
                picture.Draw2To(page, CRect(place.x, place.y, place.x + source.GetWidth(), place.y + source.GetHeight()),
                                source, DRAW_STYLE_COPY, nullptr);
        }
        uint32_t nName = 0;
        if (FAILED(UploadTexture(page, nKey)) || !GetTextureName(nKey, nName)) return false;
        int nShared = 0;
        for (int n = 0; n < nTiles; ++n) {
            const SGLPagePlace& place = places[size_t(n)];
            if (place.nPage != int(nPage)) continue;
            const int nId = pSheet->m_nFirstTile + n;
            m_textureNames.Set(uint32_t(nId), int32_t(nName));
            m_billboardPageOfTile[nId] = nName;
            ++nShared;
            // The tile's top row is its first row on the page (the smaller v): the quad's upper edge takes it.
            const CPt2i size = sizes[size_t(n)];
            const CRect whole(place.x, place.y, place.x + size.x, place.y + size.y);
            const CRect drawn = GLR_DrawnPart(page.GetPixels(), page.GetPitch(), whole, BILLBOARD_DRAWN_MARGIN);
            if (drawn != whole)
                m_billboardDrawnParts[nId] = CFloatRect(
                    float(drawn.left - whole.left) / float(size.x), float(drawn.top - whole.top) / float(size.y),
                    float(drawn.right - whole.left) / float(size.x), float(drawn.bottom - whole.top) / float(size.y));
            pSheet->SetTextureRect(n, CFloatRect(float(place.x) / float(side.x), float(place.y) / float(side.y),
                                                 float(place.x + size.x) / float(side.x),
                                                 float(place.y + size.y) / float(side.y)));
        }
        m_billboardPageRefs[nName] = nShared;
    }
    return true;
}
