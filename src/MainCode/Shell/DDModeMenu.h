// CDDModeMenu: the main menu's behaviour: the sliding panel, hover and click handling, the version and
// legal-notice texts, the repair of the database formations and the hand-over to the campaign menu.
#pragma once

#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/MenuChoiceInfo.h"

class CFormationSet;
class CTextBlock;

class CDDModeMenu : public CDDMode {
public:
    // Sprite ids: the four items 0 to 3 and the panel.
    static constexpr int ITEM_COUNT = 4;
    static constexpr int NO_ITEM = 4;
    static constexpr int PANEL_ID = 5;
    static constexpr int HOME_X = 0;
    static constexpr int PANEL_Y = 12;
    static constexpr int ITEM_OFFSET_X = 112;
    static constexpr int SLIDE_LENGTH = 800;
    // Text ids.
    static constexpr int TEXT_EMPTY = 10;
    static constexpr int TEXT_LEGAL_NOTICE = 11;
    static constexpr int TEXT_VERSION = 12;
    // Pending choices: what happens once the panel has left.
    static constexpr int CHOICE_NONE = -1;
    static constexpr int CHOICE_NEW_CAMPAIGN = 0;
    static constexpr int CHOICE_OPTIONS = 2;
    static constexpr int CHOICE_CREDITS = 4;
    static constexpr int CHOICE_EXIT = 6;
    static constexpr int CHOICE_NETWORK = 7;
    static constexpr int SOUND_HOVER = 17;
    static constexpr int SOUND_ARRIVAL = 15;
    static constexpr int FILEID_FORMATIONS = 3727;

    // Takes no payload: the previous mode's record is deleted.
    explicit CDDModeMenu(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeMenu() override;

    bool SetNextMode(int nNextMode) override;
    HRESULT SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    void OnEscMenuClosed(CDDDialog* pEscMenu) override;
    void Release() override;
    // Reads the database formation file, repairs it and writes it back only when the read succeeded
    // and something changed.
    virtual void RepairFormationSet();
    // The per-frame panel step.
    virtual void ProcessMenuChoice() = 0;

    // Gives every army formation's slot that names a division formation the set lacks the values of
    // its slot 0; true when any value changed.
    static bool RepairArmyFormations(CFormationSet& set);

    bool IsPanelComingIn() const { return m_bPanelComingIn; }
    int GetChoice() const { return m_nChoice; }
    int GetHoveredItem() const { return m_nHoveredItem; }
    bool WasSlideSoundPlayed() const { return m_bSlideSoundPlayed; }
    int GetMenuChoiceKind() const { return m_menuChoice.m_nKind; }

protected:
    void ShowVersionAndLegalNotice();
    // The panel comes back from the left, the pending choice dropped.
    void StartSlideIn();
    void StartSlideOut(int nChoice);

    bool m_bPanelComingIn = true;
    int m_nChoice = CHOICE_NONE;
    uint32_t m_nSlideStart = 0;
    bool m_bSlideSoundPlayed = false;
    int m_nHoveredItem = NO_ITEM;
    bool m_bCtrlDown = false;
    bool m_bShiftDown = false;
    CMenuChoiceInfo m_menuChoice;
};
