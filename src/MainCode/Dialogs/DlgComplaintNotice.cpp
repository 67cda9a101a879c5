// CDlgComplaintNotice: the clickable box with the person's portrait and his complaint.
#include "MainCode/Dialogs/DlgComplaintNotice.h"

#include "MainCode/Persons/Person.h"

CDlgComplaintNotice::CDlgComplaintNotice(const CPt2i& pos, CPerson* pPerson, int nTextIndex, CDDMode* pOwner)
    : CDDDlgClickableImage(BACKGROUND_FILE_ID, pos, CPt2i(30, 50), pPerson, nTextIndex, CPt2i(165, 50)),
      m_nPersonId(pPerson ? pPerson->m_nId : -1), m_pOwner(pOwner)
{
    SetDialogID(DIALOG_ID_COMPLAINT_NOTICE);
    m_pPerson = nullptr;
}
