// CDDModeMultiConnect: the connect screen, its search, its list and its hand-over.
#include "MainCode/Multiplayer/DDModeMultiConnect.h"

#include "Engine/DDCmb.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDStaticScene.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"
#include "MainCode/Multiplayer/HostGameRequest.h"
#include "MainCode/Multiplayer/JoinGameRequest.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Shell/TextIds.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int FILEID_SMALL_CANCEL = 216;
constexpr int FIRST_ENTRY_LABEL = 11;
// The highest sprite id a list entry can have, reached when MAX_GAMES hosts are listed.
// HandleButtonUp uses it as the fixed end for scrolling down.
constexpr int LAST_ENTRY_SPRITE = CDDModeMultiConnect::FIRST_ENTRY + CDDModeMultiConnect::MAX_GAMES - 1;
// Entry i loads its picture into image set 7 + i. Sets 1 to 6 belong to the three text boxes, the
// push buttons and the two arrows, so a lower base would collide with them.
constexpr int ENTRY_SET_BASE = 7;
constexpr int MINIMAP_SET = 108;
// The entry picture's height, for slots placed before the first entry exists.
constexpr int ENTRY_HEIGHT = 30;
constexpr int BUTTON_LAYER = 2;
constexpr int TEXT_LIST_TITLE = 10;
const char* const MESSAGE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
const char* const ENTRY_IMAGE = "images\\multiconnect\\multiconnect_btn_gameList_entry.bmp";
const CPt2i MESSAGE_POSITION(212, 170);
const CPt2i MINIMAP_POSITION(671, 320);
// The information texts shown with a chosen game, and those a cleared game hides.
const int INFO_TEXTS[] = {113, 114, 115, 116, 117, 118, 119, 120};
// Text 118 is missing here on purpose of layout: BuildLabels puts it at x 62, by the address box
// and away from the game information at x 636 and beyond, so it stays when no game is chosen.
const int CLEARED_TEXTS[] = {113, 114, 115, 116, 117, 119, 120};

} // namespace

// Takes over name, address and port when the previous mode handed on a join request, each cut to
// the request's own maximum. Without such a request the three fields keep their initial values.
CDDModeMultiConnect::CDDModeMultiConnect(std::unique_ptr<CModeTransition> pPrevious)
    : CDDModeMultiScreen(MODE_MULTI_CONNECT, TEXT_CARET)
{
    if (auto pRequest = TakeRequest<CJoinGameRequest>(pPrevious)) {
        m_strPlayerName = pRequest->m_strPlayerName.substr(0, CJoinGameRequest::MAX_NAME);
        m_strHostAddress = pRequest->m_strHostAddress.substr(0, CJoinGameRequest::MAX_ADDRESS);
        m_strPort = pRequest->m_strPort.substr(0, CJoinGameRequest::MAX_PORT);
    }
}

// The order matters: the scene must exist before BuildScreen fills it, and the player name must be
// known by then because BuildScreen copies it into the name box.
HRESULT CDDModeMultiConnect::Init()
{
    if (!NewScene("images\\multiconnect\\multiconnect_bkgnd.jpg")) return E_FAIL;
    // The stored name is only a fallback; a name that came with the join request wins.
    if (m_strPlayerName.empty()) MULTI_ReadPlayerNameFile(m_strPlayerName);
    BuildScreen();
    if (!g_pDPlayManager) {
        if (FAILED(GAME_InitDirectPlay())) {
            GAME_FreeDirectPlay();
            LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiConnect: DirectPlay init failed.\n");
            // The failure is not returned: Init still succeeds so that the screen opens, and
            // SpecificHandleMessage then shows the message box in place of handling input.
            m_bNoDirectPlay = true;
        }
    } else {
        // A session still open (after a network battle) is left before anything is searched.
        GAME_ReinitDirectPlay();
    }
    ClearHostList();
    return S_OK;
}

