// CDlgCastleTakenTactic: a castle surrendered to a person's tactic ability: the castle with its clan's flag
// and the performer speaking under his clan's flag, laid out as the tactic question without buttons. A left
// click closes it.
#pragma once

#include "MainCode/Dialogs/EventBoxKit.h"

class CCastle;
class CPerson;

constexpr int DIALOG_ID_CASTLE_TAKEN_TACTIC = 60;

class CDlgCastleTakenTactic : public CDlgLeftClickReport {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
    static constexpr const char* KEY_SURRENDER = "LOCALTEXT_VRS_DLGCASTLETAKENTACTIC_SURRENDER";
    static constexpr const char* KEY_PERFORMER_TALK = "LOCALTEXT_VRS_DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK";

    CDlgCastleTakenTactic(CCastle* pCastle, CPerson* pPerformer);

    int m_nCastleId = -1;
    int m_nPersonId = -1;
};
