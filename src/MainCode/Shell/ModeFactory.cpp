// The mode factory: a constructor per mode id; the shell's own front-end modes are known from the start.
#include <map>
#include <string>

#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/DDModeCMenuVRS.h"
#include "MainCode/Shell/DDModeCmpgnEnd.h"
#include "MainCode/Shell/DDModeCredits.h"
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"
#include "MainCode/Shell/DDModeExit.h"
#include "MainCode/Shell/DDModeMenuVRS.h"
#include "MainCode/Shell/DDModeMissionVRS.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Platform/ErrorStream.h"
#include "Platform/MessageBox.h"
#include "System/Log.h"

namespace {

// Builds modes by id and swaps them in as the single current mode held in the globals.
// GAME_InitMode deletes the running mode, looks the id up in a table that can be changed at run
// time, gives the transition to the constructor found, installs the result and calls its Init. The
// network hook follows each swap: it is cleared before the old mode dies and set again when the
// new one is in the globals.
template <typename TMode>
std::unique_ptr<CDDMode> Make(std::unique_ptr<CModeTransition> pPrevious)
{
    return std::make_unique<TMode>(std::move(pPrevious));
}

std::map<int, ModeConstructor>& Constructors()
{
    // Being local to the function, the table is built on first use, so a registration made during
    // another file's static initialisation still finds it ready.
    static std::map<int, ModeConstructor> s_constructors = {
        {MODE_CREDITS, Make<CDDModeCredits>},
        {MODE_CAMPAIGN_MENU, Make<CDDModeCMenuVRS>},
        {MODE_CAMPAIGN_END, Make<CDDModeCmpgnEnd>},
        {MODE_MAIN_MENU, Make<CDDModeMenuVRS>},
        {MODE_EXIT, Make<CDDModeExit>},
        {MODE_MISSION, Make<CDDModeMissionVRS>},
        {MODE_ENGAGEMENT_BRIEFING, Make<CDDModeDebriefMenuVRS>},
        {MODE_WORLD_MAP, Make<CDDModeWrld>},
    };
    return s_constructors;
}

// What the factory logs before it builds these modes.
const char* ConstructionLogLine(int nModeID)
{
    // The deployment and after-battle modes are not in the starting table. GAME_InitMode asks for
    // the line after its look-up, so theirs appear once a constructor has been registered.
    switch (nModeID) {
    case MODE_DEPLOYMENT: return "Calling new CDDModeTctcVRS()\n";
    case MODE_AFTER_BATTLE: return "Calling new CDDModeAfbtVRS()\n";
    case MODE_CAMPAIGN_MENU: return "Calling CDDModeCMenuVRS()\n";
    case MODE_ENGAGEMENT_BRIEFING: return "Calling new CDDModeDebriefVRS()\n";
    default: return nullptr;
    }
}

} // namespace

void GAME_RegisterMode(int nModeID, ModeConstructor constructor)
{
    // Replaces a constructor already held for the id, a built-in one included.
    Constructors()[nModeID] = std::move(constructor);
}

void GAME_UnregisterMode(int nModeID)
{
    Constructors().erase(nModeID);
}

void GAME_SetCurrentMode(std::unique_ptr<CDDMode> pMode)
{
    GAME_DeleteCurrentMode();
    GAME_Globals().pCurrentMode = std::move(pMode);
    GAME_SetNetworkMode(GAME_Globals().pCurrentMode.get());
}

void GAME_DeleteCurrentMode()
{
    // Network messages stop reaching the mode (a message being handled is waited for), and the
    // pointer is cleared, before the mode is deleted.
    GAME_SetNetworkMode(nullptr);
    // The move empties the global first, so code run by the mode's destructor finds no current
    // mode there.
    std::unique_ptr<CDDMode> pOld = std::move(GAME_Globals().pCurrentMode);
    pOld.reset();
}

HRESULT GAME_InitMode(int nModeID, std::unique_ptr<CModeTransition> pTransition)
{
    LOG_Write(LOG_LEVEL_TRACE, "::GAME_InitMode(nNewMode=%d)\n", nModeID);
    GAME_DeleteCurrentMode();
    const auto it = Constructors().find(nModeID);
    if (it == Constructors().end()) {
        // The next frame finds no mode and ends the program.
        LOG_Write(LOG_LEVEL_ERROR, "Invalid Mode specified: mode %d is not built\n", nModeID);
        PLAT_MessageBox("Invalid Mode specified", (std::string(PLAT_PROGRAM_NAME) + " - Error").c_str());
        return S_OK;
    }
    if (const char* pszLine = ConstructionLogLine(nModeID)) LOG_Write(LOG_LEVEL_ERROR, "%s", pszLine);
    std::unique_ptr<CDDMode> pMode = it->second(std::move(pTransition));
    // A constructor may give null; the program is then left without a current mode, as for an
    // unknown id.
    if (!pMode) return S_OK;
    // The move below empties pMode, hence the plain pointer. Init runs with the mode already
    // current, and a failed Init leaves it installed.
    CDDMode* pStarted = pMode.get();
    GAME_SetCurrentMode(std::move(pMode));
    return pStarted->Init();
}
