// CDlgComingOfAge: the notice that a person of the player's clan came of age: son, daughter or another person.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"

class CPerson;

class CDlgComingOfAge : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndGuestComing.bmp";
    static constexpr const char* KEY_SON = "LOCALTEXT_VRS_COMINGOFAGEDLG_SON";
    static constexpr const char* KEY_DAUGHTER = "LOCALTEXT_VRS_COMINGOFAGEDLG_DAUGHTER";
    static constexpr const char* KEY_GENERIC = "LOCALTEXT_VRS_COMINGOFAGEDLG_GENERIC";
    static constexpr const char* KEY_NAME_TITLE = "LOCALTEXT_VRS_COMINGOFAGEDLG_PERSONNAME_TITLE";
    static constexpr const char* KEY_NAME_CITY_TITLE = "LOCALTEXT_VRS_COMINGOFAGEDLG_PERSONNAME_CITY_TITLE";

    // The person is not kept: only his id and the key of the text chosen for him.
    explicit CDlgComingOfAge(CPerson* pPerson);

    // The son's or daughter's text for a child of his clan's ruler, the general one otherwise.
    static const char* ChooseKey(const CPerson& person);

    int m_nPersonId = -1;
    const char* m_pszKey = KEY_GENERIC;
};
