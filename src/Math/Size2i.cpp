// CSize2i: an integer width and height.
#include "Math/Size2i.h"

#include "System/File.h"
#include "System/Log.h"

bool CSize2i::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(width);
    file.WriteValue(height);
    return file.Ok();
}

bool CSize2i::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Size record in \"%s\": cut short before its version",
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Size record in \"%s\": unknown version %d", file.GetPath().c_str(),
                  nVersion);
        return false;
    }
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    file.ReadValue(nWidth);
    file.ReadValue(nHeight);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Size record in \"%s\": cut short", file.GetPath().c_str());
        return false;
    }
    width = nWidth;
    height = nHeight;
    return true;
}
