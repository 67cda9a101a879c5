// CDDDlgMessageWithOptions: a message over a column of options of which one is selected, with OK and maybe cancel.
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Asks the player to pick one option from a list and confirm it. Both constructors store the
// option texts and the disabled numbers, then call Init, which uses up the texts while it creates
// the buttons and preselects the first enabled option. A left press marks a candidate in
// m_nPressedOption, and the release decides whether it becomes m_nSelectedOption. Releasing on OK
// or cancel fills m_nChosenOption and m_bOk and starts closing, so the owner reads those two
// afterwards.
const CPt2i DEFAULT_POINT(-1, -1);
const CPt2i DEFAULT_OK(275, 510);
const CPt2i DEFAULT_OPTION_OFFSET(20, 275);
const CPt2i DEFAULT_MESSAGE(50, 50);
constexpr int CANCEL_GAP = 15;
const CPt2i MESSAGE_WITH_OPTIONS_LABEL_OFFSET(35, 1);

} // namespace

CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(const CPt2i& pos, const char* pszMessageKey,
                                                   const CIntList& optionTexts, const char* pszBackgroundPath,
                                                   const CPt2i& ptOptionStart, int nRowGap, const CIntList* pDisabled,
                                                   int nColumnBreak, const CPt2i& ptOk, const CPt2i& ptCancel,
                                                   bool bHasCancel, int nColumnShift, const CPt2i& ptMessage)
    : CDDDialog(pos, DIALOG_ID_MESSAGE_WITH_OPTIONS, false), m_ptPosition(pos), m_lstOptionTexts(optionTexts)
{
    // Has to come before Init, because AddOption looks each option number up in this list while it
    // builds the buttons.
    if (pDisabled) m_lstDisabledOptions = *pDisabled;
    Init(pszMessageKey, pszBackgroundPath, ptOptionStart, nRowGap, nColumnBreak, ptOk, ptCancel, bHasCancel,
         nColumnShift, ptMessage);
}

// Fills the block list instead of the index list; TakeNextOptionText serves either, so Init needs
// no second form. Only the pointers are copied, and they are used up before the constructor
// returns.
CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(const CPt2i& pos, const char* pszMessageKey,
                                                   const std::vector<const CTextBlock*>& optionBlocks,
                                                   const char* pszBackgroundPath, const CPt2i& ptOptionStart,
                                                   int nRowGap, const CIntList* pDisabled, int nColumnBreak,
                                                   const CPt2i& ptOk, const CPt2i& ptCancel, bool bHasCancel,
                                                   int nColumnShift, const CPt2i& ptMessage)
    : CDDDialog(pos, DIALOG_ID_MESSAGE_WITH_OPTIONS, false), m_ptPosition(pos),
      m_lstOptionBlocks(optionBlocks.begin(), optionBlocks.end())
{
    if (pDisabled) m_lstDisabledOptions = *pDisabled;
    Init(pszMessageKey, pszBackgroundPath, ptOptionStart, nRowGap, nColumnBreak, ptOk, ptCancel, bHasCancel,
         nColumnShift, ptMessage);
}

// Ready blocks go first, text indexes after them. A null result can also be a null entry in the
// block list, which is why Init loops on the lists being empty and not on this result.
const CTextBlock* CDDDlgMessageWithOptions::TakeNextOptionText()
{
    if (!m_lstOptionBlocks.empty()) {
        const CTextBlock* pBlock = m_lstOptionBlocks.front();
        m_lstOptionBlocks.pop_front();
        return pBlock;
    }
    if (m_lstOptionTexts.empty()) return nullptr;
    return DLG_GetTextBlock(m_lstOptionTexts.PopFront());
}

