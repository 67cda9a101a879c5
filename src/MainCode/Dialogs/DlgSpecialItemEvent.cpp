// CDlgSpecialItemEvent: the item's picture on the left, the bonus icon and its description fitted below the
// message.
#include "MainCode/Dialogs/DlgSpecialItemEvent.h"

#include "Engine/TextBlock.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/TextFit.h"

namespace {

// Shows a special item's picture, its bonus icon and its description in a clickable box. Both
// constructors end in AddItem, which draws the item's part. They differ in the message: the first
// form gets it afterwards through AddMessage, the second passes key and giver to the base class.
const CPt2i SPECIAL_ITEM_POS(213, 171);
const CPt2i SPECIAL_ITEM_MESSAGE_POS(165, 50);

} // namespace

CDlgSpecialItemEvent::CDlgSpecialItemEvent(int nBackgroundFileId, CSpecialItem* pItem)
    : CDDDlgClickableImage(nBackgroundFileId, SPECIAL_ITEM_POS), m_nItemId(pItem ? pItem->m_nId : -1)
{
    SetDialogID(DIALOG_ID_SPECIAL_ITEM_EVENT);
    AddItem(pItem);
}

CDlgSpecialItemEvent::CDlgSpecialItemEvent(int nBackgroundFileId, CSpecialItem* pItem, CPerson* pGiver,
                                           const char* pszKey)
    : CDDDlgClickableImage(nBackgroundFileId, SPECIAL_ITEM_POS, CPt2i(50, 180), pGiver, pszKey, CPt2i(180, 53)),
      m_nItemId(pItem ? pItem->m_nId : -1), m_nGiverId(pGiver ? pGiver->m_nId : -1)
{
    // The base was given the giver's pointer; once it is cleared, m_nGiverId is the box's own
    // record of him.
    m_pPerson = nullptr;
    SetDialogID(DIALOG_ID_SPECIAL_ITEM_EVENT);
    // This text was not made through DLG_NewKeyText, which notes keys itself, so its key is noted
    // here, and only if the text exists.
    if (GetText(TEXT_ID)) m_ShownKeys.Note(TEXT_ID, pszKey);
    AddItem(pItem);
}

void CDlgSpecialItemEvent::AddMessage(const char* pszKey)
{
    if (DLG_NewKeyText(*this, m_ShownKeys, TEXT_ID, pszKey, SPECIAL_ITEM_MESSAGE_POS) && pszKey) m_strTextKey = pszKey;
}

void CDlgSpecialItemEvent::AddItem(CSpecialItem* pItem)
{
    // Without an item the box keeps its message but gets no picture, icon or description.
    if (!pItem) return;
    NewSprite3(pItem->GetImageFileName(), PICTURE_ID, PICTURE_ID, 1, 1, 50, 50, 5, false);
    NewSprite3(BONUS_ICON, BONUS_ICON_ID, BONUS_ICON_ID, 1, 1, 180, 140, 5, false);
    if (CTextBlock* pText = DLG_NewKeyText(*this, m_ShownKeys, DESCRIPTION_ID, pItem->m_strTextKey.GetBuffer(),
                                           CPt2i(215, 140)))
        GAME_FitTextWithEllipsis(*pText, DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT, 3);
}
