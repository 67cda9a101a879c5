// CDlgConfirmTacticAbility: the question whether a commander tries to take a castle by a ruse.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_CONFIRM_TACTIC_ABILITY = 61;

class CDlgConfirmTacticAbility : public CDDDialog {
public:
    explicit CDlgConfirmTacticAbility(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CONFIRM_TACTIC_ABILITY, false)
    {
    }

    int m_nCastleId = -1;
    int m_nPersonId = -1;
    // The answer: try the ruse.
    uint8_t m_bAnswerYes = 0;
};
