// CCampaignChoiceInfo: what the campaign menu is handed: the kind of game and, later, the campaign.
#pragma once

#include "MainCode/BattleSetup/RecordBase.h"

class CCampaignData;

class CCampaignChoiceInfo : public CRecordBase {
public:
    // The kinds of game.
    static constexpr int KIND_CHOSEN_CLAN = 1;
    static constexpr int KIND_STARTING_CAMPAIGN = 3;

    void CopyFrom(const CCampaignChoiceInfo& other)
    {
        m_nKind = other.m_nKind;
        m_nCampaignNumber = other.m_nCampaignNumber;
        m_pCampaign = other.m_pCampaign;
    }

    int m_nKind = -1;
    // Which of the three starting campaigns, 1 to 3.
    int m_nCampaignNumber = 1;
    // Not owned by the record.
    CCampaignData* m_pCampaign = nullptr;
};
