// CDlgPlunderQuestion: whether an unfed army of the player's may plunder: the fields the world map sets (the key's
// text index, and the leader's id in the event category).
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_PLUNDER_QUESTION = 46;

class CDlgPlunderQuestion : public CDDDialog {
public:
    explicit CDlgPlunderQuestion(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_PLUNDER_QUESTION, false)
    {
    }

    // The answer: execute the marshal.
    uint8_t m_bAnswerYes = 0;
};
