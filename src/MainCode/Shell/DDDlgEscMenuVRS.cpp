// CDDDlgEscMenuVRS: this game's escape menu: the panel with its four items and return button.
#include "MainCode/Shell/DDDlgEscMenuVRS.h"

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Shell/DDDlgOptionsVRS.h"
#include "MainCode/Shell/DDDlgSaveGameVRS.h"
#include "MainCode/Shell/SaveGameSource.h"
#include "MainCode/Shell/DDMode.h"
#include "Engine/DDCmb.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// One row for each item in id order, found by id minus ITEM_SAVE; the first column is the normal
// label, the second the highlighted one.
const char* const ITEM_LABELS[4][2] = {
    {"LOCALTEXT_VRS_ESCMENU_SAVE_GAME_UP", "LOCALTEXT_VRS_ESCMENU_SAVE_GAME_DN"},
    {"LOCALTEXT_VRS_ESCMENU_LOAD_GAME_UP", "LOCALTEXT_VRS_ESCMENU_LOAD_GAME_DN"},
    {"LOCALTEXT_VRS_ESCMENU_OPTIONS_UP", "LOCALTEXT_VRS_ESCMENU_OPTIONS_DN"},
    {"LOCALTEXT_VRS_ESCMENU_MAIN_MENU_UP", "LOCALTEXT_VRS_ESCMENU_MAIN_MENU_DN"},
};
const char* const ARRIVAL_SOUND_FILE = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";

} // namespace

// Init relies on the base constructor having stored m_bSavingAllowed, which decides whether the
// save item is greyed.
CDDDlgEscMenuVRS::CDDDlgEscMenuVRS(bool bSavingAllowed, CDDMode* pOwnerMode)
    : CDDDlgEscMenu(bSavingAllowed, pOwnerMode)
{
    Init();
}

// ITEM_LOAD is in no case active, so it is drawn grey and does not light up under the mouse.
bool CDDDlgEscMenuVRS::IsItemActive(int nItem) const
{
    return nItem == ITEM_OPTIONS || nItem == ITEM_MAIN_MENU || (nItem == ITEM_SAVE && m_bSavingAllowed);
}

void CDDDlgEscMenuVRS::Init()
{
    m_panelPos = CPt2i(304, 0);
    m_itemOffset = CPt2i(80, 169);
    // Everything is built one slide distance above its rest: the panel at 0 - 700 = -700 and the
    // save item at -700 + 169 = -531.
    const int nTop = m_panelPos.y - SLIDE_DISTANCE;
    CDDSprite* pPanel =
        NewSprite3("Images\\options\\options_PopUp.bmp", 0, PANEL_ID, 1, 1, m_panelPos.x, nTop, 0, true);
    // The return button is created on the panel sprite and so needs the panel; the items are
    // sprites of their own that PlaceItems has to move.
    if (pPanel) NewSprite3(pPanel, "images\\cmn\\cmn_btn_Return.bmp", 1, RETURN_BUTTON_ID, 1, 2, 310, 619, 1, true);
    CDDImageSet* pItemSet = NewImageSet("images\\options\\options_btn_MenuItem.bmp", 2, 1, 2, true);
    const int nItemLayer = (pPanel ? pPanel->GetLayer() : 0) + 1;
    for (int k = ITEM_SAVE; k <= ITEM_MAIN_MENU; ++k) {
        CDDCmb* pItem = NewCmb1(pItemSet, k, m_panelPos.x + m_itemOffset.x,
                                nTop + m_itemOffset.y + ITEM_SPACING * (k - ITEM_SAVE), nItemLayer);
        if (!pItem) continue;
        std::unique_ptr<CTextBlock> pNormal = FRONTEND_MakeLabel(ITEM_LABELS[k - ITEM_SAVE][0], 0, CPt2i(0, 5));
        std::unique_ptr<CTextBlock> pHighlighted = FRONTEND_MakeLabel(ITEM_LABELS[k - ITEM_SAVE][1], 0, CPt2i(0, 5));
        if (!IsItemActive(k)) {
            if (pNormal) pNormal->SetFont(GREYED_FONT);
            if (pHighlighted) pHighlighted->SetFont(GREYED_FONT);
        }
        // The labels are given away here, so the grey font must be set before.
        pItem->SetLabels(std::move(pNormal), std::move(pHighlighted));
        pItem->SetPressed(false);
    }
    m_nAnimationStart = Now();
}

// Uses the same offsets as Init, so the items keep their place on the panel: with the panel at 0
// they stand at 169, 249, 329 and 409.
void CDDDlgEscMenuVRS::PlaceItems(int nPanelY)
{
    for (int k = ITEM_SAVE; k <= ITEM_MAIN_MENU; ++k)
        if (CDDSprite* pItem = GetSprite(k)) pItem->SetY(nPanelY + m_itemOffset.y + ITEM_SPACING * (k - ITEM_SAVE));
}

// Runs on each animation step that finds the panel at its end, also while it rests open with
// CHOICE_NONE, which falls to the default and does nothing.
void CDDDlgEscMenuVRS::CarryOutChoice()
{
    switch (m_nPendingChoice) {
    case CHOICE_SAVE:
        // The world map saves its campaign through the dialog; any other owner saves nothing.
        m_nPendingChoice = CHOICE_NONE;
        SetChildDialog(std::make_unique<CDDDlgSaveGameVRS>(dynamic_cast<CSaveGameSource*>(m_pOwnerMode)));
        break;
    case CHOICE_OPTIONS:
        m_nPendingChoice = CHOICE_NONE;
        SetChildDialog(std::make_unique<CDDDlgOptionsVRS>());
        break;
    case CHOICE_MAIN_MENU:
        // This flag tells a return to the main menu from CHOICE_CLOSE, which closes the dialog
        // without it.
        m_bMainMenuRequested = true;
        SetClosing(true);
        break;
    case CHOICE_CLOSE: SetClosing(true); break;
    default: break;
    }
}

