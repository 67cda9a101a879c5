// CDlgConfirmRaiseMaxInventory: the talk, the person, and the cost and amount lines with their icons.
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"

#include <algorithm>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/TextFit.h"
#include "System/Log.h"

namespace {

// Builds the question whether to pay for a larger maximum stock: buttons, talk picture, question,
// the holder's portrait and two icon lines. RaiseLine lays out both lines, and FitPortraitName
// corrects the name for both ways of making the portrait. The icon table is indexed by the kind
// number, so its order must not change. The image path and key are copied into strings, so the
// caller's buffers need not outlive the constructor, which leaves m_nCastleId at -1.
const char* const RAISE_KIND_ICONS[CDlgConfirmRaiseMaxInventory::KINDS] = {
    "images\\wrld\\wrld_icon_symbol_Hinfantry.BMP", "images\\wrld\\wrld_icon_symbol_Linfantry.BMP",
    "images\\wrld\\wrld_icon_symbol_cavalry.BMP",   "images\\wrld\\wrld_icon_symbol_archer.BMP",
    "images\\wrld\\wrld_icon_symbol_rifle.BMP",     CDlgConfirmRaiseMaxInventory::SUPPLY_ICON,
};
constexpr int RAISE_PORTRAIT_ID = 20;
constexpr int RAISE_ICON_BASE = 30;

// An icon at the point and a label with its figure 3 pixels right of it and 13 lower.
void RaiseLine(CDlgAbilityQuestion& box, CDlgShownKeys& keys, const char* pszIcon, int nIconID, const CPt2i& pt,
               int nLabelID, const char* pszKey, int nValueID, int nValue)
{
    const CDDSprite* pIcon = pszIcon ? box.NewSprite3(pszIcon, nIconID, nIconID, 1, 1, pt.x, pt.y, 10, false) : nullptr;
    // The figures follow the real widths: an icon 30 wide at x 88 puts the label at 121, and a
    // label 100 wide puts its number at 221. Without an icon the label starts 3 pixels right of
    // the point.
    const int x = pt.x + (pIcon ? pIcon->GetWidth() : 0) + 3;
    const CTextBlock* pLabel = DLG_NewKeyText(box, keys, nLabelID, pszKey, CPt2i(x, pt.y + 13));
    DLG_NewNumberText(box, nValueID, nValue, 28, CPt2i(x + DLG_TextWidthOf(pLabel), pt.y + 13));
}

// The portrait's name wrapped to the portrait's width (as far in from its right edge as from its left) and,
// when it takes more lines than fit under the label's place, raised until its last line ends on the
// portrait's lower edge: a long name stays on the portrait.
void FitPortraitName(CDDSprite* pPortrait)
{
    CTextBlock* pName = pPortrait ? pPortrait->GetLabel() : nullptr;
    if (!pName || !pName->GetText()) return;
    // A portrait 80 wide with its name at x 4 leaves 80 - 8 = 72 for the text. If nothing is left,
    // the name stays as it was.
    const int nWidth = pPortrait->GetWidth() - 2 * pName->GetX();
    if (nWidth <= 0) return;
    const CSize2i size = GAME_GetTextSize(*pName, nWidth);
    pName->SetWidth(nWidth);
    // On a portrait 85 high, a name at y 63 that wraps to a height of 36 would end at 99, so it
    // moves up to 49. The lower bound of 0 keeps a name taller than the portrait from starting
    // above its top edge.
    if (pName->GetY() + size.height > pPortrait->GetHeight())
        pName->SetPosition(pName->GetX(), std::max(0, pPortrait->GetHeight() - size.height));
}

} // namespace

// The range is checked before indexing, so the constructor's default kind of -1 gives null instead
// of a read outside the table.
const char* CDlgConfirmRaiseMaxInventory::KindIcon(int nKind)
{
    return nKind >= 0 && nKind < KINDS ? RAISE_KIND_ICONS[nKind] : nullptr;
}

CDlgConfirmRaiseMaxInventory::CDlgConfirmRaiseMaxInventory(const char* pszBackgroundPath, const char* pszTalkPath,
                                                           const char* pszKey, CPerson* pHolder, int nKind, int nCost,
                                                           int nAmount, bool bPersonPanel, const SPlaces& places)
    : CDlgAbilityQuestion(pszBackgroundPath, DIALOG_ID_CONFIRM_RAISE_MAX_INVENTORY, 0, 1),
      m_strImagePath(pszTalkPath ? pszTalkPath : ""), m_strKey(pszKey ? pszKey : ""),
      m_nPersonId(pHolder ? pHolder->m_nId : -1), m_nKind(nKind), m_nCost(nCost), m_nAmount(nAmount)
{
    AddButtons(FILE_GetFileName(215).c_str(), FILE_GetFileName(216).c_str(), places.ok, places.cancel);
    // An empty path leaves out only the bubble; the question may still be placed relative to
    // places.talk.
    if (!m_strImagePath.empty())
        NewSprite3(m_strImagePath.c_str(), 11, 11, 1, 1, places.talk.x, places.talk.y, 1, false);
    // With the default places the question stands at (110 + 24, 40 + 14) = (134, 54), and it moves
    // along when the talk point is changed. An explicit question point is used as it is.
    const CPt2i ptQuestion = places.question == CPt2i(-1, -1) ? places.talk + SPlaces::QUESTION_INSET : places.question;
    if (CTextBlock* pQuestion = DLG_NewKeyText(*this, m_ShownKeys, 0, m_strKey.c_str(), ptQuestion))
        pQuestion->SetLayer(32767);
    if (pHolder) {
        if (bPersonPanel) {
            FitPortraitName(GAME_NewPersonPortraitSprite(*this, *pHolder, places.portrait, RAISE_PORTRAIT_ID,
                                                         RAISE_PORTRAIT_ID, RAISE_ICON_BASE, RAISE_ICON_BASE));
            // Uses the same icon base as the portrait call above, so the two must be changed
            // together.
            DLG_HideDivisionIcon(*this, RAISE_ICON_BASE);
        } else {
            const std::string portrait = pHolder->GetPortraitFileName(true);
            const std::u16string name = pHolder->GetDisplayName();
            FitPortraitName(NewPortraitSprite3(portrait.c_str(), name.c_str(), RAISE_PORTRAIT_ID, RAISE_PORTRAIT_ID, 30,
                                               1, 1, places.portrait.x, places.portrait.y, 10, false, CPt2i(4, 63)));
        }
    }
    // The cost line carries the supply icon whatever the kind; only the amount line's icon depends
    // on it.
    RaiseLine(*this, m_ShownKeys, SUPPLY_ICON, 12, CPt2i(88, 217), 1,
              "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL", 3, m_nCost);
    const char* pszKindIcon = KindIcon(m_nKind);
    // A bad kind is logged but does not stop the box: the amount line is still written, its label
    // starting at 311 + 3 = 314.
    if (!pszKindIcon)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Raise-inventory question: kind %d lies outside 0..5: no icon\n", m_nKind);
    RaiseLine(*this, m_ShownKeys, pszKindIcon, 13, CPt2i(311, 217), 2,
              "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_AMOUNT_INCREASE_LABEL", 4, m_nAmount);
}
