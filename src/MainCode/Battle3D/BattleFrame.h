// The battle's frame counter: the battle mode advances it once per simulation frame; every step that
// acts in some frames only compares against it.
#pragma once

int B3D_GetFrameCounter();
void B3D_SetFrameCounter(int nFrame);
void B3D_AdvanceFrameCounter();