// The position follows from the time since m_nAnimationStart, one pixel for each unit of Now(),
// and not from the number of steps, so the frame rate does not change the speed.
void CDDDlgEscMenuVRS::UpdateAnimation()
{
    CDDSprite* pPanel = GetSprite(PANEL_ID);
    if (!pPanel) return;
    const int nY = pPanel->GetY();
    const int nRest = m_panelPos.y;
    // Looks at the position an earlier step has set, so the panel reaches its end in one step and
    // the choice is carried out in the next.
    if ((m_bSlidingIn && nY >= nRest) || (!m_bSlidingIn && nY <= nRest - pPanel->GetHeight())) {
        CarryOutChoice();
        return;
    }
    // Unsigned subtraction gives the right span even when the clock has wrapped round to zero.
    const uint32_t t = Now() - m_nAnimationStart;
    int nNewY = 0;
    if (m_bSlidingIn)
        nNewY = t <= uint32_t(SLIDE_DISTANCE - 1) ? nRest - SLIDE_DISTANCE + int(t) : nRest;
    else
        nNewY = t <= uint32_t(SLIDE_DISTANCE - 1) ? nRest - int(t) : nRest - pPanel->GetHeight();
    // A slide up also has nNewY at nRest while t is 0, so the flag, not the direction, decides
    // whether the sound plays.
    if (nNewY == nRest && !m_bArrivalSoundPlayed) {
        FRONTEND_PlaySound(ARRIVAL_SOUND_FILE, ARRIVAL_SOUND);
        m_bArrivalSoundPlayed = true;
    }
    pPanel->SetY(nNewY);
    PlaceItems(nNewY);
}

int CDDDlgEscMenuVRS::HandleDialogClosing(CDDDialog* pChild)
{
    const int nID = pChild ? pChild->GetDialogID() : -1;
    // These children open after a slide up, so the panel is put back above the screen and slides
    // in afresh with no choice pending.
    if (nID == DIALOG_ID_OPTIONS || nID == DIALOG_ID_SAVE_GAME) {
        if (CDDSprite* pPanel = GetSprite(PANEL_ID)) pPanel->SetPosition(m_panelPos.x, m_panelPos.y - SLIDE_DISTANCE);
        PlaceItems(m_panelPos.y - SLIDE_DISTANCE);
        m_bSlidingIn = true;
        m_nPendingChoice = CHOICE_NONE;
        m_nAnimationStart = Now();
    } else if (nID == DIALOG_ID_CONFIRM) {
        // The cast relies on DIALOG_ID_CONFIRM being the id of a CDDDlgConfirm.
        const auto* pConfirm = static_cast<const CDDDlgConfirm*>(pChild);
        CLocalTextManager* pTexts = GAME_GetTextManager();
        const int nQuestion = pTexts ? pTexts->GetTextIndex(MAIN_MENU_QUESTION) : -1;
        // The tag must be the text index used when the question was asked; other questions and a
        // "no" leave the panel where it is.
        if (pConfirm->m_nQuestionTag == nQuestion && pConfirm->m_bAnswerYes) StartSlideUp(CHOICE_MAIN_MENU);
    }
    m_bArrivalSoundPlayed = false;
    return 0;
}

MSG_RESULT CDDDlgEscMenuVRS::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                   MSG_LPARAM lParam, bool& bPassOn)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDSprite* pReturn = GetSprite(RETURN_BUTTON_ID);
    if (nMessage == MSG_MOUSEMOVE) {
        for (int k = ITEM_SAVE; k <= ITEM_MAIN_MENU; ++k) {
            CDDSprite* pSprite = GetSprite(k);
            if (!pSprite) continue;
            auto* pItem = static_cast<CDDCmb*>(pSprite);
            // An item the mouse has left is reset even when inactive; only an active one lights
            // up.
            if (!pItem->ContainsPoint(pt, true))
                pItem->SetPressed(false);
            else if (IsItemActive(k))
                pItem->SetPressed(true);
        }
    } else if (nMessage == MSG_LBUTTONDOWN) {
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        // -1 matches no item id, so a click on empty space starts nothing.
        const int nID = pHit ? pHit->GetID() : -1;
        if (nID == ITEM_SAVE && m_bSavingAllowed) StartSlideUp(CHOICE_SAVE);
        if (nID == ITEM_OPTIONS) StartSlideUp(CHOICE_OPTIONS);
        if (nID == ITEM_MAIN_MENU) {
            CLocalTextManager* pTexts = GAME_GetTextManager();
            // Only asks; the slide up begins in HandleDialogClosing once the answer is yes.
            SetChildDialog(CDDDlgConfirm::NewSystemQuestion(pTexts ? pTexts->GetTextIndex(MAIN_MENU_QUESTION) : -1));
        }
        if (pReturn && pReturn->ContainsPoint(pt, true)) pReturn->SetCol(1);
    } else if (nMessage == MSG_LBUTTONUP && pReturn) {
        // Column 1 marks a press that began on the button. Releasing elsewhere only resets the
        // picture, so the player can still back out.
        if (pReturn->GetCol() == 1 && pReturn->ContainsPoint(pt, true)) StartSlideUp(CHOICE_CLOSE);
        pReturn->SetCol(0);
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
