// SWrldGeneralEventState: what the month's general events share: the player's clan, the month's draw, the lookup list.
#pragma once

#include <algorithm>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"

class CNation;
class CPerson;

struct SWrldGeneralEventState {
    CCampaignData* m_pCampaign = nullptr;
    int m_nPlayerId = -1;
    // r: the month's single draw from 1 to 100 that the events test against.
    int m_nDraw = 0;
    // Ids of the persons of the lookup list taken at the start of the check, ascending.
    std::vector<int> m_ListedIds;

    // Clans and persons are found again at each use: an event may remove or kill them.
    CNation* Clan(int nId) const { return nId == -1 ? nullptr : m_pCampaign->m_NationList.FindByID(nId); }
    CNation* Player() const { return Clan(m_nPlayerId); }
    CPerson* Person(int nId) const { return m_pCampaign->m_PersonList.FindById(nId); }
    // A person of the lookup list that is still in the campaign; null otherwise.
    CPerson* Listed(int nId) const
    {
        return std::binary_search(m_ListedIds.begin(), m_ListedIds.end(), nId) ? Person(nId) : nullptr;
    }
};
