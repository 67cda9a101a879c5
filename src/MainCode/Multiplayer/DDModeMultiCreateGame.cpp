// CDDModeMultiCreateGame: the create-game screen, its battlefield row, options and hand-over.
#include "MainCode/Multiplayer/DDModeMultiCreateGame.h"

#include "Engine/DDCmb.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDStaticScene.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"
#include "MainCode/Multiplayer/HostGameRequest.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Shell/TextIds.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

#include <string>

namespace {

// Runs the screen where a host sets the session name, port, starting money, two options and a
// battlefield. The constructor takes the name and port handed over, Init builds the scene, and
// mouse and character messages then edit the member strings and indexes, whose texts are redrawn
// after each change. The chosen battlefield is kept as a sprite id, FIRST_FIELD plus its index in
// m_fieldNames, so sprites and names must stay in the same order. Create gathers the values into
// m_GameInfo, and SetNextMode packs them into a block for the lobby.
constexpr int FILEID_SMALL_OK = 215;
constexpr int CREATE_GAME_FILEID_SMALL_CANCEL = 216;
constexpr int CREATE_GAME_BUTTON_LAYER = 2;
// An image set id, while OPTION_A_BOX is a sprite id. The two share the number 510 but are passed
// as different arguments of NewSprite1.
constexpr int VALUE_BOX_SET = 510;
constexpr int OPTION_A_BOX = 510;
constexpr int OPTION_B_BOX = 511;
constexpr size_t MAX_SESSION_SUFFIX = 38;
constexpr size_t MAX_BATTLEFIELD_NAME = 255;
constexpr int OPTION_A_COUNT = CMultiplayerGameInfo::OPTION_A_COUNT;
const char* const CREATE_GAME_MESSAGE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
// These buttons change a value and stay on the screen. Create and cancel are handled apart from
// them because they can leave it.
const int ROTATION_BUTTONS[] = {CDDModeMultiCreateGame::NEXT_FIELD,    CDDModeMultiCreateGame::PREVIOUS_FIELD,
                                CDDModeMultiCreateGame::OPTION_A_DOWN, CDDModeMultiCreateGame::OPTION_A_UP,
                                CDDModeMultiCreateGame::OPTION_B_DOWN, CDDModeMultiCreateGame::OPTION_B_UP};

// The boxes' texts and the caret lie over the boxes and the option buttons.
void OverBox(CTextBlock* pText)
{
    if (pText) pText->SetLayer(CREATE_GAME_BUTTON_LAYER + 2);
}

// Gives an empty string when the block or its text is missing, so callers can cut or join the
// result without a null check.
std::u16string BlockText(int nTextIndex)
{
    const CTextBlock* pBlock = DLG_GetTextBlock(nTextIndex);
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

} // namespace

CDDModeMultiCreateGame::CDDModeMultiCreateGame(std::unique_ptr<CModeTransition> pPrevious)
    : CDDModeMultiScreen(MODE_MULTI_CREATE_GAME, TEXT_CARET)
{
    // Without a request both strings keep their initial values, and Init then reads the player
    // name from the file.
    if (auto pRequest = TakeRequest<CHostGameRequest>(pPrevious)) {
        m_strPlayerName = pRequest->m_strPlayerName.substr(0, CHostGameRequest::MAX_NAME);
        m_strPort = pRequest->m_strPort.substr(0, CHostGameRequest::MAX_PORT);
    }
}

HRESULT CDDModeMultiCreateGame::Init()
{
    CDDStaticScene* pScene = NewScene("images\\multicreategame\\multicreategame_bkgnd.jpg");
    if (!pScene) return E_FAIL;
    // A name handed over wins and is saved. Only an empty one is filled from the file. This has to
    // come before the session name is put together from it below.
    if (!m_strPlayerName.empty())
        MULTI_WritePlayerNameFile(m_strPlayerName);
    else
        MULTI_ReadPlayerNameFile(m_strPlayerName);
    pScene->NewCmb3(FILE_GetFileName(CREATE_GAME_FILEID_SMALL_CANCEL).c_str(), 1, CANCEL_BUTTON, 919, 732, CREATE_GAME_BUTTON_LAYER, true);
    pScene->NewCmb3(FILE_GetFileName(FILEID_SMALL_OK).c_str(), 0, CREATE_BUTTON, 839, 732, CREATE_GAME_BUTTON_LAYER, true);
    // BuildRows places both option boxes from this set, so it is loaded before that call.
    pScene->NewImageSet("images\\multisetup\\multisetup_box1.bmp", VALUE_BOX_SET, 1, 1, nullptr, true);
    const int nFont = MULTI_GetFont(DLG_GetTextBlock(3902));
    OverBox(pScene->NewText(TEXT_CARET, nFont, u"_", CPt2i(0, 0)));
    MULTI_ShowText(GetScene(), TEXT_CARET, false);
    // A player called Anna gets "Anna--" followed by at most 38 characters of text 3904. BuildRows
    // shows this string, so it must be ready by then.
    m_strSessionName = m_strPlayerName.substr(0, MULTI_MAX_PLAYER_NAME) + u"--" +
                       BlockText(3904).substr(0, MAX_SESSION_SUFFIX);
    BuildRows();
    return S_OK;
}

void CDDModeMultiCreateGame::BuildRows()
{
    CDDScene* pScene = GetScene();
    const int nFont = MULTI_GetFont(DLG_GetTextBlock(3902));
    pScene->NewText(2, DLG_GetTextBlock(3902), CPt2i(62, 80));
    CDDSprite* pSessionBox = pScene->NewSprite3("images\\multiconnect\\multiconnect_btn_ip_entry_box.bmp", 3, SESSION_BOX,
                                                1, 2, 162, 80, CREATE_GAME_BUTTON_LAYER, true);
    OverBox(pScene->NewText(TEXT_SESSION, nFont, m_strSessionName.c_str(), CPt2i(168, 86)));
    // The port label and box follow the real width of the session box. If that sprite is missing,
    // 300 stands in: the label goes to 162 + 300 + 20 = 482, the box to 532 and its text to 538.
    const int nPortLabelX = 162 + (pSessionBox ? pSessionBox->GetWidth() : 300) + 20;
    pScene->NewText(0, DLG_GetTextBlock(3899), CPt2i(nPortLabelX, 80));
    pScene->NewSprite3("images\\multiconnect\\multiconnect_btn_port_entry_box.bmp", 2, PORT_BOX, 1, 2, nPortLabelX + 50,
                       80, CREATE_GAME_BUTTON_LAYER, true);
    OverBox(pScene->NewText(TEXT_PORT, nFont, m_strPort.c_str(), CPt2i(nPortLabelX + 56, 86)));
    // Sets 5 and 6 serve the battlefield arrows, 7 and 8 the option buttons. They are loaded
    // before the buttons that name them are made.
    pScene->NewImageSet("images\\multicreategame\\multicreategame_btn_dnarrow.bmp", 5, 1, 3, nullptr, true);
    pScene->NewImageSet("images\\multicreategame\\multicreategame_btn_uparrow.bmp", 6, 1, 3, nullptr, true);
    // The lobby's row arrows too: normal and highlighted.
    pScene->NewImageSet("images\\multiconnect\\multiconnect_btn_arrow_right.bmp", 7, 1, 2, nullptr, true);
    pScene->NewImageSet("images\\multiconnect\\multiconnect_btn_arrow_left.bmp", 8, 1, 2, nullptr, true);
    BuildBattlefieldList();
    pScene->NewText(4, DLG_GetTextBlock(3903), CPt2i(62, 507));
    // Uses image set 2 again, which was loaded with the port box above, so the port box has to be
    // made first.
    pScene->NewSprite1(2, MONEY_BOX, 192, 507, CREATE_GAME_BUTTON_LAYER);
    // The amount is edited as text from here on. Create turns it back into a number.
    m_strMoney = MULTI_Widen(std::to_string(m_GameInfo.m_nStartingMoney)).substr(0, MULTI_GetBoxLimit(EMultiBox::MONEY));
    OverBox(pScene->NewText(TEXT_MONEY, nFont, m_strMoney.c_str(), CPt2i(198, 513)));
    pScene->NewText(6, DLG_GetTextBlock(3908), CPt2i(62, 555));
    pScene->NewPushCmb2(8, OPTION_A_DOWN, 192, 556, CREATE_GAME_BUTTON_LAYER + 1);
    pScene->NewPushCmb2(7, OPTION_A_UP, 314, 556, CREATE_GAME_BUTTON_LAYER + 1);
    OverBox(pScene->NewText(TEXT_OPTION_A, nFont, u"", CPt2i(217, 563)));
    pScene->NewSprite1(VALUE_BOX_SET, OPTION_A_BOX, 192, 555, CREATE_GAME_BUTTON_LAYER);
    pScene->NewText(11, DLG_GetTextBlock(3901), CPt2i(62, 603));
    for (const auto& [nSet, nID, x] : {std::tuple{8, OPTION_B_DOWN, 192}, std::tuple{7, OPTION_B_UP, 314}})
        if (CDDSprite* pButton = pScene->NewPushCmb2(nSet, nID, x, 604, CREATE_GAME_BUTTON_LAYER + 1)) pButton->SetVisible(false);
    OverBox(pScene->NewText(TEXT_OPTION_B, nFont, u"", CPt2i(217, 611)));
    pScene->NewSprite1(VALUE_BOX_SET, OPTION_B_BOX, 192, 603, CREATE_GAME_BUTTON_LAYER);
    ShowOptions();
}

void CDDModeMultiCreateGame::BuildBattlefieldList()
{
    CDDScene* pScene = GetScene();
    pScene->NewText(8, DLG_GetTextBlock(3920), CPt2i(56, 138));
    const int nFont = MULTI_GetFont(DLG_GetTextBlock(3920));
    pScene->NewText(TEXT_FIELD_NAME, nFont, u"", CPt2i(75, 357));
    // NEXT_FIELD stands at the left edge and PREVIOUS_FIELD at the right. Both start hidden and
    // stay so when the list is empty.
    for (const auto& [nSet, nID, x] : {std::tuple{6, NEXT_FIELD, 28}, std::tuple{5, PREVIOUS_FIELD, 930}})
        if (CDDSprite* pArrow = pScene->NewPushCmb2(nSet, nID, x, 175, CREATE_GAME_BUTTON_LAYER)) pArrow->SetVisible(false);
    m_fieldNames = MULTI_ListBattlefields(GAME_GetTerrainFolder());
    // Sprite id, image set id and list position run together: entry i gets FIRST_FIELD + i for
    // both ids. All the minimaps start at the same place, and PlaceBattlefields moves and shows
    // those that are needed.
    for (size_t i = 0; i < m_fieldNames.size(); ++i) {
        const int nID = FIRST_FIELD + int(i);
        const std::string path = MULTI_GetMinimapPath(m_fieldNames[i].c_str());
        pScene->NewSprite3(path.c_str(), nID, nID, 1, 1, SMALL_SLOTS_X, SLOTS_Y, CREATE_GAME_BUTTON_LAYER, false);
        m_nLastField = nID;
    }
    if (m_fieldNames.empty()) return;
    m_nChosenField = FIRST_FIELD;
    PlaceBattlefields();
    // One large slot and SMALL_SLOTS small ones hold SMALL_SLOTS + 1 fields. Up to that number
    // everything is in view and the arrows have no use, the same limit as in RotateBattlefields.
    const bool bArrows = m_fieldNames.size() > size_t(SMALL_SLOTS + 1);
    for (int nArrow : {NEXT_FIELD, PREVIOUS_FIELD})
        if (CDDSprite* pArrow = pScene->GetSprite(nArrow)) pArrow->SetVisible(bArrows);
}

// Lays out the row afresh from m_nChosenField: hides every minimap, puts the chosen one in the
// large slot and the fields after it in the small ones. Call it after each change of the chosen
// field.
void CDDModeMultiCreateGame::PlaceBattlefields()
{
    CDDScene* pScene = GetScene();
    const int nCount = int(m_fieldNames.size());
    if (nCount == 0 || m_nChosenField < FIRST_FIELD) return;
    for (int nID = FIRST_FIELD; nID <= m_nLastField; ++nID)
        if (CDDSprite* pField = pScene->GetSprite(nID)) pField->SetVisible(false);
    if (CDDSprite* pChosen = pScene->GetSprite(m_nChosenField)) {
        pChosen->SetPosition(LARGE_SLOT_X, SLOTS_Y);
        pChosen->SetVisible(true);
    }
    // Each small slot's spacing comes from the sprite placed in it.
    int x = SMALL_SLOTS_X;
    // The second condition ends the row before the chosen field would come round again. With five
    // fields and index 2 chosen, the small slots take indexes 3, 4, 0 and 1, as far as there are
    // slots.
    for (int j = 0; j < SMALL_SLOTS && j + 1 < nCount; ++j) {
        const int nID = FIRST_FIELD + (m_nChosenField - FIRST_FIELD + 1 + j) % nCount;
        CDDSprite* pField = pScene->GetSprite(nID);
        // A missing sprite leaves no gap, since x moves on only after a field has been placed.
        if (!pField) continue;
        pField->SetPosition(x, SLOTS_Y);
        pField->SetVisible(true);
        x += pField->GetWidth() + SMALL_SLOT_GAP;
    }
    ShowChosenName();
}

void CDDModeMultiCreateGame::ShowChosenName()
{
    if (m_nChosenField < FIRST_FIELD) return;
    MULTI_SetText(GetScene(), TEXT_FIELD_NAME,
                  MULTI_Widen(MULTI_GetBattlefieldTitle(m_fieldNames[size_t(m_nChosenField - FIRST_FIELD)])));
}

// Moves the choice by nStep places and wraps at both ends. It does nothing while all fields fit on
// the screen, though a click on a minimap can still choose one.
void CDDModeMultiCreateGame::RotateBattlefields(int nStep)
{
    const int nCount = int(m_fieldNames.size());
    if (nCount <= SMALL_SLOTS + 1) return;
    // The remainder of a negative number is negative in C++, so nCount is added and the remainder
    // taken again. With five fields, index 0 and step -1: -1 + 5 = 4, the last field.
    m_nChosenField = FIRST_FIELD + ((m_nChosenField - FIRST_FIELD + nStep) % nCount + nCount) % nCount;
    PlaceBattlefields();
}

void CDDModeMultiCreateGame::ChooseBattlefield(int nSpriteID)
{
    // HandleButtonDown passes the id of whatever visible sprite was hit, so this range test is
    // what keeps boxes and buttons from being taken for battlefields.
    if (nSpriteID < FIRST_FIELD || nSpriteID > m_nLastField || nSpriteID == m_nChosenField) return;
    m_nChosenField = nSpriteID;
    PlaceBattlefields();
}

void CDDModeMultiCreateGame::ShowOptions()
{
    MULTI_SetText(GetScene(), TEXT_OPTION_A, BlockText(GAME_GetMultiplayerSettingTextIndex(m_nOptionA)));
    MULTI_SetText(GetScene(), TEXT_OPTION_B, BlockText(m_nOptionB == 0 ? 3909 : 3910));
}

// Returns the member string itself, so typing through the pointer changes the value that is later
// handed over. nTextID is set only when the result is not null.
std::u16string* CDDModeMultiCreateGame::FocusedText(int& nTextID)
{
    switch (m_nFocusedBox) {
    case SESSION_BOX: nTextID = TEXT_SESSION; return &m_strSessionName;
    case PORT_BOX: nTextID = TEXT_PORT; return &m_strPort;
    case MONEY_BOX: nTextID = TEXT_MONEY; return &m_strMoney;
    default: return nullptr;
    }
}

void CDDModeMultiCreateGame::HandleChar(char16_t ch)
{
    int nTextID = 0;
    std::u16string* pText = FocusedText(nTextID);
    if (!pText) return;
    // FocusedText has already turned away every other box, so the last case can only be the money
    // box.
    const EMultiBox box = m_nFocusedBox == SESSION_BOX ? EMultiBox::SESSION_NAME
                          : m_nFocusedBox == PORT_BOX  ? EMultiBox::PORT
                                                       : EMultiBox::MONEY;
    if (MULTI_TypeInto(*pText, ch, box) == EMultiEdit::ENDED) {
        EndEditing();
        return;
    }
    MULTI_SetText(GetScene(), nTextID, *pText);
    PlaceCaret();
}

void CDDModeMultiCreateGame::HandleButtonDown(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    // Focus is dropped from all three boxes first, so a click anywhere else ends the editing.
    // Column 0 is the look without focus, column 1 the one with it.
    for (int nBox : {SESSION_BOX, MONEY_BOX, PORT_BOX})
        if (CDDSprite* pBox = pScene->GetSprite(nBox)) pBox->SetCol(0);
    m_nFocusedBox = -1;
    m_bCaretOn = false;
    MULTI_ShowText(GetScene(), TEXT_CARET, false);
    const CDDSprite* pHit = pScene->GetSpriteAtPoint(pt, true, nullptr);
    if (pHit && (pHit->GetID() == SESSION_BOX || pHit->GetID() == MONEY_BOX || pHit->GetID() == PORT_BOX)) {
        // The focus is set before PlaceCaret is called, as FocusedText finds the box's text
        // through m_nFocusedBox.
        m_nFocusedBox = pHit->GetID();
        pScene->GetSprite(m_nFocusedBox)->SetCol(1);
        PlaceCaret();
        MULTI_ShowText(GetScene(), TEXT_CARET, true);
        m_bCaretOn = true;
        m_nCaretTime = Now();
    }
    if (pHit && !pHit->IsHidden()) ChooseBattlefield(pHit->GetID());
    // Starts a new press. HandleButtonUp acts only on the buttons recorded here.
    m_pressed.clear();
    for (int nID : ROTATION_BUTTONS) {
        CDDSprite* pButton = pScene->GetSprite(nID);
        // Each button is tested against the point itself, not through pHit, so a sprite lying over
        // it does not matter. Hidden arrows are passed over and cannot be pressed.
        if (!pButton || pButton->IsHidden() || !pButton->ContainsPoint(pt, true)) continue;
        m_pressed.insert(nID);
        static_cast<CDDCmb*>(pButton)->SetPressed(true);
    }
    for (int nID : {CREATE_BUTTON, CANCEL_BUTTON}) {
        auto* pButton = static_cast<CDDCmb*>(pScene->GetSprite(nID));
        if (!pButton) continue;
        const bool bOn = pButton->ContainsPoint(pt, true);
        pButton->SetPressed(bOn);
        if (bOn) m_pressed.insert(nID);
    }
}

void CDDModeMultiCreateGame::HandleButtonUp(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    // A click counts only when the button was pressed and the mouse is let go over the same one,
    // so dragging off it cancels the action.
    const auto released = [&](int nID) {
        const CDDSprite* pButton = pScene->GetSprite(nID);
        return m_pressed.count(nID) && pButton && pButton->ContainsPoint(pt, true);
    };
    bool bAny = false;
    for (int nID : ROTATION_BUTTONS) {
        if (!released(nID)) continue;
        bAny = true;
        switch (nID) {
        case NEXT_FIELD: RotateBattlefields(1); break;
        case PREVIOUS_FIELD: RotateBattlefields(-1); break;
        // Adding the count before subtracting one avoids a negative remainder: option 0 steps down
        // to OPTION_A_COUNT - 1, and one step up from there gives 0 again.
        case OPTION_A_DOWN: m_nOptionA = (m_nOptionA + OPTION_A_COUNT - 1) % OPTION_A_COUNT; break;
        case OPTION_A_UP: m_nOptionA = (m_nOptionA + 1) % OPTION_A_COUNT; break;
        // Both option B buttons come here. With just the values 0 and 1, up and down are the same
        // flip.
        default: m_nOptionB = 1 - m_nOptionB; break;
        }
        static_cast<CDDCmb*>(pScene->GetSprite(nID))->SetPressed(false);
    }
    if (bAny) {
        ShowOptions();
        ShowChosenName();
    }
    if (released(CREATE_BUTTON)) Create();
    if (released(CANCEL_BUTTON)) SetNextMode(MODE_MULTI_CONNECT);
    for (int nID : {CREATE_BUTTON, CANCEL_BUTTON})
        if (auto* pButton = static_cast<CDDCmb*>(pScene->GetSprite(nID))) pButton->SetPressed(false);
    // Cleared last, because released() reads it for every button above.
    m_pressed.clear();
}

// Makes sure DirectPlay is running, stores the screen's values in m_GameInfo and asks for the
// lobby. If DirectPlay cannot start, what was set up is freed, a message opens and the screen
// stays with its values unchanged.
void CDDModeMultiCreateGame::Create()
{
    if (!g_pDPlayManager && FAILED(GAME_InitDirectPlay())) {
        GAME_FreeDirectPlay();
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiSetup: DirectPlay init failed.\n");
        NewDialog(std::make_unique<CDDDlgClickableImage>(CPt2i(213, 171), CREATE_GAME_MESSAGE_BACKGROUND,
                                                         "LOCALTEXT_MULTICONNECT_NO_DP", CPt2i(50, 50), false));
        return;
    }
    int32_t nMoney = 0;
    // Builds the number digit by digit: "250" gives 2, 25, 250, and an empty box gives 0. There is
    // no check here, so m_strMoney must hold digits only.
    for (char16_t ch : m_strMoney) nMoney = nMoney * 10 + (ch - u'0');
    m_GameInfo.m_nStartingMoney = nMoney;
    m_GameInfo.m_nOptionA = m_nOptionA;
    m_GameInfo.m_nOptionB = m_nOptionB;
    // The name is empty when no battlefield was found. The shortened string is a temporary that
    // lives until the end of this statement, so its c_str() is valid during the assignment.
    m_GameInfo.m_strBattlefieldName =
        m_nChosenField >= FIRST_FIELD
            ? m_fieldNames[size_t(m_nChosenField - FIRST_FIELD)].substr(0, MAX_BATTLEFIELD_NAME).c_str()
            : "";
    // Must come after the fields above are set, since SetNextMode copies m_GameInfo into the
    // lobby's block.
    SetNextMode(MODE_MULTI_SETUP);
}

MSG_RESULT CDDModeMultiCreateGame::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                         MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeMULTICREATEGAME::HandleMessage\n");
    // Without a scene there is nothing to click or type into, so the message goes straight to
    // CDDMode. With one, CDDMode still gets every message after this screen has handled it.
    if (!GetScene()) return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    switch (nMessage) {
    case MSG_CHAR: HandleChar(char16_t(wParam)); break;
    case MSG_LBUTTONDOWN: HandleButtonDown(pt); break;
    case MSG_LBUTTONUP: HandleButtonUp(pt); break;
    default: break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

void CDDModeMultiCreateGame::FillSessionBlock(CMultiPlayerInfoList& block) const
{
    block.m_GameInfo.SetEqualTo(m_GameInfo);
    // Set after the copy so that the version text from the options is the one that stands. Without
    // options the copied text remains.
    if (const COptionsInfo* pOptions = GAME_GetOptions()) block.m_GameInfo.m_strVersionText = pOptions->m_strVersionText;
    block.m_strSessionName = m_strSessionName.substr(0, CMultiPlayerInfoList::MAX_SESSION_NAME);
    block.m_strPlayerName = m_strPlayerName.substr(0, CMultiPlayerInfoList::MAX_PLAYER_NAME);
    block.m_strPort = m_strPort.substr(0, CMultiPlayerInfoList::MAX_PORT);
    block.m_bIsHost = true;
}

// Only the way to the lobby carries a payload; cancelling goes back without one. Returns false
// when a change is not allowed, there is no transition or CDDMode refuses.
bool CDDModeMultiCreateGame::SetNextMode(int nNextMode)
{
    if (!IsModeRequestAllowed() || !GetTransition()) return false;
    CMultiPlayerInfoList* pHandedBlock = nullptr;
    if (nNextMode == MODE_MULTI_SETUP) {
        auto pBlock = std::make_unique<CMultiPlayerInfoList>();
        FillSessionBlock(*pBlock);
        // The plain pointer is taken before the move because the transition owns the block
        // afterwards. It is used below only once CDDMode has accepted the change.
        pHandedBlock = pBlock.get();
        GetTransition()->SetPayload(std::move(pBlock));
    }
    if (!CDDMode::SetNextMode(nNextMode)) return false;
    if (pHandedBlock) ShowWaitCursorUntilLobby(*pHandedBlock);
    return true;
}
