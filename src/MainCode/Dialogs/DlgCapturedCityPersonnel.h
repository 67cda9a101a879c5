// CDlgCapturedCityPersonnel: what to do with the people of a city the player's army took.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"
#include "Math/IntList.h"

constexpr int DIALOG_ID_CAPTURED_CITY_PERSONNEL = 53;

class CDlgCapturedCityPersonnel : public CDDDialog {
public:
    explicit CDlgCapturedCityPersonnel(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CAPTURED_CITY_PERSONNEL, false)
    {
    }

    int m_nLeaderId = -1;
    int m_nCastleId = -1;
    CIntList m_Options;
    // The answer: the option chosen (1 to 3), valid when answered.
    uint8_t m_bAnswered = 0;
    int m_nChosenOption = -1;
};