// Creates all fixed sprites and texts of the screen. Entry sprites are not made here but by
// RefreshGameList, when a search first needs them.
void CDDModeMultiConnect::BuildScreen()
{
    CDDScene* pScene = GetScene();
    pScene->NewCmb3(FILE_GetFileName(FILEID_SMALL_CANCEL).c_str(), 0, BACK_BUTTON, 919, 732, BUTTON_LAYER, true);
    CDDPushCmb* pJoin =
        pScene->NewPushCmb3("images\\multiconnect\\multiconnect_btn_HostJoin.bmp", 4, JOIN_BUTTON, 360, 645, BUTTON_LAYER, true);
    // The host button follows the join button at a gap of 10. With the fallback width of 120 it
    // lands at x 360 + 120 + 10 = 490.
    const int nJoinWidth = pJoin ? pJoin->GetWidth() : 120;
    // The host and search buttons name only image set 4, with no picture path. The join button
    // loads that set, so it has to be created first.
    CDDPushCmb* pHost = pScene->NewPushCmb2(4, HOST_BUTTON, 360 + nJoinWidth + 10, 645, BUTTON_LAYER);
    CDDPushCmb* pSearch = pScene->NewPushCmb2(4, SEARCH_BUTTON, 258, 580, BUTTON_LAYER);
    const std::pair<CDDPushCmb*, int> labels[] = {{pJoin, 3896}, {pHost, 3894}, {pSearch, 3900}};
    for (int i = 0; i < 3; ++i)
        if (labels[i].first) labels[i].first->SetLabels(DLG_MakeLabel(labels[i].second, i, CPt2i(10, 6)), nullptr);
    // No game is chosen yet, so there is nothing to join.
    SetJoinEnabled(false);
    BuildLabels();
    CDDSprite* pAddress = pScene->NewSprite3("images\\multiconnect\\multiconnect_btn_players_name_entry_box.bmp", 1,
                                             ADDRESS_BOX, 1, 2, 182, 135, BUTTON_LAYER, true);
    // The port label and box are placed from the address box's real width. With the fallback of
    // 200 the label is at 182 + 200 + 20 = 402 and the port box at 452.
    const int nPortLabelX = 182 + (pAddress ? pAddress->GetWidth() : 200) + 20;
    pScene->NewText(5, DLG_GetTextBlock(3899), CPt2i(nPortLabelX, 135));
    pScene->NewSprite3("images\\multiconnect\\multiconnect_btn_port_entry_box.bmp", 2, PORT_BOX, 1, 2, nPortLabelX + 50,
                       135, BUTTON_LAYER, true);
    pScene->NewSprite3("images\\multiconnect\\multiconnect_btn_name_entry_box.bmp", 3, NAME_BOX, 1, 2, 378, 62,
                       BUTTON_LAYER, true);
    const int nFont = MULTI_GetFont(DLG_GetTextBlock(3895));
    // The boxes' texts and the caret lie over the boxes.
    const std::pair<int, const std::u16string*> boxTexts[] = {
        {TEXT_ADDRESS, &m_strHostAddress}, {TEXT_PORT, &m_strPort}, {TEXT_NAME, &m_strPlayerName}};
    // Each text starts 6 pixels right of and below the corner of its box, for example 182 + 6 =
    // 188 and 135 + 6 = 141 for the address. Moving a box means moving its text too.
    const CPt2i boxTextPositions[] = {CPt2i(188, 141), CPt2i(nPortLabelX + 56, 141), CPt2i(384, 68)};
    for (int i = 0; i < 3; ++i)
        if (CTextBlock* pText = pScene->NewText(boxTexts[i].first, nFont, boxTexts[i].second->c_str(), boxTextPositions[i]))
            pText->SetLayer(BUTTON_LAYER + 1);
    if (CTextBlock* pCaret = pScene->NewText(TEXT_CARET, nFont, u"_", CPt2i(0, 0))) pCaret->SetLayer(BUTTON_LAYER + 1);
    MULTI_ShowText(GetScene(), TEXT_CARET, false);
    // The three values of a chosen game start empty; ShowGameInfo fills them. They share the rows
    // 240, 260 and 280 with the labels 114, 116 and 119.
    pScene->NewText(TEXT_MONEY, nFont, u"", CPt2i(816, 240));
    pScene->NewText(TEXT_OPTION_A, nFont, u"", CPt2i(816, 260));
    pScene->NewText(TEXT_OPTION_B, nFont, u"", CPt2i(816, 280));
    // Runs after the labels and value texts are created, since it hides them by id.
    ClearGameInfo();
    // Both arrows stay hidden until a search finds more than VISIBLE_ENTRIES games.
    if (CDDSprite* pUp = pScene->NewCmb3("images\\multiconnect\\multiconnect_btn_uparrow.bmp", 5, UP_ARROW, 536, 244,
                                         BUTTON_LAYER, true))
        pUp->SetVisible(false);
    if (CDDSprite* pDown = pScene->NewCmb3("images\\multiconnect\\multiconnect_btn_dnarrow.bmp", 6, DOWN_ARROW, 536, 530,
                                           BUTTON_LAYER, true))
        pDown->SetVisible(false);
    pScene->NewText(TEXT_LIST_TITLE, DLG_GetTextBlock(3924), CPt2i(53, 210));
    pScene->NewText(TEXT_SEARCHING, DLG_GetTextBlock(3926), CPt2i(73, 245));
    MULTI_ShowText(GetScene(), TEXT_SEARCHING, false);
}

