// CDDDlgBattleReport: the outcome of a battle settled by formula, told from the player's side; armies kept by id.
#pragma once

#include <string>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_BATTLE_REPORT = 11;

class CDDDlgBattleReport : public CDDDialog {
public:
    explicit CDDDlgBattleReport(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_BATTLE_REPORT, false)
    {
    }

    // The armies by id: those gone when the report closes are passed over.
    std::vector<int> m_PlayerArmyIds;
    std::vector<int> m_EnemyArmyIds;
    CUIntMap m_TroopsLost;   // army id -> troops lost
    bool m_bPlayerWon = false;
    bool m_bPlayerAttacked = false;
    int m_nCastleId = -1;
    int m_nDefenderLeaderId = -1;
    int m_nPlayerFirstArmyId = -1;
    double m_dPlayerLoss = 0.0;
    double m_dEnemyLoss = 0.0;
    // Starting and remaining strengths of the player's side and the enemy, in soldiers of a middling leader.
    int m_anFigures[4] = {};
    int m_nBackgroundFileId = -1;
    std::string m_strBackground;
};
