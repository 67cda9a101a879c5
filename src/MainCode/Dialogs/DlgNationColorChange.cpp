// CDlgNationColorChange: the message, then the clan's name, castles, population and banner, one row each.
#include "MainCode/Dialogs/DlgNationColorChange.h"

#include "MainCode/Campaign/Nation.h"

namespace {

// Builds a click-to-close notice entirely in its constructor: a message, then titled rows read
// once from the clan. The rows start at y 90 and step by this gap, so name, castles, population
// and banner stand at 90, 120, 150 and 180. Later changes to the clan do not reach the open box.
constexpr int COLOR_CHANGE_ROW_GAP = 30;

} // namespace

CDlgNationColorChange::CDlgNationColorChange(const CNation& clan)
    : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171)), m_nClanId(clan.m_nId), m_nColourId(clan.m_nColourId)
{
    SetDialogID(DIALOG_ID_NATION_COLOR_CHANGE);
    DLG_NewKeyText(*this, m_ShownKeys, 0, "LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_MSG", CPt2i(50, 30));
    int y = 90;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 1, "LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_NATIONNAME_TITLE", 2,
                         DLG_ClanName(&clan), CPt2i(50, y));
    y += COLOR_CHANGE_ROW_GAP;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_TOTALCITIES_TITLE", 4,
                         DLG_Number(clan.GetCastleCount()), CPt2i(50, y));
    y += COLOR_CHANGE_ROW_GAP;
    DLG_NewTitleAndValue(*this, m_ShownKeys, 5, "LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_NATIONPOPULATION_TITLE", 6,
                         DLG_Number(clan.GetPopulation()), CPt2i(50, y));
    y += COLOR_CHANGE_ROW_GAP;
    const CTextBlock* pTitle = DLG_NewKeyText(*this, m_ShownKeys, 7,
                                              "LOCALTEXT_VRS_WRLD_NATIONCOLORCHANGE_NATIONBANNER_TITLE", CPt2i(50, y));
    // The banner starts 10 pixels after its measured title, so the title must be made first. It
    // sits 5 above the row, at 180 - 5 = 175.
    DLG_NewBanner(*this, clan.m_nColourId, clan.m_nFlagNumber, {1, 1, 2, 2, 9, 10},
                  CPt2i(50 + DLG_TextWidthOf(pTitle) + 10, y - 5), false);
}
