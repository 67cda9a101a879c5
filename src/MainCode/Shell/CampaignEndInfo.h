// CCampaignEndInfo: what the world map hands to the campaign end: why and how the campaign ended, and
// the campaign itself.
#pragma once

#include <cstdint>
#include <memory>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Campaign/CampaignData.h"

class CCampaignEndInfo : public CRecordBase {
public:
    // 1 when the campaign was ended from the personnel dialog; kept, not read.
    uint8_t m_nReason = 0;
    // The player's clan has won and no deceased ruler is pending.
    uint8_t m_bVictory = 0;
    std::unique_ptr<CCampaignData> m_pCampaign;
};
