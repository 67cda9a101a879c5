// CObjLoader: reads one frame of a mesh from a Wavefront ".obj" text: positions, normals, texture
// coordinates and triangles (every other line is ignored).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Engine3D/Face.h"
#include "Math/Vec2f.h"
#include "Math/Vec3f.h"

class CMesh;

class CObjLoader {
public:
    // Largest ".obj" file read.
    static constexpr unsigned MAX_FILE_BYTES = 64u << 20;

    CObjLoader() = default;

    // Reads the file into frame nFrame of the mesh (room for the frame is made when the mesh has
    // fewer frames). The first frame read into a mesh also sets its faces; without "vn" lines
    // smooth normals are computed. False, with a log line and the mesh unchanged, when the file is
    // missing, too large, or has a face line that does not parse or whose indices are out of range.
    bool LoadObj(CMesh* pMesh, int nFrame, const char* pszPath);
    // The same over text already in memory; pszName names it in log lines.
    bool LoadObjText(CMesh* pMesh, int nFrame, std::string_view text, const char* pszName);
    // Why the last load failed ("line 12: ..." for a refused line).
    const std::string& GetError() const { return m_error; }

private:
    // Dispatches each line; false at a face line that does not parse.
    bool ReadObjFile(std::string_view text);
    bool ReadFace(std::string_view line);
    // Checks what was read against the mesh and copies it in; false (mesh unchanged) when an index
    // is out of range.
    bool FillInMeshInfo(CMesh* pMesh, int nFrame);
    // The first face (0-based) with an index outside what was read or the mesh's frames; -1 if none.
    int FindBadFace(const CMesh& mesh, const std::vector<CFace>& faces, int nNormals) const;
    void ComputeSmoothNormals(CMesh* pMesh, int nFrame) const;
    void Reset();

    std::vector<CVec3f> m_vertices;
    std::vector<CVec3f> m_normals;
    std::vector<CFace> m_faces;    // 1-based indices as in the file
    std::vector<CVec2f> m_texCoords;
    bool m_bHasTexCoords = false;
    bool m_bHasFaces = false;
    bool m_bHasNormals = false;
    std::string m_name;            // of the text being read, for log lines
    std::string m_error;           // why the text was refused
    int m_nLine = 0;
};
