// CDDModeWrld: writing the running campaign into the campaign start master list or a save slot.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/PathResolver.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// A list that holds the running campaign for one write and gives it back, whatever happens.
class CBorrowingList {
public:
    explicit CBorrowingList(CCampaignDataList& list, CCampaignData& running) : m_List(list), m_Running(running)
    {
        m_List.Add(&m_Running);
    }
    ~CBorrowingList() { m_List.Remove(m_Running.m_nCampaignID, false); }
    CBorrowingList(const CBorrowingList&) = delete;
    CBorrowingList& operator=(const CBorrowingList&) = delete;

private:
    CCampaignDataList& m_List;
    CCampaignData& m_Running;
};

// Reads the whole master list; a missing file is an empty list. False (logged) when the file is
// there but does not read to its end.
bool ReadMasterList(const std::string& path, CCampaignDataList& list)
{
    if (!PLAT_FileExists(path.c_str())) return true;
    CFile file;
    if (!file.Open(path.c_str(), "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Campaign master list \"%s\" could not be opened: not saved\n", path.c_str());
        return false;
    }
    if (!list.Read(file, nullptr) || file.GetBytesLeft() != 0) {
        list.Clear(true);
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Campaign master list \"%s\" does not read whole: not saved, the file is kept\n",
                  path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool CDDModeWrld::SaveCampaign(int nFileId)
{
    if (!m_pCampaignData) return false;
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
    if (path.empty()) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::SaveCampaign: file id %d names no file\n", nFileId);
        return false;
    }
    CCampaignDataList list;
    if (nFileId == FILEID_MASTER_LIST && !ReadMasterList(path, list)) return false;
    list.Remove(m_pCampaignData->m_nCampaignID, true);
    bool bSaved = false;
    {
        CBorrowingList borrowed(list, *m_pCampaignData);
        bSaved = PLAT_CreateFoldersFor(path.c_str()) && list.WriteFile(path.c_str());
        m_nSavedCampaigns = bSaved ? static_cast<int>(list.size()) : 0;
    }
    if (!bSaved) LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::SaveCampaign: \"%s\" was not written\n", path.c_str());
    return bSaved;
}

bool CDDModeWrld::SaveCampaign(CFile& file)
{
    if (!m_pCampaignData) return false;
    CCampaignDataList list;
    CBorrowingList borrowed(list, *m_pCampaignData);
    return list.Write(file);
}
