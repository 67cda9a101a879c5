// CDDModeExit: mode 14, the farewell picture with its sound until a key or click ends the program.
#pragma once

#include "MainCode/Shell/DDMode.h"

class CDDModeExit : public CDDMode {
public:
    static constexpr int SOUND_ID = 18;

    // Takes no payload: the previous mode's record is deleted.
    explicit CDDModeExit(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeExit() override;

    HRESULT Init() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    void Release() override;
};
