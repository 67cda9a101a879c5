// CDlgSpecialItemOffer: a merchant offers the player's clan a special item at a price: the fields the world map sets.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"
#include "MainCode/Persons/SpecialItem.h"

constexpr int DIALOG_ID_SPECIAL_ITEM_OFFER = 63;

class CDlgSpecialItemOffer : public CDDDialog {
public:
    CDlgSpecialItemOffer(const CSpecialItem* pItem, int nPrice, const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_SPECIAL_ITEM_OFFER, false),
          m_nItemId(pItem ? pItem->m_nId : -1), m_nPrice(nPrice)
    {
    }

    int m_nItemId = -1;
    int m_nPrice = 0;
    // The answer: buy the item.
    uint8_t m_bAnswerYes = 0;
};
