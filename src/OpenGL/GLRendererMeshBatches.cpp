// CGLRenderer: the mesh objects drawn without display lists (flags, camps, other small dressing), gathered by
// texture and drawing state: every face's corners placed in the world on the CPU as the matrix stack would
// place them, then one array draw a batch.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine3D/Mesh.h"
#include "Engine3D/MeshObject.h"

namespace {

// Valid indices run from 0 to nCount - 1, so an empty list accepts none.
bool MeshBatchInRange(int n, size_t nCount)
{
    return n >= 0 && size_t(n) < nCount;
}

// Checks all three corners before any is written, so a bad index drops the whole face and the
// vertex stream stays in threes. With a null pTexCoords the texture indices are not looked at.
bool MeshBatchFaceFits(const CFace& face, const CFrameData& frame, const std::vector<CVec2f>* pTexCoords)
{
    for (int i = 0; i < 3; ++i) {
        if (!MeshBatchInRange(face.m_anVertex[i], frame.m_vertices.size()) ||
            !MeshBatchInRange(face.m_anNormal[i], frame.m_normals.size()))
            return false;
        if (pTexCoords && !MeshBatchInRange(face.m_anTexCoord[i], pTexCoords->size())) return false;
    }
    return true;
}

// The rotation glRotatef makes of the angle (radians) about the axis (normalised here as GL does).
void MeshBatchRotation(float fAngle, CVec3f axis, float r[3][3])
{
    // An axis of length zero is left alone to avoid the division; the matrix is then c on the
    // diagonal, which is the identity for angle 0.
    const float fLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (fLength > 0.0f) axis = CVec3f(axis.x / fLength, axis.y / fLength, axis.z / fLength);
    const float s = std::sin(fAngle), c = std::cos(fAngle), k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    // Rows times column vectors. A quarter turn about z has c = 0, s = 1 and k = 1, so the first
    // row is (0, -1, 0), the second (1, 0, 0), and the x axis turns onto the y axis.
    const float m[3][3] = {{x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                           {y * x * k + z * s, y * y * k + c, y * z * k - x * s},
                           {z * x * k - y * s, z * y * k + x * s, z * z * k + c}};
    std::memcpy(r, m, sizeof(m));
}

// The object's material for a mesh of one material (so that blinking shows), else the group's.
const CMaterial& MeshBatchLighting(const CMeshObject& object, const CMaterial& group)
{
    // Returns a reference into the object or the mesh, never a copy; QueueMeshObject stores its
    // address.
    return object.m_pMesh->GetMaterials().size() == 1 ? object.m_material : group;
}

// Faces that blend over what lies behind them keep their place in the draw order.
bool MeshBatchOpaque(const CMaterial& lighting, const CMaterial& group)
{
    // Either alpha below 1 is enough to refuse: a diffuse alpha of 1 with a colour factor alpha of
    // 0.5 gives false.
    return lighting.m_afDiffuse[3] >= 1.0f && group.m_afColourFactor[3] >= 1.0f;
}

} // namespace

// The exact test behind StateHash: entries with equal hashes are still compared here before they
// share a draw. Colours are compared by their bytes, as they are hashed, so 0 and -0 count as
// different.
bool CGLRenderer::SMeshBatchEntry::SameState(const SMeshBatchEntry& other) const
{
    const auto same = [](const float* a, const float* b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; };
    const CMaterial &a = *pMaterial, &b = *other.pMaterial, &la = *pLighting, &lb = *other.pLighting;
    if (nTexture != other.nTexture || bTexCoords != other.bTexCoords || !same(a.m_afColourFactor, b.m_afColourFactor))
        return false;
    // Filters and wrap are set only for textured batches, so untextured entries may differ in them
    // and still join.
    if (nTexture != 0 &&
        (a.m_nMagFilter != b.m_nMagFilter || a.m_nMinFilter != b.m_nMinFilter || a.m_nWrap != b.m_nWrap))
        return false;
    return same(la.m_afSpecular, lb.m_afSpecular) && la.m_fShininess == lb.m_fShininess &&
           same(la.m_afDiffuse, lb.m_afDiffuse) && same(la.m_afAmbient, lb.m_afAmbient) &&
           same(la.m_afEmission, lb.m_afEmission);
}

// FNV-1a over the fields SameState compares. Keep the two in step: a field missing here lets
// unlike states mix in the sorted list and breaks up batches, while one missing in SameState would
// draw entries with another entry's state.
uint32_t CGLRenderer::SMeshBatchEntry::StateHash() const
{
    uint32_t h = 2166136261u;
    const auto add = [&h](const void* p, size_t n) {
        const auto* pBytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ pBytes[i]) * 16777619u;
    };
    add(&nTexture, sizeof(nTexture));
    add(&bTexCoords, sizeof(bTexCoords));
    add(pMaterial->m_afColourFactor, sizeof(pMaterial->m_afColourFactor));
    if (nTexture != 0) {
        // Gathered into one array so that the hash does not depend on how the fields lie in
        // CMaterial.
        const int codes[3] = {pMaterial->m_nMagFilter, pMaterial->m_nMinFilter, pMaterial->m_nWrap};
        add(codes, sizeof(codes));
    }
    add(pLighting->m_afSpecular, sizeof(pLighting->m_afSpecular));
    add(&pLighting->m_fShininess, sizeof(pLighting->m_fShininess));
    add(pLighting->m_afDiffuse, sizeof(pLighting->m_afDiffuse));
    add(pLighting->m_afAmbient, sizeof(pLighting->m_afAmbient));
    add(pLighting->m_afEmission, sizeof(pLighting->m_afEmission));
    return h;
}

