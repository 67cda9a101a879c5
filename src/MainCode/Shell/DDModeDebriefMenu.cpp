// CDDModeDebriefMenu: the engagement briefing's hand-over in and its switch to the deployment mode.
#include "MainCode/Shell/DDModeDebriefMenu.h"

#include "Engine/Renderer.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "Platform/Cursor.h"
#include "System/Log.h"

#include <utility>

// Takes over the starting campaign and turns a request for the deployment mode into a finished
// engagement. SetNextMode asks the derived class's HandleEngagementData for it and attaches it to
// the transition; a failure leaves its reason through CannotStart and diverts the player to the
// main menu. Without start info the briefing stays at its defaults and construction still
// completes.
CDDModeDebriefMenu::CDDModeDebriefMenu(std::unique_ptr<CModeTransition> pPrevious)
{
    std::unique_ptr<CBriefingStartInfo> pStart = pPrevious ? pPrevious->TakePayload<CBriefingStartInfo>() : nullptr;
    if (pStart)
        m_briefing.CopyFrom(*pStart);
    else
        LOG_Write(LOG_LEVEL_WARNING, "Error: invalid prevmodedata passed in\n");
    SetModeID(MODE_ENGAGEMENT_BRIEFING);
}

CDDModeDebriefMenu::~CDDModeDebriefMenu() = default;

std::unique_ptr<CEngagementData> CDDModeDebriefMenu::CannotStart(std::string reason)
{
    m_cannotStartReason = std::move(reason);
    return nullptr;
}

bool CDDModeDebriefMenu::SetNextMode(int nNextMode)
{
    // A refused request leaves before the wait cursor is pushed, which keeps PushCursor and
    // PopCursor paired.
    if (!IsModeRequestAllowed()) return false;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    if (nNextMode == MODE_DEPLOYMENT) {
        std::unique_ptr<CEngagementData> pEngagement = HandleEngagementData();
        if (pEngagement && GetTransition()) {
            // The payload must be attached before the base class's SetNextMode is called below
            // with the mode number.
            GetTransition()->SetPayload(std::move(pEngagement));
        } else {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeDebriefMenu: no engagement could be built: back to the main menu\n");
            FRONTEND_TellCampaignCannotStart(m_cannotStartReason.empty() ? "its opening battle could not be built"
                                                                         : m_cannotStartReason);
            nNextMode = MODE_MAIN_MENU;
        }
    }
    if (pRenderer) pRenderer->ShowLoadingScreen(true);
    const bool bAccepted = CDDMode::SetNextMode(nNextMode);
    if (pRenderer) pRenderer->PopCursor();
    return bAccepted;
}
