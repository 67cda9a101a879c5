// CMesh: a triangle mesh with one or more animation frames; faces, texture coordinates, materials
// and face groups are shared by all frames, each frame holds its own positions and normals.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/Face.h"
#include "Engine3D/FrameData.h"
#include "Engine3D/Material.h"
#include "Math/Vec2f.h"

class CFile;

class CMesh {
public:
    // The faces of one material.
    struct SFaceGroup {
        std::vector<int> m_faces;
        int m_nMaterial = 0;
    };

    // Largest frame index a loader accepts (animated meshes use up to 11 frames).
    static constexpr int MAX_FRAMES = 256;

    CMesh();
    virtual ~CMesh();

    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Loads a frame by the path's last three characters (case-sensitive): "obj" reads that frame
    // from a Wavefront file, "mmf" reads the whole mesh from the system's own format (the frame
    // is not used). False, with a log line, for another extension or a file that is missing or
    // broken.
    bool LoadFrame(const char* pszPath, int nFrame);
    // The path names frame 0 ("..._00.obj"); type N (2..11) loads frames N - 1 down to 1 from the
    // same stem with the frame number in two digits. Frame 0 is loaded separately. False when
    // some frame did not load.
    bool LoadAnimationFrames(const char* pszPath, int nType);
    // Room for nCount frames, all empty.
    void InitFrames(int nCount);
    // Adds empty frames until there are nCount; frames already there stay.
    void GrowFrames(int nCount);
    bool HasFrames() const { return !m_frames.empty(); }
    void AllocTexCoords(int nCount);

    void SetId(int nId) { m_nId = nId; }
    // Changes whenever the mesh is cleared or loaded: drawing caches built from it are stale then.
    uint64_t GetRevision() const { return m_nRevision; }
    void Touch();
    int GetId() const { return m_nId; }
    // The texture id of a material; -1 for an index without a material.
    int GetMaterialTexture(int nIndex) const;
    void SetMaterialTexture(int nTextureId, int nIndex);

    // Deletes frames, faces, groups, materials and texture coordinates; the id becomes -1 when
    // bResetId is set.
    void Clear(bool bResetId);

    // Version 1: face count, id, vertex count, normal count, frame count, extra, flag byte, the
    // frames, the faces, the texture-coordinate count, the texture id of material 0 and the
    // texture coordinates. Every face index is checked; a failed read leaves the mesh cleared.
    bool Read(CFile& file);
    bool Write(CFile& file) const;
    // True when every face's indices lie inside every frame's vertices and normals and inside the
    // texture coordinates (when the mesh has any); otherwise false with the reason.
    bool CheckIndices(const char*& pszWhy) const;

    // One group holding every face, with material 0.
    void MakeSingleGroup();
    // Frame n, or null for an empty slot or an index outside the frames.
    CFrameData* GetFrame(int nFrame) const;
    void SetFrame(int nFrame, std::unique_ptr<CFrameData> pFrame);

    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    int GetFaceCount() const { return static_cast<int>(m_faces.size()); }
    int GetTexCoordCount() const { return static_cast<int>(m_texCoords.size()); }
    int GetVertexCount() const { return m_nVertexCount; }
    void SetVertexCount(int nCount) { m_nVertexCount = nCount; }
    int GetNormalCount() const { return m_nNormalCount; }
    void SetNormalCount(int nCount) { m_nNormalCount = nCount; }
    // The flag byte, kept as read so that a mesh written back holds the same byte.
    uint8_t GetFlag() const { return m_nFlag; }
    void SetFlag(uint8_t nFlag) { m_nFlag = nFlag; }
    int GetExtra() const { return m_nExtra; }
    void SetExtra(int nExtra) { m_nExtra = nExtra; }

    std::vector<CFace>& GetFaces() { return m_faces; }
    const std::vector<CFace>& GetFaces() const { return m_faces; }
    std::vector<CVec2f>& GetTexCoords() { return m_texCoords; }
    const std::vector<CVec2f>& GetTexCoords() const { return m_texCoords; }
    std::vector<CMaterial>& GetMaterials() { return m_materials; }
    const std::vector<CMaterial>& GetMaterials() const { return m_materials; }
    std::vector<SFaceGroup>& GetFaceGroups() { return m_faceGroups; }
    const std::vector<SFaceGroup>& GetFaceGroups() const { return m_faceGroups; }

private:
    bool ReadMeshFile(const char* pszPath);
    bool ReadBody(CFile& file);

    std::vector<SFaceGroup> m_faceGroups;
    std::vector<std::unique_ptr<CFrameData>> m_frames;
    std::vector<CFace> m_faces;
    std::vector<CVec2f> m_texCoords;
    uint8_t m_nFlag = 1;
    std::vector<CMaterial> m_materials;
    int m_nId = -1;
    int m_nVertexCount = 0; // per frame
    int m_nNormalCount = 0; // per frame
    int m_nExtra = 0;
    uint64_t m_nRevision = 0;
};