// False means nothing was queued and the object is still to be drawn by the caller; every refusal
// comes before the first push_back, so an object is never half queued. Entries keep pointers to
// the object and its materials, which must stay in place and unchanged until DrawMeshBatches has
// run.
bool CGLRenderer::QueueMeshObject(const CMeshObject& object)
{
    if (!m_bSharedDrawsOn || !m_bMeshesOn || object.m_pMesh == nullptr) return false;
    const CMesh& mesh = *object.m_pMesh;
    const CFrameData* pCurrent = mesh.GetFrame(object.m_nCurrentFrame);
    if (pCurrent == nullptr) return false;
    // A missing next frame is no reason to refuse: the object is then placed from the current
    // frame alone.
    const bool bBlended =
        object.m_nCurrentFrame != object.m_nNextFrame && mesh.GetFrame(object.m_nNextFrame) != nullptr;
    const std::vector<CMesh::SFaceGroup>& groups = mesh.GetFaceGroups();
    // Compiled lists stay the faster way for the objects that have them.
    if (!bBlended && object.m_bSorted && m_bDisplayListsOn && groups.size() == 1) return false;
    const std::vector<CMaterial>& materials = mesh.GetMaterials();
    // One group that is not opaque keeps the whole object out, so its groups are not split between
    // two ways of drawing.
    for (const CMesh::SFaceGroup& group : groups)
        if (MeshBatchInRange(group.m_nMaterial, materials.size())) {
            const CMaterial& material = materials[size_t(group.m_nMaterial)];
            if (!MeshBatchOpaque(MeshBatchLighting(object, material), material)) return false;
        }
    for (size_t nGroup = 0; nGroup < groups.size(); ++nGroup) {
        if (!MeshBatchInRange(groups[nGroup].m_nMaterial, materials.size())) continue;
        const CMaterial& material = materials[size_t(groups[nGroup].m_nMaterial)];
        // Zeroed first, because a texture name of 0 stands for an untextured entry in all that
        // follows.
        SMeshBatchEntry entry{};
        entry.pObject = &object;
        entry.nGroup = int(nGroup);
        entry.pMaterial = &material;
        entry.pLighting = &MeshBatchLighting(object, material);
        uint32_t nName = 0;
        // If the lookup fails, the entry stays at 0 and is drawn untextured rather than left out.
        if (m_bMeshTexturesOn && material.m_nTextureId != -1 && GetTextureName(material.m_nTextureId, nName))
            entry.nTexture = nName;
        entry.bTexCoords = entry.nTexture != 0 && mesh.GetTexCoordCount() > 0;
        // Has to follow the texture, coordinate flag and both material pointers, since the hash
        // reads them all.
        entry.nHash = entry.StateHash();
        // Settles ties in distance, as std::sort does not keep equal elements in order.
        entry.nOrder = uint32_t(m_meshBatchEntries.size());
        const CVec3f d = object.m_vPosition - m_meshBatchEye;
        // The squared distance orders just as well without a root: an offset of (3, 4, 0) gives
        // 25. It is measured to the object's position, not to its nearest face.
        entry.fDistance = d.x * d.x + d.y * d.y + d.z * d.z;
        m_meshBatchEntries.push_back(entry);
    }
    return true;
}