// The ids decide what happens to a label later: 113, 114, 116 and 119 are in the lists that
// ShowGameInfo and ClearGameInfo go through, while 4, 6 and 112 are in neither and are left alone.
void CDDModeMultiConnect::BuildLabels()
{
    CDDScene* pScene = GetScene();
    const struct {
        int nID, nTextIndex, x, y;
    } labels[] = {{4, 3895, 72, 135},  {6, 3898, 278, 62},  {118, 3897, 62, 115}, {112, 3893, 636, 210},
                  {114, 3903, 656, 240}, {116, 3908, 656, 260}, {119, 3901, 656, 280}, {113, 3922, 656, 300}};
    for (const auto& label : labels) pScene->NewText(label.nID, DLG_GetTextBlock(label.nTextIndex), CPt2i(label.x, label.y));
}

// The disabled flag is more than a look: HandleButtonDown ignores a disabled button, and
// ChooseEntryAt reads the flag to decide whether a click on the button may keep the choice.
void CDDModeMultiConnect::SetJoinEnabled(bool bEnabled)
{
    CDDSprite* pJoin = GetScene() ? GetScene()->GetSprite(JOIN_BUTTON) : nullptr;
    if (!pJoin) return;
    pJoin->SetDisabled(!bEnabled);
    pJoin->SetAlphaFactor(bEnabled ? 1.0f : 0.5f);
}

// Slots count from 0 at the top of the visible window, not from the first listed game. With a
// height of 30, slot 2 is at y 245 + 2 * 35 = 315.
CPt2i CDDModeMultiConnect::GetEntryPosition(int nSlot) const
{
    const CDDSprite* pFirst = GetScene() ? GetScene()->GetSprite(FIRST_ENTRY) : nullptr;
    const int nHeight = pFirst ? pFirst->GetHeight() : ENTRY_HEIGHT;
    return CPt2i(71, 245 + nSlot * (nHeight + 5));
}

// Works on the count of the previous search, so it must run before RefreshGameList resets
// m_nGameCount. The sprites are hidden, not deleted, and the next search reuses them.
void CDDModeMultiConnect::HideList()
{
    for (int i = 0; i < m_nGameCount; ++i) {
        auto* pEntry = static_cast<CDDCmb*>(GetScene()->GetSprite(FIRST_ENTRY + i));
        if (!pEntry) continue;
        if (CTextBlock* pLabel = pEntry->GetNormalLabel()) pLabel->SetText(u"");
        pEntry->SetVisible(false);
    }
    ClearGameInfo();
}

