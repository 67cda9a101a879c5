// CGLRenderer: the mini-map's layer: the turned screen sprites drawn over the mini-map's picture (the soldiers'
// dots) copied texel for texel on the CPU into one texture, shown as one quad turned with the view.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/DDImageSet.h"
#include "Engine/DDLine.h"
#include "Engine/DDPolygon.h"
#include "Engine/DDRectangle.h"
#include "Engine/DDSprite.h"
#include "Engine3D/3DScrollScene.h"
#include "Graphics/Image.h"
#include "Math/Degrees.h"
#include "OpenGL/GLRendererRules.h"

namespace {

// The layer reaches this far past the mini-map's picture on every side, for sprites that overhang its edge.
constexpr int MINIMAP_LAYER_MARGIN = 8;
// A larger mini-map keeps its sprites.
constexpr int MINIMAP_LAYER_SIDE_LIMIT = 1024;

// Edges are half-open, matching CRect's use here: rectangles that merely touch, such as 0 to 10
// beside 10 to 20, do not meet. FillMiniMapLayer relies on this to go on past objects that only
// border the layer.
bool GLR_RectsMeet(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The screen rectangle an object other than a sprite covers at the most; false when it cannot be told (text).
bool GLR_ShapeBounds(const CDDRenderObject& object, CRect& bounds)
{
    // The points are pixels that get drawn, so the far edge goes one past the larger one: a level
    // line from (3, 5) to (10, 5) gives 3 to 11 across and 5 to 6 down. Without the + 1 such a
    // line would have no height and could miss an area it crosses.
    const auto spanning = [&bounds](const CPt2i& a, const CPt2i& b) {
        bounds = CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    };
    if (object.HasFlags(RENDER_FLAG_LINE)) {
        const auto& line = static_cast<const CDDLine&>(object);
        spanning(line.GetStart(), line.GetEnd());
        return true;
    }
    if (object.HasFlags(RENDER_FLAG_RECTANGLE)) {
        // DrawRectObject puts lines on the right and bottom coordinates themselves, so they count
        // as covered pixels and go through spanning like a line's ends.
        const CRect& r = static_cast<const CDDRectangle&>(object).GetRectangle();
        spanning(r.GetTopLeft(), CPt2i(r.right, r.bottom));
        return true;
    }
    if (object.HasFlags(RENDER_FLAG_POLYGON)) {
        const CPt2iArray& points = static_cast<const CDDPolygon&>(object).GetPoints();
        // No points means nothing is drawn, which is a known extent and so still a true result;
        // false would make the caller end the layer.
        if (points.GetCount() == 0) {
            bounds = CRect();
            return true;
        }
        spanning(points.GetPoint(0), points.GetPoint(0));
        for (int i = 1; i < points.GetCount(); ++i) {
            const CPt2i pt = points.GetPoint(i);
            bounds = CRect(std::min(bounds.left, pt.x), std::min(bounds.top, pt.y), std::max(bounds.right, pt.x + 1),
                           std::max(bounds.bottom, pt.y + 1));
        }
        return true;
    }
    return false;
}

} // namespace

// Gives a CPU copy of a texture for CopyToMiniMapLayer, or null when its texels cannot be copied
// in place of blending. The texture is read back once per name, and a refusal is remembered too,
// since reading back every frame would stall the drawing. An entry therefore describes its texture
// only as long as the name keeps the same contents.
const CGLRenderer::SLayerPicture* CGLRenderer::LayerPicture(uint32_t nName, const CMyImage& picture)
{
    auto [it, bNew] = m_layerPictures.try_emplace(nName);
    SLayerPicture& entry = it->second;
    if (bNew) {
        // The texels as the texture holds them (decompressed), when the texture is the picture at its own size:
        // copied, they give the pixels a quad of the picture drawn at that size gives.
        BindTexture(nName);
        GLint nWidth = 0, nHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
        // A texture of another size than its picture was scaled, so cell positions counted in
        // picture pixels would land on the wrong texels. The entry then stays unusable.
        if (nWidth == picture.GetWidth() && nHeight == picture.GetHeight() && nWidth > 0 && nHeight > 0) {
            entry.nWidth = nWidth;
            entry.nHeight = nHeight;
            entry.texels.resize(size_t(nWidth) * size_t(nHeight));
            // Rows are packed without padding, as the buffer holds exactly width times height
            // texels and is later indexed by that width.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, entry.texels.data());
            // Only texels wholly opaque or wholly clear copy as the blend would draw them.
            entry.bUsable = std::all_of(entry.texels.begin(), entry.texels.end(), [](uint32_t n) {
                // Alpha is the top byte of the BGRA word. A single texel of 0x80FFFFFF gives 0x80
                // and rules out the whole picture, because it would need mixing with the map
                // beneath, which the layer does not hold.
                const uint32_t a = n >> 24;
                return a == 0 || a == 0xFF;
            });
        }
        if (!entry.bUsable) entry.texels.clear();
    }
    return entry.bUsable ? &entry : nullptr;
}

// Copies one sprite into m_miniMapLayerTexels and tells whether it did. Each test comes before the
// first write, so false leaves the layer as it was and the sprite can be drawn the ordinary way.
// FillMiniMapLayer must have set the area and sized the texels first, since the position is taken
// relative to that area.
bool CGLRenderer::CopyToMiniMapLayer(const CDDRenderObject& object)
{
    if (!object.IsSprite() || !object.HasFlags(RENDER_FLAG_SCREEN) || !object.HasFlags(RENDER_FLAG_TURNS_WITH_VIEW))
        return false;
    const auto& sprite = static_cast<const CDDSprite&>(object);
    const CRect& area = m_miniMapLayerArea;
    // The sprite has to lie wholly inside, because the copy below does no clipping and would write
    // outside its row or the buffer. A labelled sprite stays out, as its text shows while the view
    // is unturned and the layer carries no text.
    if (sprite.GetLabel() != nullptr || sprite.GetX() < area.left || sprite.GetY() < area.top ||
        sprite.GetX() + sprite.GetWidth() > area.right || sprite.GetY() + sprite.GetHeight() > area.bottom)
        return false;
    const CDDImageSet* pSet = sprite.GetImageSet();
    const uint32_t nName = SpriteTexture(sprite, nullptr);
    // SpriteTexture gives 0 for a hidden sprite or an absent or empty picture, so past this line
    // the set's image can be dereferenced.
    if (nName == 0 || pSet == nullptr) return false;
    const SLayerPicture* pPicture = LayerPicture(nName, *pSet->GetImage());
    // Drawn at the cell's own size, the cell inside the picture.
    const int nWidth = sprite.GetWidth(), nHeight = sprite.GetHeight();
    // The cell's corner in the picture: column 2 of cells 16 wide starts at texel 32, and the
    // picture must then be at least 48 wide. A sprite whose size differs from its cell would be
    // stretched by a quad, which a plain copy cannot do.
    const int x0 = sprite.GetCol() * pSet->GetCellWidth(), y0 = sprite.GetRow() * pSet->GetCellHeight();
    if (pPicture == nullptr || nWidth != pSet->GetCellWidth() || nHeight != pSet->GetCellHeight() || x0 < 0 ||
        y0 < 0 || x0 + nWidth > pPicture->nWidth || y0 + nHeight > pPicture->nHeight)
        return false;
    const size_t nLayerWidth = size_t(area.GetWidth());
    for (int y = 0; y < nHeight; ++y) {
        // Source and target have different row lengths, the picture's width and the layer's, so
        // both row starts are worked out anew for each y.
        const uint32_t* pFrom = pPicture->texels.data() + size_t(y0 + y) * size_t(pPicture->nWidth) + size_t(x0);
        uint32_t* pTo = m_miniMapLayerTexels.data() + size_t(sprite.GetY() - area.top + y) * nLayerWidth +
                        size_t(sprite.GetX() - area.left);
        // Clear texels are skipped so that sprites copied earlier show through, while opaque ones
        // replace what is there. Copying in list order thus gives the same overlaps as drawing in
        // list order.
        for (int x = 0; x < nWidth; ++x)
            if (pFrom[x] >> 24 != 0) pTo[x] = pFrom[x];
    }
    return true;
}

// Builds and uploads the layer for one frame and returns the index in the render list of the
// mini-map's picture, or -1 when there is no layer and every object is drawn by itself.
// m_miniMapLayered marks the list entries that were copied. RenderOrthoInnerLoop uses these
// indexes, so the list must not change between the two.
int CGLRenderer::FillMiniMapLayer(const C3DScrollScene& scene, float fAngle, const CPt2i& origin)
{
    const std::vector<CDDRenderObject*>& list = scene.GetRenderList();
    // Reset before any early return, so the marks match this list's length and none is left over
    // from an earlier frame.
    m_miniMapLayered.assign(list.size(), 0);
    if (!m_bSharedDrawsOn || !scene.HasMiniMap()) return -1;
    const int nPictureId = scene.GetMiniMapPictureId();
    const auto isPicture = [nPictureId](const CDDRenderObject* p) {
        return p->IsSprite() && !p->IsHidden() && p->GetID() == nPictureId && p->HasFlags(RENDER_FLAG_SCREEN) &&
               p->HasFlags(RENDER_FLAG_TURNS_WITH_VIEW);
    };
    const auto itPicture = std::find_if(list.begin(), list.end(), isPicture);
    if (itPicture == list.end()) return -1;
    const CRect& map = scene.GetMiniMapRect();
    const CRect area(map.left - MINIMAP_LAYER_MARGIN, map.top - MINIMAP_LAYER_MARGIN, map.right + MINIMAP_LAYER_MARGIN,
                     map.bottom + MINIMAP_LAYER_MARGIN);
    // The limit applies to the area with its margins: a map 1008 wide makes 1024 and is accepted,
    // one of 1009 is not.
    if (map.GetWidth() <= 0 || map.GetHeight() <= 0 || area.GetWidth() > MINIMAP_LAYER_SIDE_LIMIT ||
        area.GetHeight() > MINIMAP_LAYER_SIDE_LIMIT)
        return -1;
    m_miniMapLayerArea = area;
    // Zero is a fully clear texel, so places no sprite covers leave the map's picture visible.
    m_miniMapLayerTexels.assign(size_t(area.GetWidth()) * size_t(area.GetHeight()), 0u);

    // The layer shows at the picture's place in the list: an object drawn after the picture over the layer's
    // area, but not into it, ends the layer, so that what follows shows over it as before.
    const float fRadians = float(double(fAngle) * MATH_DEG_TO_RAD);
    float fReach = 0.0f;
    for (const CPt2i& corner : {area.GetTopLeft(), CPt2i(area.right, area.top), CPt2i(area.left, area.bottom),
                                CPt2i(area.right, area.bottom)})
        fReach = std::max(fReach, std::hypot(float(corner.x - origin.x), float(corner.y - origin.y)));
    // The farthest corner's distance serves for any heading. With an area 144 square about its
    // centre the corner is about 101.8 away, which gives 102 + 1 = 103 pixels to each side of the
    // origin.
    const int nReach = fRadians == 0.0f ? 0 : int(std::ceil(fReach)) + 1;
    const CRect turnedArea = fRadians == 0.0f ? area
                                              : CRect(origin.x - nReach, origin.y - nReach, origin.x + nReach,
                                                      origin.y + nReach);
    int nCopied = 0;
    for (auto it = itPicture + 1; it != list.end(); ++it) {
        const CDDRenderObject& object = **it;
        if (object.IsHidden()) continue;
        if (CopyToMiniMapLayer(object)) {
            m_miniMapLayered[size_t(it - list.begin())] = 1;
            ++nCopied;
            continue;
        }
        CRect bounds;
        // An object whose extent is unknown might cover the layer, so the layer ends here. The
        // entries after it stay unmarked and are drawn singly.
        if (!object.IsSprite() && !GLR_ShapeBounds(object, bounds)) break;
        if (object.IsSprite()) bounds = object.GetRect();
        // A sprite that turns with the view moves together with the layer, so the two are compared
        // unturned. Anything fixed to the screen is compared with the square that the layer can
        // sweep.
        const bool bTurned = object.IsSprite() && object.HasFlags(RENDER_FLAG_SCREEN) &&
                             object.HasFlags(RENDER_FLAG_TURNS_WITH_VIEW);
        if (GLR_RectsMeet(bounds, bTurned ? area : turnedArea)) break;
    }
    if (nCopied == 0) return -1;

    const int nTextureWidth = GLR_TextureSide(area.GetWidth()), nTextureHeight = GLR_TextureSide(area.GetHeight());
    // Storage is made again only when the needed side lengths change; otherwise the same texture
    // is refilled each frame.
    if (m_nMiniMapLayerTexture == 0 || m_nMiniMapLayerTextureWidth != nTextureWidth ||
        m_nMiniMapLayerTextureHeight != nTextureHeight) {
        if (m_nMiniMapLayerTexture == 0) {
            GLuint nName = 0;
            glGenTextures(1, &nName);
            m_nMiniMapLayerTexture = nName;
        }
        BindTexture(m_nMiniMapLayerTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nTextureWidth, nTextureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_nMiniMapLayerTextureWidth = nTextureWidth;
        m_nMiniMapLayerTextureHeight = nTextureHeight;
    }
    BindTexture(m_nMiniMapLayerTexture);
    // Tight rows, the store the renderer's other uploads leave behind them too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only the area's part of the texture is written. The rest holds no defined texels, which is
    // why DrawMiniMapLayer stops its texture coordinates at the area's edge.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, area.GetWidth(), area.GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE,
                    m_miniMapLayerTexels.data());
    return int(itPicture - list.begin());
}

// Draws the texture FillMiniMapLayer uploaded, so it may be called only in a frame where that
// returned an index. Blending must already be on, or the clear texels would overwrite the map.
void CGLRenderer::DrawMiniMapLayer(float fAngle, const CPt2i& origin)
{
    const CRect& area = m_miniMapLayerArea;
    const float fOriginX = float(origin.x), fOriginY = float(GetHeight() - origin.y);
    const bool bTurned = fAngle != 0.0f;
    glEnable(GL_TEXTURE_2D);
    BindTexture(m_nMiniMapLayerTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (bTurned) {
        glPushMatrix();
        glTranslatef(fOriginX, fOriginY, 0.0f);
        glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
    }
    // A turned quad is given relative to the origin, because the matrix turns about zero and then
    // moves it into place. With a height of 600, an area from 440 to 592 and the origin at y 516,
    // the quad spans 8 to 160 unturned, or -76 to 76 about 84.
    const float fOffsetX = bTurned ? fOriginX : 0.0f, fOffsetY = bTurned ? fOriginY : 0.0f;
    const float x0 = float(area.left) - fOffsetX, x1 = float(area.right) - fOffsetX;
    const float y0 = float(GetHeight() - area.bottom) - fOffsetY, y1 = float(GetHeight() - area.top) - fOffsetY;
    // An area 144 wide in a texture 256 wide ends at 0.5625.
    const float u1 = float(area.GetWidth()) / float(m_nMiniMapLayerTextureWidth);
    const float v1 = float(area.GetHeight()) / float(m_nMiniMapLayerTextureHeight);
    // The layer's top row is the texture's first.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, v1);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y0);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y1);
    glTexCoord2f(u1, 0.0f);
    glVertex2f(x1, y1);
    glEnd();
    ++m_nDrawCalls;
    if (bTurned) glPopMatrix();
}
