// CDlgMarriageProposal: a computer clan's marriage proposal to the player: the fields the world map sets.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_MARRIAGE_PROPOSAL = 112;

class CDlgMarriageProposal : public CDDDialog {
public:
    explicit CDlgMarriageProposal(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_MARRIAGE_PROPOSAL, false)
    {
    }

    int m_nManId = -1;
    int m_nWomanId = -1;
};
