// CDlgCapitalMoved: a clan lost its capital and moved it: the conquered clan, the old and the new capital and
// the conquering clan, each clan with its banner. A click closes it.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CCastle;
class CNation;

constexpr int DIALOG_ID_CAPITAL_MOVED = 45;

class CDlgCapitalMoved : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgRetreatArmy_bkgnd.bmp";
    static constexpr const char* KEY_PLAYER = "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_MSG_PLAYER";
    static constexpr const char* KEY_OTHER = "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_MSG";

    // The conquering clan may be gone (no name, no banner).
    CDlgCapitalMoved(const CCastle& oldCapital, const CCastle& newCapital, const CNation& conquered,
                     const CNation* pConquering);

    // The player's message when the conquered clan is the player's in its own campaign.
    static const char* MessageKey(const CNation& conquered);

    int m_nTakenCastleId = -1;
    int m_nNewCapitalId = -1;
    int m_nLostClanId = -1;
    int m_nWinnerClanId = -1;
    CDlgShownKeys m_ShownKeys;
};
