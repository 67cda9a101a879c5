// CDDDlgMessageWithOptions: a message over a row of option buttons; it closes on the option chosen.
#include "MainCode/Shell/DDDlgMessageWithOptions.h"

#include <algorithm>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"

CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(const CPt2i& pos, const char* pszMessageKey,
                                                   const std::vector<std::string>& optionKeys,
                                                   const char* pszBackgroundPath, const CPt2i& ptMessage,
                                                   const std::vector<CPt2i>& optionPositions,
                                                   const char* pszButtonPath)
    : CDDDialog(pszBackgroundPath, pos, -1, DIALOG_ID_MESSAGE_WITH_OPTIONS, false)
{
    NewText(MESSAGE_TEXT_ID, FRONTEND_GetTextBlock(pszMessageKey), ptMessage);
    CDDImageSet* pSet = NewImageSet(pszButtonPath, BUTTON_SET_ID, 1, 2, true);
    const size_t nCount = std::min(optionKeys.size(), optionPositions.size());
    for (size_t i = 0; i < nCount; ++i) {
        const int nID = static_cast<int>(i) + 1;
        CDDSprite* pButton = pSet ? NewSprite2(pSet, nID, optionPositions[i].x, optionPositions[i].y, BUTTON_LAYER)
                                  : nullptr;
        if (pButton) pButton->SetLabel(FRONTEND_MakeLabel(optionKeys[i].c_str(), nID, CPt2i(0, 0)));
        m_nOptionCount = nID;
    }
}

MSG_RESULT CDDDlgMessageWithOptions::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                           MSG_LPARAM lParam, bool& bPassOn)
{
    if (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_LBUTTONUP) {
        const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : 0;
        if (nID >= 1 && nID <= m_nOptionCount) {
            pHit->SetCol(nMessage == MSG_LBUTTONDOWN ? 1 : 0);
            if (nMessage == MSG_LBUTTONUP) {
                m_nChosenOption = nID;
                SetClosing(true);
            }
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