void CDDDlgMessageWithOptions::Init(const char* pszMessageKey, const char* pszBackgroundPath,
                                    const CPt2i& ptOptionStart, int nRowGap, int nColumnBreak, const CPt2i& ptOk,
                                    const CPt2i& ptCancel, bool bHasCancel, int nColumnShift, const CPt2i& ptMessage)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgMessageWithOptions::Init\n");
    NewBackground(pszBackgroundPath);
    const CPt2i ok = ptOk == DEFAULT_POINT ? DEFAULT_OK : ptOk;
    m_pOkButton = NewCmb3(FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), 0, OK_BUTTON_ID, ok.x, ok.y, -1, true);
    if (bHasCancel) {
        const int nOkWidth = m_pOkButton ? m_pOkButton->GetWidth() : 0;
        // Counted from DEFAULT_OK: with an OK button 80 wide, cancel lands at x = 275 + 80 + 15 =
        // 370, y = 510.
        const CPt2i cancel =
            ptCancel == DEFAULT_POINT ? CPt2i(DEFAULT_OK.x + nOkWidth + CANCEL_GAP, DEFAULT_OK.y) : ptCancel;
        m_pCancelButton = NewCmb3(FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), 1, CANCEL_BUTTON_ID, cancel.x,
                                  cancel.y, -1, true);
    }
    // Option points are screen points; sprites are placed by their offset in the dialog.
    const CPt2i start = ptOptionStart == DEFAULT_POINT ? m_ptPosition + DEFAULT_OPTION_OFFSET : ptOptionStart;
    CDDImageSet* pSet = NewImageSet(OPTION_PICTURE, OPTION_SET_ID, 1, 2, false);
    const int nRowHeight = (pSet ? pSet->GetCellHeight() : 0) + nRowGap;
    int x = start.x - GetRect().left, nRow = 0;
    // k numbers the options from 1 through all columns, while nRow starts again at 0 in the second
    // column.
    for (int k = 1; !m_lstOptionBlocks.empty() || !m_lstOptionTexts.empty(); ++k, ++nRow) {
        // With at most 20 options, the label texts 1 to 20 and 22 to 41 never meet, nor do they
        // touch the message text 0.
        if (k > MAX_OPTIONS) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDDlgMessageWithOptions: options from %d on left out (at most %d)\n", k,
                      MAX_OPTIONS);
            m_lstOptionBlocks.clear();
            m_lstOptionTexts.clear();
            break;
        }
        const CTextBlock* pText = TakeNextOptionText();
        // With nColumnBreak 5, options 1 to 5 fill the first column and option 6 opens the second
        // at the top, moved by nColumnShift. A break of -1 matches no k and keeps a single column.
        if (k == nColumnBreak + 1) {
            x += nColumnShift;
            nRow = 0;
        }
        AddOption(k, pSet, pText, x, start.y - GetRect().top + nRow * nRowHeight);
    }
    // Done after the loop, since AddOption sets every button to no hover. When all options are
    // disabled, the selection is still -1 and GetOption gives null.
    if (CDDCmb* pSelected = GetOption(m_nSelectedOption)) pSelected->SetHover(true);
    NewText(MESSAGE_TEXT_ID, FRONTEND_GetTextBlock(pszMessageKey),
            ptMessage == DEFAULT_POINT ? DEFAULT_MESSAGE : ptMessage);
}

void CDDDlgMessageWithOptions::AddOption(int nOption, CDDImageSet* pSet, const CTextBlock* pText, int x, int y)
{
    CDDCmb* pButton = NewCmb1(pSet, OptionSpriteID(nOption), x, y, -1);
    // Counted even when the button could not be made, so that later options keep their numbers;
    // GetOption then gives null for the gap, and callers must test for it.
    m_nOptionCount = nOption;
    if (!pButton) return;
    pButton->SetLabels(CDDScene::MakeTextBlock(nOption + NORMAL_LABEL_OFFSET, pText, MESSAGE_WITH_OPTIONS_LABEL_OFFSET),
                       CDDScene::MakeTextBlock(nOption, pText, MESSAGE_WITH_OPTIONS_LABEL_OFFSET));
    pButton->SetHover(false);
    // Disabled options are drawn at half alpha and passed over for the preselection: with 1 and 2
    // disabled, option 3 is the one selected at the start.
    if (m_lstDisabledOptions.Contains(nOption)) {
        pButton->SetDisabled(true);
        pButton->SetAlphaFactor(0.5f);
    } else if (m_nSelectedOption == -1) {
        m_nSelectedOption = nOption;
    }
}

