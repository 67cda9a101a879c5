// Giving the clan's special items to its persons from the palace.
#pragma once

#include <string>
#include <vector>

#include "MainCode/Palace/PalaceSteps.h"

class CSpecialItem;

// The bonus text key of the item's effect flags (the first flag that has one); null for none.
const char* PALACE_GetItemBonusKey(int nEffectFlags);

// The mini picture of an item picture: its last four characters (the extension) replaced by
// "Mini.bmp"; a path of four characters or fewer gets "Mini.bmp" appended.
std::string PALACE_GetItemMiniPicture(const char* pszPicture);

// The drop of an item on a person: 3654 a disabled row or a person of another clan, 3650 a person
// who holds two items or more, 0 the question is to be asked.
int PALACE_CheckItemDrop(const CCampaignData& campaign, const CPerson& person, bool bRowDisabled);

// The answer yes: the item goes to the person, who thanks the ruler (the box at the sink, its key by
// the item's value and whether he rules). False when the item or the person is gone or he refuses.
bool PALACE_AnswerItem(CCampaignData& campaign, CPalaceSink& sink, int nPersonId, int nItemId);

// The key of the thank-you text: value class 0 high, 1 medium, 2 low.
const char* PALACE_GetThankYouKey(int nValueClass, bool bRuler);

// The items page's sort: the item ids in the order of column 0 (the item's name) or column 1 (the name of
// its holder among the campaign's persons: items nobody holds last ascending, first descending); ids of
// items the campaign lacks keep their order after the others.
void PALACE_SortItems(const CCampaignData& campaign, std::vector<int>& itemIds, int nColumn, bool bAscending);
