// CDDDlgSaveGameVRS: this game's save-game dialog: the panel with its five slot rows, input and slide.
#include "MainCode/Shell/DDDlgSaveGameVRS.h"

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "DataStructures/StrUtil.h"
#include "Engine/DDImageSet.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "System/Log.h"
#include "MainCode/Shell/TextFit.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const char* const SAVE_GAME_VRS_ARRIVAL_SOUND_FILE = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";
// The row texts and both slot marks take their sprites from this set, so Init loads it before it
// makes the first slot.
constexpr int MENU_ITEM_SET = 4;
// First id of the flag backgrounds, one set for each colour: colours 0 to 17 take ids 5 to 22.
constexpr int FLAG_BACKGROUND_SET = 5;
constexpr int COLOUR_COUNT = 18;
// Row pictures get ids above every fixed image set.
constexpr int FIRST_ROW_PICTURE_SET = 1000;
const char* const PORTRAIT_FOLDER = "images\\cmn\\portraits\\";

enum ERowText { SLOT_NAME, SAVING_DATE, SAVING_TIME, CLAN_LABEL, CLAN_NAME, LEADER_LABEL, LEADER_NAME, DATE_LABEL,
                CAMPAIGN_DATE };

// One text in a slot's row. The text hangs as a label on a carrier sprite, which is a child of the
// slot at carrierPos.
struct SRowText {
    ERowText eWhat;
    // The slot number is added to this to get the carrier's sprite id, so CLAN_NAME in slot 2 is
    // sprite 41 + 2 = 43. The bases lie 6 apart, which leaves room for the five slots.
    int nCarrierBase;
    CPt2i carrierPos;
    CPt2i labelOffset;
    // -1 for the local texts, which keep their own font.
    int nFont;
    // With a key the text is a localised label. With null it comes from the slot's description
    // through SetRowText.
    const char* pszKey;
    // Width the text may take before FitOnOneLine shortens it; 0 leaves the text as it is.
    int nFitWidth;
    // How many of the last characters become points once a text has been shortened.
    int nDots;
};

// A new entry needs a carrier base whose ids stay clear of the other entries and of the sprite ids
// named in the class, because ShowSlot finds existing sprites by these ids.
const SRowText ROW_TEXTS[] = {
    {SLOT_NAME, 17, {20, 15}, {-1, -1}, 0, nullptr, 180, 3},
    {SAVING_DATE, 23, {200, 15}, {-1, -1}, 28, nullptr, 0, 0},
    {SAVING_TIME, 29, {265, 15}, {-1, -1}, 28, nullptr, 0, 0},
    {CLAN_LABEL, 35, {46, 15}, {46, 15}, -1, "LOCALTEXT_VRS_SAVEGAMEMENU_NATION_NAME_LABEL", 0, 0},
    {CLAN_NAME, 41, {101, 15}, {101, 15}, 0, nullptr, 0, 0},
    {LEADER_LABEL, 47, {46, 23}, {46, 23}, -1, "LOCALTEXT_VRS_OPTIONS_SAVE_RULER_LABEL", 0, 0},
    {LEADER_NAME, 53, {101, 23}, {101, 23}, 0, nullptr, 0, 0},
    {DATE_LABEL, 59, {46, 31}, {46, 31}, -1, "LOCALTEXT_VRS_OPTIONS_SAVE_CMP_DATE_LABEL", 0, 0},
    {CAMPAIGN_DATE, 65, {101, 31}, {101, 31}, 0, nullptr, 115, 1},
};

// The label kinds have no case here, as their text comes from their key; the block is then left
// unchanged.
void SetRowText(CTextBlock& block, ERowText eWhat, const CSavedGameSlotInfo& info)
{
    switch (eWhat) {
    case SLOT_NAME: block.SetText(info.m_strSlotName.GetBuffer()); break;
    case SAVING_DATE: block.SetText(info.m_strSavingDate.GetBuffer()); break;
    case SAVING_TIME: block.SetText(info.m_strSavingTime.GetBuffer()); break;
    case CLAN_NAME: block.SetText(info.m_strClanName.GetBuffer()); break;
    case LEADER_NAME: block.SetText(info.m_strLeaderName.GetBuffer()); break;
    case CAMPAIGN_DATE: block.SetText(info.m_strCampaignDate.GetBuffer()); break;
    default: break;
    }
}

