// CDlgConfirmDevAbility: the question whether a governor develops his castle at a cost: the fields the world map sets.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_CONFIRM_DEV_ABILITY = 62;

class CDlgConfirmDevAbility : public CDDDialog {
public:
    explicit CDlgConfirmDevAbility(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CONFIRM_DEV_ABILITY, false)
    {
    }

    int m_nCastleId = -1;
    int m_nPersonId = -1;
    int m_nCost = 0;
    int m_nGold = 0;
    // The answer: develop the castle at the cost.
    uint8_t m_bAnswerYes = 0;
};
