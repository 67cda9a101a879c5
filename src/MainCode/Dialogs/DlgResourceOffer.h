// CDlgResourceOffer: the offer to raise a castle's stock of one resource with an item's power: the fields the world
// map sets.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/DDDialog.h"
#include "MainCode/Persons/Person.h"

constexpr int DIALOG_ID_RESOURCE_OFFER = 64;

class CDlgResourceOffer : public CDDDialog {
public:
    CDlgResourceOffer(const char* pszBackgroundPath, const char* pszImagePath, const char* pszKey,
                      const CPerson* pHolder)
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_RESOURCE_OFFER, false),
          m_strImagePath(pszImagePath ? pszImagePath : ""), m_strKey(pszKey ? pszKey : ""),
          m_nPersonId(pHolder ? pHolder->m_nId : -1)
    {
    }

    std::string m_strImagePath;
    std::string m_strKey;
    int m_nPersonId = -1;
    int m_nCastleId = -1;
    // The resource kind (0 to 5), what raising it costs, and by how much.
    int m_nKind = -1;
    int m_nCost = 0;
    int m_nAmount = 0;
    // The answer: pay for the raise.
    uint8_t m_bAnswerYes = 0;
};