// A slot's fitted text keeps to one line, as the slot's rows stand too close for a second: it loses characters
// from its end until the line fits, and its last characters then become points.
void FitOnOneLine(CTextBlock& block, int nWidth, int nDots)
{
    // The measuring width is far larger than any row, so the text is measured as a single line and
    // not as a wrapped block.
    constexpr int UNWRAPPED = 100000;
    std::u16string text = block.GetText() ? block.GetText() : u"";
    // Measuring has a side effect: the block holds the last line measured. A text that fits at
    // once is therefore already in place when the function returns.
    const auto lineWidth = [&block](const std::u16string& line) {
        block.SetText(line.c_str());
        return GAME_GetTextSize(block, UNWRAPPED).width;
    };
    if (lineWidth(text) <= nWidth) return;
    while (!text.empty() && lineWidth(text) > nWidth) text.pop_back();
    while (!text.empty() && text.back() == u' ') text.pop_back();
    const size_t nDotCount = static_cast<size_t>(std::max(nDots, 0));
    // A text shorter than the number of points gets a single one. With nDots 3, "Ab" becomes "A."
    // while "Abcdef" becomes "Abc...". With nDots 0 nothing is replaced.
    const size_t nPoints = text.size() < nDotCount ? 1 : nDotCount;
    if (!text.empty()) std::fill(text.end() - static_cast<std::ptrdiff_t>(nPoints), text.end(), u'.');
    // The block still holds the last line measured, without the trimmed spaces and the points, so
    // the final text has to be set again.
    block.SetText(text.c_str());
}

} // namespace

CDDDlgSaveGameVRS::CDDDlgSaveGameVRS(CSaveGameSource* pOwnerMode) : CDDDlgSaveGame(pOwnerMode)
{
    // During construction the call reaches this class's own Init, and an override in a class
    // derived from this one would not run.
    Init();
}

// Loads the shared pictures first, then the panel, then the slots from top to bottom, since
// ShowSlot and MakeSlotPanel look up by id what was made before them. If the panel cannot be made,
// no slots are built.
void CDDDlgSaveGameVRS::Init()
{
    m_panelPos = CPt2i(304, 0);
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        char szPath[128];
        std::snprintf(szPath, sizeof(szPath), "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                      GAME_GetColourName(c));
        NewImageSet(szPath, FLAG_BACKGROUND_SET + c, 1, 2, false);
    }
    CDDSprite* pPanel = NewSprite3("Images\\options\\options_PopUp.bmp", 0, PANEL_ID, 1, 1, 0, 0, 0, true);
    if (!pPanel) return;
    NewSprite3(pPanel, "images\\cmn\\cmn_btn_Return.bmp", 1, RETURN_BUTTON_ID, 1, 2, 311, 619, 1, true);
    NewSprite3(pPanel, "images\\cmn\\cmn_btn_delete_save.bmp", 2, DELETE_BUTTON_ID, 1, 2, 214, 619, 1, true);
    SetDeleteEnabled(false);
    pPanel->SetLabel(FRONTEND_MakeLabel("LOCALTEXT_VRS_SAVEGAME_SAVEGAMETITLE", 0, CPt2i(170, 100)));
    NewImageSet("images\\options\\options_btn_MenuItem.bmp", MENU_ITEM_SET, 1, 2, true);
    // Slots stack downwards with a gap of 2. With slots 90 high they would start at 130, 222 and
    // 314; a slot that could not be made adds just the gap.
    int nY = 130;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        MakeSlotPanel(s, nY);
        const CDDSprite* pSlot = GetSprite(SlotPanelID(s));
        nY += (pSlot ? pSlot->GetHeight() : 0) + 2;
        // A fresh record for each slot keeps one slot's values from showing in the next.
        CSavedGameSlotInfo info;
        // A missing or broken description is an empty slot; the reader logs what was wrong.
        m_bSlotEmpty[s] = !info.LoadFromFile(GetInfoPath(s).c_str());
        if (!m_bSlotEmpty[s]) ShowSlot(s, info);
    }
    MarkLatestSlot();
    ShowLatestMark();
    // The panel starts 700 above its resting place, at y = -700 for the rest position 0, and
    // UpdateAnimation brings it down.
    pPanel->SetPosition(m_panelPos.x, m_panelPos.y - SLIDE_DISTANCE);
    // The clock for the slide is read last, so the time spent loading pictures and descriptions
    // does not shorten the slide.
    m_nAnimationStart = Now();
}

