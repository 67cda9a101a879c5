// CDlgCapitalMoved: the message, then the conquered clan, the two capitals and the conquering clan.
#include "MainCode/Dialogs/DlgCapitalMoved.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"

namespace {

// Fills the box with a message and four rows of title and value that tell of a lost capital. A
// running y places the rows at 90, 120, 150 and 180, so a changed gap moves the later rows and the
// second banner with them. The members keep only the ids of the castles and clans, with -1 for a
// missing conqueror.
constexpr int CAPITAL_MOVED_ROW_GAP = 30;
constexpr int CAPITAL_MOVED_TITLE_X = 50;
constexpr int CAPITAL_MOVED_BANNER_X = 400;

} // namespace

// A clan without a campaign cannot be matched to the player and gets the general message.
const char* CDlgCapitalMoved::MessageKey(const CNation& conquered)
{
    const bool bPlayer = conquered.m_pCampaign && conquered.m_nId == conquered.m_pCampaign->m_nPlayerNationID;
    return bPlayer ? KEY_PLAYER : KEY_OTHER;
}

CDlgCapitalMoved::CDlgCapitalMoved(const CCastle& oldCapital, const CCastle& newCapital, const CNation& conquered,
                                   const CNation* pConquering)
    : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171)), m_nTakenCastleId(oldCapital.m_nId),
      m_nNewCapitalId(newCapital.m_nId), m_nLostClanId(conquered.m_nId),
      m_nWinnerClanId(pConquering ? pConquering->m_nId : -1)
{
    SetDialogID(DIALOG_ID_CAPITAL_MOVED);
    DLG_NewKeyText(*this, m_ShownKeys, 0, MessageKey(conquered), CPt2i(50, 30));
    int y = 90;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 1, "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_CONQUEREDNATION_TITLE", 2,
                         DLG_ClanName(&conquered), CPt2i(CAPITAL_MOVED_TITLE_X, y));
    // The banner stands 5 pixels above its row's text, here at y 85. Its first four ids differ
    // from those of the conqueror's banner below, so both can stand in one box.
    DLG_NewBanner(*this, conquered.m_nColourId, conquered.m_nFlagNumber, {1, 1, 2, 2, 9, 10},
                  CPt2i(CAPITAL_MOVED_BANNER_X, y - 5), false);
    y += CAPITAL_MOVED_ROW_GAP;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_OLDCAPITAL_TITLE", 4,
                         DLG_CityName(&oldCapital), CPt2i(CAPITAL_MOVED_TITLE_X, y));
    y += CAPITAL_MOVED_ROW_GAP;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 5, "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_NEWCAPITAL_TITLE", 6,
                         DLG_CityName(&newCapital), CPt2i(CAPITAL_MOVED_TITLE_X, y));
    y += CAPITAL_MOVED_ROW_GAP;
    // This row is added even when there is no conqueror; only the banner after it depends on the
    // pointer.
    DLG_NewTitleAndValue(*this, m_ShownKeys, 7, "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_CONQUERINGNATION_TITLE", 8,
                         DLG_ClanName(pConquering), CPt2i(CAPITAL_MOVED_TITLE_X, y));
    if (pConquering)
        DLG_NewBanner(*this, pConquering->m_nColourId, pConquering->m_nFlagNumber, {3, 3, 4, 4, 9, 10},
                      CPt2i(CAPITAL_MOVED_BANNER_X, y - 5), false);
}