// Rebuilds the list from a new host search: hides the old entries, drops the old games, searches
// for nWaitMs, copies what was found and puts it on the entry sprites. The calling thread is
// blocked for the whole wait.
void CDDModeMultiConnect::RefreshGameList(bool bShowWait, uint32_t nWaitMs)
{
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    HideList();
    CRenderer* pRenderer = GAME_GetRenderer();
    if (bShowWait) {
        MULTI_ShowText(GetScene(), TEXT_SEARCHING, true);
        if (pRenderer) {
            // Drawn by hand here because the sleep below holds this thread; otherwise the
            // searching text would not appear until the search was over.
            pRenderer->RenderScene(pScene);
            pRenderer->PushCursor(PLAT_CURSOR_WAIT);
        }
    }
    m_nGameCount = 0;
    // With -1 here and a count of 0 there is no visible window; ChooseEntryAt returns on the count
    // before it would use this value.
    m_nFirstVisible = -1;
    m_nChosenEntry = -1;
    m_games.clear();
    SetJoinEnabled(false);
    uint16_t nPort = 0;
    // A port text that does not convert skips the search and the wait, and no new search is
    // started for it.
    const bool bPort = CDPlayManager::PortFromText(m_strPort, nPort);
    // An empty address box is passed as null, not as an empty string.
    if (bPort && SUCCEEDED(EnumHosts(GAME_APPLICATION_GUID, m_strHostAddress.empty() ? nullptr : m_strHostAddress.c_str(),
                                     nPort))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(nWaitMs));
        if (g_pDPlayManager) g_pDPlayManager->CancelEnumHosts();
    }
    {
        // The list is read under its lock, and each host's data is copied into m_games, so the
        // sprite work below and later clicks need neither the lock nor the host objects.
        auto lock = LockHostList();
        for (const auto& pHost : GetHostList()) {
            if (m_nGameCount == MAX_GAMES) break;
            auto pGame = std::make_unique<SMultiListedGame>();
            // A host without game information is still listed, with the default values of its
            // SMultiListedGame.
            if (pHost->m_pGameInfo) pGame->m_GameInfo.SetEqualTo(*pHost->m_pGameInfo);
            pGame->m_HostAddress = pHost->m_HostAddress;
            pGame->m_strSessionName = pHost->m_strSessionName;
            m_games.push_back(std::move(pGame));
            ++m_nGameCount;
        }
    }
    for (int i = 0; i < m_nGameCount; ++i) {
        const int nID = FIRST_ENTRY + i;
        auto* pEntry = static_cast<CDDCmb*>(pScene->GetSprite(nID));
        if (!pEntry) {
            // Entries beyond the visible window wait hidden at slot 0; ScrollList gives them their
            // real place when they come into view.
            const CPt2i pos = GetEntryPosition(i < VISIBLE_ENTRIES ? i : 0);
            pEntry = pScene->NewPushCmb3(ENTRY_IMAGE, ENTRY_SET_BASE + i, nID, pos.x, pos.y, BUTTON_LAYER, true);
            if (!pEntry) continue;
            auto pLabel = CDDScene::MakeTextBlock(FIRST_ENTRY_LABEL + i, DLG_GetTextBlock(3924), CPt2i(8, 4));
            if (pLabel) pLabel->SetFont(MULTI_GetFont(DLG_GetTextBlock(3924)));
            pEntry->SetLabels(std::move(pLabel), nullptr);
        }
        // Also needed for reused sprites, which an earlier scroll may have left in another slot.
        const CPt2i pos = GetEntryPosition(i < VISIBLE_ENTRIES ? i : 0);
        pEntry->SetPosition(pos.x, pos.y);
        // Numbers shown start at 1: the game at index 0 with the session name "Test" reads "1.
        // Test".
        const std::u16string label =
            MULTI_Widen(std::to_string(i + 1)) + u". " + m_games[size_t(i)]->m_strSessionName + u"\n";
        if (CTextBlock* pLabel = pEntry->GetNormalLabel()) pLabel->SetText(label.c_str());
        pEntry->SetPressed(false);
        pEntry->SetVisible(i < VISIBLE_ENTRIES);
    }
    if (m_nGameCount > 0) m_nFirstVisible = FIRST_ENTRY;
    for (int nArrow : {UP_ARROW, DOWN_ARROW})
        if (CDDSprite* pArrow = pScene->GetSprite(nArrow)) pArrow->SetVisible(m_nGameCount > VISIBLE_ENTRIES);
    if (bShowWait) {
        MULTI_ShowText(GetScene(), TEXT_SEARCHING, false);
        if (pRenderer) {
            pRenderer->RenderScene(pScene);
            // Takes back the wait cursor pushed above; both depend on the same two conditions and
            // must stay paired.
            pRenderer->PopCursor();
        }
    }
}

