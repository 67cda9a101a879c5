// CDlgNationElimination: row titles on the left, the eliminated clan and the one taking over in two columns.
#include "MainCode/Dialogs/DlgNationElimination.h"

#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"

namespace {

// Builds a notice that compares a lost clan with its successor. The constructor puts the message,
// column heads and row titles under text ids 0..4, then calls AddClan once for each clan. AddClan
// derives its sprite and image ids from the column it is given, so the two calls must use
// different columns.
constexpr int ELIMINATION_HEAD_Y = 80;
constexpr int ELIMINATION_NAME_Y = 110;
constexpr int ELIMINATION_RULER_Y = 145;
constexpr int ELIMINATION_PORTRAIT_Y = 170;

} // namespace

// The peaceful flag selects only the background; the message is up to the caller's key. A null key
// is stored as an empty string, because a std::string must not be built from null.
CDlgNationElimination::CDlgNationElimination(bool bPeaceful, const CNation& eliminated, const CNation& takingOver,
                                             const char* pszMessageKey)
    : CDDDlgClickableImage(bPeaceful ? BACKGROUND_PEACEFUL : BACKGROUND_MILITARY, CPt2i(213, 171)),
      m_bPeaceful(bPeaceful), m_nLostClanId(eliminated.m_nId), m_nWinnerClanId(takingOver.m_nId),
      m_strMessageKey(pszMessageKey ? pszMessageKey : "")
{
    SetDialogID(DIALOG_ID_NATION_ELIMINATION);
    DLG_NewKeyText(*this, m_ShownKeys, 0, pszMessageKey, CPt2i(50, 25));
    DLG_NewKeyText(*this, m_ShownKeys, 1, "LOCALTEXT_VRS_WRLD_NATIONELIM_ELIMINATEDNATION_TITLE",
                   CPt2i(LEFT_X, ELIMINATION_HEAD_Y));
    DLG_NewKeyText(*this, m_ShownKeys, 2, "LOCALTEXT_VRS_WRLD_NATIONELIM_TAKEOVERNATION_TITLE",
                   CPt2i(RIGHT_X, ELIMINATION_HEAD_Y));
    DLG_NewKeyText(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_WRLD_NATIONELIM_NATIONNAME_TITLE",
                   CPt2i(50, ELIMINATION_NAME_Y));
    DLG_NewKeyText(*this, m_ShownKeys, 4, "LOCALTEXT_VRS_WRLD_NATIONELIM_RULER_TITLE", CPt2i(50, ELIMINATION_RULER_Y));
    // Each call takes two text ids, 5 and 6 here and 7 and 8 for the other clan.
    AddClan(eliminated, LEFT_X, 5);
    AddClan(takingOver, RIGHT_X, 7);
}

// Texts nFirstID (name) and nFirstID + 1 (ruler's name); banner and portrait ids from the column.
void CDlgNationElimination::AddClan(const CNation& clan, int x, int nFirstID)
{
    // The x value also selects the ids: anything but LEFT_X counts as the right column.
    const bool bLeft = x == LEFT_X;
    const int nSet = bLeft ? 1 : 3;
    DLG_NewBanner(*this, clan.m_nColourId, clan.m_nFlagNumber, {nSet, nSet, nSet + 1, nSet + 1, 9, 10},
                  CPt2i(x, ELIMINATION_NAME_Y - 5), false);
    // The name starts 5 pixels after the flag, whose width is looked up in this dialog, so the
    // banner has to be made before it.
    DLG_NewPlainText(*this, nFirstID, DLG_ClanName(&clan), 28,
                     CPt2i(x + DLG_FlagWidth(*this, nSet + 1) + 5, ELIMINATION_NAME_Y));
    // A clan without a ruler keeps its banner and name and leaves the lower rows empty.
    if (!clan.m_pRuler) return;
    CPerson& ruler = *clan.m_pRuler;
    DLG_NewPlainText(*this, nFirstID + 1, DLG_PersonName(ruler), 28, CPt2i(x, ELIMINATION_RULER_Y));
    SPortraitPerson shown = GAME_GetPortraitPerson(ruler);
    // Alters this box's copy only; the person keeps his own data.
    shown.nFamilyIcon = -1;
    const int nPortrait = bLeft ? 20 : 21;
    const int nIconBase = bLeft ? 30 : 40;
    GAME_NewPersonPortraitSprite(*this, shown, CPt2i(x, ELIMINATION_PORTRAIT_Y), nPortrait, nPortrait, nIconBase,
                                 nIconBase);
    // Must follow the portrait call, which is given the same icon base.
    DLG_HideDivisionIcon(*this, nIconBase);
}
