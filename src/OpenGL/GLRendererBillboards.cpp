// CGLRenderer: the billboards of a 3D frame in batches: the visible instances grouped by sort group,
// texture page and drawing state, every quad's corners placed on the CPU, one array draw a group.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Engine3D/Billboard.h"
#include "Engine3D/BillboardInst.h"
#include "Math/Degrees.h"
#include "System/Log.h"

namespace {

// The rotation a glRotatef of the angle (radians) about the axis (0 x, 1 y, 2 z) multiplies by.
void BillboardAxisRotation(int nAxis, float fAngle, float r[3][3])
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    const int i = (nAxis + 1) % 3, j = (nAxis + 2) % 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[row][col] = row == col ? 1.0f : 0.0f;
    r[i][i] = c;
    r[i][j] = -s;
    r[j][i] = s;
    r[j][j] = c;
}

void BillboardMultiply(float a[3][3], const float b[3][3])
{
    float out[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[row][col] = a[row][0] * b[0][col] + a[row][1] * b[1][col] + a[row][2] * b[2][col];
    std::memcpy(a, out, sizeof(out));
}

// The colours a billboard is lit with: with the tint, each multiplied by the colour factor.
CMaterial BillboardDrawnMaterial(const CMaterial& material)
{
    CMaterial drawn = material;
    if (!material.m_bTint) return drawn;
    for (int i = 0; i < 4; ++i) {
        drawn.m_afSpecular[i] *= material.m_afColourFactor[i];
        drawn.m_afDiffuse[i] *= material.m_afColourFactor[i];
        drawn.m_afAmbient[i] *= material.m_afColourFactor[i];
        drawn.m_afEmission[i] *= material.m_afColourFactor[i];
    }
    return drawn;
}

// Whether two instances' materials draw alike: colours, tint, shininess, filters and wrap.
bool BillboardSameState(const CMaterial& a, const CMaterial& b)
{
    const auto same = [](const float* x, const float* y) { return std::memcmp(x, y, 4 * sizeof(float)) == 0; };
    return a.m_bTint == b.m_bTint && same(a.m_afAmbient, b.m_afAmbient) && same(a.m_afDiffuse, b.m_afDiffuse) &&
           same(a.m_afSpecular, b.m_afSpecular) && same(a.m_afEmission, b.m_afEmission) &&
           (!a.m_bTint || same(a.m_afColourFactor, b.m_afColourFactor)) && a.m_fShininess == b.m_fShininess &&
           a.m_nMagFilter == b.m_nMagFilter && a.m_nMinFilter == b.m_nMinFilter && a.m_nWrap == b.m_nWrap;
}

// A hash of what BillboardSameState compares (FNV-1a): equal states hash alike.
uint32_t BillboardStateHash(const CMaterial& m)
{
    uint32_t h = 2166136261u;
    const auto add = [&h](const void* p, size_t n) {
        const auto* pBytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ pBytes[i]) * 16777619u;
    };
    add(&m.m_bTint, sizeof(m.m_bTint));
    add(m.m_afAmbient, sizeof(m.m_afAmbient));
    add(m.m_afDiffuse, sizeof(m.m_afDiffuse));
    add(m.m_afSpecular, sizeof(m.m_afSpecular));
    add(m.m_afEmission, sizeof(m.m_afEmission));
    if (m.m_bTint) add(m.m_afColourFactor, sizeof(m.m_afColourFactor));
    add(&m.m_fShininess, sizeof(m.m_fShininess));
    const int codes[3] = {m.m_nMagFilter, m.m_nMinFilter, m.m_nWrap};
    add(codes, sizeof(codes));
    return h;
}

// Whether every byte BillboardStateHash reads is the same in both (then so are the hashes): the colour factors
// through the wrap code lie together, four-byte fields without padding.
bool BillboardSameHashedBytes(const CMaterial& a, const CMaterial& b)
{
    static_assert(offsetof(CMaterial, m_nWrap) - offsetof(CMaterial, m_afColourFactor) == 23 * sizeof(float));
    constexpr size_t nFirst = offsetof(CMaterial, m_afColourFactor), nEnd = offsetof(CMaterial, m_nWrap) + sizeof(int);
    return a.m_bTint == b.m_bTint && std::memcmp(reinterpret_cast<const char*>(&a) + nFirst,
                                                 reinterpret_cast<const char*>(&b) + nFirst, nEnd - nFirst) == 0;
}

