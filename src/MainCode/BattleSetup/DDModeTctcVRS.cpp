// CDDModeTctcVRS: the deployment screen's start (the data, the scene, the formation laid out, the first-time
// help, the lord at headquarters), the player's mouse and keys, the dialogs' answers; and the mode factory's
// constructor for mode 5.
#include "MainCode/BattleSetup/DDModeTctcVRS.h"

#include "Engine/DDPushCmb.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgSaveTaticForm.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/MessageCodes.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

const CPt2i DIALOG_AT(213, 171);
const CPt2i MESSAGE_TEXT_AT(50, 50);

// Takes the unchecked result of FindSprite(): the cast gives null both for a missing sprite and
// for one that is no CDDPushCmb, and either is passed over.
void SetPressed(CDDSprite* pSprite, bool bPressed)
{
    if (auto* pButton = dynamic_cast<CDDPushCmb*>(pSprite)) pButton->SetPressed(bPressed);
}

// A missing renderer counts the same as one without 3D support.
bool RendererDraws3D()
{
    const CRenderer* pRenderer = GAME_GetRenderer();
    return pRenderer && pRenderer->Supports3D();
}

} // namespace

CDDModeTctcVRS::CDDModeTctcVRS(std::unique_ptr<CModeTransition> pPrevious) : CDDModeTctc(std::move(pPrevious)) {}

CDDModeTctcVRS::~CDDModeTctcVRS() = default;

void CDDModeTctcVRS::LoadDeploymentData()
{
    LoadDeploymentDataCore();
}

// The order matters: the data comes first because m_CurrentFormation names the formation to lay
// out, and the scene and sprites stand before anything is placed on them. Division 0 goes into
// slot 0 because Start() refuses to begin while that slot is empty. The closing HoverMap() call
// takes the pointer where it already is, without waiting for the first mouse move.
HRESULT CDDModeTctcVRS::Init()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeTctcVRS::Init()\n");
    const CWaitCursor wait;
    LoadDeploymentData();
    InitScene();
    InitImageSets();
    InitSprites();
    LayOutFormation(m_CurrentFormation.m_nId);
    OpenFirstHelp();
    if (m_Divisions[0].m_pPerson) PlaceDivision(0, 0);
    HoverMap(GetMousePosition());
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeTctc::Init()\n");
    return S_OK;
}

HRESULT CDDModeTctcVRS::SpecificAction()
{
    ShowFormationIcon();
    KeepHandleTooltipOffHandles();
    ShowDebugTexts();
    if (IsNetworkBattle()) BlinkChatCaret();
    // Worked out afresh on each call, so code that changes the formation does not have to update
    // the button itself. OnLeftDown() asks IsDeleteButtonEnabled() again for the press.
    if (CDDSprite* pDelete = FindSprite(DELETE_BUTTON_ID)) {
        const bool bEnabled = IsDeleteButtonEnabled();
        pDelete->SetDisabled(!bEnabled);
        pDelete->SetZoom(bEnabled ? 1.0f : DELETE_BUTTON_IDLE_ZOOM);
    }
    return CDDModeTctc::SpecificAction();
}

void CDDModeTctcVRS::KeepHandleTooltipOffHandles()
{
    CDDSprite* pTooltip = GetScene() ? GetScene()->GetTooltipSprite() : nullptr;
    // A slot of -1 means that no handles are shown, so there is no row to keep clear.
    if (!pTooltip || pTooltip->IsHidden() || m_nHandleSlot == -1) return;
    CRect row;
    bool bHandlesTooltip = false;
    // Joins the handles' rectangles into one row and finds out whether the visible tooltip belongs
    // to one of them. The tooltip of any other sprite is left where it is.
    for (int nId : {ROTATE_HANDLE_ID, MOVE_HANDLE_ID, NEXT_DIV_FORMATION_HANDLE_ID, PREV_DIV_FORMATION_HANDLE_ID})
        if (const CDDSprite* pHandle = FindSprite(nId)) {
            row.UnionWith(pHandle->GetRect());
            bHandlesTooltip = bHandlesTooltip || pHandle->GetTooltip() == pTooltip;
        }
    if (!bHandlesTooltip || !pTooltip->GetRect().IntersectsWith(row)) return;
    // On the side of the row away from the slot's marker (or the other side where the screen ends): the other
    // handles and the slot stay in sight.
    const int nBelow = row.bottom + 2;
    const int nAbove = row.top - 2 - pTooltip->GetHeight();
    // Example: a row from 300 to 330 and a tooltip 40 high give nBelow 332 and nAbove 258. With
    // the row above the marker the tooltip goes to 258; had the row begun at 30, nAbove would be
    // -12 and the tooltip would go below instead. With the row below the marker it goes to 332 as
    // long as 372 does not pass the screen height.
    const bool bBelow = m_bHandleRowAbove ? nAbove < 0 : nBelow + pTooltip->GetHeight() <= GAME_SCREEN_HEIGHT;
    const int y = bBelow ? nBelow : nAbove;
    pTooltip->SetPosition(pTooltip->GetX(), y);
}

