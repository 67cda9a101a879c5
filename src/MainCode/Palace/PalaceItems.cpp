// Giving special items from the palace.
#include "MainCode/Palace/PalaceItems.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "System/Log.h"

// The first match goes by the order of the table, not by the size of the bit. An item with 0x8 and
// 0x10 gets the escape text, and 0x40000000 with 0x20 gets the fear text, since 0x20 stands
// further down. Moving a row therefore changes the text of items with several flags. Bits without
// a row, such as 0x80, give null when they stand alone. The keys are string literals, so the
// caller must not free them.
const char* PALACE_GetItemBonusKey(int nEffectFlags)
{
    static const struct {
        unsigned uFlag;
        const char* pszKey;
    } s_bonuses[] = {
        {0x8, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_ESCAPE_FROM_BATTLE"},
        {0x10, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_CAVALRY_SKILL"},
        {0x1000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_POPULARITY"},
        {0x2000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_CASTLE_SIZE"},
        {0x4000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_ASHI_SKILL"},
        {0x8000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_KSAM_SKILL"},
        {0x10000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_GOV_SKILL"},
        {0x20000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_COMBAT_SKILL"},
        {0x40000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_RIFLE_SKILL"},
        {0x80000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_LEADERSHIP"},
        {0x100000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_ASHI_PRODUCTION"},
        {0x200000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_KSAM_PRODUCTION"},
        {0x400000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_SUPPLY_PRODUCTION"},
        {0x800000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_EDUCATION"},
        {0x1000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_RIFLE_PRODUCTION"},
        {0x2000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_CAV_PRODUCTION"},
        {0x4000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_SCOUT"},
        {0x8000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_IMPROVES_RELATIONSHIP_BUDDHISM"},
        {0x10000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_IMPROVES_RELATIONSHIP_CHRISTIAN"},
        {0x20000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_MORALE"},
        {0x40000000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_FEAR"},
        {0x20, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_ARCHER_PRODUCTION"},
        {0x40, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_ARCHER_SKILL"},
        {0x1, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_LIGHT_INF_MAX_INV"},
        {0x2, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_HEAVY_INF_MAX_INV"},
        {0x4, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_ARCHER_MAX_INV"},
        {0x200, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_CAVALRY_MAX_INV"},
        {0x400, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_RIFLE_MAX_INV"},
        {0x800, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_SUPPLIES_MAX_INV"},
    };
    const unsigned uFlags = static_cast<unsigned>(nEffectFlags);
    for (const auto& bonus : s_bonuses)
        if (uFlags & bonus.uFlag) return bonus.pszKey;
    return nullptr;
}

std::string PALACE_GetItemMiniPicture(const char* pszPicture)
{
    std::string path = pszPicture ? pszPicture : "";
    // Four characters are cut whatever they are, so the extension must be a dot and three letters:
    // "sword.bmp" becomes "swordMini.bmp". A null picture counts as an empty path and gives
    // "Mini.bmp".
    if (path.size() > 4) path.resize(path.size() - 4);
    return path + "Mini.bmp";
}

// Ownership is tested before the number of items, so a person of another clan who holds two items
// gives 3654 and not 3650. This check belongs before the question; PALACE_AnswerItem does not
// repeat it.
int PALACE_CheckItemDrop(const CCampaignData& campaign, const CPerson& person, bool bRowDisabled)
{
    if (bRowDisabled || person.m_nNationId != campaign.m_nPlayerNationID) return 3654;
    if (person.CountOwnedSpecialItems() >= 2) return 3650;
    return 0;
}

const char* PALACE_GetThankYouKey(int nValueClass, bool bRuler)
{
    static const char* const s_keys[3][2] = {
        {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH", "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH_RULER"},
        {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM",
         "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM_RULER"},
        {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW", "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW_RULER"},
    };
    // Classes outside the table are pulled to its ends: -1 reads as 0 (high) and 5 as 2 (low),
    // which keeps the index within the three rows.
    const int nClass = nValueClass < 0 ? 0 : nValueClass > 2 ? 2 : nValueClass;
    return s_keys[nClass][bRuler ? 1 : 0];
}

// Takes ids and not pointers and looks both up again, because the person or the item may have gone
// between the question and the answer.
bool PALACE_AnswerItem(CCampaignData& campaign, CPalaceSink& sink, int nPersonId, int nItemId)
{
    CPerson* pPerson = campaign.m_PersonList.FindById(nPersonId);
    CSpecialItem* pItem = campaign.m_SpecialItemList.FindById(nItemId);
    if (!pPerson || !pItem) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: item %d for person %d answered after one was gone: dropped\n", nItemId,
                  nPersonId);
        return false;
    }
    // The gift itself happens here. If it is refused, the method ends before the thanks, so the
    // sink gets no message for an item that did not change hands.
    if (!pItem->GiveToPerson(pPerson, true)) return false;
    SPalaceMessage thanks;
    // The item's value class picks the row of the thank-you text, and whether the receiver rules
    // picks the column; the message also carries the receiver's id.
    thanks.pszKey = PALACE_GetThankYouKey(pItem->GetValueClass(), pPerson->IsRuler());
    thanks.nPersonId = pPerson->m_nId;
    sink.ShowMessage(thanks);
    return true;
}

// Turns the ids into items, lets the item list sort them and writes the ids back into the same
// vector. With 7, 99 and 3, where the campaign lacks 99 and item 3 comes before 7 by name,
// ascending gives 3, 7, 99 and descending 7, 3, 99.
void PALACE_SortItems(const CCampaignData& campaign, std::vector<int>& itemIds, int nColumn, bool bAscending)
{
    CSpecialItemList items;
    std::vector<int> missing;
    for (int nId : itemIds) {
        if (CSpecialItem* pItem = campaign.m_SpecialItemList.FindById(nId))
            items.Add(pItem);
        else
            missing.push_back(nId);
    }
    // Any column other than 0 sorts by the holder's name.
    if (nColumn == 0)
        bAscending ? items.SortByNameAscending() : items.SortByNameDescending();
    else
        bAscending ? items.SortByHolderNameAscending() : items.SortByHolderNameDescending();
    // The ids can be dropped now because the loop above has put each one either into items or into
    // missing.
    itemIds.clear();
    for (const CSpecialItem* pItem : items) itemIds.push_back(pItem->m_nId);
    // Added after the sort and in both directions alike, so the unknown ids stay at the end and
    // none is lost from the page's list.
    itemIds.insert(itemIds.end(), missing.begin(), missing.end());
}
