// CBriefingStartInfo: what the mission briefing hands to the engagement briefing: the starting campaign.
#pragma once

#include <memory>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Campaign/CampaignData.h"

class CBriefingStartInfo : public CRecordBase {
public:
    std::unique_ptr<CCampaignData> m_pCampaign;
    // Which starting campaign, 1 to 3; it chooses the opening battle's clans and map.
    int m_nCampaignNumber = 1;
};
