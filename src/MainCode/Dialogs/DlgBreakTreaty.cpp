// CDlgBreakTreaty: the title, the clan and one line per broken kind, 25 pixels apart.
#include "MainCode/Dialogs/DlgBreakTreaty.h"

#include "MainCode/Campaign/Nation.h"

// Tells the player which treaties with a clan were broken. The constructor writes the title, the
// clan's banner and name, and then one line for each kind that KindKey knows.
const char* CDlgBreakTreaty::KindKey(int nKind)
{
    switch (nKind) {
    case 1:
        return "LOCALTEXT_VRS_WRLD_BREAK_TREATY_MILITARY";
    case 2:
        return "LOCALTEXT_VRS_WRLD_BREAK_TREATY_POLITICAL";
    case 3:
        return "LOCALTEXT_VRS_WRLD_BREAK_TREATY_TRADE";
    default:
        return nullptr;
    }
}

CDlgBreakTreaty::CDlgBreakTreaty(const CNation& clan, const CIntList& kinds)
    : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171)), m_nClanId(clan.m_nId), m_Kinds(kinds)
{
    DLG_NewKeyText(*this, m_ShownKeys, 0, "LOCALTEXT_VRS_WRLD_BREAK_TREATY", CPt2i(50, 30));
    DLG_NewBanner(*this, clan.m_nColourId, clan.m_nFlagNumber, {1, 1, 0, 0, 9, 10}, CPt2i(50, 60), false);
    // The name starts 10 pixels after the flag: a flag 40 wide puts it at x 100.
    DLG_NewPlainText(*this, 1, DLG_ClanName(&clan), 28, CPt2i(50 + DLG_FlagWidth(*this, 0) + 10, 65));
    int nID = FIRST_LINE_ID, y = 100;
    for (int nKind : m_Kinds) {
        // An unknown kind writes nothing but still uses up its id and line, leaving a gap.
        if (const char* pszKey = KindKey(nKind)) DLG_NewKeyText(*this, m_ShownKeys, nID, pszKey, CPt2i(50, y));
        ++nID;
        y += LINE_GAP;
    }
}
