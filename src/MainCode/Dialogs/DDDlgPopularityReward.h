// CDDDlgPopularityReward: the player hands out popularity rewards among the candidates: the fields the world map sets.
#pragma once

#include "Engine/DDDialog.h"
#include "Math/IntList.h"

constexpr int DIALOG_ID_POPULARITY_REWARD = 114;

class CDDDlgPopularityReward : public CDDDialog {
public:
    explicit CDDDlgPopularityReward(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_POPULARITY_REWARD, false)
    {
    }

    int m_nCount = 0;
    CIntList m_CandidateIds;
};
