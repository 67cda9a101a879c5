// CDDDlgFileSelection: the files of one folder and extension, eight rows at a time: picked, drawn or cancelled.
#pragma once

#include <cstdint>

#include "DataStructures/StringList.h"
#include "Engine/DDDialog.h"

class CDDCmb;
class CTextBlock;

constexpr int DIALOG_ID_FILE_SELECTION = 25;

class CDDDlgFileSelection : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int RANDOM_BUTTON_ID = 2;
    static constexpr int SCROLL_UP_ID = 3;
    static constexpr int SCROLL_DOWN_ID = 4;
    static constexpr int TITLE_TEXT_ID = 0;
    // Entry k (from 0) is the button with sprite id k + 5 and the label with text id k + 1.
    static constexpr int FIRST_ENTRY_ID = 5;
    static constexpr int ENTRY_SET_ID = 5;
    static constexpr int MAX_ENTRIES = 50000;
    static constexpr int ROWS = 8;
    static constexpr int ROW_HEIGHT = 25;
    static constexpr int RESULT_SIZE = 260;

    CDDDlgFileSelection(const CPt2i& pos, const CTextBlock* pTitle, const char* pszFolder, const char* pszExtension,
                        bool bKeepExtension);

    void Init(const CTextBlock* pTitle, const char* pszFolder, const char* pszExtension, bool bKeepExtension);
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    int GetEntryCount() const { return m_lstNames.GetCount(); }
    static int EntrySpriteID(int nEntry) { return FIRST_ENTRY_ID + nEntry; }

    uint8_t m_bRandom = 0;
    uint8_t m_bOk = 0;
    char m_szResult[RESULT_SIZE] = {};
    CDDCmb* m_pRandomButton = nullptr;
    CDDCmb* m_pOkButton = nullptr;
    CDDCmb* m_pCancelButton = nullptr;
    int m_nFirstVisible = -1;
    int m_nSelected = -1;
    CStringList m_lstNames;
    CPt2i m_ptPosition;

private:
    void ListFiles(const char* pszFolder, const char* pszExtension, bool bKeepExtension);
    void BuildEntries(const CTextBlock* pTitle);
    // Hides the shown rows, makes nFirst the top row and shows eight rows from it.
    void ScrollTo(int nFirst);
    void OnPress(const CPt2i& pt);
    void OnRelease(const CPt2i& pt);
    void PickAtRandom();
    void Close(bool bOk, bool bRandom);
};
