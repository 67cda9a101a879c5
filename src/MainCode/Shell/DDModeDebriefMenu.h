// CDDModeDebriefMenu: the engagement briefing's behaviour: the starting campaign handed in, and the
// switch to the deployment mode with the engagement that the game's builder makes.
#pragma once

#include <memory>
#include <string>

#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDMode.h"

class CEngagementData;

class CDDModeDebriefMenu : public CDDMode {
public:
    explicit CDDModeDebriefMenu(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeDebriefMenu() override;

    // For the deployment mode the engagement is built first and becomes the payload; when it cannot
    // be built (logged) the main menu is asked for instead, after an error box naming the reason.
    bool SetNextMode(int nNextMode) override;
    HRESULT Init() override = 0;
    void Release() override {}

    // The opening battle of the briefing's campaign; null (logged, the reason kept) when it cannot be
    // built.
    virtual std::unique_ptr<CEngagementData> HandleEngagementData() = 0;
    virtual const char* GetTerrainName(int nCampaignNumber) = 0;
    virtual int GetEngagementExtra() const { return 0; }
    virtual int PickEnemyClan(int nCampaignNumber) = 0;
    virtual int PickSideZeroClan(int nCampaignNumber) = 0;

    const CBriefingStartInfo& GetBriefing() const { return m_briefing; }

    // Why the last engagement could not be built (empty: unknown).
    const std::string& GetCannotStartReason() const { return m_cannotStartReason; }

protected:
    // Keeps the reason and gives null, for HandleEngagementData's failures.
    std::unique_ptr<CEngagementData> CannotStart(std::string reason);

    CBriefingStartInfo m_briefing;

private:
    std::string m_cannotStartReason;
};
