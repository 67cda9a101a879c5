// CDlgConfirmDevAbility: a person asks to use his development ability on a castle, for a cost.
#pragma once

#include "MainCode/Dialogs/DlgAbilityQuestion.h"

class CCastle;
class CPerson;

constexpr int DIALOG_ID_CONFIRM_DEV_ABILITY = 62;

class CDlgConfirmDevAbility : public CDlgAbilityQuestion {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp";
    static constexpr const char* KEY_RULER = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_RULER";
    static constexpr const char* KEY_NON_RULER = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_NON_RULER";

    explicit CDlgConfirmDevAbility(CCastle* pCastle = nullptr, CPerson* pPerformer = nullptr, int nCost = 0,
                                   int nGold = 0);

    // The ruler's question for a performer in charge of his clan (job flag 16).
    static const char* SpokenKey(const CPerson* pPerformer);

    int m_nCastleId = -1;
    int m_nPersonId = -1;
    int m_nCost = 0;
    int m_nGold = 0;
};
