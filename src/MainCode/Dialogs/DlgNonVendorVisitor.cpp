// CDlgNonVendorVisitor: the visitor's portrait, his question in the bubble, the alchemist's price line and the
// player's gold.
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"

#include "Engine/TextBlock.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/Portraits.h"

namespace {

// Builds a yes-or-no box around a visitor who may be null. The base supplies the background and
// buttons, and the constructor adds the bubble, then what the visitor's speciality calls for, then
// the gold line. Only the visitor's id and the gold are kept, for use after the answer.
constexpr int VISITOR_BUBBLE_SPRITE = 5;
constexpr int VISITOR_PORTRAIT_ID = 6;
constexpr int VISITOR_ICON_BASE = 10;

} // namespace

CDlgNonVendorVisitor::CDlgNonVendorVisitor(CPerson* pVisitor, int nGold)
    : CDDDlgConfirm(CPt2i(213, 171), BACKGROUND, FILE_GetFileName(FILEID_YES).c_str(),
                    FILE_GetFileName(FILEID_NO).c_str(), CPt2i(163, 40), CPt2i(453, 308), CPt2i(533, 308), -1, -1, -1,
                    -1, -1, BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false),
      m_nVisitorId(pVisitor ? pVisitor->m_nId : -1), m_nGold(nGold)
{
    SetDialogID(DIALOG_ID_VISITOR);
    NewSprite3(BUBBLE, VISITOR_BUBBLE_SPRITE, VISITOR_BUBBLE_SPRITE, 1, 1, 145, 25, 1, false);
    if (pVisitor) {
        GAME_NewPersonPortraitSprite(*this, *pVisitor, CPt2i(40, 40), VISITOR_PORTRAIT_ID, VISITOR_PORTRAIT_ID,
                                     VISITOR_ICON_BASE, VISITOR_ICON_BASE);
        // Tests a single bit, so other bits may be set too; the price line below needs the whole
        // value to equal 64.
        if (pVisitor->m_nNinjaSpeciality & NINJA)
            if (CTextBlock* pQuestion = DLG_NewKeyText(*this, m_ShownKeys, QUESTION_TEXT_ID, KEY_NINJA, m_ptText))
                pQuestion->SetLayer(QUESTION_LAYER);
        if (pVisitor->m_nNinjaSpeciality == ALCHEMIST)
            if (CTextBlock* pPrice = DLG_NewKeyText(*this, m_ShownKeys, 0, KEY_GOLD_REQUESTED, CPt2i(163, 150)))
                pPrice->SetLayer(QUESTION_LAYER);
    }
    // Zero gold is still shown; only a negative amount, such as the default -1, drops the line.
    if (nGold >= 0) {
        DLG_NewKeyText(*this, m_ShownKeys, 7, KEY_PLAYERS_GOLD, CPt2i(151, 210));
        DLG_NewNumberText(*this, 8, nGold, 28, CPt2i(301, 210));
    }
}
