// CDDDlgConfirmPerson: a yes/no question about one person with his portrait, name and status icons, maybe a cost.
#include "MainCode/Dialogs/DDDlgConfirmPerson.h"

#include <algorithm>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/Portraits.h"
#include "Platform/MessageCodes.h"

namespace {

// The icon sets' ids in the portrait helper's order (stars, job, grade, status, the four family icons).
constexpr int ICON_SET_IDS[] = {4, 5, 3, 10, 6, 7, 8, 9};

} // namespace

// Puts a yes/no question about a person on screen and keeps the answer in m_bAnswerYes.
// Construction runs through Build, which makes the background, buttons and question and then the
// portrait with its icons; the variant with a cost adds two more texts after that. The person is
// stored in the initialiser list because Build reads it from the field.
CDDDlgConfirmPerson::CDDDlgConfirmPerson(CPerson* pPerson, const CPt2i& pos, const CPt2i& ptPortrait,
                                         const char* pszBackgroundPath, const CPt2i& ptText, const CPt2i& ptOk,
                                         const CPt2i& ptCancel, const char* pszQuestionKey, int nUserValue,
                                         bool bStatusIcons)
    : CDDDialog(pos, DIALOG_ID_CONFIRM_PERSON, false), m_pPerson(pPerson), m_nUserValue(nUserValue)
{
    CDDDlgConfirmPerson::Build(pszBackgroundPath, ptPortrait, ptText, ptOk, ptCancel, pszQuestionKey, bStatusIcons);
}

CDDDlgConfirmPerson::CDDDlgConfirmPerson(CPerson* pPerson, const CPt2i& pos, const CPt2i& ptPortrait,
                                         const char* pszBackgroundPath, const CPt2i& ptText, const CPt2i& ptOk,
                                         const CPt2i& ptCancel, const char* pszQuestionKey, int nUserValue, int nCost,
                                         bool bStatusIcons)
    : CDDDialog(pos, DIALOG_ID_CONFIRM_PERSON, false), m_pPerson(pPerson), m_nUserValue(nUserValue)
{
    CDDDlgConfirmPerson::BuildWithCost(pszBackgroundPath, ptPortrait, ptText, ptOk, ptCancel, pszQuestionKey,
                                       bStatusIcons, nCost);
}

void CDDDlgConfirmPerson::Build(const char* pszBackgroundPath, const CPt2i& ptPortrait, const CPt2i& ptText,
                                const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                                bool bStatusIcons)
{
    NewBackground(pszBackgroundPath);
    NewCmb3("images\\wrld\\wrld_btn_ok_small.BMP", 0, OK_BUTTON_ID, ptOk.x, ptOk.y, 1, true);
    NewCmb3("images\\wrld\\wrld_btn_cancel_small.BMP", 1, CANCEL_BUTTON_ID, ptCancel.x, ptCancel.y, 1, true);
    NewText(QUESTION_TEXT_ID, FRONTEND_GetTextBlock(pszQuestionKey), ptText);
    // Everything above works without a person, so a null one still gives a complete question, just
    // without portrait, name and icons.
    if (!m_pPerson) return;
    // Both strings are kept in locals so that the pointers passed to NewPortraitSprite3 stay valid
    // during the call.
    const std::string portrait = m_pPerson->GetPortraitFileName(true);
    const std::u16string name = m_pPerson->GetDisplayName();
    CDDSprite* pPortrait = NewPortraitSprite3(portrait.c_str(), name.c_str(), PORTRAIT_ID, PORTRAIT_ID, NAME_FONT, 1,
                                              1, ptPortrait.x, ptPortrait.y, -1, false, CPt2i(4, 63));
    // The icons are created with the portrait as their parent argument, so they are left out when
    // it could not be made.
    if (pPortrait && bStatusIcons) AddStatusIcons(pPortrait);
}