CDDCmb* CDDDlgMessageWithOptions::GetOption(int nOption) const
{
    // The range check matters because -1 stands for no option: without it, -1 would map to sprite
    // 0, the OK button, and 0 to sprite 1, the cancel button.
    if (nOption < 1 || nOption > m_nOptionCount) return nullptr;
    CDDSprite* pSprite = GetSprite(OptionSpriteID(nOption));
    return pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON) ? static_cast<CDDCmb*>(pSprite) : nullptr;
}

// Highlights the enabled option under the pointer but leaves m_nSelectedOption alone, so until the
// release both the old selection and the pressed option may be lit.
void CDDDlgMessageWithOptions::OnPress(const CPt2i& pt)
{
    DLG_HighlightWhenOn(m_pOkButton, pt);
    DLG_HighlightWhenOn(m_pCancelButton, pt);
    m_nPressedOption = -1;
    for (int k = 1; k <= m_nOptionCount; ++k) {
        CDDCmb* pOption = GetOption(k);
        if (!pOption) continue;
        if (!DLG_IsOnButton(pOption, pt) || pOption->IsDisabled()) {
            if (k != m_nSelectedOption) pOption->SetHover(false);
        } else {
            pOption->SetHover(true);
            m_nPressedOption = k;
        }
    }
}

// Settles the option first and the answer buttons second. If option 3 is pressed while 1 is
// selected, a release on 3 unlights 1 and selects 3; a release elsewhere unlights 3 and keeps 1.
void CDDDlgMessageWithOptions::OnRelease(const CPt2i& pt)
{
    CDDCmb* pPressed = GetOption(m_nPressedOption);
    if (pPressed && DLG_IsHighlightedButton(pPressed)) {
        if (pPressed->ContainsPoint(pt, true)) {
            if (m_nPressedOption != m_nSelectedOption) {
                if (CDDCmb* pOld = GetOption(m_nSelectedOption)) pOld->SetHover(false);
                m_nSelectedOption = m_nPressedOption;
            }
        } else if (m_nPressedOption != m_nSelectedOption) {
            pPressed->SetHover(false);
        }
    } else if (pPressed && m_nPressedOption != m_nSelectedOption) {
        pPressed->SetHover(false);
    }
    // Forgets the candidate, so a release without a new press on an option cannot change the
    // selection.
    m_nPressedOption = -1;
    // The button must be lit as well as under the pointer, so a release that merely ends on it
    // does not answer. If no option was enabled, the chosen option is -1 here too, and only m_bOk
    // tells OK from cancel.
    if (DLG_IsHighlightedButton(m_pOkButton) && DLG_IsOnButton(m_pOkButton, pt)) {
        m_nChosenOption = m_nSelectedOption;
        m_bOk = 1;
        SetClosing(true);
    } else if (DLG_IsHighlightedButton(m_pCancelButton) && DLG_IsOnButton(m_pCancelButton, pt)) {
        m_nChosenOption = -1;
        m_bOk = 0;
        SetClosing(true);
    }
    DLG_ShowNormal(m_pOkButton);
    DLG_ShowNormal(m_pCancelButton);
}

MSG_RESULT CDDDlgMessageWithOptions::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                           MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDlgMessageWithOptions ::HandleMessage\n");
    // Goes to the base by reference, so the base can still change it after the clicks are dealt
    // with.
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_LBUTTONDOWN) OnPress(pt);
    if (nMessage == MSG_LBUTTONUP) OnRelease(pt);
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
