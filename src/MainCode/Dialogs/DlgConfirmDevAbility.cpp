// CDlgConfirmDevAbility: the castle, the performer's question, the cost and the player's gold.
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Persons/Person.h"

namespace {

// Puts the question of a development ability in a box: the buttons, the castle and performer from
// the shared builder, then a line for the cost and one for the gold. Both amounts come from the
// caller and are only stored and shown here, not compared.
constexpr int DEV_JOB_IN_CHARGE = 16;

} // namespace

// The job is tested as a set of flags: 17 contains flag 16 and gives the ruler's key, 8 does not.
// A null performer gets the other key.
const char* CDlgConfirmDevAbility::SpokenKey(const CPerson* pPerformer)
{
    return pPerformer && (pPerformer->m_nJob & DEV_JOB_IN_CHARGE) ? KEY_RULER : KEY_NON_RULER;
}

CDlgConfirmDevAbility::CDlgConfirmDevAbility(CCastle* pCastle, CPerson* pPerformer, int nCost, int nGold)
    : CDlgAbilityQuestion(BACKGROUND, DIALOG_ID_CONFIRM_DEV_ABILITY, 12, 11),
      m_nCastleId(pCastle ? pCastle->m_nId : -1), m_nPersonId(pPerformer ? pPerformer->m_nId : -1), m_nCost(nCost),
      m_nGold(nGold)
{
    AddButtons(OK_PICTURE, CANCEL_PICTURE, CPt2i(453, 308), CPt2i(533, 308));
    DLG_BuildAbilityQuestion(*this, m_ShownKeys, pCastle, pPerformer,
                             "LOCALTEXT_VRS_DLGCONFIRMDEVABILITY_TARGET_CASTLE", SpokenKey(pPerformer));
    // Labels start at x 50 and numbers at a fixed x 209, so the two numbers line up whatever the
    // labels' widths.
    DLG_NewKeyText(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL", CPt2i(50, 90));
    DLG_NewNumberText(*this, 4, m_nCost, 28, CPt2i(209, 90));
    DLG_NewKeyText(*this, m_ShownKeys, 5, "LOCALTEXT_VRS_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD", CPt2i(50, 110));
    DLG_NewNumberText(*this, 6, m_nGold, 28, CPt2i(209, 110));
}
