// CDDDlgCapturedCity: what to do with the people of a city the player's army took.
#include "MainCode/Dialogs/DDDlgCapturedCity.h"

#include "Engine/TextBlock.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"

CDDDlgCapturedCity::CDDDlgCapturedCity(CPerson* pGovernor, const CIntList& options)
    : CDDDlgMessageWithOptions(CPt2i(213, 171), "", options, BACKGROUND, CPt2i(300, 300), 10, nullptr, 5,
                               CPt2i(510, 295), CPt2i(-1, -1), false, 195, CPt2i(-1, -1)),
      m_pPerson(pGovernor)
{
    SetDialogID(DIALOG_ID_CAPTURED_CITY);
    // The question stands beside the portrait, not as the message (whose key is empty).
    if (CTextBlock* pMessage = GetText(MESSAGE_TEXT_ID)) pMessage->AddFlags(RENDER_FLAG_HIDDEN);
    if (pGovernor) {
        m_nLeaderId = pGovernor->m_nId;
        GAME_NewPersonPortraitSprite(*this, *pGovernor, CPt2i(57, 30), PORTRAIT_SET_ID, PORTRAIT_ID, 5, 25);
    }
    if (CDDImageSet* pSet = NewImageSet("images\\wrld\\dlgEventWithOptions_DialogRight.bmp", RIGHT_PICTURE_ID, 1, 1,
                                        true))
        NewSprite2(pSet, RIGHT_PICTURE_ID, 125, 39, 10);
    BOX_AddKeyText(*this, m_Keys, QUESTION_TEXT_ID, QUESTION_KEY, CPt2i(164, 40));
    if (CTextBlock* pQuestion = GetText(QUESTION_TEXT_ID)) pQuestion->SetLayer(32667);
}
