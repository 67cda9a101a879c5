// CDDDlgConfirm: the yes/no confirmation the system menus open over themselves.
#include "MainCode/Shell/DDDlgConfirm.h"

#include "Engine/LocalTextManager.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/MessageCodes.h"

CDDDlgConfirm::CDDDlgConfirm(int nQuestionTextIndex)
    : CDDDialog(FILE_GetFileName(FILEID_BACKGROUND).c_str(), CPt2i(213, 171), -1, DIALOG_ID_CONFIRM, false),
      m_nQuestion(nQuestionTextIndex)
{
    NewSprite3(FILE_GetFileName(FILEID_YES).c_str(), 0, YES_BUTTON_ID, 1, 2, 430, 273, 3, true);
    NewSprite3(FILE_GetFileName(FILEID_NO).c_str(), 1, NO_BUTTON_ID, 1, 2, 505, 273, 3, true);
    CLocalTextManager* pTexts = GAME_GetTextManager();
    NewText(QUESTION_TEXT_ID, pTexts ? pTexts->GetTextBlock(nQuestionTextIndex) : nullptr, CPt2i(50, 50));
}

MSG_RESULT CDDDlgConfirm::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                MSG_LPARAM lParam, bool& bPassOn)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_LBUTTONUP) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : -1;
        if (nID == YES_BUTTON_ID || nID == NO_BUTTON_ID) {
            pHit->SetCol(nMessage == MSG_LBUTTONDOWN ? 1 : 0);
            if (nMessage == MSG_LBUTTONUP) {
                m_bAnswer = nID == YES_BUTTON_ID ? 1 : 0;
                SetClosing(true);
            }
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
