// CMaterial: defaults and the material record.
#include "Engine3D/Material.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {

// Sets a material's defaults and moves its stored part to and from a file. Reset uses this helper
// for the colour arrays, and the constructor runs Reset, so a new material has no indeterminate
// fields. Read and Write must keep the same field order, which differs from the order of the
// members.
void Set4(float a[4], float r, float g, float b, float alpha)
{
    a[0] = r;
    a[1] = g;
    a[2] = b;
    a[3] = alpha;
}

} // namespace

void CMaterial::Reset()
{
    m_bTint = false;
    Set4(m_afAmbient, 1, 1, 1, 1);
    Set4(m_afDiffuse, 1, 1, 1, 1);
    Set4(m_afSpecular, 0, 0, 0, 1);
    m_fShininess = 0.0f;
    Set4(m_afEmission, 0, 0, 0, 1);
    Set4(m_afColourFactor, 1, 1, 1, 1);
    m_nMagFilter = 1;
    m_nMinFilter = 5;
    m_nWrap = 1;
    m_nTextureId = -1;
}

bool CMaterial::Read(CFile& file)
{
    int32_t nTag = 0;
    if (!file.ReadValue(nTag)) return false;
    if (nTag != RECORD_TAG) return E3D_FailRecord(file, "CMaterial::Read", "tag %d is not %d", nTag, RECORD_TAG);
    // Starting from a copy keeps the current tint, filters, wrap and texture id, which the record
    // lacks, and leaves this material untouched when a read fails halfway.
    CMaterial read = *this;
    file.Read(read.m_afAmbient, sizeof read.m_afAmbient);
    file.Read(read.m_afDiffuse, sizeof read.m_afDiffuse);
    file.Read(read.m_afSpecular, sizeof read.m_afSpecular);
    file.ReadValue(read.m_fShininess);
    file.Read(read.m_afEmission, sizeof read.m_afEmission);
    file.Read(read.m_afColourFactor, sizeof read.m_afColourFactor);
    if (!file.Ok()) return false;
    *this = read;
    return true;
}

bool CMaterial::Write(CFile& file) const
{
    file.WriteValue(int32_t(RECORD_TAG));
    file.Write(m_afAmbient, sizeof m_afAmbient);
    file.Write(m_afDiffuse, sizeof m_afDiffuse);
    file.Write(m_afSpecular, sizeof m_afSpecular);
    file.WriteValue(m_fShininess);
    file.Write(m_afEmission, sizeof m_afEmission);
    file.Write(m_afColourFactor, sizeof m_afColourFactor);
    return file.Ok();
}