// Writes one group's triangles to pOut and returns the number of corners written. pOut needs room
// for three per listed face; dropped faces make the result smaller. The mesh and current frame are
// used unchecked because QueueMeshObject refuses objects without them.
size_t CGLRenderer::PlaceMeshBatchEntry(const SMeshBatchEntry& entry, STexturedVertex* pOut) const
{
    const CMeshObject& object = *entry.pObject;
    const CMesh& mesh = *object.m_pMesh;
    const CFrameData& current = *mesh.GetFrame(object.m_nCurrentFrame);
    const CFrameData* pNext = mesh.GetFrame(object.m_nNextFrame);
    const bool bBlended = object.m_nCurrentFrame != object.m_nNextFrame && pNext != nullptr;
    const CFrameData& next = bBlended ? *pNext : current;
    const float t = object.m_fFrameWeight, s = object.m_fScale;
    // Normals keep their length under a plain turn; scaled or blended ones are made unit, as GL_NORMALIZE does.
    const bool bNormalise = s != 1.0f || bBlended;
    float fAngle = 0.0f;
    CVec3f axis;
    object.m_qRotation.ToAngleAxis(fAngle, axis);
    float r[3][3];
    MeshBatchRotation(fAngle, axis, r);
    const CVec3f& p = object.m_vPosition;
    const std::vector<CFace>& faces = mesh.GetFaces();
    const std::vector<CVec2f>& uv = mesh.GetTexCoords();
    // Null carries the lack of coordinates both to the face check and to the writing below, where
    // u and v become 0.
    const std::vector<CVec2f>* pTexCoords = entry.bTexCoords ? &uv : nullptr;
    size_t nWritten = 0;
    for (int nFace : mesh.GetFaceGroups()[size_t(entry.nGroup)].m_faces) {
        if (!MeshBatchInRange(nFace, faces.size())) continue;
        const CFace& face = faces[size_t(nFace)];
        // The same indices are used in both frames, so a blended face has to fit each of them.
        if (!MeshBatchFaceFits(face, current, pTexCoords) || (bBlended && !MeshBatchFaceFits(face, next, pTexCoords)))
            continue;
        for (int i = 0; i < 3; ++i) {
            const size_t n = size_t(face.m_anNormal[i]), v = size_t(face.m_anVertex[i]);
            CVec3f normal = current.m_normals[n], vertex = current.m_vertices[v];
            if (bBlended) {
                // The weight belongs to the current frame: at t = 0.25 the result is a quarter of
                // the current frame and three quarters of the next.
                normal = t * current.m_normals[n] + (1.0f - t) * next.m_normals[n];
                vertex = (1.0f - t) * next.m_vertices[v] + t * current.m_vertices[v];
            }
            // Scaled about the object's own origin, before the turn and the move to its position;
            // the normal takes no scale.
            vertex = CVec3f(vertex.x * s, vertex.y * s, vertex.z * s);
            CVec3f turned(r[0][0] * normal.x + r[0][1] * normal.y + r[0][2] * normal.z,
                          r[1][0] * normal.x + r[1][1] * normal.y + r[1][2] * normal.z,
                          r[2][0] * normal.x + r[2][1] * normal.y + r[2][2] * normal.z);
            if (bNormalise) {
                const float fLength = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
                // Opposite normals can blend to zero length; such a normal stays zero instead of
                // being divided by zero.
                if (fLength > 0.0f) turned = CVec3f(turned.x / fLength, turned.y / fLength, turned.z / fLength);
            }
            // Written without gaps, so the next entry can start right after the returned count.
            STexturedVertex& out = pOut[nWritten++];
            out.u = pTexCoords ? uv[size_t(face.m_anTexCoord[i])].x : 0.0f;
            out.v = pTexCoords ? uv[size_t(face.m_anTexCoord[i])].y : 0.0f;
            out.nx = turned.x;
            out.ny = turned.y;
            out.nz = turned.z;
            out.x = p.x + r[0][0] * vertex.x + r[0][1] * vertex.y + r[0][2] * vertex.z;
            out.y = p.y + r[1][0] * vertex.x + r[1][1] * vertex.y + r[1][2] * vertex.z;
            out.z = p.z + r[2][0] * vertex.x + r[2][1] * vertex.y + r[2][2] * vertex.z;
        }
    }
    return nWritten;
}

