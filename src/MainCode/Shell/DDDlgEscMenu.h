// CDDDlgEscMenu: the escape menu's state and per-frame step: the panel's slide and the pending choice.
#pragma once

#include "Engine/DDDialog.h"
#include "Math/Pt2i.h"

class CDDMode;

class CDDDlgEscMenu : public CDDDialog {
public:
    // Pending choices, carried out once the panel is up.
    static constexpr int CHOICE_NONE = -1;
    static constexpr int CHOICE_SAVE = 0;
    static constexpr int CHOICE_OPTIONS = 2;
    static constexpr int CHOICE_MAIN_MENU = 4;
    static constexpr int CHOICE_CLOSE = 5;

    CDDDlgEscMenu(bool bSavingAllowed, CDDMode* pOwnerMode);

    void SpecificAction() override;
    virtual void UpdateAnimation() = 0;

    bool IsMainMenuRequested() const { return m_bMainMenuRequested; }
    bool IsSavingAllowed() const { return m_bSavingAllowed; }
    bool IsSlidingIn() const { return m_bSlidingIn; }
    int GetPendingChoice() const { return m_nPendingChoice; }

protected:
    void StartSlideUp(int nChoice);

    bool m_bMainMenuRequested = false;
    bool m_bArrivalSoundPlayed = false;
    uint32_t m_nAnimationStart = 0;
    bool m_bSlidingIn = true;
    int m_nPendingChoice = CHOICE_NONE;
    // The world-map mode when opened there, else null; the save dialog saves through it.
    CDDMode* m_pOwnerMode;
    bool m_bSavingAllowed;
    CPt2i m_panelPos;
    // The first item relative to the panel; the items are 80 pixels apart.
    CPt2i m_itemOffset;
};
