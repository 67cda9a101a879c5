// The game's flag word.
#include "System/GameFlags.h"

namespace {

uint32_t s_nGameFlags = 0;

} // namespace

uint32_t SYS_GetGameFlags()
{
    return s_nGameFlags;
}

void SYS_SetGameFlags(uint32_t nFlags)
{
    s_nGameFlags = nFlags;
}
