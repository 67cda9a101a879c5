// datatool battle: the demo battle in the battle mode, headless, both armies computer-led; or a replay of it.
#include <cstdio>
#include <string>

#include "BattleRun.h"
#include "Commands.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

const char* const BATTLE_USAGE = "usage: datatool battle GAMEFOLDER MAP SEED FRAMES [orders FILE] [record NAME] [trace FILE] "
                          "[full] | GAMEFOLDER replay NAME FRAMES [trace FILE]";

// "battle winner W frames F survivors A/B orders O draws N crc H".
std::string BattleResultLine(CHeadlessBattle& battle)
{
    const CHeadlessBattle::SOutcome outcome = battle.GetOutcome();
    char szLine[200];
    std::snprintf(szLine, sizeof szLine, "battle winner %d frames %ld survivors %d/%d orders %d draws %d crc %08x",
                  outcome.nWinner, outcome.nFrames, outcome.anSurvivors[0], outcome.anSurvivors[1], outcome.nOrders,
                  outcome.nDraws, static_cast<unsigned>(outcome.uCrc));
    return szLine;
}

} // namespace

int DATATOOL_Battle(int argc, char** argv)
{
    SBattleArgs args;
    if (!DATATOOL_ParseBattleArgs(argc, argv, false, args)) return DATATOOL_Fail("%s", BATTLE_USAGE);
    return DATATOOL_RunBattle(args, {nullptr, BattleResultLine});
}
