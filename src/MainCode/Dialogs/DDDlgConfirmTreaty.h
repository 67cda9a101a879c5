// CDDDlgConfirmTreaty: a computer clan's treaty offer to the player: the fields the world map sets.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_CONFIRM_TREATY = 2;

class CDDDlgConfirmTreaty : public CDDDialog {
public:
    explicit CDDDlgConfirmTreaty(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CONFIRM_TREATY, false)
    {
    }

    int m_nOfferingClanId = -1;
    int m_nPlayerClanId = -1;
    int m_nPrimeMinisterId = -1;
    int m_nSpare = 0;
    std::string m_strMessageKey;
    // The answer: the treaty accepted.
    uint8_t m_bAnswerYes = 0;
};
