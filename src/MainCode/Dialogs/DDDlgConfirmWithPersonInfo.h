// CDDDlgConfirmWithPersonInfo: the question before a governor goes, with his portrait and a rebellion forecast.
#pragma once

#include <memory>

#include "MainCode/Dialogs/DDDlgConfirm.h"

class CCastleList;
class CPerson;

class CDDDlgConfirmWithPersonInfo : public CDDDlgConfirm {
public:
    static constexpr const char* DEMOTION_WARNING = "LOCALTEXT_VRS_CMN_CASTLE_DEMOTION_WARNING";
    static constexpr const char* NEW_GOVERNOR_WARNING = "LOCALTEXT_VRS_CMN_CASTLE_NEW_GOVERNOR_WARNING";
    static constexpr int GOVERNOR_TITLE_TEXT_ID = 7;
    static constexpr int SUPPORTER_TITLE_TEXT_ID = 8;
    static constexpr int OPPOSING_TEXT_ID = 15;
    static constexpr int ROYAL_TEXT_ID = 17;
    static constexpr int MAX_SUPPORTER_PANELS = 4;
    // A person's portrait is sprite person id + 6: ids go up to 50000.
    static constexpr int MAX_PERSON_ID = 50000;

    // The key must outlive the dialog. The cities are those whose governors might follow him; the
    // forecast draws from the main stream once per such city with a lord, the capital left out.
    CDDDlgConfirmWithPersonInfo(CPerson* pPerson, const CCastleList& cities, const CPt2i& pos,
                                const char* pszBackgroundPath, const char* pszOkPath, const char* pszCancelPath,
                                const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel,
                                const char* pszQuestionKey, bool bCoversParents);

    // The person's portrait at the point and, with a title key, its text.
    void AddPersonPanel(const CPt2i& pt, CPerson* pPerson, const char* pszTitleKey, const CPt2i& ptTitle,
                        int nTitleTextID);
    // The cities whose governors the forecast sees siding with the person, most populous first.
    const CCastleList& GetSupporters() const;

    CPerson* m_pPerson = nullptr;
    const char* m_szQuestionKey = nullptr;

private:
    void BuildPanels(const CCastleList& cities);
    void AddSupporters(CCastleList& supporters);
    void AddForces(const CCastleList& supporters, const CCastleList& clanCastles);
    void AddNumber(int nID, const CTextBlock* pFont, const CPt2i& pt, int nValue);

    std::unique_ptr<CCastleList> m_pSupporters;
};
