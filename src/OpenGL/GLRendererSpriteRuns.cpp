// CGLRenderer: the overlay's sprites gathered into runs, one begin/end per texture or pair of textures (the
// second on the second texture unit, each sprite's colour choosing its unit), without changing which sprite shows
// on top where two cover the same pixel.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include <algorithm>

#include "Engine/DDSprite.h"

namespace {

// The occupancy grid's cell side, in pixels.
constexpr int SPRITE_CELL = 8;
// The most pixels of a sprite drawn in a pair of runs on a software rasteriser (the minimap's dots, small buttons).
constexpr int SPRITE_PAIR_AREA_LIMIT = 32 * 32;

// The second unit shows its texture where the primary alpha is 0 and passes the first unit's on where it is 1.
void SpriteRunChooseByAlpha()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_INTERPOLATE);
    const GLenum sources[3][2] = {
        {GL_SOURCE0_RGB, GL_SOURCE0_ALPHA}, {GL_SOURCE1_RGB, GL_SOURCE1_ALPHA}, {GL_SOURCE2_RGB, GL_SOURCE2_ALPHA}};
    const GLenum operands[3][2] = {
        {GL_OPERAND0_RGB, GL_OPERAND0_ALPHA}, {GL_OPERAND1_RGB, GL_OPERAND1_ALPHA}, {GL_OPERAND2_RGB, GL_OPERAND2_ALPHA}};
    const GLint values[3] = {GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR};
    for (int i = 0; i < 3; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, sources[i][0], values[i]);
        glTexEnvi(GL_TEXTURE_ENV, sources[i][1], values[i]);
        glTexEnvi(GL_TEXTURE_ENV, operands[i][0], i == 2 ? GL_SRC_ALPHA : GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, operands[i][1], GL_SRC_ALPHA);
    }
}

} // namespace

void CGLRenderer::SpriteCells(const CDDSprite& sprite, int& nLeft, int& nTop, int& nRight, int& nBottom) const
{
    // A pixel around the rectangle: quads that share no cell share no pixel. Cells beyond the grid fold
    // onto its border, which only makes sprites there seem to meet more often.
    const auto column = [this](int x) { return std::clamp(x / SPRITE_CELL, 0, m_nSpriteGridColumns - 1); };
    const auto row = [this](int y) { return std::clamp(y / SPRITE_CELL, 0, m_nSpriteGridRows - 1); };
    nLeft = column(sprite.GetX() - 1);
    nRight = column(sprite.GetX() + sprite.GetWidth() + 1);
    nTop = row(sprite.GetY() - 1);
    nBottom = row(sprite.GetY() + sprite.GetHeight() + 1);
}

void CGLRenderer::AddSpriteToRun(CDDSprite* pSprite, float fAngle, const CPt2i& origin)
{
    // A pair of runs samples both pictures over every pixel of both: on a software rasteriser that costs more
    // than a draw of its own for any sprite larger than a few dots.
    const bool bAlone =
        m_bSpritePairsOn && m_bSoftwareDriver && pSprite->GetWidth() * pSprite->GetHeight() > SPRITE_PAIR_AREA_LIMIT;
    if (bAlone) EndSpriteRun();
    GatherSprite(pSprite, fAngle, origin);
    if (bAlone) EndSpriteRun();
}

