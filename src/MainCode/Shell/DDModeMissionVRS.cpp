// CDDModeMissionVRS: the mission briefing's screen: the campaign's background, the dropping panel with
// its description, OK and return.
#include "MainCode/Shell/DDModeMissionVRS.h"

#include <algorithm>
#include <string>

#include "Engine/DDStaticScene.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Draws the mission briefing and drives its panel, which drops in from above and rises again when
// the player decides. OK and return only store a choice and restart the slide; AnimatePanel, run
// each frame, moves the panel by the time since m_nSlideStart and asks for the next mode once the
// panel is out of sight. The campaign number picks the background and the description.
const char* const MISSION_VRS_ARRIVAL_SOUND = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";
const char* const GAME_START_SOUND = "sound\\cmn\\effects\\cmnl_sfx_GameStart.wav";
constexpr int PANEL_LAYER = 10;

std::string MissionVRSDataPath(const char* pszPath)
{
    return std::string(GAME_GetDataPrefix()) + pszPath;
}

} // namespace

CDDModeMissionVRS::CDDModeMissionVRS(std::unique_ptr<CModeTransition> pPrevious)
    : CDDModeMission(std::move(pPrevious))
{
    // The base class starts with this flag false; it must be set before Init, which places the
    // panel by it.
    m_bPanelComingIn = true;
}

const char* CDDModeMissionVRS::GetBackgroundPath() const
{
    // Campaign 1 and any number without a case of its own get the default picture;
    // GetDescriptionKey falls back in the same way, so picture and text stay matched.
    switch (m_missionChoice.m_nCampaignNumber) {
    case 2: return "images\\mission\\mission_BkgndAllies.bmp";
    case 3: return "images\\mission\\mission_BkgndSoviet.bmp";
    default: return "images\\mission\\mission_BkgndGerman.bmp";
    }
}

const char* CDDModeMissionVRS::GetDescriptionKey() const
{
    switch (m_missionChoice.m_nCampaignNumber) {
    case 2: return "LOCALTEXT_VRS_CMPG2_DESCRIPTION";
    case 3: return "LOCALTEXT_VRS_CMPG3_DESCRIPTION";
    default: return "LOCALTEXT_VRS_CMPG1_DESCRIPTION";
    }
}

HRESULT CDDModeMissionVRS::Init()
{
    auto pOwnedScene = std::make_unique<CDDStaticScene>();
    CDDStaticScene* pScene = pOwnedScene.get();
    SetScene(std::move(pOwnedScene));
    if (!pScene->NewBackground(GetBackgroundPath())) return E_FAIL;
    pScene->NewImageSet(MissionVRSDataPath("images\\cmn\\cmn_btn_ok.bmp").c_str(), 1, 1, 2, nullptr, true);
    pScene->NewImageSet(MissionVRSDataPath("images\\cmn\\cmn_btn_Return.bmp").c_str(), 2, 1, 2, nullptr, true);
    // A panel that is to drop in starts at y = -1000, the place the slide formula gives for no
    // time elapsed.
    CDDSprite* pPanel = pScene->NewSprite3(MissionVRSDataPath("images\\mission\\mission_menu.bmp").c_str(), 4, PANEL_ID, 1, 1, 0,
                                           m_bPanelComingIn ? -SLIDE_LENGTH : 0, PANEL_LAYER, true);
    if (pPanel) {
        // The buttons and the description are attached to the panel. AnimatePanel sets the panel's
        // Y alone, and without a panel none of them is made.
        pScene->NewSprite1(pPanel, 1, OK_BUTTON_ID, 407, 701, 1);
        pScene->NewSprite1(pPanel, 2, RETURN_BUTTON_ID, 512, 0, 1);
        std::unique_ptr<CTextBlock> pDescription = FRONTEND_MakeLabel(GetDescriptionKey(), 0, CPt2i(98, 610));
        if (pDescription) pDescription->SetWidth(841);
        pPanel->SetLabel(std::move(pDescription));
    }
    // Started after the loading above, so that the drop is seen from its beginning.
    m_nSlideStart = Now();
    // Ends the wait cursor that the campaign menu left for the loading.
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PopCursor();
    return S_OK;
}

void CDDModeMissionVRS::AnimatePanel()
{
    CDDSprite* pPanel = GetScene() ? GetScene()->GetSprite(PANEL_ID) : nullptr;
    if (!pPanel) return;
    const int nY = pPanel->GetY();
    // With no choice made, a resting panel simply waits here. After a choice the flag is false, so
    // the mode is requested only when the panel is fully above the screen.
    if ((m_bPanelComingIn && nY >= 0) || (!m_bPanelComingIn && nY <= -pPanel->GetHeight())) {
        if (m_nChoice == CHOICE_RETURN) SetNextMode(MODE_CAMPAIGN_MENU);
        if (m_nChoice == CHOICE_ENGAGEMENT) SetNextMode(MODE_ENGAGEMENT_BRIEFING);
        return;
    }
    const uint32_t nElapsed = Now() - m_nSlideStart;
    const bool bMoving = nElapsed < uint32_t(SLIDE_LENGTH);
    int nNewY = 0;
    if (m_bPanelComingIn)
        nNewY = bMoving ? int(nElapsed) - SLIDE_LENGTH : 0;
    else // a panel still dropping in rises from where it is rather than jumping down first
        nNewY = std::min(nY, bMoving ? -int(nElapsed) : -pPanel->GetHeight());
    // Nothing in this class clears the flag, so the arrival is heard once for each time the
    // briefing is opened.
    if (nNewY == 0 && !m_bSlideSoundPlayed) {
        FRONTEND_PlaySound(MISSION_VRS_ARRIVAL_SOUND, SOUND_ARRIVAL);
        m_bSlideSoundPlayed = true;
    }
    pPanel->SetY(nNewY);
}

void CDDModeMissionVRS::OnOk()
{
    // No mode is requested here: AnimatePanel does it when the panel has left, which gives the
    // start sound and the slide their time.
    m_nChoice = CHOICE_ENGAGEMENT;
    FRONTEND_PlaySound(GAME_START_SOUND, SOUND_GAME_START);
    m_nSlideStart = Now();
    m_bPanelComingIn = false;
}

void CDDModeMissionVRS::OnReturn()
{
    m_nChoice = CHOICE_RETURN;
    m_bPanelComingIn = false;
    m_nSlideStart = Now();
}

MSG_RESULT CDDModeMissionVRS::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                    MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeMission::HandleMessage\n");
    CDDScene* pScene = GetScene();
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    // The scene is searched only for the two left-button messages; for others pHit stays null and
    // both blocks below are skipped.
    CDDSprite* pHit = pScene && (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_LBUTTONUP)
                          ? pScene->GetSpriteAtPoint(pt, true, nullptr)
                          : nullptr;
    // Pressing only switches the button to its second picture column. The release over a button
    // makes the choice, and the column is set back then.
    if (pHit && nMessage == MSG_LBUTTONDOWN && (pHit->GetID() == OK_BUTTON_ID || pHit->GetID() == RETURN_BUTTON_ID))
        pHit->SetCol(1);
    if (pHit && nMessage == MSG_LBUTTONUP) {
        if (pHit->GetID() == OK_BUTTON_ID) OnOk();
        if (pHit->GetID() == RETURN_BUTTON_ID) OnReturn();
        pHit->SetCol(0);
    }
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}