// Builds the slot with its two marks but no texts or pictures, which ShowSlot adds when there is a
// saved game. The panel must exist already.
void CDDDlgSaveGameVRS::MakeSlotPanel(int nSlot, int nY)
{
    CDDSprite* pPanel = GetSprite(PANEL_ID);
    CDDSprite* pSlot =
        NewSprite3(pPanel, "Images\\options\\options_save_slots.bmp", 3, SlotPanelID(nSlot), 1, 2, 68, nY, 1, true);
    if (!pSlot) return;
    CDDImageSet* pItemSet = GetImageSet(MENU_ITEM_SET);
    const int nMarkLayer = pSlot->GetLayer() + 1;
    if (CDDSprite* pLatest = NewSprite2(pSlot, pItemSet, LATEST_MARK_ID + nSlot, 10, 64, nMarkLayer)) {
        pLatest->SetLabel(FRONTEND_MakeLabel("LOCALTEXT_VRS_SAVEGAME_LATEST_SAVE_SLOT", nSlot + 1, CPt2i(5, 5)));
        // Hidden until ShowLatestMark picks the slot that carries it.
        pLatest->SetVisible(false);
    }
    // Left showing here, so a slot without a readable description needs no further step. ShowSlot
    // hides it when the slot is filled.
    if (CDDSprite* pEmpty = NewSprite2(pSlot, pItemSet, EMPTY_MARK_ID + nSlot, 5, 5, nMarkLayer)) {
        pEmpty->SetKeepsOwnVisibility(true);
        pEmpty->SetLabel(
            FRONTEND_MakeLabel("LOCALTEXT_VRS_SAVEGAMEMENU_SAVE_SLOT_EMPTY", nSlot + 7, CPt2i(5, 5)));
    }
}

CDDImageSet* CDDDlgSaveGameVRS::RowPicture(const char* pszPath)
{
    // The id follows from the path, so two slots with the same flag or portrait share one image
    // set, and the picture is loaded for the first of them.
    const int nID = FIRST_ROW_PICTURE_SET + GetPortraitIndex(pszPath);
    CDDImageSet* pSet = GetImageSet(nID);
    return pSet ? pSet : NewImageSet(pszPath, nID, 1, 2, false);
}

