// CWrldAnimatedObj: a drifting decoration of the world map (a cloud) and its stored record.
#include "MainCode/Campaign/WrldAnimatedObj.h"

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// Stores a map decoration as a versioned record, restores it and compares two of them by their
// stored fields. Write and Read must keep the same field order, since nothing in the record marks
// where a field begins.
bool CWrldAnimatedObj::Write(CFile& file) const
{
    file.WriteValue(ANIMATED_OBJ_VERSION);
    file.WriteValue(m_fX);
    file.WriteValue(m_fY);
    m_sImageSet.Write(file);
    file.WriteValue(m_bOutOfView);
    file.WriteValue(m_fZoom);
    return file.Ok();
}

bool CWrldAnimatedObj::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = -1;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Animated object", nStart, "cut short");
    if (nVersion != 1 && nVersion != 2) return RECORD_FailVersion(file, "Animated object", nStart, nVersion);
    file.ReadValue(m_fX);
    file.ReadValue(m_fY);
    if (nVersion == 1) {
        // Version 1 has an integer where version 2 has the image set. It is read only to reach the
        // flag and zoom behind it, and m_sImageSet keeps its earlier value.
        int32_t nDropped = 0;
        file.ReadValue(nDropped);
    } else {
        RECORD_Need(file, m_sImageSet.Read(file));
    }
    file.ReadValue(m_bOutOfView);
    file.ReadValue(m_fZoom);
    return RECORD_Finish(file, "Animated object", nStart);
}

bool CWrldAnimatedObj::operator==(const CWrldAnimatedObj& other) const
{
    // The sprite pointer is left out, as it is not part of the record.
    return m_fX == other.m_fX && m_fY == other.m_fY && m_sImageSet == other.m_sImageSet &&
           m_fZoom == other.m_fZoom && m_bOutOfView == other.m_bOutOfView;
}
