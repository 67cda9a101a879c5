// CDDModeCMenu: the campaign menu's behaviour: the three popups' choice, their leaving, the escape
// menu and the hand-over to the mission briefing.
#include "MainCode/Shell/DDModeCMenu.h"

#include <set>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Shell/MissionChoiceInfo.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

// Takes the player from the three popups to the next mode. The constructor moves the campaign
// choice out of the previous mode's payload. From then on a click or Escape only stores a
// m_nResult and starts the popups leaving. AnimatePopups, supplied by the derived class, acts on
// that result once the popups are out, by calling SetNextMode or opening the escape menu. For a
// mission, SetNextMode has MakeMissionChoice build the payload first, and falls back to the main
// menu when that gives null.
CDDModeCMenu::CDDModeCMenu(std::unique_ptr<CModeTransition> pPrevious)
{
    std::unique_ptr<CCampaignChoiceInfo> pChoice =
        pPrevious ? pPrevious->TakePayload<CCampaignChoiceInfo>() : nullptr;
    // Without a payload the choice keeps its default values and the menu still opens.
    if (pChoice)
        m_campaignChoice.CopyFrom(*pChoice);
    else
        LOG_Write(LOG_LEVEL_WARNING, "Error: invalid prevmodedata passed in\n");
    SetEscapeAllowed(false);
    SetModeID(MODE_CAMPAIGN_MENU);
}

CDDModeCMenu::~CDDModeCMenu() = default;

void CDDModeCMenu::Release()
{
    ReleaseScene();
}

const char* CDDModeCMenu::GetStartListPath(int nCampaignNumber)
{
    switch (nCampaignNumber) {
    case 2: return "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M2.ste";
    case 3: return "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M3.ste";
    default: return "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste";
    }
}

HRESULT CDDModeCMenu::SpecificAction()
{
    // The animation goes first; on its last step it may already request the next mode.
    AnimatePopups();
    return CDDMode::SpecificAction();
}

// From here on the delays mean the leaving time, the same for all three popups. A popup still on
// its way in leaves from where it stands, as AnimatePopups takes the smaller y. The caller sets
// m_nResult.
void CDDModeCMenu::StartClosing()
{
    m_bPopupsComingIn = false;
    for (int& nDelay : m_PopupDelay) nDelay = LEAVE_DELAY;
    m_nSlideStart = Now();
}

// Each delay is also the start height: with 1000, a popup stands at y -600 after 400 units of
// Now(). The result must be cleared here, because AnimatePopups acts on it on arrival as well as
// on leaving.
void CDDModeCMenu::StartComingIn()
{
    m_PopupDelay[0] = 1000;
    m_PopupDelay[1] = 2000;
    m_PopupDelay[2] = 3000;
    for (bool& bPlayed : m_SlideSoundPlayed) bPlayed = false;
    m_bPopupsComingIn = true;
    m_nResult = RESULT_NONE;
    m_nSlideStart = Now();
}

// The popups are out and the result is still RESULT_ESC_MENU; without the restart AnimatePopups
// would open the menu again.
void CDDModeCMenu::OnEscMenuClosed(CDDDialog* pEscMenu)
{
    CDDMode::OnEscMenuClosed(pEscMenu);
    StartComingIn();
}

MSG_RESULT CDDModeCMenu::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                               MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeCMenu::HandleMessage\n");
    CDDScene* pScene = GetScene();
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    auto okButton = [pScene](int i) { return pScene ? pScene->GetSprite(FIRST_OK_ID + i) : nullptr; };
    switch (nMessage) {
    case MSG_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            StartClosing();
            m_nResult = RESULT_ESC_MENU;
        }
        break;
    case MSG_LBUTTONDOWN:
        if (m_pReturnButton) m_pReturnButton->SetPressed(m_pReturnButton->ContainsPoint(pt, true));
        for (int i = 0; i < POPUP_COUNT; ++i) {
            CDDSprite* pOk = okButton(i);
            if (pOk && pOk->ContainsPoint(pt, true)) {
                // Column 1 marks the button as pressed; the release below looks for it.
                pOk->SetCol(1);
                break;
            }
        }
        break;
    case MSG_LBUTTONUP:
        for (int i = 0; i < POPUP_COUNT; ++i) {
            CDDSprite* pOk = okButton(i);
            // A release counts only on the button that was pressed: down on popup 0 and up on
            // popup 1 chooses nothing.
            if (!pOk || pOk->GetCol() != 1 || !pOk->ContainsPoint(pt, true)) continue;
            // For i = 1 this gives clan 9, or campaign number 2 when a starting campaign is
            // chosen.
            if (m_campaignChoice.m_nKind == CCampaignChoiceInfo::KIND_CHOSEN_CLAN) m_nChosenClan = POPUP_CLANS[i];
            if (m_campaignChoice.m_nKind == CCampaignChoiceInfo::KIND_STARTING_CAMPAIGN)
                m_campaignChoice.m_nCampaignNumber = i + 1;
            StartClosing();
            m_nResult = RESULT_MISSION;
            break;
        }
        // Return counts only until the popups start leaving, so an OK taken just above in the same
        // release keeps its result.
        if (m_pReturnButton && m_pReturnButton->GetCol() == 1 && m_pReturnButton->ContainsPoint(pt, true) &&
            m_bPopupsComingIn) {
            StartClosing();
            m_nResult = RESULT_MAIN_MENU;
        }
        // Wherever the release falls, the buttons come up again.
        for (int i = 0; i < POPUP_COUNT; ++i)
            if (CDDSprite* pOk = okButton(i)) pOk->SetCol(0);
        if (m_pReturnButton) m_pReturnButton->SetPressed(false);
        break;
    default:
        break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

std::unique_ptr<CMissionChoiceInfo> CDDModeCMenu::MakeMissionChoice()
{
    auto pChoice = std::make_unique<CMissionChoiceInfo>();
    pChoice->m_nKind = m_campaignChoice.m_nKind;
    // A chosen clan needs no start list, so this branch cannot fail.
    if (m_campaignChoice.m_nKind == CCampaignChoiceInfo::KIND_CHOSEN_CLAN) {
        pChoice->m_nClan = m_nChosenClan;
        pChoice->m_nSecondValue = 0;
        return pChoice;
    }
    const char* pszPath = GetStartListPath(m_campaignChoice.m_nCampaignNumber);
    const std::string path = std::string(GAME_GetDataPrefix()) + pszPath;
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
    // The local list lets go of the campaign without deleting it before the choice becomes its
    // owner.
    list.Remove(0, false);
    pChoice->m_pCampaign.reset(pCampaign);
    pChoice->m_nCampaignNumber = m_campaignChoice.m_nCampaignNumber;
    return pChoice;
}

bool CDDModeCMenu::SetNextMode(int nNextMode)
{
    // Asked first, so a refused request pushes no cursor and reads no list.
    if (!IsModeRequestAllowed()) return false;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    if (nNextMode == MODE_MISSION) {
        std::unique_ptr<CMissionChoiceInfo> pChoice = MakeMissionChoice();
        if (!pChoice) {
            // Without its campaign the briefing could not go on.
            nNextMode = MODE_MAIN_MENU;
        } else {
            // The briefing's Init ends this second wait cursor once it has loaded.
            if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
            if (GetTransition()) GetTransition()->SetPayload(std::move(pChoice));
        }
    }
    if (pRenderer) pRenderer->ShowLoadingScreen(true);
    const bool bAccepted = CDDMode::SetNextMode(nNextMode);
    // Ends the first wait cursor only.
    if (pRenderer) pRenderer->PopCursor();
    return bAccepted;
}
