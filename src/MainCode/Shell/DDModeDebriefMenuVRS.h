// CDDModeDebriefMenuVRS: the engagement briefing of this game: the player's clan against one other
// clan, one army raised at each capital, on a map chosen by the starting campaign. It has no screen:
// the engagement is built as the mode is made and the deployment mode follows on the next frame.
#pragma once

#include "MainCode/Shell/DDModeDebriefMenu.h"

class CCampaignData;
class CCastle;
class CWorldArmy;

class CDDModeDebriefMenuVRS : public CDDModeDebriefMenu {
public:
    using SecondsFunction = int (*)();

    static constexpr int NO_CLAN = -1;
    static constexpr int CLAN_COUNT = 24;
    static constexpr int STORE_CAP = 9999;
    static constexpr int MAX_ARMY_STORE_KINDS = 5;

    explicit CDDModeDebriefMenuVRS(std::unique_ptr<CModeTransition> pPrevious);

    HRESULT Init() override { return S_OK; }
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;

    std::unique_ptr<CEngagementData> HandleEngagementData() override;
    const char* GetTerrainName(int nCampaignNumber) override;
    // The enemy is drawn once per engagement and kept, so the clan whose capital is prepared is the
    // clan whose army is raised.
    int PickEnemyClan(int nCampaignNumber) override;
    int PickSideZeroClan(int nCampaignNumber) override;

    static int GetPlayerClan(int nCampaignNumber);
    bool IsPlayerFirst() const { return m_bPlayerFirst; }

    // The seconds of the local time (0-59) that seed the map draw; the platform clock by default,
    // replaced by tests.
    static void SetSecondsFunction(SecondsFunction pfnSeconds);

private:
    // False (logged) when either clan or capital is missing.
    bool PrepareCapitals(CCampaignData& campaign, int nCampaignNumber);
    // The army raised at the clan's capital and led by its ruler; null (logged) when there is none.
    CWorldArmy* RaiseClanArmy(CCampaignData& campaign, int nClanId);

    static SecondsFunction s_pfnSeconds;

    bool m_bPlayerFirst = false;
    int m_nEnemyClan = NO_CLAN;
};
