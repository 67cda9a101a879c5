// CDDDlgSaveGame: the save-game dialog's state and slot operations: which slots are used, the latest
// one, deleting a slot and saving a campaign with its description into a slot.
#include "DDDlgSaveGame.h"

#include "FileDefs.h"
#include "Platform/FileSystem.h"
#include "Platform/PathResolver.h"
#include "SavedGameSlotInfo.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

CDDDlgSaveGame::CDDDlgSaveGame(CDDMode* pOwnerMode)
    : CDDDialog(CPt2i(0, 0), DIALOG_ID_SAVE_GAME, false), m_pOwnerMode(pOwnerMode)
{
}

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
        if (m_bSlotEmpty[s] || !PLAT_GetFileTimes(GetInfoPath(s).c_str(), &nCreated, &nAccessed, &nWritten)) continue;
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
    PLAT_DeleteFile(GetInfoPath(nSlot).c_str());
    PLAT_DeleteFile(GetCampaignPath(nSlot).c_str());
    m_bSlotEmpty[nSlot] = true;
    MarkLatestSlot();
}

bool CDDDlgSaveGame::SaveToSlot(int nSlot, CSavedGameSlotInfo& info, const std::function<bool(CFile&)>& writeCampaign)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT) return false;
    const std::string campaignPath = GetCampaignPath(nSlot);
    if (!PLAT_CreateFoldersFor(campaignPath.c_str()) || !FILE_WriteAtomically(campaignPath.c_str(), writeCampaign)) {
        // The description is not written either: the slot keeps its earlier save, shown as before.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Saving the campaign into \"%s\" failed: the slot keeps its earlier save\n",
                  campaignPath.c_str());
        return false;
    }
    if (!info.SaveToFile(GetInfoPath(nSlot).c_str())) return false;
    m_bSlotEmpty[nSlot] = false;
    MarkLatestSlot();
    return true;
}
