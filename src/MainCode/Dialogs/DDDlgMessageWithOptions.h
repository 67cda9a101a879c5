// CDDDlgMessageWithOptions: a message over a column of options of which one is selected, with OK and maybe cancel.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Engine/DDDialog.h"
#include "Math/IntList.h"

class CDDCmb;
class CTextBlock;

constexpr int DIALOG_ID_MESSAGE_WITH_OPTIONS = 13;

class CDDDlgMessageWithOptions : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int MESSAGE_TEXT_ID = 0;
    // Option k (from 1) is the button with sprite id k + 1; its labels are texts k and k + 21.
    static constexpr int FIRST_OPTION_SPRITE = 2;
    static constexpr int MAX_OPTIONS = 20;
    static constexpr int NORMAL_LABEL_OFFSET = 21;
    static constexpr int OPTION_SET_ID = 2;
    static constexpr const char* OPTION_PICTURE = "Images\\wrld\\wrld_btn_selection_button.BMP";

    // Option texts by text index. Points of (-1, -1) take the defaults; the option start is a screen
    // point, the others are offsets in the dialog. A null disabled list disables nothing.
    CDDDlgMessageWithOptions(const CPt2i& pos, const char* pszMessageKey, const CIntList& optionTexts,
                             const char* pszBackgroundPath, const CPt2i& ptOptionStart, int nRowGap,
                             const CIntList* pDisabled, int nColumnBreak, const CPt2i& ptOk, const CPt2i& ptCancel,
                             bool bHasCancel, int nColumnShift, const CPt2i& ptMessage);
    // Option texts as ready blocks (copied, not owned).
    CDDDlgMessageWithOptions(const CPt2i& pos, const char* pszMessageKey,
                             const std::vector<const CTextBlock*>& optionBlocks, const char* pszBackgroundPath,
                             const CPt2i& ptOptionStart, int nRowGap, const CIntList* pDisabled, int nColumnBreak,
                             const CPt2i& ptOk, const CPt2i& ptCancel, bool bHasCancel, int nColumnShift,
                             const CPt2i& ptMessage);

    void Init(const char* pszMessageKey, const char* pszBackgroundPath, const CPt2i& ptOptionStart, int nRowGap,
              int nColumnBreak, const CPt2i& ptOk, const CPt2i& ptCancel, bool bHasCancel, int nColumnShift,
              const CPt2i& ptMessage);
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    CTextBlock* GetFirstTextItem() const { return GetText(MESSAGE_TEXT_ID); }
    int GetOptionCount() const { return m_nOptionCount; }
    static int OptionSpriteID(int nOption) { return nOption + 1; }

    int m_nChosenOption = -1;
    int m_nQuestionTag = -1;
    // Set by the world map's events: which question the box asks and a second number it carries.
    int m_nMessageId = -1;
    int m_nSecondInt = -1;
    uint8_t m_bOk = 0;
    CDDCmb* m_pOkButton = nullptr;
    CDDCmb* m_pCancelButton = nullptr;
    CPt2i m_ptPosition;
    int m_nPressedOption = -1;
    int m_nSelectedOption = -1;
    CIntList m_lstDisabledOptions;
    CIntList m_lstOptionTexts;
    std::list<const CTextBlock*> m_lstOptionBlocks;

private:
    // The next option's text block, taken off its list; null when none is left.
    const CTextBlock* TakeNextOptionText();
    void AddOption(int nOption, CDDImageSet* pSet, const CTextBlock* pText, int x, int y);
    CDDCmb* GetOption(int nOption) const;
    void OnPress(const CPt2i& pt);
    void OnRelease(const CPt2i& pt);

    int m_nOptionCount = 0;
};
