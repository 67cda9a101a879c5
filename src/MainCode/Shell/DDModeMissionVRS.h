// CDDModeMissionVRS: the mission briefing's screen: the campaign's background, the dropping panel with
// its description, OK and return.
#pragma once

#include "MainCode/Shell/DDModeMission.h"

// Declares the briefing screen whose panel slides vertically. The background, the description and
// the reactions to OK and return are virtual, so a derived screen can replace each without
// touching the animation.
class CDDModeMissionVRS : public CDDModeMission {
public:
    static constexpr int OK_BUTTON_ID = 1;
    static constexpr int RETURN_BUTTON_ID = 2;
    static constexpr int PANEL_ID = 4;
    // Serves as both distance and duration: the panel drops 1000 pixels in 1000 ticks of Now().
    static constexpr int SLIDE_LENGTH = 1000;
    static constexpr int SOUND_ARRIVAL = 15;
    static constexpr int SOUND_GAME_START = 16;

    explicit CDDModeMissionVRS(std::unique_ptr<CModeTransition> pPrevious);

    HRESULT Init() override;
    void AnimatePanel() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    virtual const char* GetBackgroundPath() const;
    virtual const char* GetDescriptionKey() const;
    virtual void OnOk();
    virtual void OnReturn();
};
