// The battle's frame counter.
#include "MainCode/Battle3D/BattleFrame.h"

#include <climits>

namespace {
int s_nFrameCounter = 0;
} // namespace

int B3D_GetFrameCounter()
{
    return s_nFrameCounter;
}

void B3D_SetFrameCounter(int nFrame)
{
    s_nFrameCounter = nFrame;
}

void B3D_AdvanceFrameCounter()
{
    s_nFrameCounter = s_nFrameCounter == INT_MAX ? 0 : s_nFrameCounter + 1;
}
