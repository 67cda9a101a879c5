// CBriefingStartInfo: what the mission briefing hands to the engagement briefing: the starting
// campaign, whose campaign-number field chooses the opening battle's clans and map.
#pragma once

#include <memory>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Campaign/CampaignData.h"

class CBattlefield;

class CBriefingStartInfo : public CRecordBase {
public:
    // Takes the other record's campaign and copies the rest.
    void CopyFrom(CBriefingStartInfo& other)
    {
        m_pCampaign = std::move(other.m_pCampaign);
        m_nValue = other.m_nValue;
        m_pBattlefield = other.m_pBattlefield;
    }

    std::unique_ptr<CCampaignData> m_pCampaign;
    int m_nValue = -1;
    // The battlefield the engagement briefing built; the engagement record owns it.
    CBattlefield* m_pBattlefield = nullptr;
};
