// CDlgConfirmTacticAbility: a person asks to use his tactic ability on a castle, which may surrender.
#pragma once

#include "MainCode/Dialogs/DlgAbilityQuestion.h"

class CCastle;
class CPerson;

constexpr int DIALOG_ID_CONFIRM_TACTIC_ABILITY = 61;

class CDlgConfirmTacticAbility : public CDlgAbilityQuestion {
public:
    // Shows the castle's flag and name and the performer's portrait, talk and flag (what is given).
    explicit CDlgConfirmTacticAbility(CCastle* pCastle = nullptr, CPerson* pPerformer = nullptr);

    int m_nCastleId = -1;
    int m_nPersonId = -1;
};

// The target castle with its clan's flag, the performer's portrait and his spoken question under his clan's
// flag: the layout the tactic and development questions share.
void DLG_BuildAbilityQuestion(CDDDialog& box, CDlgShownKeys& keys, CCastle* pCastle, CPerson* pPerformer,
                              const char* pszTargetKey, const char* pszSpokenKey);