// Fills a slot's row and may run again for the same slot: sprites found by their id are kept and
// get new labels and pictures, and the missing ones are made. Without the slot's sprite it does
// nothing, not even the base class's part.
void CDDDlgSaveGameVRS::ShowSlot(int nSlot, const CSavedGameSlotInfo& info)
{
    CDDSprite* pSlot = GetSprite(SlotPanelID(nSlot));
    if (!pSlot) return;
    CDDDlgSaveGame::ShowSlot(nSlot, info);
    const int nLayer = pSlot->GetLayer() + 1;
    for (const SRowText& row : ROW_TEXTS) {
        const int nCarrierID = row.nCarrierBase + nSlot;
        CDDSprite* pCarrier = GetSprite(nCarrierID);
        if (!pCarrier)
            pCarrier = NewSprite2(pSlot, GetImageSet(MENU_ITEM_SET), nCarrierID, row.carrierPos.x, row.carrierPos.y,
                                  nLayer);
        // A carrier that cannot be made costs the row this one text; the others still appear.
        if (!pCarrier) continue;
        std::unique_ptr<CTextBlock> pText;
        if (row.pszKey) {
            pText = FRONTEND_MakeLabel(row.pszKey, nCarrierID, row.labelOffset);
        } else {
            pText = std::make_unique<CTextBlock>();
            // Font and text both have to be set before FitOnOneLine, which measures the block as
            // it stands.
            pText->SetFont(row.nFont);
            pText->SetPosition(row.labelOffset.x, row.labelOffset.y);
            SetRowText(*pText, row.eWhat, info);
            if (row.nFitWidth > 0) FitOnOneLine(*pText, row.nFitWidth, row.nDots);
        }
        pCarrier->SetLabel(std::move(pText));
    }
    // Flag and background share the position 15, 32. The flag is on layer 5 and the background on
    // layer 1, which keeps the two apart in drawing order.
    CDDSprite* pFlag = GetSprite(FLAG_ID + nSlot);
    CDDImageSet* pFlagSet = RowPicture(info.m_strFlagPicture.GetBuffer());
    if (pFlag)
        pFlag->SetImageSet(pFlagSet);
    else
        pFlag = NewSprite2(pSlot, pFlagSet, FLAG_ID + nSlot, 15, 32, 5);
    // The colour comes from the save's description, so it is checked before it is used as an id.
    // Colour 3 gives set 8; colour 18 is out of range and falls back to set 5.
    const bool bColourKnown = info.m_nClanColour >= 0 && info.m_nClanColour < COLOUR_COUNT;
    if (!bColourKnown)
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "Save slot %d names the unknown clan colour %d: the first colour's background is shown\n", nSlot + 1,
                  int(info.m_nClanColour));
    CDDImageSet* pBackgroundSet = GetImageSet(FLAG_BACKGROUND_SET + (bColourKnown ? info.m_nClanColour : 0));
    if (CDDSprite* pBackground = GetSprite(FLAG_BACKGROUND_ID + nSlot))
        pBackground->SetImageSet(pBackgroundSet);
    else
        NewSprite2(pSlot, pBackgroundSet, FLAG_BACKGROUND_ID + nSlot, 15, 32, 1);
    // The description keeps the portrait's bare file name.
    const std::string portraitPath = std::string(PORTRAIT_FOLDER) + info.m_strLeaderPortrait.GetBuffer();
    CDDImageSet* pPortraitSet = RowPicture(portraitPath.c_str());
    // A new portrait stands 5 to the right of the flag: a flag 40 wide ends at 55 and the portrait
    // starts at 60. Without a flag it starts at 20. A portrait that already exists keeps its
    // place.
    if (CDDSprite* pPortrait = GetSprite(PORTRAIT_ID + nSlot))
        pPortrait->SetImageSet(pPortraitSet);
    else
        NewSprite2(pSlot, pPortraitSet, PORTRAIT_ID + nSlot, 20 + (pFlag ? pFlag->GetWidth() : 0), 32, 1);
    if (CDDSprite* pEmpty = GetSprite(EMPTY_MARK_ID + nSlot)) pEmpty->SetVisible(false);
}

// Compares every slot with m_nLatestSlot, so one mark shows at most, and none when the value
// matches no slot.
void CDDDlgSaveGameVRS::ShowLatestMark()
{
    for (int s = 0; s < SLOT_COUNT; ++s)
        if (CDDSprite* pMark = GetSprite(LATEST_MARK_ID + s)) pMark->SetVisible(s == m_nLatestSlot);
}

// Disabling also stops the click: the mouse handler does not press a disabled delete button, and
// without the press its release asks no question.
void CDDDlgSaveGameVRS::SetDeleteEnabled(bool bEnabled)
{
    CDDSprite* pDelete = GetSprite(DELETE_BUTTON_ID);
    if (!pDelete) return;
    pDelete->SetDisabled(!bEnabled);
    pDelete->SetAlphaFactor(bEnabled ? 1.0f : 0.5f);
}