// An entry's sprite id minus FIRST_ENTRY is its index in the game list. The value -1, no choice,
// lies below FIRST_ENTRY and gives null.
const SMultiListedGame* CDDModeMultiConnect::GetChosenGame() const
{
    return m_nChosenEntry < FIRST_ENTRY ? nullptr : GetListedGame(m_nChosenEntry - FIRST_ENTRY);
}

void CDDModeMultiConnect::ShowGameInfo()
{
    const SMultiListedGame* pGame = GetChosenGame();
    CDDScene* pScene = GetScene();
    if (!pGame || !pScene) return;
    const CMultiplayerGameInfo& info = pGame->m_GameInfo;
    MULTI_SetText(GetScene(), TEXT_MONEY, MULTI_Widen(std::to_string(info.m_nStartingMoney)));
    const CTextBlock* pOptionA = DLG_GetTextBlock(GAME_GetMultiplayerSettingTextIndex(info.m_nOptionA));
    const CTextBlock* pOptionB = DLG_GetTextBlock(info.m_nOptionB == 0 ? 3909 : 3910);
    MULTI_SetText(GetScene(), TEXT_OPTION_A, pOptionA && pOptionA->GetText() ? pOptionA->GetText() : u"");
    MULTI_SetText(GetScene(), TEXT_OPTION_B, pOptionB && pOptionB->GetText() ? pOptionB->GetText() : u"");
    // The minimap's sprite id and image set are used again for every chosen game, so the previous
    // picture has to go before the new one is loaded.
    pScene->DeleteSprite(MINIMAP, true);
    pScene->DeleteImageSet(MINIMAP_SET, true);
    const std::string path = MULTI_GetMinimapPath(info.m_strBattlefieldName.GetBuffer());
    pScene->NewSprite3(path.c_str(), MINIMAP_SET, MINIMAP, 1, 1, MINIMAP_POSITION.x, MINIMAP_POSITION.y, BUTTON_LAYER,
                       false);
    for (int nID : INFO_TEXTS) MULTI_ShowText(GetScene(), nID, true);
}

// Clears only the display. The minimap sprite is hidden until ShowGameInfo replaces it, and
// m_nChosenEntry is left to the caller.
void CDDModeMultiConnect::ClearGameInfo()
{
    if (CDDSprite* pMinimap = GetScene() ? GetScene()->GetSprite(MINIMAP) : nullptr) pMinimap->SetVisible(false);
    for (int nID : CLEARED_TEXTS) MULTI_ShowText(GetScene(), nID, false);
}

// Returns the member string that the focused box edits, so typing changes it directly. Without a
// focused box the result is null and nTextID is not written.
std::u16string* CDDModeMultiConnect::FocusedText(int& nTextID)
{
    switch (m_nFocusedBox) {
    case ADDRESS_BOX: nTextID = TEXT_ADDRESS; return &m_strHostAddress;
    case PORT_BOX: nTextID = TEXT_PORT; return &m_strPort;
    case NAME_BOX: nTextID = TEXT_NAME; return &m_strPlayerName;
    default: return nullptr;
    }
}

