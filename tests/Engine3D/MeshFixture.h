// Small meshes built in code for the 3D engine tests.
#pragma once

#include <array>
#include <memory>

#include "Engine3D/Mesh.h"

// A face with the same vertex, normal and texture-coordinate index at each corner.
inline CFace MakeFace(int a, int b, int c)
{
    CFace face;
    const int corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) face.m_anVertex[i] = face.m_anNormal[i] = face.m_anTexCoord[i] = corners[i];
    return face;
}

// A flat square of two faces in the x/z plane at height y, from (x0, z0) to (x1, z1), with
// nFrames frames (frame f raised by f) and texture coordinates at its corners.
inline void FillSquare(CMesh& mesh, float x0, float z0, float x1, float z1, float y = 0.0f, int nFrames = 1)
{
    mesh.Clear(false);
    mesh.GetMaterials().resize(1);
    mesh.InitFrames(nFrames);
    const CVec3f corners[4] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
    for (int f = 0; f < nFrames; ++f) {
        auto pFrame = std::make_unique<CFrameData>(4, 4);
        for (int i = 0; i < 4; ++i) {
            pFrame->m_vertices[size_t(i)] = corners[i] + CVec3f(0.0f, float(f), 0.0f);
            pFrame->m_normals[size_t(i)] = CVec3f(0.0f, 1.0f, 0.0f);
        }
        pFrame->ComputeBounds();
        mesh.SetFrame(f, std::move(pFrame));
    }
    mesh.SetVertexCount(4);
    mesh.SetNormalCount(4);
    mesh.GetFaces() = {MakeFace(0, 2, 1), MakeFace(0, 3, 2)};
    mesh.AllocTexCoords(4);
    mesh.GetTexCoords() = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.MakeSingleGroup();
}

// A flat grid of n x n vertices at height y from (x0, z0) to (x1, z1), two faces per cell turning
// counter-clockwise seen from above (y up, x east, z south).
inline void FillGrid(CMesh& mesh, float x0, float z0, float x1, float z1, int n, float y = 0.0f)
{
    mesh.Clear(false);
    mesh.GetMaterials().resize(1);
    mesh.InitFrames(1);
    auto pFrame = std::make_unique<CFrameData>(n * n, 1);
    pFrame->m_normals[0] = CVec3f(0.0f, 1.0f, 0.0f);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            pFrame->m_vertices[size_t(j * n + i)] =
                CVec3f(x0 + (x1 - x0) * float(i) / float(n - 1), y, z0 + (z1 - z0) * float(j) / float(n - 1));
    pFrame->ComputeBounds();
    mesh.SetFrame(0, std::move(pFrame));
    mesh.SetVertexCount(n * n);
    mesh.SetNormalCount(1);
    mesh.GetFaces().clear();
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            for (const auto& corners : {std::array<int, 3>{a, d, c}, std::array<int, 3>{a, c, b}}) {
                CFace face = MakeFace(corners[0], corners[1], corners[2]);
                for (int& nNormal : face.m_anNormal) nNormal = 0;
                face.m_pMesh = &mesh;
                mesh.GetFaces().push_back(face);
            }
        }
    mesh.AllocTexCoords(0);
    mesh.MakeSingleGroup();
}
