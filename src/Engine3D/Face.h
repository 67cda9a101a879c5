// CFace: one triangle of a mesh: vertex, normal and texture-coordinate indices of its three corners.
#pragma once

class CFile;
class CMesh;

class CFace {
public:
    CFace() = default;
    // Copies the nine indices (not the owner).
    CFace& operator=(const CFace& other);
    CFace(const CFace& other) = default;

    // Two forms, told apart by the first int n: 3 (legacy) is followed by three corners of vertex,
    // normal and texture-coordinate indices; 1 or 2 is a version followed by a dropped group int,
    // the corner count (3), for version 1 one more int (1), then the corners. Indices are checked
    // by the mesh that reads the face.
    bool Read(CFile& file);
    // Written in the version-2 form.
    bool Write(CFile& file) const;

    CMesh* m_pMesh = nullptr;   // the owning mesh
    int m_anVertex[3] = {};     // 0-based into the frame's vertices
    int m_anNormal[3] = {};     // into the frame's normals
    int m_anTexCoord[3] = {};   // into the mesh's texture coordinates
};
