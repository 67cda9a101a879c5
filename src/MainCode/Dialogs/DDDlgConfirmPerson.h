// CDDDlgConfirmPerson: a yes/no question about one person with his portrait, name and status icons, maybe a cost.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

// Declares a dialog that asks for a yes or no about one person. It is filled completely during
// construction, by Build or by BuildWithCost, which calls Build and adds the price. After that the
// message handler waits for a button or key, and the opener reads m_bAnswerYes once the dialog is
// closing.
class CDDCmb;
class CPerson;

constexpr int DIALOG_ID_CONFIRM_PERSON = 46;

class CDDDlgConfirmPerson : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int PORTRAIT_ID = 2;
    static constexpr int GRADE_ID = 3;
    static constexpr int STARS_ID = 4;
    // Texts and sprites are numbered separately, so 0 to 2 here do not clash with the buttons and
    // the portrait.
    static constexpr int QUESTION_TEXT_ID = 0;
    static constexpr int COST_LABEL_TEXT_ID = 1;
    static constexpr int COST_TEXT_ID = 2;
    // Family icons: the sprite and set ids 6 ruler, 7 spouse, 8 child, 9 other member.
    static constexpr int FIRST_FAMILY_ICON = 6;
    static constexpr int NAME_FONT = 30;
    static constexpr int COST_FONT = 28;
    static constexpr const char* COST_LABEL_KEY = "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_COST_LABEL";

    CDDDlgConfirmPerson(CPerson* pPerson, const CPt2i& pos, const CPt2i& ptPortrait, const char* pszBackgroundPath,
                        const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                        int nUserValue, bool bStatusIcons);
    CDDDlgConfirmPerson(CPerson* pPerson, const CPt2i& pos, const CPt2i& ptPortrait, const char* pszBackgroundPath,
                        const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                        int nUserValue, int nCost, bool bStatusIcons);

    // The constructors name this class's versions outright, so an override in a derived class is
    // not used during construction.
    virtual void BuildWithCost(const char* pszBackgroundPath, const CPt2i& ptPortrait, const CPt2i& ptText,
                               const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey,
                               bool bStatusIcons, int nCost);
    virtual void Build(const char* pszBackgroundPath, const CPt2i& ptPortrait, const CPt2i& ptText,
                       const CPt2i& ptOk, const CPt2i& ptCancel, const char* pszQuestionKey, bool bStatusIcons);
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    uint8_t m_bAnswerYes = 0;
    int m_nQuestionTag = -1;
    // May be null. The dialog does not delete the person and reads it only while building.
    CPerson* m_pPerson = nullptr;
    // Stored for whoever opens the dialog; it changes nothing in how the question is shown or
    // answered.
    int m_nUserValue = 0;

private:
    void AddStatusIcons(CDDSprite* pPortrait);
    void Answer(bool bYes);
};
