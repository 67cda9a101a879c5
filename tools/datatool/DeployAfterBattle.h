// datatool deploy's after-battle part: the replay run and the line's " afterbattle ..." suffix.
#pragma once

#include <memory>
#include <string>

class CBattleResultInfo;
class CDDModeAfbt;

// Presses OK when the mode has not finished yet, then composes
// " afterbattle victory V score S stars T frames F next M" (F: the battle's frames, M: the next mode).
std::string DATATOOL_AfterBattleSuffix(CDDModeAfbt& mode, long nFrames);
// The replay of the game folder to its end, the after-battle mode's first frame into the picture when one
// is named, then one line "deploy replay NAME afterbattle ...". The exit code.
int DATATOOL_DeployReplay(const char* pszFolder, const char* pszName, const char* pszBmp);
// datatool deploy GAMEFOLDER replay NAME [bmp OUT] (argv[1] is "replay").
int DATATOOL_DeployAfterBattle(int argc, char** argv);
// The after-battle mode over the memory renderer from a battle's result (nFrames: the battle's frames):
// its first frame into the picture when a path is given, then OK. Empty on success (the suffix set), else why not.
std::string DATATOOL_RunAfterBattle(std::unique_ptr<CBattleResultInfo> pResult, long nFrames,
                                    const std::string& bmpPath, std::string& suffix);
