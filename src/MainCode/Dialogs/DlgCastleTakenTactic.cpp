// CDlgCastleTakenTactic: the surrender message by the castle and the performer's talk.
#include "MainCode/Dialogs/DlgCastleTakenTactic.h"

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Persons/Person.h"

// Hands this report's two text keys to the builder shared with the tactic question, and keeps the
// ids of the castle and the performer, or -1 for a null pointer.
CDlgCastleTakenTactic::CDlgCastleTakenTactic(CCastle* pCastle, CPerson* pPerformer)
    : CDlgLeftClickReport(BACKGROUND, DIALOG_ID_CASTLE_TAKEN_TACTIC), m_nCastleId(pCastle ? pCastle->m_nId : -1),
      m_nPersonId(pPerformer ? pPerformer->m_nId : -1)
{
    DLG_BuildAbilityQuestion(*this, m_ShownKeys, pCastle, pPerformer, KEY_SURRENDER, KEY_PERFORMER_TALK);
}
