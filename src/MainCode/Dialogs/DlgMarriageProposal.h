// CDlgMarriageProposal: a computer clan's marriage proposal to the player: the fields the world map sets.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_MARRIAGE_PROPOSAL = 2;

class CDlgMarriageProposal : public CDDDialog {
public:
    explicit CDlgMarriageProposal(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_MARRIAGE_PROPOSAL, false)
    {
    }

    int m_nManId = -1;
    int m_nWomanId = -1;
    // The answer: the marriage accepted.
    uint8_t m_bAnswerYes = 0;
};
