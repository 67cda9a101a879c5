// CDDModeMission: the mission briefing's behaviour: the hand-over in from the campaign menu and out to
// the engagement briefing or back.
#include "MainCode/Shell/DDModeMission.h"

#include <set>
#include <string>

#include "MainCode/Shell/BriefingStartInfo.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "Platform/Cursor.h"
#include "System/Log.h"

// Carries the player's mission choice from the campaign menu to the next mode. The constructor
// takes the choice out of the previous mode's record, the derived screen's AnimatePanel runs each
// frame and requests a mode, and SetNextMode packs the payload which that mode needs. For the
// engagement briefing this is a campaign, either the one handed in or campaign 0 from the master
// list; without one the request is turned towards the main menu.
CDDModeMission::CDDModeMission(std::unique_ptr<CModeTransition> pPrevious)
{
    std::unique_ptr<CMissionChoiceInfo> pChoice = pPrevious ? pPrevious->TakePayload<CMissionChoiceInfo>() : nullptr;
    if (pChoice)
        m_missionChoice.TakeFrom(*pChoice);
    else
        LOG_Write(LOG_LEVEL_WARNING, "Error: invalid prevmodedata passed in\n");
    SetEscapeAllowed(false);
    SetModeID(MODE_MISSION);
}

CDDModeMission::~CDDModeMission() = default;

void CDDModeMission::Release()
{
    ReleaseScene();
}

HRESULT CDDModeMission::SpecificAction()
{
    AnimatePanel();
    return CDDMode::SpecificAction();
}

std::unique_ptr<CBriefingStartInfo> CDDModeMission::MakeBriefingStart()
{
    auto pStart = std::make_unique<CBriefingStartInfo>();
    // A campaign that came with the choice is moved out, not copied, so m_missionChoice holds none
    // afterwards. The start choice is therefore set through pStart.
    if (m_missionChoice.m_pCampaign) {
        pStart->m_pCampaign = std::move(m_missionChoice.m_pCampaign);
        pStart->m_pCampaign->m_nStartChoice = m_missionChoice.m_nCampaignNumber;
        return pStart;
    }
    const std::string path = std::string(GAME_GetDataPrefix()) + MASTER_LIST_PATH;
    // Asks the reader for campaign 0 alone, the one looked up below.
    const std::set<int> wanted = {0};
    CCampaignDataList list;
    const bool bRead = list.ReadFile(path.c_str(), &wanted);
    CCampaignData* pCampaign = bRead ? list.FindByID(0) : nullptr;
    if (!pCampaign) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Campaign start list \"%s\" holds no campaign 0: back to the main menu\n",
                  path.c_str());
        FRONTEND_TellCampaignCannotStart("its start list " + path +
                                         (bRead ? " holds no campaign 0" : " could not be read"));
        return nullptr;
    }
    // Takes the campaign out of the local list before pStart becomes its owner. The object is
    // still used after this call, and the list itself ends with this method.
    list.Remove(0, false);
    pCampaign->m_nStartChoice = m_missionChoice.m_nCampaignNumber;
    pStart->m_pCampaign.reset(pCampaign);
    return pStart;
}

bool CDDModeMission::SetNextMode(int nNextMode)
{
    // Must come before MakeBriefingStart, which gives the campaign away: a refused request would
    // otherwise lose it.
    if (!IsModeRequestAllowed()) return false;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    std::unique_ptr<CRecordBase> pPayload;
    if (nNextMode == MODE_CAMPAIGN_MENU) {
        auto pChoice = std::make_unique<CCampaignChoiceInfo>();
        pChoice->m_nKind = m_missionChoice.m_nKind;
        pPayload = std::move(pChoice);
    } else if (nNextMode == MODE_ENGAGEMENT_BRIEFING) {
        pPayload = MakeBriefingStart();
        // Without a campaign the engagement briefing could build nothing.
        if (!pPayload) nNextMode = MODE_MAIN_MENU;
    }
    // On the way to the main menu there is no payload, so the transition is left as it is.
    if (pPayload && GetTransition()) GetTransition()->SetPayload(std::move(pPayload));
    if (pRenderer) pRenderer->ShowLoadingScreen(true);
    const bool bAccepted = CDDMode::SetNextMode(nNextMode);
    if (pRenderer) pRenderer->PopCursor();
    return bAccepted;
}
