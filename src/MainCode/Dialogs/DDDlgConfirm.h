// CDDDlgConfirm: a question with a picture, one text and OK and cancel buttons, answered by a click or Y and N.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/DDDialog.h"

class CDDCmb;

constexpr int DIALOG_ID_CONFIRM = 2;

class CDDDlgConfirm : public CDDDialog {
public:
    // Sprite ids 0 to 4 are answer buttons: 0 OK (yes), 1 cancel (no), 2 to 4 those of derived dialogs.
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int LAST_ANSWER_BUTTON_ID = 4;
    static constexpr int QUESTION_TEXT_ID = 4;
    static constexpr int QUESTION_LAYER = 32667;
    static constexpr int BUTTON_FLAG_OK = 1;
    static constexpr int BUTTON_FLAG_CANCEL = 2;
    // The system menus' pictures: background, OK and cancel.
    static constexpr int FILEID_BACKGROUND = 3723;
    static constexpr int FILEID_YES = 215;
    static constexpr int FILEID_NO = 216;

    // The question by its text index (-1: none), with the buttons' label indices (-1: none).
    CDDDlgConfirm(const CPt2i& pos, const char* pszBackgroundPath, const char* pszOkPath, const char* pszCancelPath,
                  const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel, int nTextIndex, int nOkLabel,
                  int nOkLabelHighlighted, int nCancelLabel, int nCancelLabelHighlighted, int nButtonFlags,
                  bool bTextLabelButtons);
    // The question by its text key, on a layer above the pictures.
    CDDDlgConfirm(const CPt2i& pos, const char* pszBackgroundPath, const char* pszOkPath, const char* pszCancelPath,
                  const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                  bool bCoversParents, int nButtonFlags, bool bTextLabelButtons);

    // The system menus' question: at (213, 171) on the pictures of file ids 3723, 215 and 216, the
    // question at (50, 50), yes at (430, 273), no at (505, 273); its tag is the question's index.
    static std::unique_ptr<CDDDlgConfirm> NewSystemQuestion(int nTextIndex);

    void Init() override;
    void Init(const char* pszBackgroundPath, const char* pszQuestionKey);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    int m_nQuestionTag = -1;
    uint8_t m_bAnswerYes = 0;
    uint8_t m_bAnswerButton2 = 0;
    uint8_t m_bAnswerButton3 = 0;
    uint8_t m_bAnswerButton4 = 0;
    std::string m_strBackgroundPath;
    std::string m_strOkButtonPath;
    std::string m_strCancelButtonPath;
    CPt2i m_ptText;
    CPt2i m_ptOkButton;
    CPt2i m_ptCancelButton;
    int m_nTextIndex = -1;
    int m_nOkLabel = -1;
    int m_nOkLabelHighlighted = -1;
    int m_nCancelLabel = -1;
    int m_nCancelLabelHighlighted = -1;
    int m_nButtonFlags = 0;
    uint8_t m_bTextLabelButtons = 0;

protected:
    // Sets the answer flags for the button and closes.
    void Answer(int nButtonID);

private:
    void BuildButtons();
    void BuildButton(int nID, const std::string& path, const CPt2i& pt, const char* pszPushLabelKey, int nLabel,
                     int nLabelHighlighted, int nLabelID, int nLabelHighlightedID);
};
