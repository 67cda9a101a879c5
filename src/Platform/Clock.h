// The millisecond clock and the local time.
#pragma once

#include <cstdint>
#include <ctime>

// Milliseconds from a steady clock; wraps after about 49.7 days, so callers subtract in unsigned.
uint32_t PLAT_GetTickCount();

// The local calendar time now.
std::tm PLAT_GetLocalTime();
