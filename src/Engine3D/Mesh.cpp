// CMesh: frames, materials, loading by extension and the mesh record of the system's own format.
#include "Engine3D/Mesh.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine3D/ObjLoader.h"
#include "Engine3D/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Smallest records on disk: a face in its legacy form, a frame with no vectors.
constexpr unsigned MIN_FACE_BYTES = 40;
// Three 4-byte ints: version, normal count and vertex count.
constexpr unsigned MIN_FRAME_BYTES = 12;

// The length test comes first so that the pointer never starts before the path. The comparison is
// case-sensitive: "ship.obj" ends with "obj", "ship.OBJ" does not.
bool EndsWith(const char* pszPath, const char* pszEnd)
{
    const size_t nPath = std::strlen(pszPath), nEnd = std::strlen(pszEnd);
    return nPath >= nEnd && std::strcmp(pszPath + nPath - nEnd, pszEnd) == 0;
}

bool IndexIn(int nIndex, size_t nCount)
{
    return nIndex >= 0 && size_t(nIndex) < nCount;
}

} // namespace

namespace {

// Revisions are unique over every mesh of the process, so a new mesh at a freed mesh's address
// does not pass for it.
std::atomic<uint64_t> s_nNextRevision{1};

} // namespace

// Starts with one default material, so material index 0 is valid on a new mesh.
CMesh::CMesh()
    : m_materials(1)
{
    Touch();
}

// fetch_add hands each caller a different number even across threads. Relaxed order is enough
// because only uniqueness matters, not the order of other memory accesses.
void CMesh::Touch()
{
    m_nRevision = s_nNextRevision.fetch_add(1, std::memory_order_relaxed);
}

CMesh::~CMesh() = default;

// The ending of the path picks the loader. nFrame matters only for "obj"; an "mmf" file replaces
// the whole mesh, frames included.
bool CMesh::LoadFrame(const char* pszPath, int nFrame)
{
    if (!pszPath) return false;
    if (EndsWith(pszPath, "obj")) {
        CObjLoader loader;
        return loader.LoadObj(this, nFrame, pszPath);
    }
    if (EndsWith(pszPath, "mmf")) return ReadMeshFile(pszPath);
    LOG_Write(LOG_LEVEL_WARNING, "CMesh::LoadFrame - Could not open file %s:  Unkown extension\n", pszPath);
    return false;
}

bool CMesh::ReadMeshFile(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        // A file that cannot be opened still empties the mesh, so the old contents do not survive
        // a failed load.
        Clear(true);
        LOG_Write(LOG_LEVEL_ERROR, "CMesh::LoadFrame - Unable to find or open the file: %s\n", pszPath);
        return false;
    }
    return Read(file);
}

bool CMesh::LoadAnimationFrames(const char* pszPath, int nType)
{
    // A type outside 2 to 11 has no further frames to load, which counts as success.
    if (!pszPath || nType < 2 || nType > 11) return true;
    const std::string path(pszPath);
    if (path.size() < 6) return false;
    // Cuts the two digits and ".obj" off the end: with "walk00.obj" and type 3 the stem is "walk",
    // and the loop loads "walk02.obj" as frame 2, then "walk01.obj" as frame 1. A frame that fails
    // does not stop the others, but makes the result false.
    const std::string stem = path.substr(0, path.size() - 6);
    bool bAll = true;
    for (int nFrame = nType - 1; nFrame >= 1; --nFrame) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02d.obj", nFrame);
        if (!LoadFrame((stem + suffix).c_str(), nFrame)) bAll = false;
    }
    return bAll;
}

// Drops the old frames and leaves nCount empty slots, which stay null until SetFrame or a loader
// fills them.
void CMesh::InitFrames(int nCount)
{
    m_frames.clear();
    m_frames.resize(size_t(nCount > 0 ? nCount : 0));
}

void CMesh::GrowFrames(int nCount)
{
    // Only ever enlarges: existing frames keep their places and the added slots are null.
    if (nCount > GetFrameCount()) m_frames.resize(size_t(nCount));
}