// Whether two drawn materials set the same lighting colours.
bool BillboardSameLighting(const CMaterial& a, const CMaterial& b)
{
    const auto same = [](const float* x, const float* y) { return std::memcmp(x, y, 4 * sizeof(float)) == 0; };
    return same(a.m_afSpecular, b.m_afSpecular) && a.m_fShininess == b.m_fShininess && same(a.m_afDiffuse, b.m_afDiffuse) &&
           same(a.m_afAmbient, b.m_afAmbient) && same(a.m_afEmission, b.m_afEmission);
}

// The point a fraction t of the way from a to b: a and b themselves at 0 and 1.
float BillboardPartOf(float a, float b, float t)
{
    return t == 0.0f ? a : t == 1.0f ? b : a + (b - a) * t;
}

void BillboardSetMaterial(const CMaterial& material)
{
    glMaterialfv(GL_FRONT, GL_SPECULAR, material.m_afSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, material.m_fShininess);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, material.m_afDiffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, material.m_afAmbient);
    glMaterialfv(GL_FRONT, GL_EMISSION, material.m_afEmission);
}

} // namespace

// A counting sort: a frame has a few dozen distinct keys among thousands of instances, so the instances are
// counted by key, the keys alone ordered, and the instances laid out in the scene's order within their key.
void CGLRenderer::OrderBillboardEntries()
{
    const size_t nEntries = m_billboardEntries.size();
    m_billboardKeys.clear();
    // At most half full, however many keys: grown by doubling with the instances, cleared each frame.
    size_t nSlots = 64;
    while (nSlots < 2 * nEntries) nSlots *= 2;
    if (m_billboardKeySlots.size() < nSlots) m_billboardKeySlots.resize(nSlots);
    std::fill(m_billboardKeySlots.begin(), m_billboardKeySlots.end(), 0u);
    const size_t nMask = m_billboardKeySlots.size() - 1;
    uint32_t nLastKey = UINT32_MAX;
    for (SBillboardEntry& entry : m_billboardEntries) {
        // Neighbours in the scene's order mostly share their key.
        if (nLastKey != UINT32_MAX) {
            const SBillboardKey& last = m_billboardKeys[nLastKey];
            if (last.nGroup == entry.nGroup && last.nTexture == entry.nTexture && last.nState == entry.nState) {
                entry.nKey = nLastKey;
                ++m_billboardKeys[nLastKey].nCount;
                continue;
            }
        }
        uint32_t h = uint32_t(entry.nGroup) * 0x9E3779B1u;
        h = (h ^ entry.nTexture) * 0x85EBCA77u;
        h = (h ^ entry.nState) * 0xC2B2AE3Du;
        size_t nSlot = (h ^ (h >> 16)) & nMask;
        uint32_t nKey = UINT32_MAX;
        while (m_billboardKeySlots[nSlot] != 0) {
            const uint32_t nFound = m_billboardKeySlots[nSlot] - 1;
            const SBillboardKey& key = m_billboardKeys[nFound];
            if (key.nGroup == entry.nGroup && key.nTexture == entry.nTexture && key.nState == entry.nState) {
                nKey = nFound;
                break;
            }
            nSlot = (nSlot + 1) & nMask;
        }
        if (nKey == UINT32_MAX) {
            nKey = uint32_t(m_billboardKeys.size());
            m_billboardKeys.push_back({entry.nGroup, entry.nTexture, entry.nState, 0, 0});
            m_billboardKeySlots[nSlot] = nKey + 1;
        }
        entry.nKey = nKey;
        ++m_billboardKeys[nKey].nCount;
        nLastKey = nKey;
    }

    if (m_billboardKeyRanks.capacity() < m_billboardKeys.size())
        m_billboardKeyRanks.reserve(std::max(m_billboardKeys.size(), 2 * m_billboardKeyRanks.capacity()));
    m_billboardKeyRanks.resize(m_billboardKeys.size());
    for (uint32_t n = 0; n < uint32_t(m_billboardKeyRanks.size()); ++n) m_billboardKeyRanks[n] = n;
    std::sort(m_billboardKeyRanks.begin(), m_billboardKeyRanks.end(), [this](uint32_t a, uint32_t b) {
        const SBillboardKey &x = m_billboardKeys[a], &y = m_billboardKeys[b];
        if (x.nGroup != y.nGroup) return x.nGroup < y.nGroup;
        if (x.nTexture != y.nTexture) return x.nTexture < y.nTexture;
        return x.nState < y.nState;
    });
    uint32_t nFirst = 0;
    for (const uint32_t nKey : m_billboardKeyRanks) {
        m_billboardKeys[nKey].nFirst = nFirst;
        nFirst += m_billboardKeys[nKey].nCount;
    }
    if (m_billboardOrdered.capacity() < nEntries)
        m_billboardOrdered.reserve(std::max(nEntries, 2 * m_billboardOrdered.capacity()));
    m_billboardOrdered.resize(nEntries);
    for (const SBillboardEntry& entry : m_billboardEntries) m_billboardOrdered[m_billboardKeys[entry.nKey].nFirst++] = entry;
    m_billboardEntries.swap(m_billboardOrdered);
}

