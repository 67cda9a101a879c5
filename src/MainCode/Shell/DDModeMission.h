// CDDModeMission: the mission briefing's behaviour: the hand-over in from the campaign menu and out to
// the engagement briefing or back.
#pragma once

#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/MissionChoiceInfo.h"

class CBriefingStartInfo;

class CDDModeMission : public CDDMode {
public:
    static constexpr int CHOICE_NONE = -1;
    static constexpr int CHOICE_RETURN = 0;
    static constexpr int CHOICE_ENGAGEMENT = 3;
    static constexpr const char* MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";

    explicit CDDModeMission(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeMission() override;

    bool SetNextMode(int nNextMode) override;
    HRESULT SpecificAction() override;
    void Release() override;
    virtual void AnimatePanel() = 0;

    const CMissionChoiceInfo& GetMissionChoice() const { return m_missionChoice; }
    int GetChoice() const { return m_nChoice; }
    bool IsPanelComingIn() const { return m_bPanelComingIn; }

protected:
    // The engagement briefing's hand-over; null (logged) when no starting campaign can be had.
    std::unique_ptr<CBriefingStartInfo> MakeBriefingStart();

    uint32_t m_nSlideStart = 0;
    bool m_bPanelComingIn = false;
    CMissionChoiceInfo m_missionChoice;
    int m_nChoice = CHOICE_NONE;
    bool m_bSlideSoundPlayed = false;
};
