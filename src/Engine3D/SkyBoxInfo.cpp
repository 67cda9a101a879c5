// CSkyBoxInfo: defaults and the sky box record.
#include "Engine3D/SkyBoxInfo.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

// Read fills a separate object and assigns it only after the whole record has been read, so a
// failure at any point leaves the current settings alone. That object starts from Reset through
// the constructor, which is where a version 1 record gets its size factor 1 and height factor 0.5.
void CSkyBoxInfo::Reset()
{
    for (CMyString& name : m_names) name = "";
    m_nColour = 0xEBD282;
    m_nSizeFactor = 1;
    m_dHeightFactor = 0.5;
}

bool CSkyBoxInfo::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion != 1 && nVersion != 2)
        return E3D_FailRecord(file, "CSkyBoxInfo::Read", "unsupported version %d", nVersion);
    CSkyBoxInfo read;
    for (CMyString& name : read.m_names) {
        // A name can be refused while the file is still good; only then is a reason logged here.
        if (!name.Read(file)) return file.Ok() ? E3D_FailRecord(file, "CSkyBoxInfo::Read", "bad texture name") : false;
        if (!E3D_IsGamePath(name.GetBuffer()))
            return E3D_FailRecord(file, "CSkyBoxInfo::Read", "texture name '%s' leaves the game folder", name.GetBuffer());
    }
    file.ReadValue(read.m_nColour);
    if (nVersion == 2) {
        file.ReadValue(read.m_nSizeFactor);
        file.ReadValue(read.m_dHeightFactor);
    }
    // The colour and factor reads are not checked one by one; this test covers them before
    // anything is assigned.
    if (!file.Ok()) return false;
    *this = read;
    return true;
}

bool CSkyBoxInfo::Write(CFile& file) const
{
    file.WriteValue(int32_t(2));
    for (const CMyString& name : m_names) name.Write(file);
    file.WriteValue(int32_t(m_nColour));
    file.WriteValue(int32_t(m_nSizeFactor));
    file.WriteValue(m_dHeightFactor);
    return file.Ok();
}
