// CSpecialItemList: an ordered list of special items, stored as ids or as whole items.
#include "MainCode/Persons/SpecialItemList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Campaign/KeyedOrder.h"
#include "Math/RandStream.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// The smallest whole item record: version, id and flags.
constexpr unsigned MIN_ITEM_BYTES = 12;
} // namespace

// Keeps an ordered list of item pointers, with searching, drawing, saving, loading and sorting.
// Loading by id works in two steps: Read fills m_PendingIds, and ResolveIds later turns them into
// pointers, so lookups miss those items until then. Loading whole items creates new objects at
// once. Lists can share items, so clearing with bDelete suits only the list that owns them; other
// lists would be left with dangling pointers.
void CSpecialItemList::Clear(bool bDelete)
{
    if (bDelete)
        for (CSpecialItem* pItem : m_List) delete pItem;
    m_List.clear();
    m_PendingIds.clear();
}

CSpecialItem* CSpecialItemList::FindById(int nId) const
{
    for (CSpecialItem* pItem : m_List)
        if (pItem && pItem->m_nId == nId) return pItem;
    return nullptr;
}

CSpecialItem* CSpecialItemList::GetRandomItem() const
{
    if (m_List.empty()) return nullptr;
    // A single entry is returned without a draw and without the id test below, so it may be an
    // item with id -1.
    if (m_List.size() == 1) return m_List.front();
    // The draw is repeated while it names an item with id -1; a list of such items only would never
    // end, so it gives none (and draws nothing).
    std::vector<CSpecialItem*> items(m_List.begin(), m_List.end());
    bool bAnyDrawable = false;
    for (CSpecialItem* pItem : items) bAnyDrawable = bAnyDrawable || (pItem && pItem->m_nId != -1);
    if (!bAnyDrawable) return nullptr;
    for (;;) {
        // Rejected draws also advance the main random stream, so the number of values used varies
        // when the list contains items with id -1.
        CSpecialItem* pItem = items[MATH_RandInt(0, static_cast<int>(items.size()) - 1, RAND_STREAM_MAIN)];
        if (pItem && pItem->m_nId != -1) return pItem;
    }
}

// Goes by the nation id alone; unlike CSpecialItem::IsInTreasury it does not ask whether the item
// lies in the capital.
int CSpecialItemList::CountUnheldOfNation(int nNationId) const
{
    int nCount = 0;
    for (const CSpecialItem* pItem : m_List)
        if (pItem && pItem->m_nNationId == nNationId && pItem->m_nPersonId == -1) ++nCount;
    return nCount;
}

// Compares pointers, not contents: two separate items with equal fields are both accepted.
void CSpecialItemList::AddUnique(CSpecialItem* pItem)
{
    for (const CSpecialItem* pHeld : m_List)
        if (pHeld == pItem) return;
    m_List.push_back(pItem);
}

// The caller must pass Read the same bIdsOnly, since Read chooses the format by its argument
// alone.
bool CSpecialItemList::Write(CFile& file, bool bIdsOnly) const
{
    if (bIdsOnly)
        CAMPAIGN_WriteRecordIds(file, m_List, m_PendingIds, [](const CSpecialItem& record) { return record.m_nId; });
    else
        CAMPAIGN_WriteRecords(file, m_List);
    return file.Ok();
}

bool CSpecialItemList::Read(CFile& file, bool bIdsOnly)
{
    if (bIdsOnly) return CAMPAIGN_ReadIdList(file, m_PendingIds, "Special item id list");
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_ITEM_BYTES, "Special item list")) return false;
    // The new items are held here until all have been read. If the third of five fails, the first
    // two are freed and m_List stays as it was.
    std::vector<std::unique_ptr<CSpecialItem>> read;
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CSpecialItem>());
        if (!read.back()->Read(file)) return false;
    }
    // Ownership passes to the raw pointers in m_List. Items are appended, so a list already filled
    // keeps its old entries.
    for (auto& pItem : read) m_List.push_back(pItem.release());
    return true;
}

// Appends in stored order and skips ids without an item: 3, 9, 5 with 9 missing adds 3 and 5.
// Clearing the pending ids afterwards keeps a second call from adding the same items again.
void CSpecialItemList::ResolveIds(const std::map<int, CSpecialItem*>& items)
{
    for (int nId : m_PendingIds) {
        const auto it = items.find(nId);
        if (it == items.end() || !it->second) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Special item list: no item with id %d; the link is dropped\n", nId);
            continue;
        }
        m_List.push_back(it->second);
    }
    m_PendingIds.clear();
}

// A null entry sorts under an empty name, so it is never dereferenced.
void CSpecialItemList::SortByNameAscending()
{
    ORDER_StableByKey<CSpecialItem, std::string>(
        m_List, [](const CSpecialItem* p) { return p ? p->m_strName.GetText() : std::string(); }, false);
}

void CSpecialItemList::SortByNameDescending()
{
    ORDER_StableByKey<CSpecialItem, std::string>(
        m_List, [](const CSpecialItem* p) { return p ? p->m_strName.GetText() : std::string(); }, true);
}

namespace {
// The holders' display names, looked up once per sort through an id map of the campaign's persons.
void SortByHolderName(std::list<CSpecialItem*>& list, bool bDescending)
{
    // The list has no campaign of its own, so it is taken from the items; the last one that has a
    // campaign decides. If none has, the map stays empty and no item gets a holder name.
    CCampaignData* pCampaign = nullptr;
    for (const CSpecialItem* pItem : list)
        if (pItem && pItem->m_pCampaign) pCampaign = pItem->m_pCampaign;
    std::map<int, CPerson*> persons;
    if (pCampaign)
        for (CPerson* pPerson : pCampaign->m_PersonList)
            if (pPerson) persons.emplace(pPerson->m_nId, pPerson);
    // An empty optional marks an item without a known holder, which keeps it apart from a holder
    // whose name is an empty text.
    auto holderName = [&persons](const CSpecialItem* pItem) -> std::optional<std::u16string> {
        if (!pItem) return std::nullopt;
        const auto it = persons.find(pItem->m_nPersonId);
        if (it == persons.end()) return std::nullopt;
        return it->second->GetDisplayName();
    };
    ORDER_KeyedWithKeylessAtEnds<CSpecialItem, std::u16string>(list, holderName, bDescending);
}
} // namespace

void CSpecialItemList::SortByHolderNameAscending()
{
    SortByHolderName(m_List, false);
}

void CSpecialItemList::SortByHolderNameDescending()
{
    SortByHolderName(m_List, true);
}