void CGLRenderer::GatherSprite(CDDSprite* pSprite, float fAngle, const CPt2i& origin)
{
    const uint32_t nName = SpriteTexture(*pSprite, nullptr);
    if (nName == 0) return;
    const bool bTurned = fAngle != 0.0f;
    // Turned and plain sprites overlap differently on screen than in the list's coordinates.
    if (!m_spriteRunEntries.empty() && bTurned != m_bSpriteRunTurned) EndSpriteRun();
    const int nColumns = std::max(1, GetWidth() / SPRITE_CELL + 1), nRows = std::max(1, GetHeight() / SPRITE_CELL + 1);
    if (nColumns != m_nSpriteGridColumns || nRows != m_nSpriteGridRows) {
        m_nSpriteGridColumns = nColumns;
        m_nSpriteGridRows = nRows;
        m_spriteCellStamps.assign(size_t(nColumns) * size_t(nRows), 0);
        m_spriteCellRuns.assign(m_spriteCellStamps.size(), 0);
        m_spriteCellEntries.assign(m_spriteCellStamps.size(), 0);
    }
    m_bSpriteRunTurned = bTurned;
    m_fSpriteRunAngle = fAngle;
    m_spriteRunOrigin = origin;

    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    SpriteCells(*pSprite, nLeft, nTop, nRight, nBottom);
    const auto found = std::find(m_spriteRunTextures.begin(), m_spriteRunTextures.end(), nName);
    int nRun = int(found - m_spriteRunTextures.begin());
    const int nLastRun = int(m_spriteRunTextures.size()) - 1;
    if (found != m_spriteRunTextures.end() && SpriteRunDraw(nRun) != SpriteRunDraw(nLastRun)) {
        // Joining an earlier draw draws the sprite before the later draws' sprites: only where it meets none.
        bool bMeets = false;
        for (int y = nTop; y <= nBottom && !bMeets; ++y)
            for (int x = nLeft; x <= nRight && !bMeets; ++x) {
                const size_t nCell = size_t(y) * size_t(m_nSpriteGridColumns) + size_t(x);
                bMeets = m_spriteCellStamps[nCell] == m_nSpriteStamp &&
                         SpriteRunDraw(m_spriteCellRuns[nCell]) > SpriteRunDraw(nRun);
            }
        if (bMeets) {
            EndSpriteRun();
            m_bSpriteRunTurned = bTurned;
            m_fSpriteRunAngle = fAngle;
            m_spriteRunOrigin = origin;
            nRun = 0;
            m_spriteRunTextures.push_back(nName);
        }
    } else if (found == m_spriteRunTextures.end()) {
        m_spriteRunTextures.push_back(nName);
    }
    // An opaque sprite drawn alike just before, with nothing gathered over it since, would only cover its own
    // pixels again with the same colours: the minimap's dots of soldiers standing close often meet so.
    const int nEntry = int(m_spriteRunEntries.size());
    if (SpriteRunHoldsTwin(*pSprite, nName, nEntry, nLeft, nTop, nRight, nBottom)) return;
    for (int y = nTop; y <= nBottom; ++y)
        for (int x = nLeft; x <= nRight; ++x) {
            const size_t nCell = size_t(y) * size_t(m_nSpriteGridColumns) + size_t(x);
            if (m_spriteCellStamps[nCell] != m_nSpriteStamp) {
                m_spriteCellStamps[nCell] = m_nSpriteStamp;
                m_spriteCellRuns[nCell] = nRun;
            } else {
                m_spriteCellRuns[nCell] = std::max(m_spriteCellRuns[nCell], nRun);
            }
            m_spriteCellEntries[nCell] = nEntry;
        }
    m_spriteRunEntries.push_back({pSprite, nRun});
}

