// CDlgSpecialItemEvent: the notice of a special item the player's clan received, maybe with the giver's portrait.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"

class CDlgSpecialItemEvent : public CDDDlgClickableImage {
public:
    // The caller adds the texts.
    CDlgSpecialItemEvent(int nBackgroundFileId, const CSpecialItem* pItem)
        : CDDDlgClickableImage(nBackgroundFileId, CPt2i(213, 171)), m_nItemId(pItem ? pItem->m_nId : -1)
    {
    }
    // The giver's portrait and the key's text. The notice keeps the giver's id only: he may die before
    // it is shown.
    CDlgSpecialItemEvent(int nBackgroundFileId, const CSpecialItem* pItem, CPerson* pGiver, const char* pszKey)
        : CDDDlgClickableImage(nBackgroundFileId, CPt2i(213, 171), CPt2i(30, 50), pGiver, pszKey, CPt2i(165, 50)),
          m_nItemId(pItem ? pItem->m_nId : -1), m_nGiverId(pGiver ? pGiver->m_nId : -1)
    {
        m_pPerson = nullptr;
    }

    int m_nItemId = -1;
    int m_nGiverId = -1;
};
