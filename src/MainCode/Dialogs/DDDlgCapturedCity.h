// CDDDlgCapturedCity: what to do with the people of a city the player's army took: three options under the
// governor's portrait, answered by OK (no cancel).
#pragma once

#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"

class CPerson;

constexpr int DIALOG_ID_CAPTURED_CITY = 53;

class CDDDlgCapturedCity : public CDDDlgMessageWithOptions {
public:
    static constexpr const char* QUESTION_KEY = "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION";
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndEliminationPersonnel.bmp";
    static constexpr int QUESTION_TEXT_ID = 44;
    static constexpr int PORTRAIT_SET_ID = 4;
    static constexpr int PORTRAIT_ID = 24;
    static constexpr int RIGHT_PICTURE_ID = 12;

    // The options by text index (kill, keep the governors, do nothing); the governor may be null.
    CDDDlgCapturedCity(CPerson* pGovernor, const CIntList& options);

    const CBoxKeys& GetKeys() const { return m_Keys; }

    CPerson* m_pPerson = nullptr;
    // The governor and the city by id, for the answer.
    int m_nLeaderId = -1;
    int m_nCastleId = -1;

private:
    CBoxKeys m_Keys;
};
