// CDlgPlunderQuestion: the marshal's portrait left, the question beside it, OK and Cancel at the bottom right.
#include "MainCode/Dialogs/DlgPlunderQuestion.h"

#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"

const CPt2i CDlgPlunderQuestion::PORTRAIT_AT(57, 40);
const CPt2i CDlgPlunderQuestion::TEXT_AT(163, 40);
const CPt2i CDlgPlunderQuestion::OK_AT(453, 308);
const CPt2i CDlgPlunderQuestion::CANCEL_AT(533, 308);

CDlgPlunderQuestion::CDlgPlunderQuestion(CPerson* pMarshal)
    : CDDDlgConfirmPerson(pMarshal, CPt2i(213, 171), PORTRAIT_AT, FILE_GetFileName(BACKGROUND_FILE_ID).c_str(),
                          TEXT_AT, OK_AT, CANCEL_AT, QUESTION_KEY, pMarshal ? pMarshal->m_nId : -1, true)
{
    m_nEventCategory = pMarshal ? pMarshal->m_nId : -1;
}
