// The headless battle run that datatool battle and datatool scene share: their arguments, the battle's
// description, the frames with their per-frame trace, and the hand-over.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CDDScene;
class CHeadlessBattle;

// GAMEFOLDER MAP SEED FRAMES [options] or GAMEFOLDER replay NAME FRAMES [trace FILE].
struct SBattleArgs {
    const char* pszFolder = nullptr;
    bool bCastle = false;
    long nSeed = 0;
    long nFrames = 0;
    const char* pszReplay = nullptr;
    const char* pszOrders = nullptr;
    const char* pszRecord = nullptr;
    const char* pszTrace = nullptr;
    bool bFull = false;
};

// The arguments after the subcommand's name; with bTraceOnly `trace FILE` is the only option, else a run also
// takes `orders FILE`, `record NAME` and `full`. False, what was wrong printed, when they are not accepted.
bool DATATOOL_ParseBattleArgs(int argc, char** argv, bool bTraceOnly, SBattleArgs& args);

// What a subcommand adds to the run.
struct SBattleRunHooks {
    // In the game folder, before the battle starts: a scene for the battle mode to adopt before its Init (null:
    // none).
    std::function<std::unique_ptr<CDDScene>()> makeScene;
    // The result line (without its newline), taken after the frames, before the hand-over.
    std::function<std::string(CHeadlessBattle&)> resultLine;
};

// Enters the game folder, starts the battle, runs the frames (each traced as "F CRC DRAWS" when asked), hands
// over and prints the result line; 0, or 1 with one line "datatool: REASON".
int DATATOOL_RunBattle(const SBattleArgs& args, const SBattleRunHooks& hooks);
