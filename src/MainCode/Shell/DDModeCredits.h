// CDDModeCredits: mode 10, the credits picture with its music until a key or click returns to the menu.
#pragma once

#include "MainCode/Shell/DDMode.h"

class CDDModeCredits : public CDDMode {
public:
    static constexpr int SOUND_ID = 19;
    static constexpr int FILEID_BACKGROUND = 221;

    // Takes no payload: the previous mode's record is deleted.
    explicit CDDModeCredits(std::unique_ptr<CModeTransition> pPrevious);
    // Stops the music and deletes the scene.
    ~CDDModeCredits() override;

    HRESULT Init() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    void Release() override;
};
