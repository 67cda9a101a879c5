// CDlgConfirmNationJoinPlayer: a clan's offer to join the player's clan: the fields the world map sets.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_CONFIRM_NATION_JOIN_PLAYER = 2;

class CDlgConfirmNationJoinPlayer : public CDDDialog {
public:
    explicit CDlgConfirmNationJoinPlayer(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CONFIRM_NATION_JOIN_PLAYER, false)
    {
    }

    // The offering clan, and the text key and its text index the offer shows.
    int m_nClanId = -1;
    const char* m_pszKey = "";
    int m_nTextIndex = -1;
    // The answer: the clan is taken in.
    uint8_t m_bAnswerYes = 0;
};