// Hides or shows a row's contents without deleting them, so a slot that is deleted and saved again
// can reuse its sprites.
void CDDDlgSaveGameVRS::SetRowVisible(int nSlot, bool bVisible)
{
    CDDSprite* pSlot = GetSprite(SlotPanelID(nSlot));
    if (!pSlot) return;
    for (CDDSprite* pChild : pSlot->GetChildren()) {
        const int nID = pChild->GetID();
        // The two marks follow their own rules. The empty mark is set opposite to the row below,
        // and the latest mark belongs to ShowLatestMark.
        if (nID == EMPTY_MARK_ID + nSlot || nID == LATEST_MARK_ID + nSlot) continue;
        pChild->SetKeepsOwnVisibility(!bVisible);
        pChild->SetVisible(bVisible);
    }
    if (CDDSprite* pEmpty = GetSprite(EMPTY_MARK_ID + nSlot)) pEmpty->SetVisible(!bVisible);
}

// Runs after a yes to the delete question. The row is emptied and deselected, and the delete
// button goes off because no slot is selected any more.
void CDDDlgSaveGameVRS::OnDeleteAnswered()
{
    if (m_nSelectedSlot < 0) return;
    const int nSlot = m_nSelectedSlot;
    DeleteSlot(nSlot);
    SetRowVisible(nSlot, false);
    if (CDDSprite* pSlot = GetSprite(SlotPanelID(nSlot))) pSlot->SetCol(0);
    ShowLatestMark();
    m_nSelectedSlot = -1;
    SetDeleteEnabled(false);
}

// The name is stored before SaveSelectedSlot runs. The dialog's title also serves as the place for
// the failure message, and a later successful save puts the title back.
void CDDDlgSaveGameVRS::OnNameEntered(const char* pszName)
{
    STR_CopyToBuffer(m_szSlotName, sizeof(m_szSlotName), pszName);
    const bool bSaved = SaveSelectedSlot();
    m_bSaveFailed = !bSaved;
    CDDSprite* pPanel = GetSprite(PANEL_ID);
    if (!bSaved) {
        // The player must not take an old or missing save for this one.
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgSaveGameVRS: the campaign was not saved into slot %d\n", m_nSelectedSlot + 1);
        if (pPanel) pPanel->SetLabel(FRONTEND_MakeLabel(SAVE_FAILED_TEXT, 0, CPt2i(170, 100)));
        return;
    }
    if (pPanel) pPanel->SetLabel(FRONTEND_MakeLabel("LOCALTEXT_VRS_SAVEGAME_SAVEGAMETITLE", 0, CPt2i(170, 100)));
    // An earlier deletion may have hidden this row's sprites, so they are shown again.
    SetRowVisible(m_nSelectedSlot, true);
    ShowLatestMark();
    SetDeleteEnabled(true);
}

// Tells the child dialogs apart by their id, and the casts below rely on that id matching the
// dialog's class.
int CDDDlgSaveGameVRS::HandleDialogClosing(CDDDialog* pChild)
{
    const int nID = pChild ? pChild->GetDialogID() : -1;
    if (nID == DIALOG_ID_CONFIRM) {
        const auto* pConfirm = static_cast<const CDDDlgConfirm*>(pChild);
        const EQuestion eAsked = m_eAsked;
        // The pending question is cleared before the answer is looked at, so a no leaves nothing
        // waiting either.
        m_eAsked = QUESTION_NONE;
        if (!pConfirm->m_bAnswerYes) return 0;
        // Both the remembered question and the tag in the closing dialog must agree before
        // anything is deleted or overwritten.
        if (eAsked == QUESTION_DELETE && pConfirm->m_nQuestionTag == GetTextIndex(DELETE_QUESTION)) {
            OnDeleteAnswered();
        } else if (eAsked == QUESTION_OVERWRITE && pConfirm->m_nQuestionTag == GetTextIndex(OVERWRITE_QUESTION)) {
            // The prompt edits the slot name in place, so the old name has to be loaded before it
            // opens.
            LoadSlotName(m_nSelectedSlot);
            OpenNamePrompt();
            MarkLatestSlot();
        }
    } else if (nID == DIALOG_ID_TEXT_ENTRY) {
        const auto* pPrompt = static_cast<const CDDDlgUserInput*>(pChild);
        // The prompt typed into the slot name itself: a copy is handed on.
        const std::string name = pPrompt->m_szBuffer ? pPrompt->m_szBuffer : "";
        // A cancelled prompt, one with another tag or a dialog without its owner mode saves
        // nothing.
        if (pPrompt->m_bOk && pPrompt->m_nQuestionTag == GetTextIndex(NAME_PROMPT) && m_pOwnerMode)
            OnNameEntered(name.c_str());
    }
    return 0;
}

