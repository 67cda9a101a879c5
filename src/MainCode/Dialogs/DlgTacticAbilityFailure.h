// CDlgTacticAbilityFailure: a person's tactic ability failed: the message, his portrait and clan flag, and the
// line of the first result flag set of 2 (he died), 4 (soldiers lost) and 8 (army delayed). A left click
// closes it.
#pragma once

#include "MainCode/Dialogs/EventBoxKit.h"

class CPerson;

constexpr int DIALOG_ID_TACTIC_ABILITY_FAILURE = 67;

class CDlgTacticAbilityFailure : public CDlgLeftClickReport {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
    static constexpr const char* KEY_MESSAGE = "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_MAIN_MSG";
    static constexpr int RESULT_DEATH = 2;
    static constexpr int RESULT_LOST_SOLDIERS = 4;
    static constexpr int RESULT_ARMY_DELAYED = 8;
    static constexpr int RESULT_TEXT_ID = 1;

    CDlgTacticAbilityFailure(CPerson* pPerformer, int nResultFlags);

    // The line of the first flag set of 2, 4 and 8; null for none.
    static const char* ResultKey(int nResultFlags);

    int m_nPersonId = -1;
    int m_nResultFlags = 0;
};
