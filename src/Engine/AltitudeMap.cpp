// CAltitudeMap: the flat base altitude map and its record.
#include "Engine/AltitudeMap.h"

#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

void CAltitudeMap::Clear()
{
    m_bLoaded = false;
}

// The path is ignored and the call cannot fail; only the loaded flag changes.
bool CAltitudeMap::LoadData(const char*)
{
    m_bLoaded = true;
    return true;
}

float CAltitudeMap::GetAltitude(const CPt2i&, bool) const
{
    return 0.0f;
}

double CAltitudeMap::GetScale() const
{
    return 10.0;
}

bool CAltitudeMap::Read(CFile& file)
{
    int32_t nVersion = 0;
    uint8_t nLoaded = 0;
    if (!file.ReadValue(nVersion)) return false;
    // The version is checked before the loaded byte is read, because the layout after it is known
    // for version 1 only.
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CAltitudeMap::Read(%s): unsupported version %d\n", file.GetPath().c_str(),
                  nVersion);
        file.SetFailed();
        return false;
    }
    if (!file.ReadValue(nLoaded)) return false;
    // Assigned only after both reads succeeded; any nonzero byte counts as loaded.
    m_bLoaded = nLoaded != 0;
    return true;
}

bool CAltitudeMap::Write(CFile& file) const
{
    file.WriteValue(int32_t(1));
    file.WriteValue(uint8_t(m_bLoaded ? 1 : 0));
    // The single writes are not checked one by one; the file's own state gives the result for
    // both.
    return file.Ok();
}
