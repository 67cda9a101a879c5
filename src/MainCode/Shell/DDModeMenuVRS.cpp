// CDDModeMenuVRS: the main menu's scene, its panel step and the return from the options dialog.
#include "MainCode/Shell/DDModeMenuVRS.h"

#include <string>

#include "MainCode/Shell/DDDlgOptionsVRS.h"
#include "Engine/DDDialog.h"
#include "Engine/DDCmb.h"
#include "Engine/DDStaticScene.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"

namespace {

// Builds the main menu's scene and moves its panel frame by frame. Init lays out the background,
// the panel and the items, then starts the slide clock; ProcessMenuChoice derives the panel's
// place from the time since m_nSlideStart and, once the panel rests, lets ActOnChoice turn the
// pending choice into a mode request or the options dialog. When that dialog closes, the panel
// slides back in with the choice cleared. In this table the first column is the label for the up
// state, the second for the down state.
const char* const MENU_VRS_ITEM_LABELS[CDDModeMenu::ITEM_COUNT][2] = {
    {"LOCALTEXT_VRS_MENU_NEWCAMPAIGN_UP", "LOCALTEXT_VRS_MENU_NEWCAMPAIGN_DN"},
    {"LOCALTEXT_VRS_MENU_OPTIONS_UP", "LOCALTEXT_VRS_MENU_OPTIONS_DN"},
    {"LOCALTEXT_VRS_MENU_CREDITS_UP", "LOCALTEXT_VRS_MENU_CREDITS_DN"},
    {"LOCALTEXT_VRS_MENU_EXIT_UP", "LOCALTEXT_VRS_MENU_EXIT_DN"},
};
const char* const MENU_VRS_ARRIVAL_SOUND = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";

std::string MenuVRSDataPath(const char* pszPath)
{
    return std::string(GAME_GetDataPrefix()) + pszPath;
}

} // namespace

HRESULT CDDModeMenuVRS::Init()
{
    m_menuChoice.m_nKind = 3;
    auto pOwnedScene = std::make_unique<CDDStaticScene>();
    // The raw pointer stays usable after the move because the mode now owns the scene.
    CDDStaticScene* pScene = pOwnedScene.get();
    SetScene(std::move(pOwnedScene));
    if (!pScene->NewBackground(MenuVRSDataPath("images\\menu\\Menu_Bkgnd.bmp").c_str())) return E_FAIL;
    pScene->NewImageSet(MenuVRSDataPath("images\\menu\\Menu_btn_menuItem.bmp").c_str(), 1, 1, 2, nullptr, true);
    pScene->NewImageSet(MenuVRSDataPath("images\\cmn\\cmn_btn_ok.bmp").c_str(), 0, 1, 2, nullptr, true);
    const int nPanelX = m_bPanelComingIn ? HOME_X - SLIDE_LENGTH : HOME_X;
    CDDSprite* pPanel =
        pScene->NewSprite3(MenuVRSDataPath("images\\menu\\Menu_Main.bmp").c_str(), 2, PANEL_ID, 1, 1, nPanelX, PANEL_Y, -1, true);
    const int nItemLayer = (pPanel ? pPanel->GetLayer() : PANEL_Y) + 1;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        // The items stand 70 apart below the panel's top: y = 112, 182, 252 and 322 for i = 0 to
        // 3.
        CDDCmb* pItem = pScene->NewCmb2(1, i, nPanelX + ITEM_OFFSET_X, PANEL_Y + 100 + 70 * i, nItemLayer);
        if (!pItem) continue;
        pItem->SetLabels(FRONTEND_MakeLabel(MENU_VRS_ITEM_LABELS[i][0], i + 5, CPt2i(0, 5)),
                         FRONTEND_MakeLabel(MENU_VRS_ITEM_LABELS[i][1], i, CPt2i(0, 5)));
        pItem->SetPressed(false);
    }
    if (g_pDPlayManager) GAME_ReinitDirectPlay();
    ClearHostList();
    ShowVersionAndLegalNotice();
    RepairFormationSet();
    // The clock is set after all the loading, so the time spent there does not shorten the slide.
    m_nSlideStart = Now();
    return S_OK;
}

void CDDModeMenuVRS::ActOnChoice()
{
    // CHOICE_NONE falls to the default, so a panel resting at home does nothing, although this is
    // called on each such frame.
    switch (m_nChoice) {
    case CHOICE_NEW_CAMPAIGN: SetNextMode(MODE_CAMPAIGN_MENU); break;
    case CHOICE_OPTIONS: NewDialog(std::make_unique<CDDDlgOptionsVRS>()); break;
    case CHOICE_CREDITS: SetNextMode(MODE_CREDITS); break;
    case CHOICE_EXIT: SetNextMode(MODE_EXIT); break;
    case CHOICE_NETWORK: SetNextMode(MODE_MULTI_CONNECT); break;
    default: break;
    }
}

void CDDModeMenuVRS::ProcessMenuChoice()
{
    CDDScene* pScene = GetScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(PANEL_ID) : nullptr;
    if (!pPanel) return;
    const int nX = pPanel->GetX();
    const int nOutX = HOME_X - pPanel->GetWidth();
    // This tests the position set by an earlier frame, so the panel reaches its end place one step
    // before the choice is acted on.
    if ((m_bPanelComingIn && nX >= HOME_X) || (!m_bPanelComingIn && nX <= nOutX)) {
        // The choice stays: a second mode request is refused and an open dialog holds the frames.
        ActOnChoice();
        return;
    }
    const uint32_t nElapsed = Now() - m_nSlideStart;
    const bool bSliding = nElapsed < uint32_t(SLIDE_LENGTH);
    int nNewX = 0;
    if (m_bPanelComingIn) {
        // The panel moves one pixel per tick of Now(): after 300 ticks it is at -500, and from 800
        // on it is held at 0.
        nNewX = bSliding ? HOME_X + int(nElapsed) - SLIDE_LENGTH : HOME_X;
        if (nNewX == HOME_X && !m_bSlideSoundPlayed) {
            FRONTEND_PlaySound(MENU_VRS_ARRIVAL_SOUND, SOUND_ARRIVAL);
            m_bSlideSoundPlayed = true;
        }
    } else {
        // Leaving re-arms the arrival sound for the next time the panel comes in.
        m_bSlideSoundPlayed = false;
        nNewX = bSliding ? HOME_X - int(nElapsed) : nOutX;
    }
    pPanel->SetX(nNewX);
    // The items are moved with the panel at a fixed distance: a panel at -500 puts them at -388.
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (CDDSprite* pItem = pScene->GetSprite(i)) pItem->SetX(nNewX + ITEM_OFFSET_X);
}

int CDDModeMenuVRS::HandleDialogClosing(CDDDialog* pDialog)
{
    if (pDialog && pDialog->GetDialogID() == DIALOG_ID_OPTIONS) StartSlideIn();
    return 0;
}
