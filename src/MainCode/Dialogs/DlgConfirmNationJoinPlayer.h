// CDlgConfirmNationJoinPlayer: a clan offers to join the player's clan (in surrender or peacefully): the
// question above the clan's banner and name. OK or Y takes it in; Cancel or N refuses.
#pragma once

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CNation;

constexpr int DIALOG_ID_CONFIRM_NATION_JOIN_PLAYER = DIALOG_ID_CONFIRM;

class CDlgConfirmNationJoinPlayer : public CDDDlgConfirm {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgConfirmNationJoinPlayer_bkgnd.bmp";
    static constexpr int NAME_TEXT_ID = 5;

    // The question's key is kept (the owner tells the offers apart by it); its text index is the question tag.
    CDlgConfirmNationJoinPlayer(const CNation& clan, const char* pszKey);

    int m_nClanId = -1;
    const char* m_pszKey = "";
    CDlgShownKeys m_ShownKeys;
};
