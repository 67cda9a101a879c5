// CDlgConfirmNationJoinPlayer: the question, and under it the clan's banner (flag 62 for none) and name.
#include "MainCode/Dialogs/DlgConfirmNationJoinPlayer.h"

#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"

// Builds a yes-or-no question with the clan's banner and name below it. The question is created
// first, because its height decides where the banner goes, and the banner's width then decides
// where the name starts. The key is kept as a bare pointer, so its string must live as long as the
// box.
CDlgConfirmNationJoinPlayer::CDlgConfirmNationJoinPlayer(const CNation& clan, const char* pszKey)
    : CDDDlgConfirm(CPt2i(213, 171), BACKGROUND, FILE_GetFileName(FILEID_YES).c_str(),
                    FILE_GetFileName(FILEID_NO).c_str(), CPt2i(50, 50), CPt2i(453, 308), CPt2i(533, 308), -1, -1, -1,
                    -1, -1, BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false),
      m_nClanId(clan.m_nId), m_pszKey(pszKey ? pszKey : "")
{
    CTextBlock* pQuestion = DLG_NewKeyText(*this, m_ShownKeys, QUESTION_TEXT_ID, m_pszKey, m_ptText);
    if (pQuestion) pQuestion->SetLayer(QUESTION_LAYER);
    const CLocalTextManager* pTexts = GAME_GetTextManager();
    // Without a text manager the tag is -1.
    m_nQuestionTag = pTexts ? pTexts->GetTextIndex(m_pszKey) : -1;
    m_nTextIndex = m_nQuestionTag;
    // With the question at y 50 and 40 high, the banner stands at 50 + 40 + 15 = 105 and the name
    // 5 lower.
    const int y = m_ptText.y + DLG_TextHeight(pQuestion) + 15;
    DLG_NewBanner(*this, clan.m_nColourId, clan.m_nFlagNumber, {5, 5, 6, 6, 9, 10}, CPt2i(50, y), true);
    DLG_NewPlainText(*this, NAME_TEXT_ID, DLG_ClanName(&clan), 28, CPt2i(50 + DLG_FlagWidth(*this, 6) + 10, y + 5));
}