void CMesh::AllocTexCoords(int nCount)
{
    m_texCoords.assign(size_t(nCount > 0 ? nCount : 0), CVec2f());
}

int CMesh::GetMaterialTexture(int nIndex) const
{
    return IndexIn(nIndex, m_materials.size()) ? m_materials[size_t(nIndex)].m_nTextureId : -1;
}

void CMesh::SetMaterialTexture(int nTextureId, int nIndex)
{
    if (IndexIn(nIndex, m_materials.size())) m_materials[size_t(nIndex)].m_nTextureId = nTextureId;
}

// The materials go too, even the default one, so a caller that relies on material 0 must add it
// again, as Read does after a failure. m_nExtra and m_nFlag keep their values.
void CMesh::Clear(bool bResetId)
{
    Touch();
    m_frames.clear();
    m_faces.clear();
    m_faceGroups.clear();
    m_materials.clear();
    m_texCoords.clear();
    m_nVertexCount = 0;
    m_nNormalCount = 0;
    if (bResetId) m_nId = -1;
}

// Lists the faces in order in one group, replacing any earlier groups; three faces give the list
// 0, 1, 2.
void CMesh::MakeSingleGroup()
{
    m_faceGroups.assign(1, SFaceGroup());
    m_faceGroups[0].m_faces.resize(m_faces.size());
    for (size_t i = 0; i < m_faces.size(); ++i) m_faceGroups[0].m_faces[i] = int(i);
}

// Null means either an index out of range or a slot that has not been filled; the mesh keeps
// ownership.
CFrameData* CMesh::GetFrame(int nFrame) const
{
    return IndexIn(nFrame, m_frames.size()) ? m_frames[size_t(nFrame)].get() : nullptr;
}

// The frame formerly in the slot is freed. With an index out of range the new frame is freed
// instead, as its ownership has already passed to this call.
void CMesh::SetFrame(int nFrame, std::unique_ptr<CFrameData> pFrame)
{
    if (IndexIn(nFrame, m_frames.size())) m_frames[size_t(nFrame)] = std::move(pFrame);
}

// pszWhy is set only on failure, to a string literal that the caller need not free.
bool CMesh::CheckIndices(const char*& pszWhy) const
{
    for (const CFace& face : m_faces) {
        for (int i = 0; i < 3; ++i) {
            // A mesh without texture coordinates is allowed, and its faces' texture indices are
            // then not tested.
            if (!m_texCoords.empty() && !IndexIn(face.m_anTexCoord[i], m_texCoords.size())) {
                pszWhy = "a face's texture-coordinate index is out of range";
                return false;
            }
            // The faces are shared by the frames, so an index must be valid in each filled one.
            // Normal counts may differ between frames, as ReadBody compares only the vertex
            // counts.
            for (const auto& pFrame : m_frames) {
                if (!pFrame) continue;
                if (!IndexIn(face.m_anVertex[i], pFrame->m_vertices.size())) {
                    pszWhy = "a face's vertex index is out of range";
                    return false;
                }
                if (!IndexIn(face.m_anNormal[i], pFrame->m_normals.size())) {
                    pszWhy = "a face's normal index is out of range";
                    return false;
                }
            }
        }
    }
    for (const SFaceGroup& group : m_faceGroups) {
        if (!IndexIn(group.m_nMaterial, m_materials.size())) {
            pszWhy = "a face group's material is out of range";
            return false;
        }
        for (int nFace : group.m_faces) {
            if (!IndexIn(nFace, m_faces.size())) {
                pszWhy = "a face group names a face out of range";
                return false;
            }
        }
    }
    return true;
}

// ReadBody fills the members directly and may stop halfway; clearing again here removes such a
// partial mesh and puts back one default material.
bool CMesh::Read(CFile& file)
{
    Clear(true);
    if (ReadBody(file)) return true;
    Clear(true);
    m_materials.resize(1);
    return false;
}

