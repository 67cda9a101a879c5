// CGLRenderer: the 2D overlay of a 3D frame in an orthographic projection: sprites as textured
// quads (mini-map pictures turned with the view), texts as pixels, shapes as lines, the selection
// rectangle and a dragged order's line, the mini-map's view triangle and the dialogs.
#include "Math/Degrees.h"
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "Engine/DDBkgnd.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDLine.h"
#include "Engine/DDPolygon.h"
#include "Engine/DDRectangle.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "Graphics/Image.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// Red is the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. The top byte is ignored and
// alpha is always 1.
void SetColour(uint32_t nColour)
{
    glColor4f(float(nColour & 0xff) / 255.0f, float((nColour >> 8) & 0xff) / 255.0f,
              float((nColour >> 16) & 0xff) / 255.0f, 1.0f);
}

} // namespace

// Draws all 2D parts over a finished 3D frame, back to front: selection rectangle and order line,
// the render list, the view triangle, then the dialogs. The 3D pass's matrices must still be
// current on entry. The projection is pushed and popped again, but the modelview is overwritten,
// so whatever draws next must load its own.
void CGLRenderer::RenderOrthoInnerLoop(C3DScene& scene)
{
    const int nHeight = GetHeight();
    // Null for a scene that does not scroll; the parts for the mini-map, selection and order line
    // are then skipped.
    auto* pScroll = dynamic_cast<C3DScrollScene*>(&scene);
    // A dragged order's line: its two ground points on the screen through the 3D pass's matrices, still
    // current; not drawn when an end lies behind the eye.
    GLdouble aLine[2][3] = {};
    bool bOrderLine = false;
    if (pScroll != nullptr && pScroll->IsOrderLineShown()) {
        GLdouble model[16], projection[16];
        // These have to be read before the orthographic projection replaces them below.
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        bOrderLine = true;
        for (int i = 0; i < 2 && bOrderLine; ++i) {
            const CVec3f& v = i == 0 ? pScroll->GetOrderLineStart() : pScroll->GetOrderLineEnd();
            GLdouble* p = aLine[i];
            // The window coordinates already have y pointing up, so the line is later drawn
            // without the flip other shapes need. A depth outside 0 to 1 lies beyond the near or
            // far plane, and one such end drops the whole line.
            bOrderLine = gluProject(v.x, v.y, v.z, model, projection, viewport, &p[0], &p[1], &p[2]) == GL_TRUE &&
                         p[2] >= 0.0 && p[2] <= 1.0;
        }
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with y counted from the bottom, while the game's coordinates count
    // from the top. That is why drawing code here uses the height minus y.
    gluOrtho2D(0.0, GetWidth(), 0.0, nHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    // The rubber band (all zero: none) and the order line, under the panels.
    const CFloatRect r = pScroll != nullptr ? pScroll->GetSelectionRect() : CFloatRect();
    if (r.left != 0.0f || r.top != 0.0f || r.right != 0.0f || r.bottom != 0.0f) {
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.0f, 1.0f, 0.0f);
        glLineWidth(1.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(r.left, float(nHeight) - r.top);
        glVertex2f(r.right, float(nHeight) - r.top);
        glVertex2f(r.right, float(nHeight) - r.bottom);
        glVertex2f(r.left, float(nHeight) - r.bottom);
        glEnd();
        ++m_nDrawCalls;
    }
    if (bOrderLine) {
        glDisable(GL_TEXTURE_2D);
        glColor3f(1.0f, 0.0f, 0.0f);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        glVertex2d(aLine[0][0], aLine[0][1]);
        glVertex2d(aLine[1][0], aLine[1][1]);
        glEnd();
        glLineWidth(1.0f);
        ++m_nDrawCalls;
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    PROFILER_StartTimer("CGLRenderer::RenderOrthoInnerLoop", 0);
    m_bSpritePairsOn = m_bSharedDrawsOn && m_nTextureUnits >= 2;
    // Mini-map pictures turn with the view about the mini-map's centre, the point about which a click on the
    // mini-map is turned back (C3DScrollScene::ScreenToMiniMap): turned about its corner, the map would leave the
    // screen at a heading of half a turn, and clicks would land away from what they hit.
    const float fAngle = pScroll != nullptr ? scene.GetCameraOrientation().GetAngle() : 0.0f;
    const CPt2i origin = pScroll != nullptr ? pScroll->GetMiniMapRect().GetCenter() : CPt2i();
    const std::vector<CDDRenderObject*>& list = scene.GetRenderList();
    // The sprites copied into the mini-map's layer (filled as the frame began) show with it, just after the
    // mini-map's picture.
    const int nMiniMapPicture = pScroll != nullptr ? m_nMiniMapLayerPicture : -1;
    for (size_t i = 0; i < list.size(); ++i) {
        // The pending sprites, the map's picture among them, have to be drawn before the layer
        // covers them. This index is always reached, since a layer exists only if at least one
        // sprite after the picture was copied.
        if (nMiniMapPicture >= 0 && i == size_t(nMiniMapPicture) + 1) {
            EndSpriteRun();
            DrawMiniMapLayer(fAngle, origin);
        }
        // Already shown as part of the layer; drawing it again would also put it above later
        // objects.
        if (nMiniMapPicture >= 0 && m_miniMapLayered[i] != 0) continue;
        CDDRenderObject* pObject = list[i];
        if (!pObject->IsSprite()) {
            // Sprites are gathered into runs, so the run is closed before anything of another kind
            // is drawn. Otherwise sprites earlier in the list would appear over this object.
            EndSpriteRun();
            RenderObject(pObject, nullptr);
            continue;
        }
        auto* pSprite = static_cast<CDDSprite*>(pObject);
        // Both flags are needed to turn. FillMiniMapLayer uses the same pair, and the two tests
        // must agree or copied and single sprites would turn differently.
        const bool bTurns = pObject->HasFlags(RENDER_FLAG_SCREEN) && pObject->HasFlags(RENDER_FLAG_TURNS_WITH_VIEW);
        const float fTurn = bTurns ? fAngle : 0.0f;
        // A turned sprite shows no label.
        if (fTurn != 0.0f || pSprite->GetLabel() == nullptr) {
            AddSpriteToRun(pSprite, fTurn, origin);
            continue;
        }
        // The label has to come directly after its own quad and before the next sprite, so a
        // labelled sprite cannot wait in a run.
        EndSpriteRun();
        DrawSpriteQuad(pSprite, nullptr, 0.0f, origin);
    }
    // The last run is still pending after the loop and needs blending on, so it is drawn before
    // that is switched off.
    EndSpriteRun();
    PROFILER_StopTimer("CGLRenderer::RenderOrthoInnerLoop");
    glDisable(GL_BLEND);

    const CDDPolygon* pView = pScroll != nullptr ? pScroll->GetViewPolygon() : nullptr;
    // Only the first three points are used. Point 0 is opaque white and the other two are fully
    // clear, so the triangle fades out from its first corner.
    if (pView != nullptr && pView->GetPoints().GetCount() >= 3) {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glPushMatrix();
        glTranslatef(float(origin.x), float(nHeight - origin.y), 0.0f);
        glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 3; ++i) {
            // Relative to the turning centre, so only the sign of y changes: with the origin at
            // (74, 74), the point (74, 54) becomes (0, -20) and is drawn 20 units up.
            const CPt2i pt = pView->GetPoints().GetPoint(i) - origin;
            glColor4f(1.0f, 1.0f, 1.0f, i == 0 ? 1.0f : 0.0f);
            glVertex2f(float(pt.x), float(-pt.y));
        }
        glEnd();
        ++m_nDrawCalls;
        glPopMatrix();
        glDisable(GL_BLEND);
    }
    if (CDDDialog* pDialog = scene.GetDialog()) RenderDialog(pDialog);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Picks the drawing method by the object's flag. Whatever has none of the four flags is cast to a
// sprite, so a new kind of object needs its own branch before the last one.
void CGLRenderer::RenderObject(CDDRenderObject* pObject, const CDDDialog* pDialog)
{
    if (pObject->HasFlags(RENDER_FLAG_TEXT)) DrawTextBlockDirect(static_cast<CTextBlock*>(pObject));
    else if (pObject->HasFlags(RENDER_FLAG_LINE)) DrawLineObject(static_cast<const CDDLine*>(pObject));
    else if (pObject->HasFlags(RENDER_FLAG_RECTANGLE)) DrawRectObject(static_cast<const CDDRectangle*>(pObject));
    else if (pObject->HasFlags(RENDER_FLAG_POLYGON)) DrawPolygonObject(static_cast<const CDDPolygon*>(pObject));
    else DrawSpriteQuad(static_cast<CDDSprite*>(pObject), pDialog, 0.0f, CPt2i());
}

// Glyphs go straight into the frame buffer as pixels (DrawGlyph over a 3D frame).
void CGLRenderer::DrawTextBlockDirect(CTextBlock* pBlock)
{
    // OpenGL applies texturing to pixel rectangles as well, so with it left on the glyphs could
    // take their colour from the bound texture. It is switched on again afterwards whatever its
    // state was before.
    glDisable(GL_TEXTURE_2D);
    glPixelZoom(1.0f, 1.0f);
    DrawTextBlock(pBlock);
    glEnable(GL_TEXTURE_2D);
}

// Leaves texturing off, as the other shape methods do; DrawSpriteQuad, DrawMiniMapLayer and
// DrawDialogBackground switch it on for themselves.
void CGLRenderer::DrawLineObject(const CDDLine* pLine)
{
    const int nHeight = GetHeight();
    glDisable(GL_TEXTURE_2D);
    SetColour(pLine->GetColour());
    glBegin(GL_LINES);
    glVertex2i(pLine->GetStart().x, nHeight - pLine->GetStart().y);
    glVertex2i(pLine->GetEnd().x, nHeight - pLine->GetEnd().y);
    glEnd();
    ++m_nDrawCalls;
}

void CGLRenderer::DrawRectObject(const CDDRectangle* pRect)
{
    const int nHeight = GetHeight();
    const CRect& r = pRect->GetRectangle();
    glDisable(GL_TEXTURE_2D);
    SetColour(pRect->GetColour());
    glBegin(GL_LINES);
    // The first corner is repeated at the end so that sides i to i + 1 close the outline without a
    // special case for the fourth.
    const CPt2i corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    for (int i = 0; i < 4; ++i) {
        glVertex2i(corners[i].x, nHeight - corners[i].y);
        glVertex2i(corners[i + 1].x, nHeight - corners[i + 1].y);
    }
    glEnd();
    ++m_nDrawCalls;
}

void CGLRenderer::DrawPolygonObject(const CDDPolygon* pPolygon)
{
    const CPt2iArray& points = pPolygon->GetPoints();
    const int nCount = points.GetCount();
    if (nCount < 2) return;
    const int nHeight = GetHeight();
    glDisable(GL_TEXTURE_2D);
    SetColour(pPolygon->GetColour());
    glBegin(GL_LINES);
    for (int i = 0; i < nCount; ++i) {
        // The modulo joins the last point to the first: three points give the sides 0-1, 1-2 and
        // 2-0. Fewer than two points have no side and were turned away above.
        const CPt2i a = points.GetPoint(i), b = points.GetPoint((i + 1) % nCount);
        glVertex2i(a.x, nHeight - a.y);
        glVertex2i(b.x, nHeight - b.y);
    }
    glEnd();
    ++m_nDrawCalls;
}

// Finds the texture for a sprite's image set, making it on first use; 0 means there is nothing to
// draw. Textures are looked up by the set's ID in the map belonging to the dialog, with a null
// dialog standing for the scene itself. A nonzero result also proves that the set and its picture
// exist, which EmitSpriteTriangles depends on.
uint32_t CGLRenderer::SpriteTexture(const CDDSprite& sprite, const CDDDialog* pDialog)
{
    if (sprite.IsHidden()) return 0;
    const CDDImageSet* pSet = sprite.GetImageSet();
    const CMyImage* pPicture = pSet != nullptr ? pSet->GetImage() : nullptr;
    if (pPicture == nullptr || pPicture->GetWidth() <= 0 || pPicture->GetHeight() <= 0) return 0;
    int32_t nName = 0;
    CUIntMap* pMap = GetDialogTextureMap(pDialog, true);
    if (pMap != nullptr && pMap->Lookup(uint32_t(pSet->GetID()), nName)) return uint32_t(nName);
    return CreateImageSetTexture(pSet, pDialog, false);
}

// Emits six vertices and nothing else: the caller must have bound the texture and opened a
// GL_TRIANGLES block, so several sprites can share one block. The image set and picture are
// dereferenced unchecked, so SpriteTexture must have returned a name for this sprite first. The
// offsets are the turning centre for a turned quad and zero otherwise.
void CGLRenderer::EmitSpriteTriangles(const CDDSprite& sprite, float fOffsetX, float fOffsetY, int nUnit)
{
    const CDDImageSet& set = *sprite.GetImageSet();
    const CMyImage& picture = *set.GetImage();
    const int nHeight = GetHeight();
    const float fWidth = float(picture.GetWidth()), fPictureHeight = float(picture.GetHeight());
    // Column 2 of cells 32 wide in a picture 128 wide covers 0.5 to 0.75. The quad takes the
    // sprite's own size instead, so a sprite larger than its cell is stretched.
    const float u0 = float(sprite.GetCol() * set.GetCellWidth()) / fWidth;
    const float v0 = float(sprite.GetRow() * set.GetCellHeight()) / fPictureHeight;
    const float u1 = u0 + float(set.GetCellWidth()) / fWidth, v1 = v0 + float(set.GetCellHeight()) / fPictureHeight;
    float x0 = float(sprite.GetX()), x1 = x0 + float(sprite.GetWidth());
    // With a height of 600, a sprite at y 100 that is 32 tall spans 468 to 500 from the bottom.
    float y0 = float(nHeight - sprite.GetY() - sprite.GetHeight()), y1 = float(nHeight - sprite.GetY());
    x0 -= fOffsetX;
    x1 -= fOffsetX;
    y0 -= fOffsetY;
    y1 -= fOffsetY;
    // The strip's corners 0 1 2 3 as the triangles (0, 1, 2) and (2, 1, 3); the picture's top row is at v = 0.
    const float corners[6][4] = {{u0, v1, x0, y0}, {u1, v1, x1, y0}, {u0, v0, x0, y1},
                                 {u0, v0, x0, y1}, {u1, v1, x1, y0}, {u1, v0, x1, y1}};
    for (const auto& c : corners) {
        // The texture coordinate must precede its vertex, as glVertex2f takes whatever is current
        // for the unit at that moment.
        glMultiTexCoord2f(GLenum(GL_TEXTURE0 + nUnit), c[0], c[1]);
        glVertex2f(c[2], c[3]);
    }
}

// Draws one sprite at once, outside any run, followed by its label. The origin matters only when
// the angle is not zero, so callers without a turn can pass an empty point.
void CGLRenderer::DrawSpriteQuad(CDDSprite* pSprite, const CDDDialog* pDialog, float fAngle, const CPt2i& origin)
{
    const uint32_t nName = SpriteTexture(*pSprite, pDialog);
    if (nName == 0) return;
    glEnable(GL_TEXTURE_2D);
    BindTexture(nName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const bool bTurned = fAngle != 0.0f;
    const float fOriginX = float(origin.x), fOriginY = float(GetHeight() - origin.y);
    if (bTurned) {
        // The quad relative to the origin, turned about it.
        glPushMatrix();
        glTranslatef(fOriginX, fOriginY, 0.0f);
        glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
    }
    glBegin(GL_TRIANGLES);
    EmitSpriteTriangles(*pSprite, bTurned ? fOriginX : 0.0f, bTurned ? fOriginY : 0.0f);
    glEnd();
    ++m_nDrawCalls;
    if (bTurned) {
        glPopMatrix();
        // Left before the label, because text written as pixels would not follow the rotation.
        return;
    }
    if (CTextBlock* pLabel = pSprite->GetLabel()) {
        const int nLabelX = pLabel->GetX(), nLabelY = pLabel->GetY();
        // The label's position is relative to its sprite. A label at (2, 3) on a sprite at (100,
        // 50) is moved to (102, 53) for drawing and then put back; without that it would drift
        // further on every frame.
        pLabel->SetPosition(nLabelX + pSprite->GetX(), nLabelY + pSprite->GetY());
        DrawTextBlockDirect(pLabel);
        pLabel->SetPosition(nLabelX, nLabelY);
    }
}

void CGLRenderer::DrawDialogBackground(CDDDialog* pDialog)
{
    CDDBkgnd* pBackground = pDialog->GetBackground();
    if (pBackground == nullptr) return;
    uint32_t nName = 0;
    const auto it = m_dialogBackgroundTextures.find(pDialog);
    // Background textures are kept by dialog pointer and made on the first drawing.
    nName = it != m_dialogBackgroundTextures.end() ? it->second : CreateImageSetTexture(pBackground->GetImageSet(), pDialog, true);
    if (nName == 0) return;
    glEnable(GL_TEXTURE_2D);
    BindTexture(nName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const CRect& r = pDialog->GetRect();
    const int nHeight = GetHeight();
    glBegin(GL_TRIANGLE_STRIP);
    // The whole picture is stretched over the dialog's rectangle, whatever its own size. Its top
    // row, at v = 0, goes to the upper edge.
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(r.left, nHeight - r.bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(r.right, nHeight - r.bottom);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(r.left, nHeight - r.top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(r.right, nHeight - r.top);
    glEnd();
    ++m_nDrawCalls;
}

// A dialog over a 3D frame: its background, its objects, then its child. A full-screen dialog of
// the chain is drawn alone.
void CGLRenderer::RenderDialog(CDDDialog* pDialog)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CGLRenderer::Render(Dialog)\n");
    // The first full-screen child takes over, and its own call searches further down, so drawing
    // starts at the deepest full-screen dialog and skips all those above it.
    for (CDDDialog* pChild = pDialog->GetChild(); pChild != nullptr; pChild = pChild->GetChild())
        if (pChild->IsFullScreen()) {
            RenderDialog(pChild);
            return;
        }
    DrawDialogBackground(pDialog);
    // The list has to be built before it is read, so that it holds the dialog's current objects.
    pDialog->BuildRenderList();
    for (CDDRenderObject* pObject : pDialog->GetRenderList()) RenderObject(pObject, pDialog);
    // The child comes last so that it covers its parent. No dialog further down is full-screen at
    // this point, as the loop above would have returned.
    if (CDDDialog* pChild = pDialog->GetChild()) RenderDialog(pChild);
}
