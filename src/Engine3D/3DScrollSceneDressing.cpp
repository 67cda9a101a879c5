// C3DScrollScene: meshes built in code around the terrain: skirts, water, decals and the sky box.
#include "Engine3D/3DScrollScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "Engine3D/DetailTextureObj.h"
#include "Math/Degrees.h"
#include "Math/Geometry.h"
#include "Math/Mat2f.h"
#include "Math/OBox2f.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBox.h"

namespace {

// Fills vertices, texture coordinates and face lists by hand, then moves the finished frame into a
// mesh and groups its faces. Water and decals rebuild the mesh of an object they are given and
// keep its texture, while skirts and the sky box make meshes and objects under ids from the
// caller. The field rectangle must be known before the sky box is built, since it gives the box
// its size. Splitting the box's floor comes after that and accepts only the exact layout built
// here. It stores the id of the separated floor piece, whose visibility is then worked out from
// the camera's eye.
CFace MakeFace(CMesh* pMesh, int a, int b, int c, int ta, int tb, int tc)
{
    CFace face;
    face.m_pMesh = pMesh;
    const int vertices[3] = {a, b, c}, texCoords[3] = {ta, tb, tc};
    for (int i = 0; i < 3; ++i) {
        face.m_anVertex[i] = vertices[i];
        face.m_anTexCoord[i] = texCoords[i];
        face.m_anNormal[i] = 0;
    }
    return face;
}

// Empties the mesh but for the texture of its first material, which the rebuilt mesh keeps.
int ClearKeepingTexture(CMesh& mesh)
{
    // Both values are read before Clear and written back after it, so the mesh can still be found
    // under its id once it is rebuilt.
    const int nTexture = mesh.GetMaterialTexture(0);
    const int nId = mesh.GetId();
    mesh.Clear(false);
    mesh.SetId(nId);
    // Material 0 has to exist again before SetMaterialTexture can address it.
    mesh.GetMaterials().assign(1, CMaterial());
    mesh.SetMaterialTexture(nTexture, 0);
    return nTexture;
}

// Leaves a[3] as it was, so the caller's alpha survives.
void SetRgb(float a[4], float r, float g, float b)
{
    a[0] = r;
    a[1] = g;
    a[2] = b;
}

// A vertex of an object placed as it is drawn: scaled, turned, then moved to its position.
CVec3f PlaceVertex(const CMeshObject& object, const CMat3f& rotation, const CVec3f& v)
{
    return rotation * (object.m_fScale * v) + object.m_vPosition;
}

// The sky box floor's rectangle from (x0, z0) to (x1, z1), at height -10: its four corners join the frame's
// vertices and the mesh's texture coordinates, and its two faces, turned as the whole floor's faces are, join the
// list. Each corner takes the whole floor's texture coordinates there (the box's side 2s spans S repeats), so that
// the texture lies as it lies on the whole floor. An empty rectangle adds nothing.
void AddSkyFloorRect(CMesh& mesh, CFrameData& frame, std::vector<CFace>& faces, float s, float S, float x0, float z0,
                     float x1, float z1)
{
    if (x1 <= x0 || z1 <= z0) return;
    // Taken before the corners are pushed, so the faces point at the new corners even when the
    // frame and mesh already hold others.
    const int n = int(frame.m_vertices.size()), t = int(mesh.GetTexCoords().size());
    // As the whole floor's vertices 4, 5, 7 and 6.
    const float corners[4][2] = {{x1, z0}, {x0, z0}, {x0, z1}, {x1, z1}};
    for (const auto& c : corners) {
        frame.m_vertices.push_back(CVec3f(c[0], -10.0f, c[1]));
        // Maps -s .. s onto 0 .. S. With s = 100 and S = 20, x = -100 gives 0, x = 0 gives 20 *
        // 100 / 200 = 10 and x = 100 gives 20. Rectangles that share an edge therefore agree on
        // its texture coordinates.
        mesh.GetTexCoords().push_back(CVec2f(S * (c[0] + s) / (2.0f * s), S * (c[1] + s) / (2.0f * s)));
    }
    for (const auto& f : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
        faces.push_back(MakeFace(&mesh, n + f[0], n + f[1], n + f[2], t + f[0], t + f[1], t + f[2]));
}

} // namespace

// Hangs a vertical strip from the given points down to height 0. The points must come in order
// along the border, since neighbours in the list are joined. An empty list gives null and makes no
// mesh; a single point gives a mesh without faces.
CMesh* C3DScrollScene::BuildStripMesh(const std::vector<CVec3f>& points, int nMeshId)
{
    if (points.empty()) return nullptr;
    const int n = int(points.size());
    CMesh* pMesh = NewMesh(nMeshId);
    pMesh->InitFrames(1);
    pMesh->SetVertexCount(2 * n);
    pMesh->SetNormalCount(1);
    pMesh->SetFlag(true);
    auto pFrame = std::make_unique<CFrameData>(2 * n, 1);
    // MakeFace sets normal index 0, so this one normal serves the whole strip.
    pFrame->m_normals[0] = CVec3f(0.0f, 1.0f, 0.0f);
    for (int j = 0; j < n; ++j) {
        // Even vertices are the border points and odd ones their feet: point j owns 2j and 2j + 1.
        // The face loop below relies on this pairing.
        pFrame->m_vertices[size_t(2 * j)] = points[size_t(j)];
        pFrame->m_vertices[size_t(2 * j + 1)] = CVec3f(points[size_t(j)].x, 0.0f, points[size_t(j)].z);
    }
    pFrame->ComputeBounds();
    pMesh->SetFrame(0, std::move(pFrame));
    // Two triangles fill the gap between points j and j + 1. Three points give 6 vertices and 4
    // faces; for j = 1, k is 2 and the faces are (2, 3, 4) and (3, 5, 4).
    for (int j = 0; j + 1 < n; ++j) {
        const int k = 2 * j;
        pMesh->GetFaces().push_back(MakeFace(pMesh, k, k + 1, k + 2, 0, 0, 0));
        pMesh->GetFaces().push_back(MakeFace(pMesh, k + 1, k + 3, k + 2, 0, 0, 0));
    }
    // The faces all use texture coordinate 0, so one entry is enough.
    pMesh->AllocTexCoords(1);
    CMaterial& material = pMesh->GetMaterials()[0];
    material.Reset();
    SetRgb(material.m_afColourFactor, 0, 0, 0);
    SetRgb(material.m_afDiffuse, 0, 0, 0);
    SetRgb(material.m_afAmbient, 0.5f, 0.5f, 0.5f);
    pMesh->MakeSingleGroup();
    return pMesh;
}

// Finds the terrain's extent first, then gathers the vertices along its four borders and hangs a
// strip from each. The vertices are used as they stand in the meshes, with no object placement
// applied. Null or empty terrain returns at once and leaves earlier skirts in place.
void C3DScrollScene::BuildTerrainSkirts(int nMeshIdBase, int nObjectIdBase, const CMeshList* pTerrain)
{
    if (!pTerrain || pTerrain->IsEmpty()) return;
    // The extremes start inverted, so the first mesh with vertices sets them all. If no mesh has
    // vertices, the border lists stay empty and no strip is built.
    float maxX = -3.4028235e38f, minX = 3.4028235e38f, maxZ = -3.4028235e38f, minZ = 3.4028235e38f;
    for (CMesh* pMesh : *pTerrain) {
        CFrameData* pFrame = pMesh->GetFrame(0);
        if (!pFrame || pFrame->m_vertices.empty()) continue;
        if (!pFrame->m_bBoundsValid) pFrame->ComputeBounds();
        maxX = std::max(maxX, pFrame->m_vBoundsMax.x);
        minX = std::min(minX, pFrame->m_vBoundsMin.x);
        maxZ = std::max(maxZ, pFrame->m_vBoundsMax.z);
        minZ = std::min(minZ, pFrame->m_vBoundsMin.z);
    }
    std::vector<CVec3f> east, south, west, north;
    for (const CMesh* pMesh : *pTerrain) {
        const CFrameData* pFrame = pMesh->GetFrame(0);
        if (!pFrame) continue;
        for (const CVec3f& v : pFrame->m_vertices) {
            // A vertex within 1 unit of the extreme counts as border. The tests are independent,
            // so a corner vertex joins two lists and the neighbouring skirts meet there.
            if (std::fabs(v.x - maxX) < 1.0f) east.push_back(v);
            if (std::fabs(v.z - maxZ) < 1.0f) south.push_back(v);
            if (std::fabs(v.x - minX) < 1.0f) west.push_back(v);
            if (std::fabs(v.z - minZ) < 1.0f) north.push_back(v);
        }
    }
    // Largest first; stable, so points of equal key keep the order they were met in.
    auto byZ = [](const CVec3f& a, const CVec3f& b) { return a.z > b.z; };
    auto byX = [](const CVec3f& a, const CVec3f& b) { return a.x > b.x; };
    std::stable_sort(east.begin(), east.end(), byZ);
    std::stable_sort(west.begin(), west.end(), byZ);
    std::stable_sort(south.begin(), south.end(), byX);
    std::stable_sort(north.begin(), north.end(), byX);
    // After the reversals the lists run round the terrain in one direction: east by falling z,
    // north by falling x, west by rising z, south by rising x. BuildStripMesh takes its winding
    // from the order of the points, so all four strips face outward; leaving out a reversal would
    // turn that strip inward.
    std::reverse(west.begin(), west.end());
    std::reverse(south.begin(), south.end());
    const std::vector<CVec3f>* borders[4] = {&east, &south, &west, &north};
    for (int i = 0; i < 4; ++i) {
        // The old mesh and object go first, which frees the ids and leaves no stale skirt where a
        // border now has no points. Offsets 0 to 3 are east, south, west and north.
        RemoveMesh(nMeshIdBase + i, true);
        RemoveObject(nObjectIdBase + i, true);
        if (BuildStripMesh(*borders[i], nMeshIdBase + i)) NewObject(nObjectIdBase + i, nMeshIdBase + i, true, false);
    }
}

// Rebuilds the object's mesh as one flat rectangle over the box's area, tilted about its centre.
// Nothing happens unless the box, the object and its mesh are all present.
void C3DScrollScene::BuildWaterMesh(const CWaterBox* pBox, CMeshObject* pObject)
{
    if (!pBox || !pObject || !pObject->m_pMesh) return;
    CMesh& mesh = *pObject->m_pMesh;
    ClearKeepingTexture(mesh);
    const float L = pBox->m_area.left, R = pBox->m_area.right, T = pBox->m_area.top, B = pBox->m_area.bottom;
    const float h = pBox->m_fHeight;
    // The rise at the edges is half the side times the sine of the tilt. With T = 0, B = 200 and a
    // tilt of 30 degrees, v is 100 * 0.5 = 50, so the B edge lies 50 above the box's height and
    // the T edge 50 below.
    const float v = std::fabs(T - B) * 0.5f * std::sin(pBox->m_fTiltX * MATH_DEG_TO_RAD_F);
    const float w = std::fabs(R - L) * 0.5f * std::sin(pBox->m_fTiltZ * MATH_DEG_TO_RAD_F);
    mesh.InitFrames(1);
    mesh.SetVertexCount(4);
    mesh.SetNormalCount(1);
    auto pFrame = std::make_unique<CFrameData>(4, 1);
    pFrame->m_normals[0] = CVec3f(0.0f, 1.0f, 0.0f);
    // Opposite corners add up to 2h, so the four stay in one plane and the centre stays at h. Only
    // heights change with the tilt; the x and z extents remain those of the area.
    pFrame->m_vertices = {CVec3f(L, h + v - w, B), CVec3f(R, h + v + w, B), CVec3f(R, h + w - v, T),
                          CVec3f(L, h - w - v, T)};
    pFrame->ComputeBounds();
    mesh.SetFrame(0, std::move(pFrame));
    const CFloatRect& t = pBox->m_textureRect;
    // In the same order as the vertices, which lets the faces use one set of indices for both.
    mesh.GetTexCoords() = {CVec2f(t.left, t.bottom), CVec2f(t.right, t.bottom), CVec2f(t.right, t.top),
                           CVec2f(t.left, t.top)};
    mesh.GetFaces() = {MakeFace(&mesh, 0, 1, 2, 0, 1, 2), MakeFace(&mesh, 0, 2, 3, 0, 2, 3)};
    mesh.MakeSingleGroup();
}

// Lays a decal on the ground by copying whole ground faces that overlap its rectangle and giving
// them texture coordinates measured from that rectangle. Faces are not cut at its edge, so
// vertices outside it get coordinates below 0 or above 1. It needs the ground objects to be in
// place already.
void C3DScrollScene::BuildDecalMesh(const CDetailTextureObj* pDecal, CMeshObject* pObject, const CVec3f& offset)
{
    if (!pDecal || !pObject || !pObject->m_pMesh) return;
    CMesh& mesh = *pObject->m_pMesh;
    ClearKeepingTexture(mesh);
    // The decal's rectangle; its angle is in degrees.
    CMat2f turn;
    turn.FromAngle(float(pDecal->m_dAngle) * MATH_DEG_TO_RAD_F);
    const COBox2f box(CVec2f(float(pDecal->m_centre.x), float(pDecal->m_centre.y)), turn * CVec2f(1.0f, 0.0f),
                      turn * CVec2f(0.0f, 1.0f), float(pDecal->m_size.width) * 0.5f, float(pDecal->m_size.height) * 0.5f);
    CVec2f c[4];
    box.GetCorners(c);
    // An upright box round the turned rectangle, for a cheap first test against each ground
    // object. Its y is the world's z.
    CVec2f boxMin = c[0], boxMax = c[0];
    for (const CVec2f& corner : c) {
        boxMin = CVec2f(std::min(boxMin.x, corner.x), std::min(boxMin.y, corner.y));
        boxMax = CVec2f(std::max(boxMax.x, corner.x), std::max(boxMax.y, corner.y));
    }
    // The rectangle as two triangles that share the diagonal c0-c2; a ground face that meets
    // either one is taken.
    const CVec2f decalTriangles[2][3] = {{c[1], c[2], c[0]}, {c[2], c[3], c[0]}};

    CMeshObjectList ground(false);
    CollectGroundObjects(&ground);
    auto pFrame = std::make_unique<CFrameData>();
    // Vertices and normals are shared by the faces met, keyed by object and index.
    std::map<std::pair<int, int>, int> vertexIndex, normalIndex;
    // Raised before an object can be skipped, so each has its own number. It keeps vertex 5 of one
    // object apart from vertex 5 of another in the maps.
    int nObject = 0;
    for (const CMeshObject* pGround : ground) {
        ++nObject;
        const CFrameData* pSource = pGround->m_pMesh->GetFrame(pGround->m_nNextFrame);
        if (!pSource || pSource->m_vertices.empty()) continue;
        const CMat3f rotation = pGround->m_qRotation.ToRotationMatrix();
        std::vector<CVec3f> placed;
        placed.reserve(pSource->m_vertices.size());
        for (const CVec3f& v : pSource->m_vertices) placed.push_back(PlaceVertex(*pGround, rotation, v));
        CVec3f vMin, vMax;
        MATH_GetBoundingBox(int(placed.size()), placed.data(), vMin, vMax);
        // Skips objects that lie wholly beside the decal before their faces are tested one by one.
        if (vMax.x < boxMin.x || vMin.x > boxMax.x || vMax.z < boxMin.y || vMin.z > boxMax.y) continue;
        for (const CFace& face : pGround->m_pMesh->GetFaces()) {
            const CVec2f triangle[3] = {CVec2f(placed[size_t(face.m_anVertex[2])].x, placed[size_t(face.m_anVertex[2])].z),
                                        CVec2f(placed[size_t(face.m_anVertex[1])].x, placed[size_t(face.m_anVertex[1])].z),
                                        CVec2f(placed[size_t(face.m_anVertex[0])].x, placed[size_t(face.m_anVertex[0])].z)};
            if (!MATH_TrianglesIntersect2D(triangle, decalTriangles[0]) && !MATH_TrianglesIntersect2D(triangle, decalTriangles[1]))
                continue;
            CFace decalFace;
            decalFace.m_pMesh = &mesh;
            for (int i = 0; i < 3; ++i) {
                const auto vertexKey = std::make_pair(nObject, face.m_anVertex[i]);
                // The index offered is the size before the push, so a new key gets exactly the
                // slot its vertex then fills. If the first face uses vertices 7, 8, 9 they become
                // 0, 1, 2; a second face with 8, 9, 10 reuses 1 and 2 and adds 3.
                const auto [itVertex, bNewVertex] = vertexIndex.try_emplace(vertexKey, int(pFrame->m_vertices.size()));
                if (bNewVertex) pFrame->m_vertices.push_back(placed[size_t(face.m_anVertex[i])]);
                const auto normalKey = std::make_pair(nObject, face.m_anNormal[i]);
                const auto [itNormal, bNewNormal] = normalIndex.try_emplace(normalKey, int(pFrame->m_normals.size()));
                // Only turned, since a normal is a direction and takes neither position nor scale.
                if (bNewNormal) pFrame->m_normals.push_back(rotation * pSource->m_normals[size_t(face.m_anNormal[i])]);
                // Texture coordinates share the vertex index, so exactly one per vertex is
                // allocated further down.
                decalFace.m_anVertex[i] = decalFace.m_anTexCoord[i] = itVertex->second;
                decalFace.m_anNormal[i] = itNormal->second;
            }
            mesh.GetFaces().push_back(decalFace);
        }
    }
    // Texture coordinates map the rectangle onto 0 .. 1 along its edges c0-c1 and c0-c3.
    const CVec2f e1 = c[1] - c[0], e2 = c[3] - c[0];
    // Solves c0 + s * e1 + t * e2 = vertex for (s, t), seen from above. With c0 = (10, 20), e1 =
    // (40, 0) and e2 = (0, 20), a vertex at x = 30, z = 30 gets (0.5, 0.5).
    const CMat2f edges(e1.x, e2.x, e1.y, e2.y);
    mesh.AllocTexCoords(pFrame->GetVertexCount());
    for (int i = 0; i < pFrame->GetVertexCount(); ++i) {
        const CVec3f& v = pFrame->m_vertices[size_t(i)];
        CVec2f st;
        // Without a solution, as when the rectangle has no width or height, the coordinate stays
        // as allocated.
        if (edges.Solve(CVec2f(v.x - c[0].x, v.z - c[0].y), st)) mesh.GetTexCoords()[size_t(i)] = st;
    }
    // The counts are known only now, and they must be read before the frame is moved into the
    // mesh, which leaves pFrame null.
    mesh.SetVertexCount(pFrame->GetVertexCount());
    mesh.SetNormalCount(pFrame->GetNormalCount());
    pFrame->ComputeBounds();
    mesh.InitFrames(1);
    mesh.SetFrame(0, std::move(pFrame));
    mesh.MakeSingleGroup();
    // The vertices already hold their placed ground positions, so the object's position carries
    // nothing but the offset.
    pObject->m_vPosition = offset;
}

// Builds a box of eight shared corners with one face group and one material per side. A null
// description gives null and makes nothing.
CMeshObject* C3DScrollScene::BuildSkyBox(const CSkyBoxInfo* pInfo, int nMeshId, int nObjectId, int nTextureIdBase,
                                         const char* pszFolder)
{
    if (!pInfo) return nullptr;
    CMesh* pMesh = NewMesh(nMeshId);
    // The side is the field's width times the size factor; the field's height plays no part. The
    // double keeps the subtraction from overflowing int.
    const float C = float(std::abs(double(m_fieldRect.right) - m_fieldRect.left) * pInfo->m_nSizeFactor);
    // The floor lies at -10, so taking 10 off the top makes the full height C times the height
    // factor. A field 4000 wide with factors 2 and 0.5 gives C = 8000, s = 4000 and top = 3990.
    const float s = C / 2.0f, top = float(C * pInfo->m_dHeightFactor - 10.0);
    pMesh->InitFrames(1);
    pMesh->SetVertexCount(8);
    pMesh->SetNormalCount(6);
    auto pFrame = std::make_unique<CFrameData>(8, 1);
    pFrame->m_normals[0] = CVec3f(0.0f, 1.0f, 0.0f);
    pFrame->m_vertices = {CVec3f(s, top, -s),   CVec3f(-s, top, -s),  CVec3f(s, top, s),   CVec3f(-s, top, s),
                          CVec3f(s, -10.0f, -s), CVec3f(-s, -10.0f, -s), CVec3f(s, -10.0f, s), CVec3f(-s, -10.0f, s)};
    pFrame->ComputeBounds();
    pMesh->SetFrame(0, std::move(pFrame));
    // Eight texture coordinates: the bottom's repeat its texture S times each way.
    const float S = float(pInfo->m_nSizeFactor) * 10.0f;
    pMesh->GetTexCoords() = {CVec2f(0, 0), CVec2f(1, 0), CVec2f(0, 1), CVec2f(1, 1),
                             CVec2f(0, 0), CVec2f(S, 0), CVec2f(0, S), CVec2f(S, S)};
    // Each row holds three vertex indices, then three texture coordinate indices. Only the bottom
    // uses coordinates 4 to 7, the repeating ones.
    static const int s_faces[12][6] = {
        {0, 3, 1, 2, 1, 0}, {0, 2, 3, 2, 3, 1},  // top
        {4, 5, 7, 5, 4, 6}, {4, 7, 6, 5, 6, 7},  // bottom
        {5, 4, 0, 2, 3, 1}, {5, 0, 1, 2, 1, 0},  // z = -s
        {6, 0, 4, 3, 0, 2}, {6, 2, 0, 3, 1, 0},  // x = s
        {6, 7, 3, 2, 3, 1}, {6, 3, 2, 2, 1, 0},  // z = s
        {7, 5, 1, 2, 3, 1}, {7, 1, 3, 2, 1, 0},  // x = -s
    };
    for (const auto& f : s_faces) pMesh->GetFaces().push_back(MakeFace(pMesh, f[0], f[1], f[2], f[3], f[4], f[5]));
    // The walls of groups 3 and 4 take the fifth and fourth names.
    static const int s_nameOfGroup[6] = {0, 1, 2, 4, 3, 5};
    pMesh->GetMaterials().assign(6, CMaterial());
    pMesh->GetFaceGroups().assign(6, CMesh::SFaceGroup());
    for (int i = 0; i < 6; ++i) {
        CMesh::SFaceGroup& group = pMesh->GetFaceGroups()[size_t(i)];
        // Relies on s_faces listing the two triangles of a side next to each other, in group
        // order.
        group.m_faces = {2 * i, 2 * i + 1};
        group.m_nMaterial = i;
        CMaterial& material = pMesh->GetMaterials()[size_t(i)];
        const CMyString& name = pInfo->m_names[s_nameOfGroup[i]];
        if (name.GetLength() > 0) {
            const std::string folder = pszFolder ? pszFolder : "";
            const std::string path = folder.empty() ? name.GetText() : folder + "\\" + name.GetText();
            // The id follows the group, not the name: group 3 loads the fifth name under
            // nTextureIdBase + 3.
            LoadTexture(path.c_str(), nTextureIdBase + i);
            material.m_nTextureId = nTextureIdBase + i;
            SetRgb(material.m_afColourFactor, 1, 1, 1);
        } else {
            material.m_nTextureId = -1;
            const unsigned nColour = unsigned(pInfo->m_nColour);
            // The colour is packed with red in the low byte. 0x804020 gives red 32, green 64 and
            // blue 128, or about 0.13, 0.25 and 0.50.
            SetRgb(material.m_afColourFactor, float(nColour & 0xff) / 255.0f, float((nColour >> 8) & 0xff) / 255.0f,
                   float((nColour >> 16) & 0xff) / 255.0f);
        }
        const float* f = material.m_afColourFactor;
        // The bottom reflects light fully and gives off only 0.35, so it follows the scene's
        // lighting. The other sides emit their whole colour and stay visible without any light.
        if (i == 1) {
            SetRgb(material.m_afAmbient, 1, 1, 1);
            SetRgb(material.m_afDiffuse, 1, 1, 1);
            SetRgb(material.m_afEmission, 0.35f, 0.35f, 0.35f);
            material.m_nWrap = 0;
        } else {
            SetRgb(material.m_afAmbient, f[0], f[1], f[2]);
            SetRgb(material.m_afDiffuse, f[0], f[1], f[2]);
            SetRgb(material.m_afEmission, f[0], f[1], f[2]);
        }
        material.m_bTint = true;
    }
    return NewObject(nObjectId, nMeshId, false, false);
}

// Cuts the part of the floor that lies under the field out of the box and makes it an object of
// its own, so it can be hidden separately. The box keeps a ring round it. If the checks fail, null
// is returned and the box is unchanged.
CMeshObject* C3DScrollScene::SplitSkyBoxFloor(CMeshObject* pBox, int nMeshId, int nObjectId)
{
    CMesh* pMesh = pBox != nullptr ? pBox->m_pMesh : nullptr;
    CFrameData* pFrame = pMesh != nullptr ? pMesh->GetFrame(0) : nullptr;
    // These counts match what BuildSkyBox makes. A box already split has fewer or more than 12
    // faces or more than 8 vertices, so a second call on it returns null.
    if (pFrame == nullptr || pFrame->m_vertices.size() != 8 || pMesh->GetFaces().size() != 12 ||
        pMesh->GetFaceGroups().size() != 6 || pMesh->GetMaterials().size() != 6 || pMesh->GetTexCoords().size() != 8)
        return nullptr;
    // The box's half side and the floor's repeats, as BuildSkyBox made them.
    const float s = pFrame->m_vertices[0].x, S = pMesh->GetTexCoords()[7].x;
    // The ground covers the floor over the field when no part of it lies below the floor.
    const CRect under(std::max(m_fieldRect.left, int(std::ceil(-s))), std::max(m_fieldRect.top, int(std::ceil(-s))),
                      std::min(m_fieldRect.right, int(std::floor(s))), std::min(m_fieldRect.bottom, int(std::floor(s))));
    if (s <= 0.0f || m_fTerrainBottom < -10.0f || under.GetWidth() <= 0 || under.GetHeight() <= 0 ||
        GetObject(nObjectId) != nullptr || GetMeshes().FindByID(nMeshId) != nullptr)
        return nullptr;
    const float l = float(under.left), t = float(under.top), r = float(under.right), b = float(under.bottom);
    // The floor round the field: up to four strips in place of the floor's two faces; the groups keep their order.
    std::vector<CFace> ring;
    // Two strips across the full width before and behind the field, then two beside it. With s =
    // 250 and a field of 0 .. 200 both ways they measure 500 x 250, 500 x 50, 250 x 200 and 50 x
    // 200; with the 200 x 200 piece that is the whole 500 x 500 floor, without overlap.
    AddSkyFloorRect(*pMesh, *pFrame, ring, s, S, -s, -s, s, t);
    AddSkyFloorRect(*pMesh, *pFrame, ring, s, S, -s, b, s, s);
    AddSkyFloorRect(*pMesh, *pFrame, ring, s, S, -s, t, l, b);
    AddSkyFloorRect(*pMesh, *pFrame, ring, s, S, r, t, s, b);
    // The frame grew by the strips' corners. These lie inside the box, so its bounds still hold.
    pMesh->SetVertexCount(pFrame->GetVertexCount());
    // Groups refer to faces by index and the ring rarely has two faces, so the list is rebuilt and
    // renumbered. With four strips, group 1 gets faces 2 to 9 and group 2 starts at 10.
    std::vector<CFace> faces;
    for (CMesh::SFaceGroup& group : pMesh->GetFaceGroups()) {
        std::vector<CFace> kept;
        // Group 1 is the bottom. The other groups' faces are copied out before their old indices
        // are cleared.
        if (&group == &pMesh->GetFaceGroups()[1]) kept = ring;
        else
            for (const int nFace : group.m_faces) kept.push_back(pMesh->GetFaces()[size_t(nFace)]);
        group.m_faces.clear();
        for (const CFace& face : kept) {
            group.m_faces.push_back(int(faces.size()));
            faces.push_back(face);
        }
    }
    // Replaced only after the loop, which still reads the old faces by their old indices.
    pMesh->GetFaces() = std::move(faces);
    // The floor under the field: its rectangle in a mesh of the floor's material.
    CMesh* pUnder = NewMesh(nMeshId);
    pUnder->InitFrames(1);
    pUnder->SetNormalCount(1);
    auto pUnderFrame = std::make_unique<CFrameData>(0, 1);
    pUnderFrame->m_normals[0] = CVec3f(0.0f, 1.0f, 0.0f);
    // Takes the same s and S as the ring, so the texture runs on across the seam.
    AddSkyFloorRect(*pUnder, *pUnderFrame, pUnder->GetFaces(), s, S, l, t, r, b);
    pUnder->SetVertexCount(pUnderFrame->GetVertexCount());
    pUnderFrame->ComputeBounds();
    pUnder->SetFrame(0, std::move(pUnderFrame));
    pUnder->GetMaterials().assign(1, pMesh->GetMaterials()[1]);
    pUnder->MakeSingleGroup();
    CMeshObject* pObject = NewObject(nObjectId, nMeshId, false, false);
    if (pObject == nullptr) return nullptr;
    pObject->m_vPosition = pBox->m_vPosition;
    // Must be stored before the call below, which finds the object by this id.
    m_nSkyFloorObjectId = nObjectId;
    ShowSkyFloorUnderField();
    return pObject;
}

// Hides the floor piece when the ground is sure to cover it and shows it otherwise. The result
// holds for the present eye only, so it has to be worked out again when the camera moves.
void C3DScrollScene::ShowSkyFloorUnderField()
{
    CMeshObject* pUnder = m_nSkyFloorObjectId >= 0 ? GetObject(m_nSkyFloorObjectId) : nullptr;
    if (pUnder == nullptr) return;
    // From an eye over the field, above the ground there, the line to a floor point under the field stays over the
    // field and passes through the ground: the ground hides the floor. From outside, the floor under the field's
    // edge shows through below the skirts (which reach down to height 0).
    const CVec3f& eye = GetCamera().m_vEye;
    // Strict on all sides, so an eye exactly on the field's edge counts as outside and the floor
    // is shown.
    const bool bOverField = eye.x > float(m_fieldRect.left) && eye.x < float(m_fieldRect.right) &&
                            eye.z > float(m_fieldRect.top) && eye.z < float(m_fieldRect.bottom);
    // The altitude is asked for only when the eye is over the field. Above ground of height 20, an
    // eye at 50 hides the floor and an eye at 15 shows it.
    pUnder->m_bVisible = !bOverField || eye.y <= GetAltitudeAt(CPt2i(int(eye.x), int(eye.z)));
}
