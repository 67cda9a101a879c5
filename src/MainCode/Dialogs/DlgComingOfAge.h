// CDlgComingOfAge: a person of the player's clan came of age: the heading for a son or daughter of the clan's
// person in charge or another person, his name, the city of his castle and his battle portrait. A click
// closes it.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CPerson;

class CDlgComingOfAge : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndGuestComing.bmp";
    static constexpr const char* KEY_SON = "LOCALTEXT_VRS_COMINGOFAGEDLG_SON";
    static constexpr const char* KEY_DAUGHTER = "LOCALTEXT_VRS_COMINGOFAGEDLG_DAUGHTER";
    static constexpr const char* KEY_GENERIC = "LOCALTEXT_VRS_COMINGOFAGEDLG_GENERIC";
    static constexpr const char* KEY_NAME_TITLE = "LOCALTEXT_VRS_COMINGOFAGEDLG_PERSONNAME_TITLE";
    static constexpr const char* KEY_NAME_CITY_TITLE = "LOCALTEXT_VRS_COMINGOFAGEDLG_PERSONNAME_CITY_TITLE";

    // The person is not kept: only his id and the key of the heading chosen for him.
    explicit CDlgComingOfAge(CPerson* pPerson);

    // The son's or daughter's heading when his father or else his mother is his clan's person in charge, the
    // general one otherwise (also for a clan without one).
    static const char* ChooseKey(const CPerson& person);

    int m_nPersonId = -1;
    const char* m_pszKey = KEY_GENERIC;
    CDlgShownKeys m_ShownKeys;
};
