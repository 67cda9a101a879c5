// CDDModeBattle3D: the loading box, the dialog queue, the victory and defeat box and the frame-rate texts.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgLoading.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Math/IntList.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/BattlePopup.h"
#include "System/Log.h"
#include "System/Profiler.h"
#include "System/ProfilerTimer.h"

namespace {

constexpr int LOADING_TEXT_ID = 3599;
constexpr int HELP_KIND_BATTLE = 4;
// FinishLoading sleeps this long on the calling thread, so the whole pause is added to the loading
// time.
constexpr uint32_t LOADING_PAUSE_MS = 950;
const CPt2i LOADING_CAPTION(893, 650);
constexpr const char* OPPONENT_WAIT_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* OPPONENT_WAIT_KEY = "LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN";

// Tests the dialog id before the cast and gives null for no dialog or one of another kind. The
// loading methods below use that null to do nothing while the loading box is not the current
// dialog.
CDDDlgLoading* FindLoadingDialog(CDDDialog* pDialog)
{
    return pDialog && pDialog->GetDialogID() == DIALOG_ID_LOADING ? dynamic_cast<CDDDlgLoading*>(pDialog) : nullptr;
}

} // namespace

// Constructor and destructor are defined here because destroying the queued unique_ptrs needs the
// complete CDDDialog type.
CDDModeBattle3D::CDialogQueue::CDialogQueue() = default;
CDDModeBattle3D::CDialogQueue::~CDialogQueue() = default;

// Takes ownership. A null dialog is dropped, so a null from Pop can mean nothing but an empty
// queue.
void CDDModeBattle3D::CDialogQueue::Push(std::unique_ptr<CDDDialog> pDialog)
{
    if (pDialog) m_Dialogs.push_back(std::move(pDialog));
}

std::unique_ptr<CDDDialog> CDDModeBattle3D::CDialogQueue::Pop()
{
    if (m_Dialogs.empty()) return nullptr;
    std::unique_ptr<CDDDialog> pFirst = std::move(m_Dialogs.front());
    // The moved-from front entry is now null and has to go. Erasing it shifts the others forward
    // and keeps their order.
    m_Dialogs.erase(m_Dialogs.begin());
    return pFirst;
}

// The cursor is hidden even when the loading box is already up; in that case no second box is
// made. A missing text manager or text block leaves the caption empty and the box still opens.
void CDDModeBattle3D::OpenLoadingDialog()
{
    if (GetScene() == nullptr) return;
    CDDScene::ShowCursor(false);
    if (FindLoadingDialog(GetDialog()) != nullptr) return;
    std::u16string caption;
    if (CLocalTextManager* pTexts = GAME_GetTextManager())
        if (const CTextBlock* pText = pTexts->GetTextBlock(LOADING_TEXT_ID); pText && pText->GetText())
            caption = pText->GetText();
    ShowDialog(std::make_unique<CDDDlgLoading>(CPt2i(0, 0), 1, caption.c_str(), LOADING_CAPTION, 0, 0));
    // Draws the scene right here instead of leaving the new box to a later frame.
    // SetLoadingProgress and ShowOpponentWaitBox do the same after their changes.
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->RenderScene(GetScene());
}

// Does nothing unless the loading box is the current dialog; if it still waits in the queue, the
// progress is dropped. The percentage is handed on as given, with no range check here.
void CDDModeBattle3D::SetLoadingProgress(int nPercent)
{
    CDDDlgLoading* pLoading = FindLoadingDialog(GetDialog());
    if (pLoading == nullptr) return;
    pLoading->SetProgress(0, nPercent);
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->RenderScene(GetScene());
}

