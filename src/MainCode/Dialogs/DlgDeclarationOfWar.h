// CDlgDeclarationOfWar: the message that a clan declared war, made from the relation event.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_DECLARATION_OF_WAR = 109;

class CDlgDeclarationOfWar : public CDDDialog {
public:
    explicit CDlgDeclarationOfWar(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_DECLARATION_OF_WAR, false)
    {
    }

    int m_nDeclaringClanId = -1;
    int m_nTargetClanId = -1;
    int m_nReason = 0;
};