bool CMesh::ReadBody(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion != 1) return E3D_FailRecord(file, "CMesh::Read", "unsupported version %d", nVersion);
    int32_t nFaces = 0, nId = 0, nVertices = 0, nNormals = 0, nFrames = 0, nExtra = 0;
    uint8_t nFlag = 0;
    file.ReadValue(nFaces);
    file.ReadValue(nId);
    file.ReadValue(nVertices);
    file.ReadValue(nNormals);
    file.ReadValue(nFrames);
    file.ReadValue(nExtra);
    file.ReadValue(nFlag);
    if (!file.Ok()) return false;
    // The counts are tested before the resizes below, so that a damaged record cannot ask for an
    // enormous allocation.
    if (!E3D_CountFits(file, nFrames, MIN_FRAME_BYTES) || !E3D_CountFits(file, nFaces, MIN_FACE_BYTES))
        return E3D_FailRecord(file, "CMesh::Read", "%d frames and %d faces do not fit in the file", nFrames, nFaces);
    if (nVertices < 0 || nNormals < 0)
        return E3D_FailRecord(file, "CMesh::Read", "negative vertex or normal count");
    m_nId = nId;
    m_nVertexCount = nVertices;
    m_nNormalCount = nNormals;
    m_nExtra = nExtra;
    m_nFlag = nFlag;
    m_frames.resize(size_t(nFrames));
    for (auto& pFrame : m_frames) {
        pFrame = std::make_unique<CFrameData>();
        if (!pFrame->Read(file)) return false;
        if (pFrame->GetVertexCount() != nVertices)
            return E3D_FailRecord(file, "CMesh::Read", "a frame has %d vertices, the mesh %d", pFrame->GetVertexCount(),
                                  nVertices);
    }
    m_faces.resize(size_t(nFaces));
    for (CFace& face : m_faces) {
        // Set here because the face record does not hold its owner and CFace::Read leaves the
        // pointer alone.
        face.m_pMesh = this;
        if (!face.Read(file)) return false;
    }
    int32_t nTexCoords = 0, nTexture = -1;
    file.ReadValue(nTexCoords);
    file.ReadValue(nTexture);
    if (!file.Ok()) return false;
    // A texture coordinate takes 8 bytes, two 4-byte floats.
    if (!E3D_CountFits(file, nTexCoords, 8))
        return E3D_FailRecord(file, "CMesh::Read", "%d texture coordinates do not fit in the file", nTexCoords);
    AllocTexCoords(nTexCoords);
    for (CVec2f& uv : m_texCoords) {
        file.ReadValue(uv.x);
        file.ReadValue(uv.y);
    }
    if (!file.Ok()) return false;
    // The record stores a texture id but no other material data, so the rest of the material takes
    // its defaults.
    m_materials.assign(1, CMaterial());
    m_materials[0].m_nTextureId = nTexture;
    MakeSingleGroup();
    const char* pszWhy = "";
    // Comes last because it needs the frames, faces, texture coordinates, materials and the group
    // made just above.
    if (!CheckIndices(pszWhy)) return E3D_FailRecord(file, "CMesh::Read", "%s", pszWhy);
    return true;
}

// Face groups and materials are not saved, apart from the texture id of material 0; a mesh read
// back has a single group.
bool CMesh::Write(CFile& file) const
{
    file.WriteValue(int32_t(1));
    file.WriteValue(int32_t(GetFaceCount()));
    file.WriteValue(int32_t(m_nId));
    file.WriteValue(int32_t(m_nVertexCount));
    file.WriteValue(int32_t(m_nNormalCount));
    file.WriteValue(int32_t(GetFrameCount()));
    file.WriteValue(int32_t(m_nExtra));
    file.WriteValue(m_nFlag);
    for (const auto& pFrame : m_frames) {
        if (pFrame) pFrame->Write(file);
        else CFrameData(m_nVertexCount, m_nNormalCount).Write(file);
    }
    for (const CFace& face : m_faces) face.Write(file);
    file.WriteValue(int32_t(GetTexCoordCount()));
    file.WriteValue(int32_t(GetMaterialTexture(0)));
    for (const CVec2f& uv : m_texCoords) {
        file.WriteValue(uv.x);
        file.WriteValue(uv.y);
    }
    return file.Ok();
}
