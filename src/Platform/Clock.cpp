// The millisecond clock and the local time.
#include "Platform/Clock.h"

#include <chrono>

uint32_t PLAT_GetTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::tm PLAT_GetLocalTime()
{
    // localtime_r fills the struct owned by this function, so the result does not depend on the
    // static buffer that localtime shares between callers.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