// Each quad is placed as the matrix stack would: translation, the turns about x, y and z (with the
// camera's heading taken from the y turn), the scale (or the width and height factors), applied to
// the tile's rectangle moved by the sheet's anchor and then, when asked, mirrored about the anchor.
void CGLRenderer::BatchBillboards(std::span<CBillboardInst* const> instances, float fHeading)
{
    m_billboardEntries.clear();
    // Grown by doubling: a frame with a few more instances than any before does not allocate again.
    if (m_billboardEntries.capacity() < instances.size())
        m_billboardEntries.reserve(std::max(instances.size(), 2 * m_billboardEntries.capacity()));
    uint32_t nOrder = 0;
    // A frame shows a few dozen tiles over and over: their pages are kept at hand by tile, and the scene hands
    // the instances over with the materials of their neighbours, so the last material's state is hashed once.
    struct STilePage {
        int nTile;
        uint32_t nTexture;
        const CFloatRect* pDrawn;
    };
    std::array<STilePage, 64> pages;
    pages.fill({INT_MIN, 0, nullptr});
    uint32_t nLastState = 0;
    const CMaterial* pLastMaterial = nullptr;
    for (const CBillboardInst* p : instances) {
        if (p->m_pBillboard == nullptr || p->m_pBillboard->GetCellIndex(p->m_nColumn, p->m_nRow) < 0) continue;
        const int nTile = p->GetTileIndex();
        STilePage& page = pages[unsigned(nTile) % pages.size()];
        if (page.nTile != nTile) page = {nTile, BillboardTextureName(nTile), &BillboardDrawnPart(nTile)};
        if (pLastMaterial == nullptr || !BillboardSameHashedBytes(*pLastMaterial, p->m_material)) {
            pLastMaterial = &p->m_material;
            nLastState = BillboardStateHash(p->m_material);
        }
        m_billboardEntries.push_back({p->m_nGroup, page.nTexture, nLastState, nOrder++, p, page.pDrawn, 0});
    }
    OrderBillboardEntries();

    m_billboardVertices.resize(m_billboardEntries.size() * 4);
    m_billboardBatches.clear();
    const float fHeadingRadians = float(double(fHeading) * MATH_DEG_TO_RAD);
    STexturedVertex* pVertex = m_billboardVertices.data();
    bool bTurnMade = false;
    int nTurnFlags = 0;
    float turnAngles[3] = {}, r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (size_t n = 0; n < m_billboardEntries.size(); ++n) {
        const SBillboardEntry& entry = m_billboardEntries[n];
        const CBillboardInst& instance = *entry.pInstance;
        const SBillboardBatch* pLast = m_billboardBatches.empty() ? nullptr : &m_billboardBatches.back();
        const bool bJoins = pLast != nullptr && pLast->pFirst->m_nGroup == entry.nGroup && pLast->nTexture == entry.nTexture &&
                            BillboardSameState(pLast->pFirst->m_material, instance.m_material);
        if (bJoins) m_billboardBatches.back().nVertexCount += 4;
        else m_billboardBatches.push_back({&instance, entry.nTexture, n * 4, 4});

        float a = 0.0f, b = 0.0f, c = 0.0f;
        const CQuatf& q = instance.m_qRotation;
        if (q.w != 1.0f || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) q.ToRotationMatrix().ToEulerAnglesXYZ(a, b, c);
        b -= fHeadingRadians;
        // Most instances stand unturned and face the camera alike: the last turn is made again only when it differs.
        const int nAxisFlags = instance.m_nAxisFlags & 7;
        if (!bTurnMade || nAxisFlags != nTurnFlags || a != turnAngles[0] || b != turnAngles[1] || c != turnAngles[2]) {
            bTurnMade = true;
            nTurnFlags = nAxisFlags;
            turnAngles[0] = a;
            turnAngles[1] = b;
            turnAngles[2] = c;
            float turn[3][3];
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) r[row][col] = row == col ? 1.0f : 0.0f;
            for (int nAxis = 0; nAxis < 3; ++nAxis) {
                if ((nAxisFlags & (1 << nAxis)) == 0) continue;
                BillboardAxisRotation(nAxis, turnAngles[nAxis], turn);
                BillboardMultiply(r, turn);
            }
        }
        float sx = 1.0f, sy = 1.0f;
        if (instance.m_fScale != 1.0f) {
            sx = sy = instance.m_fScale;
        } else {
            sx = instance.m_fWidthFactor;
            sy = instance.m_fHeightFactor;
        }

        const CBillboard& sheet = *instance.m_pBillboard;
        const int nCell = sheet.GetCellIndex(instance.m_nColumn, instance.m_nRow);
        const CRect& tile = sheet.GetTileRect(nCell);
        const CFloatRect& uvTile = sheet.GetTextureRect(nCell);
        // The quad covers the part of the tile that is drawn, at the same texels: the tile's bottom (the larger y)
        // is the picture's top row.
        const CFloatRect& drawn = *entry.pDrawn;
        CFloatRect uv(BillboardPartOf(uvTile.left, uvTile.right, drawn.left), BillboardPartOf(uvTile.top, uvTile.bottom, drawn.top),
                      BillboardPartOf(uvTile.left, uvTile.right, drawn.right),
                      BillboardPartOf(uvTile.top, uvTile.bottom, drawn.bottom));
        const float fOffsetX = float(sheet.m_offset.x), fOffsetY = float(sheet.m_offset.y);
        float fLeft = BillboardPartOf(float(tile.left), float(tile.right), drawn.left) + fOffsetX;
        float fRight = BillboardPartOf(float(tile.left), float(tile.right), drawn.right) + fOffsetX;
        // A mirrored tile turns about the sheet's anchor, the instance's place: a figure seen from the other
        // side stands where it stood.
        if (instance.m_bMirror) {
            std::swap(uv.left, uv.right);
            const float fMirroredLeft = -fRight;
            fRight = -fLeft;
            fLeft = fMirroredLeft;
        }
        const float left = fLeft * sx, right = fRight * sx;
        const float top = (BillboardPartOf(float(tile.bottom), float(tile.top), drawn.bottom) + fOffsetY) * sy;
        const float bottom = (BillboardPartOf(float(tile.bottom), float(tile.top), drawn.top) + fOffsetY) * sy;
        // The normal (0, 0, -1) turned with the quad; the scale leaves its direction.
        const float nx = -r[0][2], ny = -r[1][2], nz = -r[2][2];
        const CVec3f& pos = instance.m_vPosition;
        const float corners[4][4] = {{left, top, uv.left, uv.bottom},
                                     {right, top, uv.right, uv.bottom},
                                     {right, bottom, uv.right, uv.top},
                                     {left, bottom, uv.left, uv.top}};
        for (const auto& corner : corners) {
            const float x = corner[0], y = corner[1];
            *pVertex++ = {corner[2], corner[3], nx, ny, nz, pos.x + r[0][0] * x + r[0][1] * y,
                          pos.y + r[1][0] * x + r[1][1] * y, pos.z + r[2][0] * x + r[2][1] * y};
        }
    }
}

