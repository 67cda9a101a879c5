// CFace: the face record in its two forms.
#include "Engine3D/Face.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

// Copies, loads and saves the index triples of a triangle's three corners. Read uses the first int
// to tell the short legacy form from the versioned one, then both forms share the same nine-int
// corner block. Write emits the versioned form only, and neither method tests the indices against
// any array.
CFace& CFace::operator=(const CFace& other)
{
    for (int i = 0; i < 3; ++i) {
        m_anVertex[i] = other.m_anVertex[i];
        m_anNormal[i] = other.m_anNormal[i];
        m_anTexCoord[i] = other.m_anTexCoord[i];
    }
    return *this;
}

bool CFace::Read(CFile& file)
{
    int32_t n = 0;
    if (!file.ReadValue(n)) return false;
    if (n == 1 || n == 2) {
        int32_t nGroup = 0, nCorners = 0, nOne = 1;
        file.ReadValue(nGroup);
        file.ReadValue(nCorners);
        if (n == 1) file.ReadValue(nOne);
        if (!file.Ok()) return false;
        if (nCorners != 3) return E3D_FailRecord(file, "CFace::Read", "%d corners, not 3", nCorners);
        if (nOne != 1) return E3D_FailRecord(file, "CFace::Read", "version-1 field %d is not 1", nOne);
    } else if (n != 3) {
        return E3D_FailRecord(file, "CFace::Read", "unknown face form %d", n);
    }
    // The ints lie corner by corner, while the members are grouped by kind: corner 1 takes ints 3,
    // 4 and 5 as its vertex, normal and texture coordinate.
    int32_t corners[9] = {};
    if (!file.Read(corners, sizeof corners)) return false;
    for (int i = 0; i < 3; ++i) {
        m_anVertex[i] = corners[3 * i];
        m_anNormal[i] = corners[3 * i + 1];
        m_anTexCoord[i] = corners[3 * i + 2];
    }
    return true;
}

bool CFace::Write(CFile& file) const
{
    file.WriteValue(int32_t(2));
    // Fills the group slot, which Read drops; the 3 after it is the corner count that Read insists
    // on.
    file.WriteValue(int32_t(0));
    file.WriteValue(int32_t(3));
    for (int i = 0; i < 3; ++i) {
        file.WriteValue(int32_t(m_anVertex[i]));
        file.WriteValue(int32_t(m_anNormal[i]));
        file.WriteValue(int32_t(m_anTexCoord[i]));
    }
    return file.Ok();
}
