// datatool deploy's after-battle part: the replay run and the line's " afterbattle ..." suffix.
#pragma once

#include <string>

class CDDModeAfbt;

// Presses OK when the mode has not finished yet, then composes
// " afterbattle victory V score S stars T frames F next M" (F: the battle's frames, M: the next mode).
std::string DATATOOL_AfterBattleSuffix(CDDModeAfbt& mode, long nFrames);
// The replay of the game folder to its end, the after-battle mode's first frame into the picture when one
// is named, then one line "deploy replay NAME afterbattle ...". The exit code.
int DATATOOL_DeployReplay(const char* pszFolder, const char* pszName, const char* pszBmp);
// datatool deploy GAMEFOLDER replay NAME [bmp OUT].
int DATATOOL_DeployAfterBattle(int argc, char** argv);
