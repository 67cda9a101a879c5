// The debug-print switches of the world map and of the battle: while one is on, the mode handing over to
// that part keeps trace lines in the log, and the screens say so. Both off at start.
#pragma once

constexpr int GAME_DEBUG_PRINT_WORLD = 0;
constexpr int GAME_DEBUG_PRINT_BATTLE = 1;

bool GAME_IsDebugPrintOn(int nSwitch);
void GAME_SetDebugPrint(int nSwitch, bool bOn);
