// CFrameData: bounds and the frame record.
#include "Engine3D/FrameData.h"

#include <algorithm>
#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {

// Holds the vectors of one animation frame, works out their bounding box and moves them to and
// from a file. A vector takes 12 bytes on disk, three 4-byte floats, and Read uses that size to
// test the counts before it allocates. Normals come before vertices in both directions. Reading
// does not compute bounds, so ComputeBounds has to follow when they are needed.
constexpr unsigned VECTOR_BYTES = 12;

// nCount must not be negative, since the cast to size_t would turn it into a huge size; Read
// checks the counts first.
bool ReadVectors(CFile& file, std::vector<CVec3f>& out, int nCount)
{
    out.assign(size_t(nCount), CVec3f());
    for (CVec3f& v : out) {
        file.ReadValue(v.x);
        file.ReadValue(v.y);
        file.ReadValue(v.z);
    }
    return file.Ok();
}

void WriteVectors(CFile& file, const std::vector<CVec3f>& vectors)
{
    for (const CVec3f& v : vectors) {
        file.WriteValue(v.x);
        file.WriteValue(v.y);
        file.WriteValue(v.z);
    }
}

} // namespace

CFrameData::CFrameData(int nVertices, int nNormals)
    : m_vertices(size_t(std::max(nVertices, 0))), m_normals(size_t(std::max(nNormals, 0)))
{
}

void CFrameData::ComputeBounds(int nCount)
{
    nCount = std::min(nCount, GetVertexCount());
    m_vBoundsMin = m_vBoundsMax = CVec3f();
    for (int i = 0; i < nCount; ++i) {
        const CVec3f& v = m_vertices[size_t(i)];
        // The first vertex seeds both corners, which keeps the origin out of the box: a lone
        // vertex (5, 6, 7) gives that point as minimum and maximum. With no vertices both stay
        // zero.
        if (i == 0) {
            m_vBoundsMin = m_vBoundsMax = v;
            continue;
        }
        m_vBoundsMin = CVec3f(std::min(m_vBoundsMin.x, v.x), std::min(m_vBoundsMin.y, v.y), std::min(m_vBoundsMin.z, v.z));
        m_vBoundsMax = CVec3f(std::max(m_vBoundsMax.x, v.x), std::max(m_vBoundsMax.y, v.y), std::max(m_vBoundsMax.z, v.z));
    }
    m_bBoundsValid = true;
}

bool CFrameData::Read(CFile& file)
{
    int32_t nVersion = 0, nNormals = 0, nVertices = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion != 1 && nVersion != 2)
        return E3D_FailRecord(file, "CFrameData::Read", "unsupported version %d", nVersion);
    file.ReadValue(nNormals);
    file.ReadValue(nVertices);
    if (!file.Ok()) return false;
    // Each count may fit alone while the two together do not: 120 bytes hold 10 vectors, so 6
    // normals and 6 vertices are refused. The sum is taken in 64 bits so that it cannot overflow
    // an int.
    if (!E3D_CountFits(file, nNormals, VECTOR_BYTES) || !E3D_CountFits(file, nVertices, VECTOR_BYTES) ||
        uint64_t(nNormals) + uint64_t(nVertices) > file.GetBytesLeft() / VECTOR_BYTES)
        return E3D_FailRecord(file, "CFrameData::Read", "%d normals and %d vertices do not fit in the file", nNormals,
                              nVertices);
    CFrameData read;
    ReadVectors(file, read.m_normals, nNormals);
    ReadVectors(file, read.m_vertices, nVertices);
    // The 25 bytes must still be consumed, or whatever follows the frame would be read from the
    // wrong place.
    if (nVersion == 1) {
        uint8_t bounds[25];
        file.Read(bounds, sizeof bounds);
    }
    if (!file.Ok()) return false;
    *this = std::move(read);
    return true;
}

bool CFrameData::Write(CFile& file) const
{
    file.WriteValue(int32_t(2));
    file.WriteValue(int32_t(GetNormalCount()));
    file.WriteValue(int32_t(GetVertexCount()));
    WriteVectors(file, m_normals);
    WriteVectors(file, m_vertices);
    return file.Ok();
}
