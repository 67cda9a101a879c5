// CDDModeCMenu: the campaign menu's behaviour: the three popups' choice, their leaving, the escape
// menu and the hand-over to the mission briefing.
#pragma once

#include "MainCode/Shell/DDMode.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"

class CDDCmb;
class CMissionChoiceInfo;

class CDDModeCMenu : public CDDMode {
public:
    static constexpr int POPUP_COUNT = 3;
    static constexpr int RETURN_BUTTON_ID = 0;
    // Popup i is sprite i + 1, its OK button sprite i + 5, its title text i.
    static constexpr int FIRST_POPUP_ID = 1;
    static constexpr int FIRST_OK_ID = 5;
    static constexpr int LEAVE_DELAY = 700;
    static constexpr int SOUND_ARRIVAL = 15;
    // What happens once the popups have left.
    static constexpr int RESULT_NONE = -1;
    static constexpr int RESULT_MAIN_MENU = 0;
    static constexpr int RESULT_MISSION = 1;
    static constexpr int RESULT_ESC_MENU = 2;
    // The clan of each popup when playing as a clan.
    static constexpr int POPUP_CLANS[POPUP_COUNT] = {12, 9, 22};

    explicit CDDModeCMenu(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeCMenu() override;

    bool SetNextMode(int nNextMode) override;
    HRESULT SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    void OnEscMenuClosed(CDDDialog* pEscMenu) override;
    void Release() override;
    virtual void AnimatePopups() = 0;

    // The start list of a starting campaign (1 to 3; any other number gives the first).
    static const char* GetStartListPath(int nCampaignNumber);

    const CCampaignChoiceInfo& GetCampaignChoice() const { return m_campaignChoice; }
    int GetChosenClan() const { return m_nChosenClan; }
    int GetResult() const { return m_nResult; }
    bool ArePopupsComingIn() const { return m_bPopupsComingIn; }

protected:
    void StartClosing();
    void StartComingIn();
    // The hand-over for the mission briefing; null (logged) when the starting campaign cannot be read.
    std::unique_ptr<CMissionChoiceInfo> MakeMissionChoice();

    CDDCmb* m_pReturnButton = nullptr;
    uint32_t m_nSlideStart = 0;
    int m_PopupDelay[POPUP_COUNT] = {1000, 2000, 3000};
    bool m_bPopupsComingIn = true;
    int m_nResult = RESULT_NONE;
    bool m_SlideSoundPlayed[POPUP_COUNT] = {};
    CCampaignChoiceInfo m_campaignChoice;
    int m_nChosenClan = -1;
};
