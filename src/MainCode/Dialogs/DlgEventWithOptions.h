// CDlgEventWithOptions: the box of an event of the event database, answered with one of its options: the fields
// the world map reads.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_EVENT_WITH_OPTIONS = 14;

class CDlgEventWithOptions : public CDDDialog {
public:
    explicit CDlgEventWithOptions(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_EVENT_WITH_OPTIONS, false)
    {
    }

    // The answer: the option chosen (1 to 3), valid when answered.
    uint8_t m_bAnswered = 0;
    int m_nChosenOption = -1;
};