bool CGLRenderer::SpriteRunHoldsTwin(const CDDSprite& sprite, uint32_t nName, int nEntry, int nLeft, int nTop,
                                     int nRight, int nBottom)
{
    if (!m_opaqueTextureNames.contains(nName)) return false;
    // The twin's cells (the same as the sprite's) marked last by the twin itself: no sprite gathered since covers
    // any of its pixels, so none would show under the sprite drawn again.
    const auto untouchedSince = [&](int nTwin) {
        for (int y = nTop; y <= nBottom; ++y)
            for (int x = nLeft; x <= nRight; ++x) {
                const size_t nCell = size_t(y) * size_t(m_nSpriteGridColumns) + size_t(x);
                if (m_spriteCellStamps[nCell] != m_nSpriteStamp || m_spriteCellEntries[nCell] != nTwin) return false;
            }
        return true;
    };
    // Open addressing over a table of fixed size, its slots valid for the current gathering's stamp; a full
    // neighbourhood only lets a twin be drawn.
    const uint32_t key[7] = {nName,
                             uint32_t(sprite.GetX()),
                             uint32_t(sprite.GetY()),
                             uint32_t(sprite.GetWidth()),
                             uint32_t(sprite.GetHeight()),
                             uint32_t(sprite.GetCol()),
                             uint32_t(sprite.GetRow())};
    uint32_t h = 2166136261u;
    for (const uint32_t n : key) h = (h ^ n) * 16777619u;
    constexpr size_t nProbes = 8;
    for (size_t i = 0; i < nProbes; ++i) {
        SSpriteTwin& slot = m_spriteTwins[(h + i) % m_spriteTwins.size()];
        if (slot.nStamp != m_nSpriteStamp) {
            slot.nStamp = m_nSpriteStamp;
            slot.nEntry = nEntry;
            std::copy(std::begin(key), std::end(key), slot.key);
            return false;
        }
        if (!std::equal(std::begin(key), std::end(key), slot.key)) continue;
        if (untouchedSince(slot.nEntry)) return true;
        // Drawn again over what came since: the sprite is the twin of those after it.
        slot.nEntry = nEntry;
        return false;
    }
    return false;
}

int CGLRenderer::SpriteRunDraw(int nRun) const
{
    return m_bSpritePairsOn ? nRun / 2 : nRun;
}

void CGLRenderer::EndSpriteRun()
{
    if (m_spriteRunEntries.empty()) {
        m_spriteRunTextures.clear();
        return;
    }
    const float fOriginX = float(m_spriteRunOrigin.x), fOriginY = float(GetHeight() - m_spriteRunOrigin.y);
    if (m_bSpriteRunTurned) {
        // The quads relative to the origin, turned about it (the same turn for every turned sprite).
        glPushMatrix();
        glTranslatef(fOriginX, fOriginY, 0.0f);
        glRotatef(m_fSpriteRunAngle, 0.0f, 0.0f, 1.0f);
    }
    const float fOffsetX = m_bSpriteRunTurned ? fOriginX : 0.0f, fOffsetY = m_bSpriteRunTurned ? fOriginY : 0.0f;
    glEnable(GL_TEXTURE_2D);
    const int nRuns = int(m_spriteRunTextures.size());
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        const bool bPair = SpriteRunDraw(nRun + 1) == SpriteRunDraw(nRun) && nRun + 1 < nRuns;
        BindTexture(m_spriteRunTextures[size_t(nRun)]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        if (bPair) {
            glActiveTexture(GL_TEXTURE1);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, m_spriteRunTextures[size_t(nRun) + 1]);
            SpriteRunChooseByAlpha();
            glActiveTexture(GL_TEXTURE0);
        }
        glBegin(GL_TRIANGLES);
        for (const SSpriteRunEntry& entry : m_spriteRunEntries) {
            if (entry.nRun != nRun && !(bPair && entry.nRun == nRun + 1)) continue;
            const int nUnit = entry.nRun - nRun;
            if (bPair) glColor4f(1.0f, 1.0f, 1.0f, nUnit == 0 ? 1.0f : 0.0f);
            EmitSpriteTriangles(*entry.pSprite, fOffsetX, fOffsetY, nUnit);
        }
        glEnd();
        ++m_nDrawCalls;
        if (bPair) {
            glActiveTexture(GL_TEXTURE1);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
            glActiveTexture(GL_TEXTURE0);
            ++nRun;
        }
    }
    if (m_bSpriteRunTurned) glPopMatrix();
    m_spriteRunEntries.clear();
    m_spriteRunTextures.clear();
    if (++m_nSpriteStamp == 0) {
        std::fill(m_spriteCellStamps.begin(), m_spriteCellStamps.end(), 0u);
        for (SSpriteTwin& twin : m_spriteTwins) twin.nStamp = 0;
        m_nSpriteStamp = 1;
    }
}