// The base class handles the message in either case; the box is added only once there is a scene
// to show it in.
void CDDModeTctcVRS::ShowMessage(const char* pszKey)
{
    CDDModeTctc::ShowMessage(pszKey);
    if (GetScene())
        NewDialog(std::make_unique<CDDDlgClickableImage>(MESSAGE_BACKGROUND, DIALOG_AT, CPt2i(-1, -1), nullptr, pszKey,
                                                         MESSAGE_TEXT_AT));
}

// A sprite that is missing or hidden is never under the point, so callers may ask about ids whose
// sprites do not exist.
bool CDDModeTctcVRS::IsUnder(int nSpriteId, const CPt2i& point, bool bIgnoreTransparency) const
{
    const CDDSprite* pSprite = FindSprite(nSpriteId);
    return pSprite && !pSprite->IsHidden() && pSprite->ContainsPoint(point, bIgnoreTransparency);
}

MSG_RESULT CDDModeTctcVRS::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                 MSG_LPARAM lParam)
{
    // The handlers below use GetScene() without testing it, so no message may reach them before
    // the scene exists.
    if (!GetScene()) return CDDModeTctc::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
    // Once a network battle's start is pressed the screen takes nothing but the boxes' clicks.
    if (IsInputBlocked()) return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
    // Taken from lParam for every message, but it is a real point only for the mouse messages, and
    // only their cases use it.
    const CPt2i point(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    switch (nMessage) {
    case MSG_LBUTTONDOWN: OnLeftDown(point); break;
    case MSG_LBUTTONUP: OnLeftUp(point); break;
    case MSG_RBUTTONDOWN: OnRightDown(point); break;
    case MSG_MOUSEMOVE: OnMouseMove(point); break;
    case MSG_KEYDOWN:
        if (wParam == VK_F1) NewDialog(std::make_unique<CDlgHelp>(3));
        break;
    case MSG_CHAR:
        // The break leads to the CDDMode call at the end, so a character typed into the chat does
        // not also reach CDDModeTctc's handler. Outside a network battle that handler gets the
        // character instead.
        if (IsNetworkBattle()) {
            TypeChat(static_cast<char16_t>(wParam));
            break;
        }
        return CDDModeTctc::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
    default: break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

// A press is tried in turn as a button, a portrait in the list, a slot handle and a division on
// the map. Buttons only look pressed here; their action waits for OnLeftUp(). A press that starts
// a drag or hits a handle returns early and so never raises the save question.
void CDDModeTctcVRS::OnLeftDown(const CPt2i& point)
{
    static const int s_buttons[] = {RECORD_BUTTON_ID, NEXT_FORMATION_BUTTON_ID, PREV_FORMATION_BUTTON_ID,
                                    START_BUTTON_ID,  QUIT_BUTTON_ID,           AUTO_DEPLOY_BUTTON_ID,
                                    NEXT_PAGE_BUTTON_ID, PREV_PAGE_BUTTON_ID,   DELETE_BUTTON_ID};
    m_nPressedButton = -1;
    if (IsNetworkBattle())
        if (CTextBlock* pCaret = GetScene()->GetText(CHAT_CARET_TEXT_ID)) pCaret->AddFlags(RENDER_FLAG_HIDDEN);
    // The quit and record buttons share a place: the one drawn on top is pressed.
    const CDDSprite* pTop = nullptr;
    for (int nId : s_buttons) {
        if (!IsUnder(nId, point, true)) continue;
        // A disabled delete button is skipped entirely, so it neither takes the press nor hides
        // another button at the same point.
        if (nId == DELETE_BUTTON_ID && !IsDeleteButtonEnabled()) continue;
        const CDDSprite* pButton = FindSprite(nId);
        if (pTop && !CDDRenderObject::DrawsBefore(pTop, pButton)) continue;
        pTop = pButton;
        m_nPressedButton = nId;
    }
    if (m_nPressedButton != -1) SetPressed(FindSprite(m_nPressedButton), true);
    ReleaseButtonsAwayFrom(point);
    // Every click on the record button starts a new name.
    if (m_nPressedButton == RECORD_BUTTON_ID) SetReplayName("");
    bool bPicked = false;
    // Stops at the first division that PickFromList() accepts; a refused one does not end the
    // search.
    for (int j = 0; j < DIVISION_COUNT && !bPicked; ++j) {
        const CTctcDivision& division = m_Divisions[j];
        if (division.m_pListIcon && !division.m_pListIcon->IsHidden() && division.m_pListIcon->ContainsPoint(point, false))
            bPicked = PickFromList(j);
    }
    if (bPicked) {
        ShowAsDragged(m_Divisions[GetDraggedDivision()].m_pMapSprite);
        DragTo(point);
        return;
    }
    // A press beside the visible handles only hides them.
    const bool bHandlesShown = m_nHandleSlot != -1;
    if (bHandlesShown && HandleSlotHandlesPress(point)) return;
    // Uses the state from before HandleSlotHandlesPress(), which may have hidden the handles.
    // Testing m_nHandleSlot here instead could let the press that dismisses them pick up a
    // division as well.
    if (!bHandlesShown) {
        // The division on top at the point: its map sprite, else the one standing in the marker on top (a
        // tooltip or a marker may cover the small sprite).
        const CDDSprite* pHit = GetScene()->GetSpriteAtPoint(point, true, nullptr);
        int nSlot = -1;
        for (int i = 0; i < SLOT_COUNT && pHit; ++i)
            if (m_Slots[i].m_nDivision != -1 && m_Slots[i].m_pOccupant == pHit) nSlot = i;
        if (nSlot == -1) nSlot = FindDropSlot(point);
        // An empty slot gives nothing to drag, and the press goes on to the save question below.
        if (nSlot != -1 && m_Slots[nSlot].m_nDivision != -1) {
            TakeOutOfSlot(nSlot);
            DragTo(point);
            return;
        }
    }
    // The question is raised on the press, ahead of the button's action. While its dialog is open,
    // OnLeftUp() holds back the formation step or the start, and HandleDialogClosing() carries on
    // from the answer.
    if (!IsFormationChanged()) return;
    if (m_nPressedButton == NEXT_FORMATION_BUTTON_ID) OpenSaveQuestion(EQuestionSource::NEXT_FORMATION);
    else if (m_nPressedButton == PREV_FORMATION_BUTTON_ID) OpenSaveQuestion(EQuestionSource::PREV_FORMATION);
    else if (m_nPressedButton == START_BUTTON_ID) OpenSaveQuestion(EQuestionSource::START);
}

// Returns true when a handle took the press. The handles are then shown again for the same slot,
// after any turn or change of its formation. The move handle only begins the move; OnMouseMove()
// carries it out.
bool CDDModeTctcVRS::HandleSlotHandlesPress(const CPt2i& point)
{
    const int t = m_nHandleSlot;
    if (IsUnder(ROTATE_HANDLE_ID, point, true)) RotateSlot(t);
    else if (IsUnder(MOVE_HANDLE_ID, point, true)) BeginSlotMove(point);
    else if (IsUnder(PREV_DIV_FORMATION_HANDLE_ID, point, true)) StepSlotDivFormation(t, false);
    else if (IsUnder(NEXT_DIV_FORMATION_HANDLE_ID, point, true)) StepSlotDivFormation(t, true);
    else {
        HideSlotHandles();
        return false;
    }
    ShowSlotHandles(t);
    return true;
}

void CDDModeTctcVRS::BeginSlotMove(const CPt2i& point)
{
    m_bMovingSlot = true;
    const CRect& rc = m_Slots[m_nHandleSlot].m_rcMarker;
    // Example: a marker from (100, 200) to (140, 240) has its centre at (120, 220). Pressed at
    // (150, 215), the grab is (-30, 5); with the pointer later at (170, 215), the centre asked for
    // is (140, 220).
    const CPt2i centre((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The slot keeps its place under the pointer as the handle was pressed: the handle stays under the pointer.
    m_ptMoveGrab = centre - point;
    // Cleared first, since it still holds the span of the previous move. Each centre enters as a
    // rectangle of one pixel: centres (120, 220) and (300, 180) span 120 to 301 across and 180 to
    // 221 down. The span is not renewed during the move, so it does not grow with the moving slot.
    m_rcMoveSpread = CRect();
    for (int i = 0; i < FORMATION_SLOT_COUNT; ++i) {
        const CRect& marker = m_Slots[i].m_rcMarker;
        const CPt2i at((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2);
        m_rcMoveSpread.UnionWith(CRect(at.x, at.y, at.x + 1, at.y + 1));
    }
}

// The dialog does not carry the source. HandleDialogClosing() reads m_QuestionSource to tell
// whether the start button asked.
void CDDModeTctcVRS::OpenSaveQuestion(EQuestionSource source)
{
    RaiseSaveQuestion(source);
    NewDialog(std::make_unique<CDDDlgSaveTaticForm>(DIALOG_AT));
}

void CDDModeTctcVRS::ReleaseButtonsAwayFrom(const CPt2i& point)
{
    for (int nId : {NEXT_PAGE_BUTTON_ID, PREV_PAGE_BUTTON_ID, NEXT_FORMATION_BUTTON_ID, PREV_FORMATION_BUTTON_ID,
                    START_BUTTON_ID, QUIT_BUTTON_ID, AUTO_DEPLOY_BUTTON_ID, DELETE_BUTTON_ID})
        if (!IsUnder(nId, point, false)) SetPressed(FindSprite(nId), false);
    // Away from the pointer the record button works as a lamp: it stays pressed exactly while a
    // replay name is set.
    if (!IsUnder(RECORD_BUTTON_ID, point, false)) SetPressed(FindSprite(RECORD_BUTTON_ID), !GetReplayName().empty());
}

// The press and the slot move are copied and cleared first, so that no early return leaves them
// active for the next mouse message. A dragged division is dropped before any button is
// considered.
void CDDModeTctcVRS::OnLeftUp(const CPt2i& point)
{
    const int nPressed = m_nPressedButton;
    m_nPressedButton = -1;
    const bool bMovedSlot = m_bMovingSlot;
    m_bMovingSlot = false;
    // The moved slot's handles stand where they leave its new neighbours in sight.
    if (bMovedSlot && m_nHandleSlot != -1) ShowSlotHandles(m_nHandleSlot);
    if (GetDraggedDivision() != -1) {
        DropDraggedDivision(point);
        ReleaseButtonsAwayFrom(point);
        return;
    }
    // A button acts only when the mouse is released over the one that was pressed; sliding off it
    // cancels the click.
    if (nPressed == -1 || !IsUnder(nPressed, point, true)) {
        ReleaseButtonsAwayFrom(point);
        return;
    }
    // The record button's look follows the replay name and not the click, so it is left out here.
    if (nPressed != RECORD_BUTTON_ID) SetPressed(FindSprite(nPressed), false);
    // The formation, start, delete and record buttons do nothing while a dialog is open, which may
    // be the save question raised by this very click's press.
    switch (nPressed) {
    case NEXT_PAGE_BUTTON_ID:
    case PREV_PAGE_BUTTON_ID: TurnGeneralPage(nPressed == NEXT_PAGE_BUTTON_ID); break;
    case NEXT_FORMATION_BUTTON_ID:
    case PREV_FORMATION_BUTTON_ID:
        if (!IsDialogOpen()) StepArmyFormation(nPressed == NEXT_FORMATION_BUTTON_ID);
        break;
    case START_BUTTON_ID:
        if (!IsDialogOpen()) Start();
        break;
    case AUTO_DEPLOY_BUTTON_ID: {
        const CWaitCursor wait;
        AutoFillSlots();
        break;
    }
    case DELETE_BUTTON_ID:
        if (!IsDialogOpen()) OpenDeleteQuestion();
        break;
    case QUIT_BUTTON_ID: Quit(); break;
    case RECORD_BUTTON_ID:
        if (!IsDialogOpen()) OpenReplayPrompt();
        break;
    default: break;
    }
}

// Slot 0 is the headquarters. Init() fills it when division 0 has a person, but the player can
// drag the division out again, so it is tested at each start.
void CDDModeTctcVRS::Start()
{
    if (m_Slots[0].m_nDivision == -1) {
        ShowMessage("LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ");
        return;
    }
    if (IsNetworkBattle()) {
        StartNetworkBattle();
        return;
    }
    SetNextMode(MODE_BATTLE3D);
}

void CDDModeTctcVRS::StartAfterQuestion()
{
    SetPressed(FindSprite(START_BUTTON_ID), false);
    // With slot 0 empty this test is passed over, and Start() gives the headquarters message
    // instead, so only one of the two messages appears.
    if (m_Slots[0].m_nDivision != -1 && !RendererDraws3D()) {
        ShowMessage("LOCALTEXT_VRS_TCTC_NO_3D_SUPPORT");
        return;
    }
    Start();
}

void CDDModeTctcVRS::Quit()
{
    if (GetTransition()) GetTransition()->SetPayload(nullptr);
    if (IsNetworkBattle()) LeaveNetworkBattle();
}

void CDDModeTctcVRS::OpenDeleteQuestion()
{
    const CLocalTextManager* pTexts = GAME_GetTextManager();
    auto pQuestion = std::make_unique<CDDDlgConfirm>(
        DIALOG_AT, FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(),
        FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(),
        MESSAGE_TEXT_AT, CPt2i(453, 308), CPt2i(533, 308), pTexts ? pTexts->GetTextIndex(DELETE_QUESTION_KEY) : -1, -1,
        -1, -1, -1, CDDDlgConfirm::BUTTON_FLAG_OK | CDDDlgConfirm::BUTTON_FLAG_CANCEL, false);
    // Noted before the move empties pQuestion. HandleDialogClosing() knows the question by this
    // pointer and clears it there, so it does not outlive the dialog.
    m_pDeleteQuestion = pQuestion.get();
    NewDialog(std::move(pQuestion));
}

void CDDModeTctcVRS::ShowPersonnelInfo(CPerson* pPerson)
{
    if (!pPerson || !GetScene()) return;
    // A general of a battle between two players is no person of a campaign.
    const bool bNet = IsNetworkBattle();
    NewDialog(std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, DIALOG_AT, pPerson,
                                                    bNet ? nullptr : m_Engagement.m_pCampaign, nullptr, false, bNet,
                                                    false, nullptr, 1, false, false, !bNet, true));
}

void CDDModeTctcVRS::OnRightDown(const CPt2i& point)
{
    // Portraits come before the map: a hit on one opens the person sheet and leaves the slot
    // handles alone.
    for (const CTctcDivision& division : m_Divisions)
        if (division.m_pPerson && division.m_pListIcon && !division.m_pListIcon->IsHidden() &&
            division.m_pListIcon->ContainsPoint(point, true)) {
            ShowPersonnelInfo(division.m_pPerson);
            return;
        }
    // The loop does not stop at the first hit, so where markers overlap the slot with the highest
    // index gets the handles. An empty slot gets them too.
    int nSlot = -1;
    for (int i = 0; i < FORMATION_SLOT_COUNT; ++i)
        if (m_Slots[i].m_rcMarker.Contains(point)) nSlot = i;
    if (nSlot != -1) ShowSlotHandles(nSlot);
}

void CDDModeTctcVRS::OnMouseMove(const CPt2i& point)
{
    RaiseSlotUnderPoint(point);
    if (GetDraggedDivision() != -1) {
        ShowAsDragged(m_Divisions[GetDraggedDivision()].m_pMapSprite);
        DragTo(point);
    }
    if (m_bMovingSlot && m_nHandleSlot != -1) {
        const int t = m_nHandleSlot;
        // Adding the grab turns the pointer into the slot centre asked for. The handles are then
        // shown again so that they follow the slot, and the map hover is skipped while it moves.
        MoveSlot(t, PointToSlotOffset(point + m_ptMoveGrab, nullptr));
        ShowSlotHandles(t);
        return;
    }
    HoverMap(point);
}

// The box is built in field units, turned into screen pixels, and the point is held inside it
// before being turned back. Example: with a field 20000 wide on a map 200 pixels wide, one pixel
// is 100 units. A point 60 right and 80 down from the map's corner is (6000, 8000); with the
// anchor at (5000, 7500) the offset is (1000, 500).
CPt2i CDDModeTctcVRS::PointToSlotOffset(const CPt2i& point, bool* pInside) const
{
    if (pInside) *pInside = true;
    // Also keeps the division by m_nMapWidth below from meeting zero. On this path *pInside stays
    // true.
    if (m_nHandleSlot == -1 || !m_pBattlefield || m_nMapWidth <= 0) return CPt2i(0, 0);
    const int s = m_nLocalSide;
    const CPt2i anchor = GetArmyAnchor(m_Engagement.m_nDeployDirs[s], m_Engagement.m_Facings[s], s != 1);
    // The slot stays in a box around the anchor, long across the side's facing, less a marker at each edge.
    const int nCompass = m_Engagement.m_Facings[s].GetCompass8();
    // Compass 2 and 6 face along x, so the box reaches 1500 units from the anchor in x and 2000 in
    // y; for the other directions it is the reverse.
    const bool bSideways = nCompass == 2 || nCompass == 6;
    const CPt2i half(bSideways ? SLOT_BOX_SHORT : SLOT_BOX_LONG, bSideways ? SLOT_BOX_LONG : SLOT_BOX_SHORT);
    const CPt2i topLeft = FieldToScreen(anchor - half);
    const CPt2i bottomRight = FieldToScreen(anchor + half);
    const CDDSprite* pMarker = m_Slots[m_nHandleSlot].m_pMarker;
    const int w = pMarker ? pMarker->GetWidth() : 0;
    const int h = pMarker ? pMarker->GetHeight() : 0;
    CRect box(topLeft.x + w, topLeft.y + h, bottomRight.x - w, bottomRight.y - h);
    // A formation wider than the box keeps the room its slots take: each of them may still move within it.
    if (m_bMovingSlot) box.UnionWith(m_rcMoveSpread);
    const bool bInside = box.Contains(point);
    if (pInside) *pInside = bInside;
    const CPt2i p = bInside ? point : box.ClampPoint(point);
    // The one scale, taken from the widths, serves both axes.
    const double dToField = double(m_pBattlefield->GetWidth()) / m_nMapWidth;
    return CPt2i(static_cast<int>((p.x - MAP_LEFT) * dToField), static_cast<int>((p.y - MAP_TOP) * dToField)) - anchor;
}

void CDDModeTctcVRS::OnMessageBoxClosed()
{
    if (IsNetworkBattle() && (IsReinitFailed() || !RendererDraws3D())) SetNextMode(MODE_MAIN_MENU);
}

int CDDModeTctcVRS::HandleDialogClosing(CDDDialog* pDialog)
{
    // Must come before m_pWaitBox is cleared on the next line: after that, a wait box of the same
    // class would pass for a message box and could send the player to the main menu.
    const bool bMessageBox = pDialog != m_pWaitBox && dynamic_cast<CDDDlgClickableImage*>(pDialog) != nullptr;
    if (pDialog == m_pWaitBox) m_pWaitBox = nullptr;
    if (auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(pDialog)) AnswerReplayPrompt(pPrompt->m_bOk != 0);
    if (auto* pQuestion = dynamic_cast<CDDDlgSaveTaticForm*>(pDialog)) {
        // Read before the source is reset to NONE. The answer is dealt with first and the start
        // follows, so the battle begins with the formation as the answer left it.
        const bool bStart = m_QuestionSource == EQuestionSource::START;
        AnswerSaveQuestion(pQuestion->m_bAnswerYes != 0);
        m_QuestionSource = EQuestionSource::NONE;
        SetPressed(FindSprite(NEXT_FORMATION_BUTTON_ID), false);
        SetPressed(FindSprite(PREV_FORMATION_BUTTON_ID), false);
        if (bStart) StartAfterQuestion();
    }
    if (pDialog == m_pDeleteQuestion) {
        m_pDeleteQuestion = nullptr;
        // The cast needs no check, because m_pDeleteQuestion is only ever set to the CDDDlgConfirm
        // made in OpenDeleteQuestion().
        if (static_cast<CDDDlgConfirm*>(pDialog)->m_bAnswerYes) DeleteCurrentCustomFormation();
    } else if (bMessageBox) {
        OnMessageBoxClosed();
    }
    return CDDModeTctc::HandleDialogClosing(pDialog);
}

void TCTC_RegisterDeploymentMode()
{
    // Only the recipe is stored here. A screen is built when the factory is asked for this mode,
    // and it takes over the previous mode's transition.
    GAME_RegisterMode(MODE_DEPLOYMENT, [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeTctcVRS>(std::move(pPrevious));
    });
}
