// CFrameData: the vertex and normal positions of one animation frame of a mesh, with its bounds.
#pragma once

#include <vector>

#include "Math/Vec3f.h"

class CFile;

class CFrameData {
public:
    CFrameData() = default;
    // Zeroed arrays of the sizes, bounds (0, 0, 0) and not valid.
    CFrameData(int nVertices, int nNormals);

    // The bounds over the first nCount vertices (all when fewer are held); marks them valid.
    void ComputeBounds(int nCount);
    void ComputeBounds() { ComputeBounds(GetVertexCount()); }

    // Version 1 or 2: normal count, vertex count, the normals, the vertices; version 1 also holds
    // bounds that are read and dropped. The bounds are left invalid either way.
    bool Read(CFile& file);
    // Version 2.
    bool Write(CFile& file) const;

    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    int GetNormalCount() const { return static_cast<int>(m_normals.size()); }

    std::vector<CVec3f> m_vertices;
    std::vector<CVec3f> m_normals;
    CVec3f m_vBoundsMax;
    CVec3f m_vBoundsMin;
    bool m_bBoundsValid = false;
};
