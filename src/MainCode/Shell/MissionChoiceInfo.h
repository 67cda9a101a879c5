// CMissionChoiceInfo: what the campaign menu hands to the mission briefing: the kind of game and the
// chosen clan or starting campaign.
#pragma once

#include <memory>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Campaign/CampaignData.h"

class CMissionChoiceInfo : public CRecordBase {
public:
    // Takes over the other record's values and its campaign (the spare value is not copied).
    void TakeFrom(CMissionChoiceInfo& other)
    {
        m_nClan = other.m_nClan;
        m_nSecondValue = other.m_nSecondValue;
        m_pCampaign = std::move(other.m_pCampaign);
        m_nKind = other.m_nKind;
        m_nCampaignNumber = other.m_nCampaignNumber;
    }

    // The clan to play as, with kind 1.
    int m_nClan = -1;
    // 0 when made for kind 1; nothing reads it.
    int m_nSecondValue = -1;
    // The chosen starting campaign (kind 3).
    std::unique_ptr<CCampaignData> m_pCampaign;
    int m_nKind = -1;
    int m_nSpare = 0;
    // Which starting campaign, 1 to 3.
    int m_nCampaignNumber = 1;
};
