// CDDModeBattle3D: the mode factory's constructor for mode 4.
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"

// Hooks the 3D battle into the mode factory; the lambda runs at each switch and hands the
// transition to the new mode.
void B3D_RegisterBattleMode()
{
    GAME_RegisterMode(MODE_BATTLE3D, [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeBattle3D>(std::move(pPrevious));
    });
}
