// MATH_WriteValueRow / MATH_ReadValueRow: the version-1 records that hold a fixed row of values of one
// type (rectangles, sizes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

template <typename T, std::size_t N>
bool MATH_WriteValueRow(CFile& file, const std::array<T, N>& values)
{
    file.WriteValue<int32_t>(1);
    for (const T& value : values) file.WriteValue(value);
    return file.Ok();
}

// pszWhat names the record in the log ("Rectangle"). The values are set only by a read that succeeds.
template <typename T, std::size_t N>
bool MATH_ReadValueRow(CFile& file, const char* pszWhat, std::array<T, N>& values)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s record in \"%s\": cut short before its version", pszWhat,
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s record in \"%s\": unknown version %d", pszWhat,
                  file.GetPath().c_str(), nVersion);
        return false;
    }
    std::array<T, N> read = {};
    for (T& value : read) file.ReadValue(value);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s record in \"%s\": cut short", pszWhat, file.GetPath().c_str());
        return false;
    }
    values = read;
    return true;
}
