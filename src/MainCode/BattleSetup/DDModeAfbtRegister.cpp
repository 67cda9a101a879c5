// CDDModeAfbtVRS: the mode factory's constructor for mode 7.
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"
#include "MainCode/Shell/GameDefs.h"

void AFBT_RegisterAfterBattleMode()
{
    GAME_RegisterMode(MODE_AFTER_BATTLE, [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeAfbtVRS>(std::move(pPrevious));
    });
}
