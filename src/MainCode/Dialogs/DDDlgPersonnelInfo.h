// CDDDlgPersonnelInfo: the information sheet of one person; in a battle set-up it opens the recruitment at once.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/DDDialog.h"

// Shows one person's data and leads on to further dialogs about that person. The constructor
// stores its arguments and builds all sprites, texts and buttons in one pass; from then on only
// messages and the periodic action change anything. SpecificAction may open the recruitment as a
// child, and HandleDialogClosing notes in m_bRecruited whether it ended with success. The two
// button pointers link the building to the mouse handling, where a hidden or null button is
// ignored.
class CCampaignData;
class CDDCmb;
class CDDModeWrld;
class CPerson;

constexpr int DIALOG_ID_PERSONNEL_INFO = 37;

// Sprites, texts and image sets are numbered separately: 21 is both STARS_SET_ID and
// BASE_CITY_TEXT_ID without a clash.
class CDDDlgPersonnelInfo : public CDDDialog {
public:
    static constexpr int PORTRAIT_ID = 7;
    static constexpr int STARS_SET_ID = 21;
    // First of four consecutive ids for the family icons, 23 to 26.
    static constexpr int STATUS_RULER_SET_ID = 23;
    static constexpr int HEADS_BUTTON_ID = 55;
    static constexpr int MORE_BUTTON_ID = 56;
    static constexpr int NAME_TEXT_ID = 2;
    static constexpr int OTHER_NAME_TEXT_ID = 4;
    static constexpr int AGE_TEXT_ID = 17;
    static constexpr int JOB_TEXT_ID = 19;
    static constexpr int TITLE_TEXT_ID = 110;
    static constexpr int LOYALTY_TEXT_ID = 13;
    static constexpr int INFLUENCE_TEXT_ID = 10;
    static constexpr int BASE_CITY_LABEL_ID = 20;
    static constexpr int BASE_CITY_TEXT_ID = 21;
    static constexpr int POLITICAL_TEXT_ID = 113;
    static constexpr int LEADERSHIP_TEXT_ID = 115;
    static constexpr int COMBAT_TEXT_ID = 117;
    // Unit skills of the types in their row's order (cavalry, ashigaru, samurai, archers, riflemen).
    static constexpr int FIRST_UNIT_SKILL_TEXT_ID = 122;
    // Battles fought, bravery, flags and heads taken.
    static constexpr int FIRST_RECORD_TEXT_ID = 128;
    static constexpr int DESCRIPTION_TEXT_ID = 132;
    // Five icons follow from here, so the range ends at 64, just before FIRST_RECORD_ICON_ID.
    static constexpr int FIRST_UNIT_ICON_ID = 60;
    static constexpr int FIRST_RECORD_ICON_ID = 65;
    // A description larger than this area is shortened with an ellipsis.
    static constexpr int DESCRIPTION_WIDTH = 275;
    static constexpr int DESCRIPTION_HEIGHT = 60;
    static constexpr const char* FICTIONAL_DESCRIPTION = "LOCALTEXT_VRS_PERSON_FICTIONAL_DESC";
    static constexpr const char* BACKGROUND = "images\\cmn\\dlgPersonalInfo_bkgnd.bmp";

    CDDDlgPersonnelInfo(const char* pszBackgroundPath, const CPt2i& pos, CPerson* pPerson, CCampaignData* pCampaign,
                        CDDModeWrld* pWorldMode, bool bRecruitAllowed, bool bNotCampaignPerson, bool bRecruitFlag,
                        int* pBudget, int nCostKind, bool bChargeOnCancel, bool bSpare1, bool bSpare2,
                        bool bShowStatusIcon);

    int HandleDialogClosing(CDDDialog* pChild) override;
    void SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The person's description key, or the fictional person's for an empty one.
    static const char* DescriptionKey(const CPerson& person);

    CPerson* m_pPerson = nullptr;
    // Set when the recruitment child closes with its m_bOk; never cleared by the sheet.
    uint8_t m_bRecruited = 0;
    // -1 when the sheet was given no person.
    int m_nPersonId = 0;
    // May be null: the year then comes from the person, and no base city is shown.
    CCampaignData* m_pCampaign = nullptr;
    CDDCmb* m_pHeadsCutButton = nullptr;
    CDDCmb* m_pMoreButton = nullptr;
    uint8_t m_bRecruitAllowed = 0;
    CDDModeWrld* m_pWorldMode = nullptr;
    uint8_t m_bNotCampaignPerson = 0;
    uint8_t m_bRecruitFlag = 0;
    uint8_t m_bChargeOnCancel = 0;
    // Not read by the sheet itself, only handed on to the recruitment together with m_nCostKind
    // and m_bChargeOnCancel.
    int* m_pBudget = nullptr;
    int m_nCostKind = 0;
    // Keeps SpecificAction from opening the recruitment a second time.
    uint8_t m_bRecruitmentOpened = 0;
    uint8_t m_bShowStatusIcon = 0;

private:
    void BuildSheet(const char* pszBackgroundPath);
    void BuildPortrait();
    void BuildLeftColumn();
    void BuildRightColumn();
    void BuildIconRow(int nFirstIconID, int nFirstTextID, int nIconY, int nValueY, int nCount, const int* pIconX,
                      const int* pValueX, const char* const* ppPictures, const char* const* ppTooltips,
                      const int* pValues);
    void BuildButtons();
    void BuildDescription();
    // A label from its key and its value text in one row.
    void AddRow(int nLabelID, const char* pszKey, int nValueID, const CPt2i& pos, const std::u16string& value);
    void OpenHeadsTaken();
    void OpenWholeDescription();
};