// Sorts entries so that like states are neighbours, places their corners in that order, joins
// neighbours into batches, then sorts and draws the batches. The second sort moves only the batch
// records; the corners stay where they were placed.
void CGLRenderer::DrawMeshBatches()
{
    if (m_meshBatchEntries.empty()) return;
    // Near to far within a batch, and batches by their nearest object: the depth test then rejects hidden
    // fragments before they are textured.
    std::sort(m_meshBatchEntries.begin(), m_meshBatchEntries.end(),
              [](const SMeshBatchEntry& a, const SMeshBatchEntry& b) {
                  // The hash decides first, so near to far holds only within one hash. Should two
                  // states share a hash, they may alternate and make more batches, but SameState
                  // still keeps them apart.
                  if (a.nHash != b.nHash) return a.nHash < b.nHash;
                  return a.fDistance != b.fDistance ? a.fDistance < b.fDistance : a.nOrder < b.nOrder;
              });
    // An upper bound that counts every listed face, including those PlaceMeshBatchEntry will drop.
    size_t nCorners = 0;
    for (const SMeshBatchEntry& entry : m_meshBatchEntries)
        nCorners += entry.pObject->m_pMesh->GetFaceGroups()[size_t(entry.nGroup)].m_faces.size() * 3;
    // Grown to twice what the frame needs: the faces in view change by a few from frame to frame, and a frame with
    // a few more than any before does not allocate again at the next ones.
    if (m_meshBatchVertices.capacity() < nCorners)
        m_meshBatchVertices.reserve(2 * std::max(nCorners, m_meshBatchVertices.capacity()));
    // Sized once before placing: the array must not move again until the last draw, since OpenGL
    // reads it through the address given below.
    m_meshBatchVertices.resize(nCorners);
    m_meshBatches.clear();
    size_t nPlaced = 0;
    for (const SMeshBatchEntry& entry : m_meshBatchEntries) {
        // Entries follow one another without gaps: ten faces with one dropped write 27 corners,
        // and the next entry starts 27 further on. Joining a batch therefore only raises its
        // count.
        const size_t nWritten = PlaceMeshBatchEntry(entry, m_meshBatchVertices.data() + nPlaced);
        if (!m_meshBatches.empty() && m_meshBatches.back().pFirst->SameState(entry))
            m_meshBatches.back().nVertexCount += nWritten;
        else
            m_meshBatches.push_back({&entry, nPlaced, nWritten});
        nPlaced += nWritten;
    }
    // Batches point into m_meshBatchEntries, so that list must not be sorted or grown from here
    // until they are drawn. The first entry is the nearest of its batch and stands for its
    // distance.
    std::sort(m_meshBatches.begin(), m_meshBatches.end(), [](const SMeshBatch& a, const SMeshBatch& b) {
        const SMeshBatchEntry &x = *a.pFirst, &y = *b.pFirst;
        return x.fDistance != y.fDistance ? x.fDistance < y.fDistance : x.nOrder < y.nOrder;
    });

    // PlaceMeshBatchEntry has already dealt with the length of the normals, so OpenGL need not do
    // it per vertex.
    glDisable(GL_NORMALIZE);
    // Sets and enables all three arrays at once, which fixes the layout of STexturedVertex: two
    // texture coordinates, three of the normal, three of the position, all floats.
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, m_meshBatchVertices.data());
    // Alpha test and blending are taken to be on at entry, and the end of the method leaves them
    // on; in between they are switched only when the need changes.
    bool bAlphaTest = true;
    for (const SMeshBatch& batch : m_meshBatches) {
        const SMeshBatchEntry& first = *batch.pFirst;
        const CMaterial& material = *first.pMaterial;
        // Batched groups are opaque: with an opaque texture (or none) every fragment has alpha 1, so none fails
        // the alpha test and blending gives its own colour. Without either the rasteriser may reject hidden
        // fragments by depth before texturing them and need not read the colour buffer back.
        const bool bTransparentTexture = first.nTexture != 0 && !m_opaqueTextureNames.contains(first.nTexture);
        if (bTransparentTexture != bAlphaTest) {
            bAlphaTest = bTransparentTexture;
            if (bAlphaTest) {
                glEnable(GL_ALPHA_TEST);
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_ALPHA_TEST);
                glDisable(GL_BLEND);
            }
        }
        if (first.nTexture != 0) {
            glEnable(GL_TEXTURE_2D);
            BindTexture(first.nTexture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            SetTextureParameters(material.m_nMagFilter, material.m_nMinFilter, material.m_nWrap);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glColor4fv(material.m_afColourFactor);
        SetMeshMaterial(*first.pLighting);
        // The count is zero when every face of the batch was dropped for a bad index.
        if (batch.nVertexCount > 0) glDrawArrays(GL_TRIANGLES, GLint(batch.nFirstVertex), GLsizei(batch.nVertexCount));
        CountMeshDraw(first.nTexture != 0 ? material.m_nTextureId : -1);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    // Turned on whatever the last batch needed, which is the state the next call starts from.
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    // Drops the pointers to this frame's objects but keeps the storage. The pointers in
    // m_meshBatches are stale from here until the next call refills it.
    m_meshBatchEntries.clear();
}
