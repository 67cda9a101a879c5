// CDlgComingOfAge: the coming-of-age notice with the person's portrait and the text chosen for him.
#include "MainCode/Dialogs/DlgComingOfAge.h"

#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

namespace {
const CPt2i NOTICE_POS(213, 171);
const CPt2i DLG_COMING_OF_AGE_PORTRAIT_POS(50, 70);
const CPt2i TEXT_POS(50, 20);
} // namespace

CDlgComingOfAge::CDlgComingOfAge(CPerson* pPerson)
    : CDDDlgClickableImage(BACKGROUND, NOTICE_POS, DLG_COMING_OF_AGE_PORTRAIT_POS, pPerson, pPerson ? ChooseKey(*pPerson) : KEY_GENERIC,
                           TEXT_POS)
{
    m_pPerson = nullptr;
    if (!pPerson) return;
    m_nPersonId = pPerson->m_nId;
    m_pszKey = ChooseKey(*pPerson);
}

const char* CDlgComingOfAge::ChooseKey(const CPerson& person)
{
    const CNation* pClan = person.GetNation();
    const int nRulerId = pClan && pClan->m_pRuler ? pClan->m_pRuler->m_nId : -1;
    if (nRulerId == -1 || !person.IsChildOf(nRulerId)) return KEY_GENERIC;
    return person.m_bMale ? KEY_SON : KEY_DAUGHTER;
}
