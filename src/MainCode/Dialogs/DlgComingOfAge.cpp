// CDlgComingOfAge: the heading, the person's name and city beside his battle portrait.
#include "MainCode/Dialogs/DlgComingOfAge.h"

#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"

namespace {

// Fills the box for a person who has come of age, from the heading down to the portrait. The
// heading's key is chosen from his parents before the text is created, since the text is made from
// m_pszKey at once.
const CPt2i COMING_OF_AGE_POS(213, 171);
const CPt2i COMING_OF_AGE_PORTRAIT_POS(50, 70);
constexpr int COMING_OF_AGE_PORTRAIT_ID = 9;
constexpr int COMING_OF_AGE_ICON_BASE = 10;
constexpr int COMING_OF_AGE_TITLE_X = 180;

} // namespace

CDlgComingOfAge::CDlgComingOfAge(CPerson* pPerson) : CDDDlgClickableImage(BACKGROUND, COMING_OF_AGE_POS)
{
    if (pPerson) {
        m_nPersonId = pPerson->m_nId;
        m_pszKey = ChooseKey(*pPerson);
    }
    DLG_NewKeyText(*this, m_ShownKeys, TEXT_ID, m_pszKey, CPt2i(50, 20));
    // Without a person the box still shows the general heading, because m_pszKey starts as
    // KEY_GENERIC.
    if (!pPerson) return;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 1, KEY_NAME_TITLE, 2, DLG_PersonName(*pPerson),
                         CPt2i(COMING_OF_AGE_TITLE_X, 90));
    DLG_NewTitleAndValue(*this, m_ShownKeys, 3, KEY_NAME_CITY_TITLE, 4, DLG_CityName(pPerson->GetCastle()),
                         CPt2i(COMING_OF_AGE_TITLE_X, 120));
    GAME_NewPersonPortraitSprite(*this, *pPerson, COMING_OF_AGE_PORTRAIT_POS, COMING_OF_AGE_PORTRAIT_ID,
                                 COMING_OF_AGE_PORTRAIT_ID, COMING_OF_AGE_ICON_BASE, COMING_OF_AGE_ICON_BASE);
}

const char* CDlgComingOfAge::ChooseKey(const CPerson& person)
{
    const CNation* pClan = person.GetNation();
    // The -1 for a missing clan or ruler is tested before the parents are compared; otherwise a
    // parent id of -1 would match it and make the person a ruler's child. With ruler 7, a woman
    // whose mother is 7 gets the daughter's heading.
    const int nInCharge = pClan && pClan->m_pRuler ? pClan->m_pRuler->m_nId : -1;
    if (nInCharge == -1 || (person.m_nFatherId != nInCharge && person.m_nMotherId != nInCharge)) return KEY_GENERIC;
    return person.m_bMale ? KEY_SON : KEY_DAUGHTER;
}
