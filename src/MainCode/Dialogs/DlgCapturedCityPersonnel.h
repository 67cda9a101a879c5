// CDlgCapturedCityPersonnel: what to do with the people of a city the player's army took.
#pragma once

#include "Engine/DDDialog.h"
#include "Math/IntList.h"

constexpr int DIALOG_ID_CAPTURED_CITY_PERSONNEL = 104;

class CDlgCapturedCityPersonnel : public CDDDialog {
public:
    explicit CDlgCapturedCityPersonnel(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CAPTURED_CITY_PERSONNEL, false)
    {
    }

    int m_nLeaderId = -1;
    int m_nCastleId = -1;
    CIntList m_Options;
};