// The wait box hangs as a child on the loading box instead of going through ShowDialog. GetDialog
// therefore still gives the loading box, and progress and FinishLoading keep working while the
// wait box is up.
void CDDModeBattle3D::ShowOpponentWaitBox(bool bShow)
{
    CDDDlgLoading* pLoading = FindLoadingDialog(GetDialog());
    if (pLoading == nullptr) return;
    if (!bShow) {
        if (CDDDialog* pBox = pLoading->GetChild()) pBox->SetClosing(true);
        return;
    }
    // A repeated call adds no second box while the loading box has a child.
    if (pLoading->GetChild() != nullptr) return;
    auto pBox = std::make_unique<CDDDlgClickableImage>(OPPONENT_WAIT_BACKGROUND, CPt2i(213, 171), CPt2i(-1, -1), nullptr,
                                                       OPPONENT_WAIT_KEY, CPt2i(50, 50));
    // Only the other machine's loaded message ends the wait.
    pBox->m_bCloseOnLeftClick = 0;
    pLoading->SetChildDialog(std::move(pBox));
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->RenderScene(GetScene());
}

void CDDModeBattle3D::FinishLoading()
{
    CDDDlgLoading* pLoading = FindLoadingDialog(GetDialog());
    // The full bar stays a moment on the game's screen.
    if (pLoading != nullptr && GAME_GetRenderer() != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(LOADING_PAUSE_MS));
    if (pLoading != nullptr) pLoading->SetClosing(true);
    StopLoadingMusic();
    // Without a scene the closing and the music stop above have still been done; just the cursor
    // and the help are left out.
    if (GetScene() == nullptr) return;
    CDDScene::ShowCursor(true);
    const COptionsInfo* pOptions = GAME_GetOptions();
    if (pOptions == nullptr || pOptions->m_HelpShown[COptionsInfo::HELP_BATTLE] != 0) return;
    // Counted as seen when it opens: a battle that ends while it still waits shows it next time.
    m_bFirstHelpWaiting = true;
    // With the loading box still current, ShowDialog queues the help and UpdateDialogQueue opens
    // it later; without one it opens inside this call. m_bFirstHelpWaiting is set beforehand
    // because OpenDialogNow reads it in both cases.
    ShowDialog(std::make_unique<CDlgHelp>(HELP_KIND_BATTLE));
}

// Takes ownership. Without a scene the dialog is destroyed on return and not kept for later.
void CDDModeBattle3D::ShowDialog(std::unique_ptr<CDDDialog> pDialog)
{
    if (!pDialog || GetScene() == nullptr) return;
    // The loading box closes at the next frame: what follows it waits its turn.
    if (GetDialog() != nullptr) {
        m_PendingDialogs.Push(std::move(pDialog));
        return;
    }
    OpenDialogNow(std::move(pDialog));
}

void CDDModeBattle3D::OpenDialogNow(std::unique_ptr<CDDDialog> pDialog)
{
    // The queue is first in, first out: the first help opened after the loading is the first-time one.
    const bool bFirstHelp = m_bFirstHelpWaiting && dynamic_cast<const CDlgHelp*>(pDialog.get()) != nullptr;
    // The dialog is moved away here, so its type had to be tested above; afterwards pDialog is
    // null.
    NewDialog(std::move(pDialog));
    // Time counts from the opening, not from the queueing, so a popup that had to wait still gets
    // its full display time in UpdateDialogQueue.
    m_dwDialogOpenTime = s_pfnMillisecondClock();
    if (!bFirstHelp) return;
    m_bFirstHelpWaiting = false;
    COptionsInfo* pOptions = GAME_GetOptions();
    if (pOptions == nullptr) return;
    // The flag is set in memory before the file is written. If the write fails, the error is
    // logged and the help still counts as seen for as long as these options stay loaded.
    pOptions->m_HelpShown[COptionsInfo::HELP_BATTLE] = 1;
    if (!pOptions->SaveToFile(GAME_GetOptionsFileName()))
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeBattle3D: the options file \"%s\" could not be written\n",
                  GAME_GetOptionsFileName());
}

