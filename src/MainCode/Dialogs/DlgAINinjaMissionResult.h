// CDlgAINinjaMissionResult: the result of a computer ninja mission against the player's clan.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_AI_NINJA_MISSION_RESULT = 113;

class CDlgAINinjaMissionResult : public CDDDialog {
public:
    explicit CDlgAINinjaMissionResult(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_AI_NINJA_MISSION_RESULT, false)
    {
    }

    int m_nMissionType = 0;
    int m_nNinjaId = -1;
    int m_nTargetId = -1;
};