void CDDModeMultiConnect::HandleChar(char16_t ch)
{
    static constexpr EMultiBox BOXES[] = {EMultiBox::ADDRESS, EMultiBox::PORT, EMultiBox::PLAYER_NAME};
    int nTextID = 0;
    std::u16string* pText = FocusedText(nTextID);
    if (!pText) return;
    // The index relies on the box ids being consecutive in the order address, port, name, the same
    // order as BOXES. HandleButtonDown's range test for a hit box relies on it as well.
    const EMultiEdit edit = MULTI_TypeInto(*pText, ch, BOXES[m_nFocusedBox - ADDRESS_BOX]);
    if (edit == EMultiEdit::ENDED) {
        EndEditing();
        return;
    }
    MULTI_SetText(GetScene(), nTextID, *pText);
    PlaceCaret();
}

void CDDModeMultiConnect::OpenMessageBox(const char* pszTextKey, const CPt2i& ptText)
{
    NewDialog(std::make_unique<CDDDlgClickableImage>(MESSAGE_POSITION, MESSAGE_BACKGROUND, pszTextKey, ptText, false));
}

void CDDModeMultiConnect::HandleButtonDown(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    // Kept before the focus is reset below, because the test further down must know which box this
    // click has left.
    const bool bAddressHadFocus = m_nFocusedBox == ADDRESS_BOX, bPortHadFocus = m_nFocusedBox == PORT_BOX;
    for (int nBox : {ADDRESS_BOX, PORT_BOX, NAME_BOX})
        if (CDDSprite* pBox = pScene->GetSprite(nBox)) pBox->SetCol(0);
    m_nFocusedBox = -1;
    m_bCaretOn = false;
    MULTI_ShowText(GetScene(), TEXT_CARET, false);
    const CDDSprite* pHit = pScene->GetSpriteAtPoint(pt, true, nullptr);
    // The focus was dropped for any click; only a hit on one of the three boxes sets it again,
    // with column 1 as the focused picture.
    if (pHit && pHit->GetID() >= ADDRESS_BOX && pHit->GetID() <= NAME_BOX) {
        m_nFocusedBox = pHit->GetID();
        pScene->GetSprite(m_nFocusedBox)->SetCol(1);
        PlaceCaret();
        MULTI_ShowText(GetScene(), TEXT_CARET, true);
        m_bCaretOn = true;
        m_nCaretTime = 0;
    }
    // A click that leaves a filled address or port box does nothing beyond moving the focus: no
    // entry is chosen and no button pressed, so the search button needs a second click. The name
    // box has no such rule.
    if ((bAddressHadFocus && m_nFocusedBox != ADDRESS_BOX && !m_strHostAddress.empty()) ||
        (bPortHadFocus && m_nFocusedBox != PORT_BOX && !m_strPort.empty()))
        return;
    ChooseEntryAt(pt);
    m_pressed.clear();
    for (int nID : {JOIN_BUTTON, HOST_BUTTON, SEARCH_BUTTON, UP_ARROW, DOWN_ARROW, BACK_BUTTON}) {
        CDDSprite* pButton = pScene->GetSprite(nID);
        if (!pButton || pButton->IsHidden() || !pButton->ContainsPoint(pt, true)) continue;
        if (pButton->IsDisabled()) continue;
        // Pressing only remembers the button. The action follows in HandleButtonUp, if the release
        // is over the same button.
        m_pressed.insert(nID);
        static_cast<CDDCmb*>(pButton)->SetPressed(true);
    }
}