// Closes an expired popup, then opens at most one waiting dialog per call. A popup opened at 10000
// with a display time of 3000 is marked for closing by the first call at 13001 or later, as the
// comparison is strict. Modal popups are left open.
void CDDModeBattle3D::UpdateDialogQueue()
{
    // --- Keys: a general's popup closes by itself after its display time ---
    if (CBattlePopup* pPopup = CBattlePopup::From(GetDialog());
        pPopup != nullptr && !pPopup->IsModal() && pPopup->m_nTag == DIALOG_TAG_POPUP &&
        s_pfnMillisecondClock() - m_dwDialogOpenTime > pPopup->m_dwDisplayTime)
        pPopup->SetClosing(true);
    // A dialog marked as closing still holds the place until GetDialog gives null, so two queued
    // dialogs do not overlap.
    if (GetDialog() != nullptr || m_PendingDialogs.GetCount() == 0) return;
    OpenDialogNow(m_PendingDialogs.Pop());
}

int CDDModeBattle3D::HandleDialogClosing(CDDDialog* pDialog)
{
    // --- Keys: a closing popup may take a reserve's general off the panel ---
    if (const CBattlePopup* pPopup = CBattlePopup::From(pDialog); pPopup != nullptr && pPopup->m_nTag == DIALOG_TAG_POPUP) {
        HandleReservePopupClosed(pDialog);
        return 0;
    }
    if (pDialog == nullptr || pDialog->GetDialogID() != DIALOG_ID_MESSAGE_WITH_OPTIONS) return 0;
    const auto* pBox = dynamic_cast<const CDDDlgMessageWithOptions*>(pDialog);
    // Other boxes with options share the same dialog id; the question tag picks out the one made
    // by OpenEndBox.
    if (pBox == nullptr || pBox->m_nQuestionTag != DIALOG_TAG_END_BOX) return 0;
    // Option 2 (text 2781) ends the battle; the other leaves the end button to end it later.
    if (pBox->m_nChosenOption == 2) {
        OnEndButtonClicked();
        return 0;
    }
    if (CDDScene* pScene = GetScene())
        if (CDDSprite* pEndButton = pScene->GetSprite(END_BUTTON_SPRITE)) pEndButton->SetVisible(true);
    return 0;
}

// Works over several calls: the first one that sees a result sets a deadline and returns, and a
// later one past the deadline opens the box. m_bEndDialogShown then stops further work, so one
// battle opens one end box. Replays are left out.
void CDDModeBattle3D::WatchForEndBox(uint32_t dwNow)
{
    if (m_bEndDialogShown || m_BattleInfo.m_bPlayReplay || GetScene() == nullptr || !m_pBattlefield) return;
    const bool bTwoPlayers = m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS;
    const CArmy* pLocal = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
    const bool bVictory = AreAllEnemiesBeaten();
    // Victory goes first: if all enemies and the local army are beaten together, the box announces
    // a victory.
    const bool bDefeat = !bVictory && pLocal != nullptr && pLocal->m_bDefeated;
    if (!bVictory && !bDefeat) return;
    // Two players: the strongest army still fighting decides. A computer's ends the battle at once; a human's
    // player alone gets the box.
    if (bTwoPlayers) {
        PickDecisiveEnemyArmy();
        if (m_pDecisiveArmy != nullptr && !m_pDecisiveArmy->m_Player.IsHuman()) {
            m_bBattleOver = true;
            return;
        }
    }
    if (m_dwEndTime == 0) {
        m_dwEndTime = dwNow + END_BOX_DELAY;
        // 0 stands for "no end seen".
        if (m_dwEndTime == 0) m_dwEndTime = 1;
        return;
    }
    // The signed difference stays right when the 32-bit clock wraps. With a deadline of 5 and a
    // clock of 0xFFFFFFF0 it is -21, so the wait goes on; a plain unsigned comparison would take
    // the deadline as passed.
    if (static_cast<int32_t>(dwNow - m_dwEndTime) <= 0) return;
    // With two players the box opens just where the local army is the decisive one. Elsewhere each
    // call picks the decisive army again and returns here.
    if (bTwoPlayers && (m_pDecisiveArmy == nullptr || m_pDecisiveArmy->m_nSlot != m_nLocalArmySlot)) return;
    OpenEndBox(bVictory);
    m_bEndDialogShown = true;
}

