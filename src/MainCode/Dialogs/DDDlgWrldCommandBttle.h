// CDDDlgWrldCommandBttle: the player chooses to fight an engagement or let it be settled; armies kept by id.
#pragma once

#include <vector>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_COMMAND_BATTLE = 8;

class CDDDlgWrldCommandBttle : public CDDDialog {
public:
    static constexpr int KIND_ENGAGEMENT = 3;

    explicit CDDDlgWrldCommandBttle(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_COMMAND_BATTLE, false)
    {
    }

    int m_nTextIndex = -1;
    int m_nPlayerClanId = -1;
    // The two sides as the engagement found them, by id: armies gone by the answer are passed over.
    std::vector<int> m_AttackerIds;
    std::vector<int> m_DefenderIds;
    int m_nCastleId = -1;
    int m_nDefenderLeaderId = -1;
    int m_nKind = KIND_ENGAGEMENT;
    // The army whose step met the enemy, and the army the player leads into the battle (-1: none).
    int m_nArmyId = -1;
    int m_nChosenArmyId = -1;
    // The answer: fight the battle on the field rather than let it be settled.
    bool m_bFight = false;
};