// Goes through the visible entries and chooses the one under the pointer. A click that hits none
// of them, even elsewhere on the screen, drops the choice and disables the join button.
void CDDModeMultiConnect::ChooseEntryAt(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    const CDDSprite* pJoin = pScene->GetSprite(JOIN_BUTTON);
    // A click on the enabled join button must keep the choice, because SetNextMode needs the
    // chosen game when the button is released.
    if ((pJoin && !pJoin->IsDisabled() && pJoin->ContainsPoint(pt, true)) || m_nGameCount == 0) return;
    m_nChosenEntry = -1;
    // Ends the window at the last listed game when fewer than VISIBLE_ENTRIES remain.
    const int nLast = std::min(m_nFirstVisible + VISIBLE_ENTRIES, FIRST_ENTRY + m_nGameCount);
    for (int nID = m_nFirstVisible; nID < nLast; ++nID) {
        auto* pEntry = static_cast<CDDCmb*>(pScene->GetSprite(nID));
        if (!pEntry) continue;
        if (!pEntry->ContainsPoint(pt, true)) {
            // Once an entry is chosen, the entries after it in the loop must not disable the join
            // button or clear the information again.
            if (m_nChosenEntry == -1) {
                SetJoinEnabled(false);
                ClearGameInfo();
            }
            pEntry->SetPressed(false);
            continue;
        }
        const COptionsInfo* pOptions = GAME_GetOptions();
        const SMultiListedGame* pGame = GetListedGame(nID - FIRST_ENTRY);
        // Missing options or a missing game count as a different version, so the entry is refused.
        const bool bSameVersion =
            pGame && pOptions &&
            std::u16string(pGame->m_GameInfo.m_strVersionText.GetBuffer()) == pOptions->m_strVersionText.GetBuffer();
        if (!bSameVersion) {
            OpenMessageBox("LOCALTEXT_MULTIPLAY_NOT_SAME_VERSION", CPt2i(50, 50));
            SetJoinEnabled(false);
            ClearGameInfo();
            pEntry->SetPressed(false);
            // m_nChosenEntry is still -1 here, so a refused entry is never the chosen one.
            continue;
        }
        SetJoinEnabled(true);
        pEntry->SetPressed(true);
        m_nChosenEntry = nID;
        ShowGameInfo();
    }
}

// Moves the window by nStep entries: hides the old window, then places the new one from slot 0.
// After a step of 1 from the top, the second game stands at y 245. The caller checks the limits;
// the chosen entry does not change.
void CDDModeMultiConnect::ScrollList(int nStep)
{
    CDDScene* pScene = GetScene();
    for (int i = 0; i < VISIBLE_ENTRIES; ++i)
        if (CDDSprite* pEntry = pScene->GetSprite(m_nFirstVisible + i)) pEntry->SetVisible(false);
    m_nFirstVisible += nStep;
    for (int i = 0; i < VISIBLE_ENTRIES; ++i) {
        CDDSprite* pEntry = pScene->GetSprite(m_nFirstVisible + i);
        if (!pEntry) continue;
        const CPt2i pos = GetEntryPosition(i);
        pEntry->SetPosition(pos.x, pos.y);
        pEntry->SetVisible(true);
    }
}

void CDDModeMultiConnect::HandleButtonUp(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    // True only when the button was pressed in HandleButtonDown and the pointer is still over it,
    // so dragging off a button cancels it.
    const auto released = [&](int nID) {
        const CDDSprite* pButton = pScene->GetSprite(nID);
        return m_pressed.count(nID) && pButton && pButton->ContainsPoint(pt, true);
    };
    const int nLastEntry = FIRST_ENTRY + m_nGameCount - 1;
    // Joining and hosting both need a player name; without one a message box opens and the mode
    // stays.
    if (released(JOIN_BUTTON) || released(HOST_BUTTON)) {
        if (m_strPlayerName.empty())
            OpenMessageBox("LOCALTEXT_MULTICONNECT_ENTER_PLAYER_NAME", CPt2i(50, 50));
        else
            SetNextMode(released(JOIN_BUTTON) ? MODE_MULTI_SETUP : MODE_MULTI_CREATE_GAME);
    }
    if (released(SEARCH_BUTTON)) RefreshGameList(true, SEARCH_MS);
    if (released(UP_ARROW) && m_nGameCount > VISIBLE_ENTRIES && m_nFirstVisible != FIRST_ENTRY) ScrollList(-1);
    // Scrolls only while the last visible entry lies before the last listed one. The second limit
    // keeps the window from running past LAST_ENTRY_SPRITE.
    if (released(DOWN_ARROW) && m_nGameCount > VISIBLE_ENTRIES && m_nFirstVisible + VISIBLE_ENTRIES - 1 < nLastEntry &&
        m_nFirstVisible < LAST_ENTRY_SPRITE - VISIBLE_ENTRIES + 1)
        ScrollList(1);
    if (released(BACK_BUTTON)) SetNextMode(MODE_MAIN_MENU);
    // All buttons come up, including one whose press was cancelled by moving away.
    for (int nID : {JOIN_BUTTON, HOST_BUTTON, SEARCH_BUTTON, UP_ARROW, DOWN_ARROW, BACK_BUTTON})
        if (auto* pButton = static_cast<CDDCmb*>(pScene->GetSprite(nID))) pButton->SetPressed(false);
    m_pressed.clear();
}