// The local army takes part in the comparison too, and WatchForEndBox relies on that when it
// compares the slot with its own. With no army left standing the result is null.
void CDDModeBattle3D::PickDecisiveEnemyArmy()
{
    m_pDecisiveArmy = nullptr;
    if (!m_pBattlefield) return;
    int nBest = 0;
    // The first of the strongest armies still standing and not beaten, in list order.
    for (CArmy* pArmy : m_pBattlefield->GetArmies()) {
        if (!pArmy->m_bActive || pArmy->m_bDefeated) continue;
        const int nStrength = pArmy->GetStrength(true, true);
        // The null test lets the first standing army in whatever its strength. After that a tie
        // keeps the earlier one: strengths 300, 500, 500 give the second army.
        if (m_pDecisiveArmy != nullptr && nStrength <= nBest) continue;
        m_pDecisiveArmy = pArmy;
        nBest = nStrength;
    }
}

void CDDModeBattle3D::OpenEndBox(bool bVictory)
{
    CIntList options;
    // The order matters: HandleDialogClosing takes option 2 as the wish to end the battle, so
    // TEXT_END_BATTLE must stay second.
    options.push_back(TEXT_KEEP_FIGHTING);
    options.push_back(TEXT_END_BATTLE);
    const std::string background = std::string(GAME_GetDataPrefix()) +
                                   (bVictory ? "images\\bttl\\bttl_bkgnd_dlgEndBattleVictory.bmp"
                                             : "images\\bttl\\bttl_bkgnd_dlgEndBattleDefeat.bmp");
    auto pBox = std::make_unique<CDDDlgMessageWithOptions>(
        CPt2i(0, 0), bVictory ? "LOCALTEXT_VRS_GENDBATTLE_VICTORY" : "LOCALTEXT_VRS_GENDBATTLE_DEFEAT", options,
        background.c_str(), CPt2i(312, 409), 10, nullptr, 1, CPt2i(470, 475), CPt2i(550, 475), false, 150,
        CPt2i(312, 380));
    pBox->m_nQuestionTag = DIALOG_TAG_END_BOX;
    // The battle goes on under the box.
    pBox->SetModal(false);
    ShowDialog(std::move(pBox));
}

void CDDModeBattle3D::ShowFrameRates()
{
    CDDScene* pScene = GetScene();
    if (pScene == nullptr) return;
    CProfilerTimer* pTimer = PROFILER_GetTimer("TimeBetweenBattleGameActions");
    const int nFrame = B3D_GetFrameCounter();
    // The rates are sampled on every fifth frame, while the texts below are brought up to date on
    // each call. Frame 0 is kept out of the minimum.
    if (pTimer != nullptr && nFrame % 5 == 0) {
        m_fCurrentFPS = static_cast<float>(pTimer->GetRecentRate());
        m_fAverageFPS = static_cast<float>(pTimer->GetAverageRate());
        if (nFrame > 0 && m_fCurrentFPS <= m_fMinFPS) m_fMinFPS = m_fCurrentFPS;
    }
    // The order must match the formats below and the scene's text ids 6, 7 and 8.
    const float afRates[3] = {m_fCurrentFPS, m_fAverageFPS, m_fMinFPS};
    static const char* const s_apszFormats[3] = {"Current FPS: %f", "Average FPS: %f", "Min FPS: %f"};
    for (int i = 0; i < 3; ++i) {
        CTextBlock* pText = pScene->GetText(6 + i);
        if (pText == nullptr) continue;
        if (m_bShowFPS) {
            // The largest float prints 39 digits before the point and 6 after it, which fits with
            // the longest label and the closing zero.
            char szText[64];
            std::snprintf(szText, sizeof szText, s_apszFormats[i], static_cast<double>(afRates[i]));
            pText->SetText(szText);
        }
        // True when the text's state is the opposite of the wanted one, so the flag changes just
        // on a switch.
        if (pText->IsHidden() == m_bShowFPS) {
            if (m_bShowFPS) pText->RemoveFlags(RENDER_FLAG_HIDDEN);
            else pText->AddFlags(RENDER_FLAG_HIDDEN);
        }
    }
}
