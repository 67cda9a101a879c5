// The mode factory's constructors for the network screens, modes 16, 17 and 18.
#include "MainCode/Multiplayer/DDModeMultiRegister.h"

#include "MainCode/Multiplayer/DDModeMultiConnect.h"
#include "MainCode/Multiplayer/DDModeMultiCreateGame.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "MainCode/Shell/GameDefs.h"

// Hands the mode factory one creator for each of the three network screens. A screen is built when
// its creator is called, not during registration. The creator owns the previous mode's transition
// and moves it into the new screen's constructor, where the request it carries can be taken out.
void MULTI_RegisterModes()
{
    GAME_RegisterMode(MODE_MULTI_CONNECT, [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeMultiConnect>(std::move(pPrevious));
    });
    GAME_RegisterMode(MODE_MULTI_CREATE_GAME,
                      [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
                          return std::make_unique<CDDModeMultiCreateGame>(std::move(pPrevious));
                      });
    GAME_RegisterMode(MODE_MULTI_SETUP, [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeMultiSetup>(std::move(pPrevious));
    });
}