void CDDDlgConfirmPerson::AddStatusIcons(CDDSprite* pPortrait)
{
    // Loads all the sets whatever the person needs. The offset is also the index into
    // ICON_SET_IDS, so the range and that table have to change together; its third entry, for
    // instance, is 3, the set used below as GRADE_ID.
    for (int nOffset = PORTRAIT_ICON_REWARD_STARS; nOffset <= PORTRAIT_ICON_OTHER_FAMILY; ++nOffset) {
        const SPortraitIconSet& set = GAME_GetPortraitIconSet(nOffset);
        NewImageSet(set.pszPath, ICON_SET_IDS[nOffset], set.nRows, set.nColumns, set.bTransparent);
    }
    const SPortraitPerson shown = GAME_GetPortraitPerson(*m_pPerson);
    if (shown.nRewardStars > 0)
        if (CDDSprite* pStars = NewSprite2(pPortrait, GetImageSet(STARS_ID), STARS_ID, 5, 53, 1))
            GAME_ShowRewardStars(*pStars, shown.nRewardStars);
    if (shown.nFamilyIcon != -1) {
        // Shifts the helper's numbering to this dialog's ids: the ruler icon becomes 6, and one
        // two places after it becomes 8, the child icon. The same number names the image set and
        // the sprite.
        const int nIcon = FIRST_FAMILY_ICON + shown.nFamilyIcon - PORTRAIT_ICON_RULER;
        // A sprite that already has this id is kept, so no second one is made under it.
        if (!GetSprite(nIcon)) NewSprite2(pPortrait, GetImageSet(nIcon), nIcon, 2, 2, 1);
    }
    // Needs both a unit type and the person's grade to be shown; the cell then picks the column by
    // x and the row by y.
    if (shown.nUnitType != -1 && shown.bShowsGrade) {
        const CPt2i cell = GAME_GetSkillIconCell(shown.nUnitType, shown.nUnitTypeSkill);
        if (CDDSprite* pGrade = NewSprite2(pPortrait, GetImageSet(GRADE_ID), GRADE_ID, -10, -23, 1)) {
            pGrade->SetCol(cell.x);
            pGrade->SetRow(cell.y);
        }
    }
}

void CDDDlgConfirmPerson::BuildWithCost(const char* pszBackgroundPath, const CPt2i& ptPortrait, const CPt2i& ptText,
                                        const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                                        bool bStatusIcons, int nCost)
{
    // Build comes first so that the cost joins a finished question. The call is virtual, but
    // during construction it reaches this class's own version.
    Build(pszBackgroundPath, ptPortrait, ptText, ptOk, ptCancel, pszQuestionKey, bStatusIcons);
    CTextBlock* pLabel = NewText(COST_LABEL_TEXT_ID, FRONTEND_GetTextBlock(COST_LABEL_KEY), CPt2i(150, 125));
    // The number follows the label's measured width: a label 80 wide puts it at 150 + 80 + 5 =
    // 235, and without a label it stands at 155.
    const int nLabelWidth = pLabel ? DLG_TextWidth(pLabel->GetFont(), pLabel->GetText()) : 0;
    const std::string cost = std::to_string(nCost);
    // Widening character by character is enough, because std::to_string yields only ASCII digits
    // and perhaps a minus sign.
    NewText(COST_TEXT_ID, COST_FONT, std::u16string(cost.begin(), cost.end()).c_str(),
            CPt2i(150 + nLabelWidth + 5, 125));
}

void CDDDlgConfirmPerson::Answer(bool bYes)
{
    // The flag starts at 0, so a dialog closed in some other way reads the same as a no.
    m_bAnswerYes = bYes ? 1 : 0;
    SetClosing(true);
}

MSG_RESULT CDDDlgConfirmPerson::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_CHAR) {
        if (wParam == 'Y' || wParam == 'y') Answer(true);
        if (wParam == 'N' || wParam == 'n') Answer(false);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, false);
        // The flag test guards the unchecked cast, since the portrait and its icons can lie under
        // the mouse too.
        if (pHit && pHit->HasFlags(RENDER_FLAG_BUTTON)) static_cast<CDDCmb*>(pHit)->SetPressed(true);
    } else if (nMessage == MSG_LBUTTONUP) {
        auto* pOk = static_cast<CDDCmb*>(GetSprite(OK_BUTTON_ID));
        auto* pCancel = static_cast<CDDCmb*>(GetSprite(CANCEL_BUTTON_ID));
        // OK is looked at first, and cancel only if OK is not highlighted, so one release handles
        // a single button. The press is undone even when the mouse has left the button, and then
        // no answer is given.
        if (DLG_IsHighlightedButton(pOk)) {
            pOk->SetPressed(false);
            if (DLG_IsOnButton(pOk, pt)) Answer(true);
        } else if (DLG_IsHighlightedButton(pCancel)) {
            pCancel->SetPressed(false);
            if (DLG_IsOnButton(pCancel, pt)) Answer(false);
        }
    }
    // The base class gets the message even after an answer and may still change bPassOn.
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
