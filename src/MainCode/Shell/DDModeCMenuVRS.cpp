// CDDModeCMenuVRS: the campaign menu's screen: three clan popups dropping in, their OK buttons and titles.
#include "MainCode/Shell/DDModeCMenuVRS.h"

#include <algorithm>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDStaticScene.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/Log.h"

namespace {

const char* const POPUP_PICTURES[CDDModeCMenu::POPUP_COUNT] = {
    "images\\menu\\Menu_ChampaginPopupVorsan.BMP",
    "images\\menu\\Menu_ChampaginPopupKesrith.BMP",
    "images\\menu\\Menu_ChampaginPopupDuvane.BMP",
};
const char* const POPUP_TITLES[CDDModeCMenu::POPUP_COUNT] = {
    "LOCALTEXT_VRS_CMPG1TITLE", "LOCALTEXT_VRS_CMPG2TITLE", "LOCALTEXT_VRS_CMPG3TITLE"};
const char* const ARRIVAL_SOUND = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";
constexpr int POPUP_LAYER = 10;
constexpr int TITLE_OFFSET_X = 30;
constexpr int TITLE_OFFSET_Y = 120;

std::string DataPath(const char* pszPath)
{
    return std::string(GAME_GetDataPrefix()) + pszPath;
}

} // namespace

HRESULT CDDModeCMenuVRS::Init()
{
    auto pOwnedScene = std::make_unique<CDDStaticScene>();
    CDDStaticScene* pScene = pOwnedScene.get();
    SetScene(std::move(pOwnedScene));
    if (!pScene->NewBackground(DataPath("images\\menu\\Menu_Bkgnd.bmp").c_str())) return E_FAIL;
    m_pReturnButton =
        pScene->NewCmb3(DataPath("images\\cmn\\cmn_btn_Return.bmp").c_str(), 1, RETURN_BUTTON_ID, 923, 721, -1, true);
    if (m_pReturnButton) m_pReturnButton->SetPressed(false);
    // The slots are as wide as the widest card: a card that did not load (a small blank stands in for
    // it) keeps its slot, its title and its OK button, and moves no other card into its place.
    int nWidth = 0;
    for (int i = 0; i < POPUP_COUNT; ++i) {
        const std::string path = DataPath(POPUP_PICTURES[i]);
        if (const CDDImageSet* pSet = pScene->NewImageSet(path.c_str(), i + 2, 1, 1, nullptr, true))
            nWidth = std::max(nWidth, pSet->GetCellWidth());
    }
    pScene->NewImageSet(DataPath("images\\cmn\\cmn_btn_ok.bmp").c_str(), 0, 1, 2, nullptr, true);
    for (int i = 0; i < POPUP_COUNT; ++i) {
        const int x = 7 + i * nWidth;
        const int y = m_bPopupsComingIn ? -m_PopupDelay[i] : 0;
        CDDSprite* pPopup = pScene->NewSprite1(i + 2, FIRST_POPUP_ID + i, x, y, POPUP_LAYER);
        if (!pPopup) continue;
        pScene->NewSprite1(pPopup, 0, FIRST_OK_ID + i, 218, 608, 1);
        if (CTextBlock* pTitle = pScene->NewText(i, FRONTEND_GetTextBlock(POPUP_TITLES[i]),
                                                 CPt2i(x + TITLE_OFFSET_X, y + TITLE_OFFSET_Y)))
            pTitle->SetLayer(pPopup->GetLayer() + 2);
    }
    m_nSlideStart = Now();
    return S_OK;
}

void CDDModeCMenuVRS::AnimatePopups()
{
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    bool bAllArrived = true;
    for (int i = 0; i < POPUP_COUNT; ++i) {
        CDDSprite* pPopup = pScene->GetSprite(FIRST_POPUP_ID + i);
        if (!pPopup) continue;
        const int nY = pPopup->GetY();
        if ((m_bPopupsComingIn && nY >= 0) || (!m_bPopupsComingIn && nY <= -pPopup->GetHeight())) {
            if (m_bPopupsComingIn && !m_SlideSoundPlayed[i]) FRONTEND_PlaySound(ARRIVAL_SOUND, SOUND_ARRIVAL);
            m_SlideSoundPlayed[i] = true;
            continue;
        }
        bAllArrived = false;
        const uint32_t nElapsed = Now() - m_nSlideStart;
        const bool bMoving = nElapsed < uint32_t(m_PopupDelay[i]);
        int nNewY = 0;
        if (m_bPopupsComingIn)
            nNewY = bMoving ? int(nElapsed) - m_PopupDelay[i] : 0;
        else // a popup still coming in leaves from where it is rather than jumping down first
            nNewY = std::min(nY, bMoving ? -int(nElapsed) : -pPopup->GetHeight());
        pPopup->SetY(nNewY);
        if (CTextBlock* pTitle = pScene->GetText(i))
            pTitle->SetPosition(pTitle->GetX(), 2 * nNewY + TITLE_OFFSET_Y);
    }
    if (!bAllArrived) return;
    switch (m_nResult) {
    case RESULT_MAIN_MENU: SetNextMode(MODE_MAIN_MENU); break;
    case RESULT_MISSION: SetNextMode(MODE_MISSION); break;
    case RESULT_ESC_MENU:
        // Opened once; its closing brings the popups in again and clears the result.
        if (!IsDialogOpen()) NewEscMenu(false);
        break;
    default: break;
    }
}
