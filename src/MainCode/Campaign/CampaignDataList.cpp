// CCampaignDataList: the campaign file: a list of campaign records with a table of where each starts,
// so that a reader can load some campaigns out of many.
#include "MainCode/Campaign/CampaignDataList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// The smallest campaign record: its version and id.
constexpr unsigned MIN_CAMPAIGN_BYTES = 8;
// A campaign id and an offset, 4 bytes each.
constexpr unsigned TABLE_ENTRY_BYTES = 8;

using CampaignPtr = std::unique_ptr<CCampaignData>;

// Reads one record into a new campaign; null (logged by the readers) when it does not read.
CampaignPtr ReadCampaign(CFile& file)
{
    // The unique_ptr owns the record until the caller releases it into the list, so a record that
    // fails halfway is freed here.
    auto pCampaign = std::make_unique<CCampaignData>(-1);
    if (!pCampaign->Read(file)) return nullptr;
    return pCampaign;
}
} // namespace

// With bDelete false only the pointers are dropped, so the records must then have another owner.
void CCampaignDataList::Clear(bool bDelete)
{
    if (bDelete)
        for (CCampaignData* pCampaign : m_List) delete pCampaign;
    m_List.clear();
}

// Searches in list order and skips null entries. If two records share an id, the first one is
// returned.
CCampaignData* CCampaignDataList::FindByID(int nCampaignId) const
{
    for (CCampaignData* pCampaign : m_List)
        if (pCampaign && pCampaign->m_nCampaignID == nCampaignId) return pCampaign;
    return nullptr;
}

void CCampaignDataList::Remove(int nCampaignId, bool bDelete)
{
    for (auto it = m_List.begin(); it != m_List.end(); ++it) {
        // A null entry is passed over, not matched.
        if (!*it || (*it)->m_nCampaignID != nCampaignId) continue;
        if (bDelete) delete *it;
        m_List.erase(it);
        // Returning at once matters: erase has invalidated the iterator, so the loop must not
        // advance it.
        return;
    }
}

// Offsets count from the version number, not from the start of the file, so the list can stand
// anywhere in a larger file. With two campaigns the version and count take 8 bytes and the table
// 16, so the first record has offset 24.
bool CCampaignDataList::Write(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    file.WriteValue(FILE_VERSION);
    file.WriteValue(static_cast<int32_t>(m_List.size()));
    for (const CCampaignData* pCampaign : m_List) {
        file.WriteValue(static_cast<int32_t>(pCampaign->m_nCampaignID));
        // The second id only holds the place of the offset, which isn't known until the records
        // are written.
        file.WriteValue(static_cast<int32_t>(pCampaign->m_nCampaignID));
    }
    std::map<int, unsigned> offsets;
    for (CCampaignData* pCampaign : m_List) {
        offsets[pCampaign->m_nCampaignID] = file.GetPosition() - nStart;
        pCampaign->Write(file);
    }
    const unsigned nEnd = file.GetPosition();
    // Skips the version and the count, 4 bytes each, to land on the first table entry.
    file.Seek(nStart + 8);
    for (const CCampaignData* pCampaign : m_List) {
        file.WriteValue(static_cast<int32_t>(pCampaign->m_nCampaignID));
        file.WriteValue(static_cast<int32_t>(offsets[pCampaign->m_nCampaignID]));
    }
    // The writer's position is left at the end of the records, where a caller may go on.
    file.Seek(nEnd);
    return file.Ok();
}

// Without a table the start of a record is known only once the one before it has been read. Each
// record is therefore read in full, and an unwanted one is freed when the loop continues.
bool CCampaignDataList::ReadOldVersion(CFile& file, const std::set<int>* pWanted)
{
    const unsigned nCountAt = file.GetPosition();
    int nCount = 0;
    if (!file.ReadCount(nCount, MIN_CAMPAIGN_BYTES)) return RECORD_Fail(file, "Campaign file", nCountAt, "bad count");
    for (int i = 0; i < nCount; ++i) {
        CampaignPtr pCampaign = ReadCampaign(file);
        if (!pCampaign) return false;
        if (pWanted && !pWanted->count(pCampaign->m_nCampaignID)) continue;
        m_List.push_back(pCampaign.release());
    }
    return true;
}