MSG_RESULT CDDDlgSaveGameVRS::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                    MSG_LPARAM lParam, bool& bPassOn)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDSprite* pReturn = GetSprite(RETURN_BUTTON_ID);
    CDDSprite* pDelete = GetSprite(DELETE_BUTTON_ID);
    if (nMessage == MSG_LBUTTONDOWN) {
        // The topmost sprite decides, so a button covered by something else is not pressed.
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        if (pHit && (pHit == pReturn || (pHit == pDelete && !pDelete->IsDisabled()))) pHit->SetCol(1);
        // A press outside the slots keeps the earlier selection, as m_nSelectedSlot changes only
        // on a hit.
        for (int s = 0; s < SLOT_COUNT; ++s) {
            CDDSprite* pSlot = GetSprite(SlotPanelID(s));
            if (pSlot && pSlot->ContainsPoint(pt, true)) {
                m_nSelectedSlot = s;
                SetDeleteEnabled(!m_bSlotEmpty[s]);
            }
        }
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (CDDSprite* pSlot = GetSprite(SlotPanelID(s))) pSlot->SetCol(s == m_nSelectedSlot ? 1 : 0);
    } else if (nMessage == MSG_LBUTTONUP) {
        // Column 1 doubles as the record that the button was pressed. The action waits for the
        // release over the same button, so dragging off it cancels.
        if (pDelete && pDelete->GetCol() == 1) {
            if (pDelete->ContainsPoint(pt, true) && !IsSlotEmpty(m_nSelectedSlot)) OpenConfirm(QUESTION_DELETE);
            pDelete->SetCol(0);
        }
        if (pReturn && pReturn->GetCol() == 1) {
            if (pReturn->ContainsPoint(pt, true)) {
                m_bSlidingIn = false;
                m_nAnimationStart = Now();
                // On 0, UpdateAnimation closes the dialog once the panel has slid out, so the
                // dialog stays alive during the slide.
                m_nCloseAfterSlide = 0;
            }
            pReturn->SetCol(0);
        }
    }
    // The mode's own handler sees the message only if the base dialog sets this to true.
    bPassOn = false;
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

// The position follows from the elapsed time and not from the number of frames: one pixel per
// millisecond. With the rest at 0, 250 ms into the slide gives -450 on the way in and -250 on the
// way out.
void CDDDlgSaveGameVRS::UpdateAnimation()
{
    CDDSprite* pPanel = GetSprite(PANEL_ID);
    if (!pPanel) return;
    const int nY = pPanel->GetY();
    const int nRest = m_panelPos.y;
    // The slide is over when the panel is at rest, or on the way out when it lies a full panel
    // height above its rest.
    if ((m_bSlidingIn && nY >= nRest) || (!m_bSlidingIn && nY <= nRest - pPanel->GetHeight())) {
        if (m_nCloseAfterSlide == 0) SetClosing(true);
        return;
    }
    // Unsigned subtraction still gives the right span when the millisecond counter wraps to 0
    // during the slide.
    const uint32_t t = Now() - m_nAnimationStart;
    int nNewY = 0;
    if (m_bSlidingIn)
        nNewY = t <= uint32_t(SLIDE_DISTANCE - 1) ? nRest - SLIDE_DISTANCE + int(t) : nRest;
    else
        nNewY = t <= uint32_t(SLIDE_DISTANCE - 1) ? nRest - int(t) : nRest - pPanel->GetHeight();
    // The flag limits the sound to the first arrival in the dialog's life.
    if (nNewY == nRest && !m_bArrivalSoundPlayed) {
        FRONTEND_PlaySound(SAVE_GAME_VRS_ARRIVAL_SOUND_FILE, ARRIVAL_SOUND);
        m_bArrivalSoundPlayed = true;
    }
    pPanel->SetY(nNewY);
}
