// CDlgConfirmSpecialItem: the item's picture, price and description.
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/TextFit.h"

// Lays out a purchase question in which most places follow from the measured size of the piece
// before: the heading's height sets the picture's row, the picture's width sets the price label,
// and the label's width sets the number. The item is read only while the box is built. Afterwards
// its id and the price are what remains, with -1 as the id for no item.
CDlgConfirmSpecialItem::CDlgConfirmSpecialItem(CSpecialItem* pItem, int nPrice)
    : CDlgAbilityQuestion(FILE_GetFileName(BACKGROUND_FILE_ID).c_str(), DIALOG_ID_CONFIRM_SPECIAL_ITEM, 2, 1),
      m_nItemId(pItem ? pItem->m_nId : -1), m_nPrice(nPrice)
{
    AddButtons(OK_PICTURE, CANCEL_PICTURE, CPt2i(453, 308), CPt2i(533, 308));
    const CTextBlock* pWord =
        DLG_NewKeyText(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_DLGCONFIRMTACTICABILITY_WORD", CPt2i(50, 50));
    const int yPicture = 50 + DLG_TextHeight(pWord) + 5;
    const CDDSprite* pPicture =
        pItem ? NewSprite3(pItem->GetImageFileName(), 0, 0, 1, 1, 50, yPicture, 1, false) : nullptr;
    // A missing picture counts as zero wide, so the label then starts at 50 + 0 + 10 = 60.
    const int xPrice = 50 + (pPicture ? pPicture->GetWidth() : 0) + 10;
    const CTextBlock* pLabel =
        DLG_NewKeyText(*this, m_ShownKeys, 2, "LOCALTEXT_VRS_DLGCONFIRMSPECIALITEM_PRICE", CPt2i(xPrice, yPicture));
    DLG_NewNumberText(*this, 1, m_nPrice, 28, CPt2i(xPrice + DLG_TextWidthOf(pLabel) + 50, yPicture));
    const CDDSprite* pIcon = NewSprite3(BONUS_ICON, 3, 3, 1, 1, 180, 108, 1, false);
    // Without an item the heading, price and icon still stand; only the description, whose key the
    // item holds, is left out.
    if (!pItem) return;
    const std::string key = pItem->m_strTextKey.GetText();
    if (CTextBlock* pText = DLG_NewKeyText(*this, m_ShownKeys, 4, key.c_str(),
                                           CPt2i(180 + (pIcon ? pIcon->GetWidth() : 0) + 5, 108))) {
        pText->SetWidth(328);
        GAME_FitTextWithEllipsis(*pText, 328, 120, 3);
    }
}