// nStart is the position of the version number, from which the table's offsets are measured.
bool CCampaignDataList::ReadWithTable(CFile& file, unsigned nStart, const std::set<int>* pWanted)
{
    const unsigned nCountAt = file.GetPosition();
    int nCount = 0;
    // Each campaign needs a table entry and a record, so at least 16 bytes must be there for each
    // one counted.
    if (!file.ReadCount(nCount, TABLE_ENTRY_BYTES + MIN_CAMPAIGN_BYTES))
        return RECORD_Fail(file, "Campaign file", nCountAt, "bad count");
    const unsigned nFileEnd = file.GetPosition() + file.GetBytesLeft();
    std::map<int, unsigned> table;
    for (int i = 0; i < nCount; ++i) {
        const unsigned nEntryAt = file.GetPosition();
        int32_t nId = 0;
        int32_t nOffset = 0;
        file.ReadValue(nId);
        file.ReadValue(nOffset);
        if (!file.Ok()) return RECORD_Fail(file, "Campaign file table", nEntryAt, "cut short");
        // With nStart at 100 and the file ending at 500, offsets 0 to 399 pass. The test for a
        // negative offset comes before the conversion to unsigned.
        if (nOffset < 0 || static_cast<unsigned>(nOffset) >= nFileEnd - nStart)
            return RECORD_Fail(file, "Campaign file table", nEntryAt, "offset outside the file");
        if (!table.emplace(nId, static_cast<unsigned>(nOffset)).second)
            return RECORD_Fail(file, "Campaign file table", nEntryAt, "campaign id listed twice");
    }
    // Without wanted ids the records are read one after another straight behind the table. The
    // offsets have been checked but aren't used for seeking.
    if (!pWanted) {
        for (int i = 0; i < nCount; ++i) {
            CampaignPtr pCampaign = ReadCampaign(file);
            if (!pCampaign) return false;
            m_List.push_back(pCampaign.release());
        }
        return true;
    }
    // The set runs in ascending order, so the list ends up sorted by wanted id and not in file
    // order. The file is left behind the last record read, which need not be the end of the list.
    for (int nId : *pWanted) {
        const auto it = table.find(nId);
        // A wanted id that the table lacks is no failure: the read goes on, and the caller finds
        // out only by looking for the campaign.
        if (it == table.end()) continue;
        file.Seek(nStart + it->second);
        LOG_Write(LOG_LEVEL_ERROR, "Loading campaignid %d, offset%d\n", nId, static_cast<int>(it->second));
        CampaignPtr pCampaign = ReadCampaign(file);
        if (!pCampaign) return false;
        LOG_Write(LOG_LEVEL_ERROR, "Loaded campaignid %d, it's real id was %d\n", nId, pCampaign->m_nCampaignID);
        m_List.push_back(pCampaign.release());
    }
    return true;
}

bool CCampaignDataList::Read(CFile& file, const std::set<int>* pWanted)
{
    Clear(true);
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    bool bOk = false;
    if (!file.ReadValue(nVersion))
        bOk = RECORD_Fail(file, "Campaign file", nStart, "cut short");
    else if (nVersion == OLD_FILE_VERSION)
        bOk = ReadOldVersion(file, pWanted);
    else if (nVersion == FILE_VERSION)
        bOk = ReadWithTable(file, nStart, pWanted);
    else
        bOk = RECORD_FailVersion(file, "Campaign file", nStart, nVersion);
    // The readers add to the list as they go, so a failure can leave some campaigns in it. They
    // are deleted here, so the result is a full read or an empty list.
    if (!bOk || !file.Ok()) {
        Clear(true);
        return false;
    }
    return true;
}

bool CCampaignDataList::WriteFile(const char* pszPath)
{
    const bool bOk = FILE_WriteAtomically(pszPath, [this](CFile& file) { return Write(file); });
    if (!bOk) LOG_Write(LOG_LEVEL_ERROR, "Campaign file \"%s\" could not be written; the old file is kept\n", pszPath);
    return bOk;
}

bool CCampaignDataList::ReadFile(const char* pszPath, const std::set<int>* pWanted)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        // Keeps the rule of Read: after a false result the list is empty, even when the file never
        // opened.
        Clear(true);
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Campaign file \"%s\" could not be opened\n", pszPath);
        return false;
    }
    return Read(file, pWanted);
}
