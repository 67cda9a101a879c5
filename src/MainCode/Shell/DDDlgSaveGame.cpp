// CDDDlgSaveGame: the save-game dialog's state and slot operations: which slots are used, the latest
// one, deleting a slot and saving a campaign with its description into a slot.
#include "MainCode/Shell/DDDlgSaveGame.h"

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "Engine/Renderer.h"
#include "Platform/Clock.h"
#include "Platform/Cursor.h"
#include "Platform/FileSystem.h"
#include "Platform/PathResolver.h"
#include "MainCode/Shell/SaveGameSource.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

// Keeps track of five save slots and writes campaigns into them. LoadSlots decides which slots are
// used by whether their description loads, and the file times of the descriptions give the latest
// one. A double click stores the selected slot and opens a name prompt or an overwrite question;
// SaveSelectedSlot later combines that slot, the name buffer and the owner's campaign. The owner
// is held as a plain pointer and must outlive its use here.
CDDDlgSaveGame::CDDDlgSaveGame(CSaveGameSource* pOwnerMode)
    : CDDDialog(CPt2i(0, 0), DIALOG_ID_SAVE_GAME, false), m_pOwnerMode(pOwnerMode)
{
}

// Slot files have consecutive ids: slot 2 has its description at 3891 and its campaign at 3840.
// The range is not checked here, so callers must do it.
std::string CDDDlgSaveGame::GetInfoPath(int nSlot)
{
    return FILE_MapFileName(FILE_GetFileName(FILEID_FIRST_SLOT_INFO + nSlot));
}

std::string CDDDlgSaveGame::GetCampaignPath(int nSlot)
{
    return FILE_MapFileName(FILE_GetFileName(FILEID_FIRST_SLOT_CAMPAIGN + nSlot));
}

void CDDDlgSaveGame::LoadSlots()
{
    for (int s = 0; s < SLOT_COUNT; ++s) {
        CSavedGameSlotInfo info;
        m_bSlotEmpty[s] = !info.LoadFromFile(GetInfoPath(s).c_str());
    }
    m_bAnySlotUsed = AnySlotUsed();
    // Has to follow the loop, because it skips slots flagged empty.
    MarkLatestSlot();
}

bool CDDDlgSaveGame::AnySlotUsed() const
{
    for (bool bEmpty : m_bSlotEmpty)
        if (!bEmpty) return true;
    return false;
}

int CDDDlgSaveGame::MarkLatestSlot()
{
    m_nLatestSlot = -1;
    uint64_t nLatest = 0;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        uint64_t nCreated = 0, nAccessed = 0, nWritten = 0;
        // A used slot whose file times cannot be read is passed over, so the result can be -1
        // although m_bAnySlotUsed is true.
        if (m_bSlotEmpty[s] || !PLAT_GetFileTimes(GetInfoPath(s).c_str(), &nCreated, &nAccessed, &nWritten)) continue;
        // The first candidate is taken whatever its time; after that a strictly later time is
        // needed. Times 50, 80, 80 in slots 0 to 2 give slot 1.
        if (m_nLatestSlot < 0 || nWritten > nLatest) {
            m_nLatestSlot = s;
            nLatest = nWritten;
        }
    }
    m_bAnySlotUsed = AnySlotUsed();
    return m_nLatestSlot;
}

void CDDDlgSaveGame::DeleteSlot(int nSlot)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT) return;
    // The description goes first: it alone makes a slot count as used, so a campaign file left
    // behind does not.
    PLAT_DeleteFile(GetInfoPath(nSlot).c_str());
    PLAT_DeleteFile(GetCampaignPath(nSlot).c_str());
    m_bSlotEmpty[nSlot] = true;
    MarkLatestSlot();
}

bool CDDDlgSaveGame::SaveToSlot(int nSlot, CSavedGameSlotInfo& info, const std::function<bool(CFile&)>& writeCampaign)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT) return false;
    const std::string campaignPath = GetCampaignPath(nSlot);
    // The folders must exist before the write, which is not tried if creating them fails. The
    // campaign precedes its description, so an empty slot does not appear used without a campaign.
    if (!PLAT_CreateFoldersFor(campaignPath.c_str()) || !FILE_WriteAtomically(campaignPath.c_str(), writeCampaign)) {
        // The description is not written either: the slot keeps its earlier save, shown as before.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Saving the campaign into \"%s\" failed: the slot keeps its earlier save\n",
                  campaignPath.c_str());
        return false;
    }
    if (!info.SaveToFile(GetInfoPath(nSlot).c_str())) return false;
    // Set after both writes succeeded, and before MarkLatestSlot, which would otherwise skip a
    // newly filled slot.
    m_bSlotEmpty[nSlot] = false;
    MarkLatestSlot();
    return true;
}