void CGLRenderer::DrawBillboardBatch(const CBillboardInst& first, uint32_t nTexture, size_t nFirstVertex, size_t nVertexCount)
{
    if (nTexture != 0) BindTexture(nTexture);
    else LOG_Write(LOG_LEVEL_ERROR, "Error in GLRenderer::Render - couldn't find texname\n");
    const CMaterial& material = first.m_material;
    SetTextureParameters(material.m_nMagFilter, material.m_nMinFilter, material.m_nWrap);
    // Batches of one page in several states come apart, but most follow one of the same colours: each new
    // material makes the fixed pipeline's lighting over again.
    const CMaterial drawn = BillboardDrawnMaterial(material);
    if (!m_bBillboardMaterialSet || !BillboardSameLighting(drawn, m_lastBillboardMaterial)) {
        BillboardSetMaterial(drawn);
        m_lastBillboardMaterial = drawn;
        m_bBillboardMaterialSet = true;
    }
    glDrawArrays(GL_QUADS, GLint(nFirstVertex), GLsizei(nVertexCount));
    ++m_nDrawCalls;
    ++m_nBillboardDrawCalls;
}

void CGLRenderer::DrawBillboards(std::span<CBillboardInst* const> instances, float fHeading)
{
    BatchBillboards(instances, fHeading);
    if (m_billboardBatches.empty()) return;
    m_bBillboardMaterialSet = false;
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, m_billboardVertices.data());
    for (const SBillboardBatch& batch : m_billboardBatches) DrawBillboardBatch(*batch.pFirst, batch.nTexture, batch.nFirstVertex, batch.nVertexCount);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}
