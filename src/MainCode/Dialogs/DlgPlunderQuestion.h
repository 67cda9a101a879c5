// CDlgPlunderQuestion: whether the marshal of an unfed army of the player's, who let it plunder, is to be executed:
// the person question with the marshal's portrait, name and status icons. The world map sets the key's text index
// and the marshal's id (the event category) and reads the answer back.
#pragma once

#include "MainCode/Dialogs/DDDlgConfirmPerson.h"

constexpr int DIALOG_ID_PLUNDER_QUESTION = DIALOG_ID_CONFIRM_PERSON;

class CDlgPlunderQuestion : public CDDDlgConfirmPerson {
public:
    static constexpr const char* QUESTION_KEY = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY";
    static constexpr int BACKGROUND_FILE_ID = 10038;
    static const CPt2i PORTRAIT_AT, TEXT_AT, OK_AT, CANCEL_AT;

    // The marshal may be null (a question without a portrait, for tests of the answer alone).
    explicit CDlgPlunderQuestion(CPerson* pMarshal = nullptr);
};
