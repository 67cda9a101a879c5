// The game program: hands the display back ends to the shell and runs it with the command line.
#include <memory>
#include <string>
#include <vector>

#include "DDraw/Display.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/BattleSetup/DDModeAfbt.h"
#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/Multiplayer/DDModeMultiRegister.h"
#include "MainCode/Shell/GameDefs.h"
#include "OpenGL/GLRenderer.h"

int main(int argc, char** argv)
{
    GAME_SetRendererFactory([](bool bUseOpenGL) -> std::unique_ptr<CRenderer> {
        if (bUseOpenGL) return std::make_unique<CGLRenderer>();
        return std::make_unique<CDisplay>();
    });
    B3D_RegisterBattleMode();
    TCTC_RegisterDeploymentMode();
    AFBT_RegisterAfterBattleMode();
    MULTI_RegisterModes();
    const std::vector<std::string> commandLine(argv + (argc > 0 ? 1 : 0), argv + argc);
    return GAME_Main(commandLine);
}