void CDDDlgSaveGame::ShowSlot(int nSlot, const CSavedGameSlotInfo&)
{
    if (nSlot >= 0 && nSlot < SLOT_COUNT) m_bSlotEmpty[nSlot] = false;
}

void CDDDlgSaveGame::SpecificAction()
{
    UpdateAnimation();
    CDDDialog::SpecificAction();
}

int CDDDlgSaveGame::GetTextIndex(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// Any value other than QUESTION_DELETE shows the overwrite question.
void CDDDlgSaveGame::OpenConfirm(EQuestion eQuestion)
{
    m_eAsked = eQuestion;
    const char* pszQuestion = eQuestion == QUESTION_DELETE ? DELETE_QUESTION : OVERWRITE_QUESTION;
    SetChildDialog(CDDDlgConfirm::NewSystemQuestion(GetTextIndex(pszQuestion)));
}

void CDDDlgSaveGame::OpenNamePrompt()
{
    auto pPrompt = std::make_unique<CDDDlgUserInput>(
        CPt2i(213, 171), CPt2i(430, 273), CPt2i(505, 273), CPt2i(50, 50), CPt2i(50, 80), m_szSlotName, SLOT_NAME_SIZE,
        NAME_PROMPT, FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(), CDDDlgUserInput::ENTRY_BAR_PICTURE);
    pPrompt->m_nQuestionTag = GetTextIndex(NAME_PROMPT);
    SetChildDialog(std::move(pPrompt));
}

void CDDDlgSaveGame::LoadSlotName(int nSlot)
{
    // Cleared first, so a bad slot number or an unreadable description leaves an empty name, not
    // that of an earlier slot.
    m_szSlotName[0] = 0;
    CSavedGameSlotInfo info;
    if (nSlot >= 0 && nSlot < SLOT_COUNT && info.LoadFromFile(GetInfoPath(nSlot).c_str()))
        // An overlong stored name is offered cut to what the buffer holds.
        STR_CopyToBuffer(m_szSlotName, sizeof(m_szSlotName),
                         std::string_view(info.m_strSlotName.GetBuffer()).substr(0, SLOT_NAME_SIZE - 1));
}

void CDDDlgSaveGame::OnDoubleClick(CDDSprite* pSprite)
{
    CDDDialog::OnDoubleClick(pSprite);
    for (int s = 0; s < SLOT_COUNT; ++s) {
        CDDSprite* pPanel = GetSprite(SLOT_PANEL_ID + s);
        // The slot is found from the mouse position, not from pSprite; the first panel under the
        // pointer wins.
        if (!pPanel || !pPanel->ContainsPoint(GetMousePosition(), true)) continue;
        pPanel->SetCol(1);
        m_nSelectedSlot = s;
        if (m_bSlotEmpty[s]) {
            // An empty slot must not be offered the name left from another one.
            std::fill(std::begin(m_szSlotName), std::end(m_szSlotName), '\0');
            OpenNamePrompt();
        } else {
            OpenConfirm(QUESTION_OVERWRITE);
        }
        return;
    }
}

bool CDDDlgSaveGame::SaveSelectedSlot()
{
    if (!m_pOwnerMode || m_nSelectedSlot < 0 || m_nSelectedSlot >= SLOT_COUNT) return false;
    CSavedGameSlotInfo info;
    // Filled by the owner first, so the name, date and time set below take precedence.
    m_pOwnerMode->DescribeCampaign(info);
    info.m_strSlotName = m_szSlotName;
    const std::tm now = PLAT_GetLocalTime();
    char szDate[32], szTime[32];
    // tm_mon counts from 0 and tm_year from 1900: 7 March 2003 has month 2 and year 103 and gives
    // "03/07/03".
    std::snprintf(szDate, sizeof(szDate), "%02d/%02d/%02d", now.tm_mon + 1, now.tm_mday, now.tm_year % 100);
    std::snprintf(szTime, sizeof(szTime), "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    info.m_strSavingDate = szDate;
    info.m_strSavingTime = szTime;
    CSaveGameSource* pSource = m_pOwnerMode;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    const bool bSaved =
        SaveToSlot(m_nSelectedSlot, info, [pSource](CFile& file) { return pSource->SaveCampaign(file); });
    // Popped before the result is tested, so a failed save also restores the cursor.
    if (pRenderer) pRenderer->PopCursor();
    if (!bSaved) return false;
    ShowSlot(m_nSelectedSlot, info);
    MarkLatestSlot();
    return true;
}
