// CDlgNonVendorVisitor: a visitor asks to serve the player's clan: his portrait and his question in a talk
// bubble, the gold the alchemist asks for, and the player's gold when given. OK or Y lets him in.
#pragma once

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CPerson;

constexpr int DIALOG_ID_VISITOR = 49;

class CDlgNonVendorVisitor : public CDDDlgConfirm {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndGuestConversation.bmp";
    static constexpr const char* BUBBLE = "images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp";
    static constexpr const char* KEY_NINJA = "LOCALTEXT_VRS_VISITORDLG_BASICQUESTION_NINJA";
    static constexpr const char* KEY_GOLD_REQUESTED = "LOCALTEXT_GOLD_REQUESTED";
    static constexpr const char* KEY_PLAYERS_GOLD = "LOCALTEXT_VRS_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD";
    static constexpr int NINJA = 0x2000;
    static constexpr int ALCHEMIST = 64;

    // The player's gold, -1 for none shown. A visitor that is no ninja asks nothing (no question line).
    explicit CDlgNonVendorVisitor(CPerson* pVisitor = nullptr, int nGold = -1);

    int m_nVisitorId = -1;
    int m_nGold = -1;
    CDlgShownKeys m_ShownKeys;
};
