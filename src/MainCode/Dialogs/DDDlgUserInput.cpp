// CDDDlgTextEntry: the one-line text entry the campaign dialogs open over themselves.
#include "MainCode/Shell/DDDlgTextEntry.h"

#include "MainCode/Shell/DDDlgConfirm.h"
#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/MessageCodes.h"

CDDDlgTextEntry::CDDDlgTextEntry(const char* pszInitial, int nBufferSize, int nPromptTextIndex)
    : CDDDialog(FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(), CPt2i(213, 171), -1, DIALOG_ID_TEXT_ENTRY,
                false),
      m_nQuestion(nPromptTextIndex), m_nMaxLength(nBufferSize > 0 ? size_t(nBufferSize - 1) : 0)
{
    NewSprite3(FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), 0, OK_BUTTON_ID, 1, 2, 430, 273, 3, true);
    NewSprite3(FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), 1, CANCEL_BUTTON_ID, 1, 2, 505, 273, 3, true);
    NewSprite3(ENTRY_BAR_PICTURE, 2, ENTRY_BAR_ID, 1, 1, 50, 80, 3, true);
    CLocalTextManager* pTexts = GAME_GetTextManager();
    NewText(PROMPT_TEXT_ID, pTexts ? pTexts->GetTextBlock(nPromptTextIndex) : nullptr, CPt2i(50, 50));
    m_text = pszInitial ? pszInitial : "";
    if (m_text.size() > m_nMaxLength) m_text.resize(m_nMaxLength);
    ShowText();
}

void CDDDlgTextEntry::ShowText()
{
    CDDSprite* pBar = GetSprite(ENTRY_BAR_ID);
    if (!pBar) return;
    auto pLabel = std::make_unique<CTextBlock>();
    pLabel->SetFont(0);
    pLabel->SetText(m_text.c_str());
    pLabel->SetPosition(5, 5);
    pBar->SetLabel(std::move(pLabel));
}

void CDDDlgTextEntry::Close(bool bOk)
{
    m_bAnswer = bOk ? 1 : 0;
    SetClosing(true);
}

void CDDDlgTextEntry::TypeCharacter(char16_t c)
{
    if (c == VK_RETURN) return Close(true);
    if (c == VK_ESCAPE) return Close(false);
    if (c == VK_BACK) {
        if (!m_text.empty()) m_text.pop_back();
    } else {
        // Only what the 8-bit texts can hold; control characters and unmappable ones are dropped.
        const char narrow = STR_WideToChar(c);
        if (c < 0x20 || (narrow == '?' && c != u'?') || m_text.size() >= m_nMaxLength) return;
        m_text.push_back(narrow);
    }
    ShowText();
}

MSG_RESULT CDDDlgTextEntry::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                  MSG_LPARAM lParam, bool& bPassOn)
{
    if (nMessage == MSG_CHAR) TypeCharacter(char16_t(wParam));
    if (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_LBUTTONUP) {
        const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : -1;
        if (nID == OK_BUTTON_ID || nID == CANCEL_BUTTON_ID) {
            pHit->SetCol(nMessage == MSG_LBUTTONDOWN ? 1 : 0);
            if (nMessage == MSG_LBUTTONUP) Close(nID == OK_BUTTON_ID);
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
