// CDlgAssassinationRequest: a visitor offers to murder a ruler for the player's clan: the fields the world map reads.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_ASSASSINATION_REQUEST = 50;

class CDlgAssassinationRequest : public CDDDialog {
public:
    explicit CDlgAssassinationRequest(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_ASSASSINATION_REQUEST, false)
    {
    }

    // The would-be assassin, and the answer: send him.
    int m_nPersonId = -1;
    uint8_t m_bAnswerYes = 0;
};