MSG_RESULT CDDModeMultiConnect::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeMultiConnect::HandleMessage\n");
    if (!GetScene()) return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
    // Without DirectPlay no click or key reaches the handlers below; the message box is opened
    // again whenever no dialog is up.
    if (m_bNoDirectPlay) {
        if (!GetDialog()) OpenMessageBox("LOCALTEXT_MULTICONNECT_NO_DP", CPt2i(20, 50));
        return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    }
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    switch (nMessage) {
    case MSG_CHAR: HandleChar(char16_t(wParam)); break;
    case MSG_LBUTTONDOWN: HandleButtonDown(pt); break;
    case MSG_LBUTTONUP: HandleButtonUp(pt); break;
    default: break;
    }
    // The base class also gets the messages handled above.
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

// Fills the block for the lobby from the chosen game, marked as a joiner's. Returns false and
// leaves the block untouched when no game is chosen.
bool CDDModeMultiConnect::FillSessionBlock(CMultiPlayerInfoList& block) const
{
    const SMultiListedGame* pGame = GetChosenGame();
    if (!pGame) return false;
    block.m_GameInfo.SetEqualTo(pGame->m_GameInfo);
    block.m_strPlayerName = m_strPlayerName.substr(0, CMultiPlayerInfoList::MAX_PLAYER_NAME);
    block.m_HostAddress = pGame->m_HostAddress;
    block.m_bIsHost = false;
    return true;
}

// Attaches what the next mode needs to the transition before asking the base class for the change.
// Joining hands over a session block, hosting a request with the player name, and the main menu
// gets no payload from here.
bool CDDModeMultiConnect::SetNextMode(int nNextMode)
{
    if (!IsModeRequestAllowed() || !GetTransition()) return false;
    CMultiPlayerInfoList* pHandedBlock = nullptr;
    if (nNextMode == MODE_MULTI_SETUP) {
        auto pBlock = std::make_unique<CMultiPlayerInfoList>();
        if (!FillSessionBlock(*pBlock)) return false;
        // SetPayload takes the ownership, so a plain pointer is kept for the wait cursor call at
        // the end.
        pHandedBlock = pBlock.get();
        GetTransition()->SetPayload(std::move(pBlock));
    } else if (nNextMode == MODE_MULTI_CREATE_GAME) {
        auto pRequest = std::make_unique<CHostGameRequest>();
        pRequest->m_strPlayerName = m_strPlayerName.substr(0, CHostGameRequest::MAX_NAME);
        GetTransition()->SetPayload(std::move(pRequest));
    }
    // The name is stored on the way to the main menu too, but not when joining has already failed
    // for want of a chosen game.
    MULTI_WritePlayerNameFile(m_strPlayerName);
    if (!CDDMode::SetNextMode(nNextMode)) return false;
    if (pHandedBlock) ShowWaitCursorUntilLobby(*pHandedBlock);
    return true;
}
