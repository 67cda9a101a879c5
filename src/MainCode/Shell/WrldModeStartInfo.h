// CWrldModeStartInfo: what a mode hands to the world map: how it starts and the campaign it plays.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Campaign/CampaignData.h"

// The world map continues a campaign handed over whole (after a successor took the throne).
constexpr int WRLD_START_CONTINUE = 4;

class CWrldModeStartInfo : public CRecordBase {
public:
    int m_nStartKind = -1;
    int m_nCampaignId = -1;
    // The campaign file's id when the campaign is read from a file.
    int m_nFileId = -1;
    // The record owns the campaigns it carries (one when continuing).
    std::vector<std::unique_ptr<CCampaignData>> m_Campaigns;
};
