// CDlgNonVendorVisitor: a visitor asks to serve the player's clan; a yes lets him in.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_VISITOR = 49;

class CDlgNonVendorVisitor : public CDDDialog {
public:
    explicit CDlgNonVendorVisitor(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_VISITOR, false)
    {
    }

    int m_nVisitorId = -1;
    int m_nGold = -1;
    // The answer: let the visitor in.
    uint8_t m_bAnswerYes = 0;
};
