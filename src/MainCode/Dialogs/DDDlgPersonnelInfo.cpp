// CDDDlgPersonnelInfo: the information sheet of one person; in a battle set-up it opens the recruitment at once.
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"

#include <algorithm>
#include <memory>

#include "Engine/DDCmb.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgRecruitment.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// The sheet's ids of the portrait helper's icon sets (stars, job, status, the four family icons); the sheet
// shows no grade icon.
struct SPersonnelInfoIconSet {
    // nOffset picks the set in the portrait helper's table, and nID is the id under which this
    // sheet registers it.
    int nOffset, nID;
};
// The four family sets must keep consecutive ids from 23, in the order of the helper's icon
// constants, because BuildPortrait computes the set id from the icon number instead of searching
// here. The stars' 21 has to equal STARS_SET_ID for the same reason.
constexpr SPersonnelInfoIconSet PERSONNEL_INFO_ICON_SETS[] = {
    {PORTRAIT_ICON_REWARD_STARS, 21}, {PORTRAIT_ICON_JOB, 22},   {PORTRAIT_ICON_STATUS, 27},
    {PORTRAIT_ICON_RULER, 23},        {PORTRAIT_ICON_SPOUSE, 24}, {PORTRAIT_ICON_CHILD, 25},
    {PORTRAIT_ICON_OTHER_FAMILY, 26}};
// No person lives longer: an age beyond it (a birth year never set gives the year itself) is unknown.
constexpr int MAX_AGE = 120;
constexpr int VALUE_FONT = 0;
constexpr int NAME_FONT = 30;
constexpr int ROW_HEIGHT = 15;
constexpr int LEFT_X = 14;
// Distance from a label's left edge to its value: values stand at x 139 in the left column (14 +
// 125) and at 437 in the right one (312 + 125).
constexpr int VALUE_OFFSET = 125;
constexpr int RIGHT_X = 312;
// The left column hangs from this point, since its first row is placed under the portrait's lower
// edge.
const CPt2i PORTRAIT_POS(14, 26);

// The right column's rows from the top: each label's line is clear of the icons or values under it.
constexpr int UNIT_LABEL_Y = 100;
constexpr int UNIT_ICON_Y = 118;
constexpr int SKILL_LABEL_Y = 143;
constexpr int SKILL_VALUE_Y = 160;
// The UNIT_ arrays are parallel: index i describes the same column in each of them, so a type is
// added, removed or moved in all of them together.
constexpr int UNIT_ICON_X[] = {314, 371, 428, 485, 540};
constexpr int UNIT_VALUE_X[] = {334, 391, 448, 505, 558};
// Type numbers handed to GetUnitTypeSkill, in column order and not in numeric order: the first
// column, cavalry, is type 2, and the last, riflemen, is type 3.
constexpr int UNIT_TYPES[] = {2, 0, 1, 4, 3};
constexpr const char* UNIT_PICTURES[] = {
    "images\\wrld\\wrld_icon_symbol_cavalry.BMP", "images\\wrld\\wrld_icon_symbol_Linfantry.BMP",
    "images\\wrld\\wrld_icon_symbol_Hinfantry.BMP", "images\\wrld\\wrld_icon_symbol_archer.BMP",
    "images\\wrld\\wrld_icon_symbol_rifle.BMP"};
constexpr const char* UNIT_TOOLTIPS[] = {
    "LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_CAVALRY", "LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_ASHI",
    "LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_KSAM", "LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_ARCHERS",
    "LOCALTEXT_VRS_TOOLTIP_CITY_STATUS_RIFLEMEN"};
// The RECORD_ arrays are parallel too, and their order must match anRecord in BuildRightColumn:
// battles, bravery, flags, heads.
constexpr int RECORD_ICON_X[] = {314, 371, 428, 485};
constexpr int RECORD_VALUE_X[] = {323, 380, 437, 494};
constexpr const char* RECORD_PICTURES[] = {
    "images\\wrld\\wrld_icon_symbol_battlefield.BMP", "images\\wrld\\wrld_icon_symbol_bravery.BMP",
    "images\\wrld\\wrld_icon_symbol_flag.BMP", "images\\wrld\\wrld_icon_symbol_head.BMP"};
constexpr const char* RECORD_TOOLTIPS[] = {
    "LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_NUM_BTTL", "LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_BRAVERY",
    "LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_FLAGS_CUT", "LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_HEAD_CUT"};

// Copies each byte into one UTF-16 unit without decoding, which is right for ASCII only. Number
// relies on it for nothing but digits and a minus sign.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::u16string Number(int n) { return Widen(std::to_string(n)); }

// The shown name of one of the person's names; "--" when it is not known.
std::u16string LocalName(const char* pszName, const CPerson& person)
{
    // Without a text manager the name stays empty and so ends as "--".
    CLocalTextManager* pTexts = GAME_GetTextManager();
    std::u16string name;
    if (pTexts) GAME_GetLocalPersonName(pszName, person, *pTexts, name);
    // The test finds "Unknown" anywhere in the name, so a longer name that merely contains the
    // word is replaced as well.
    return name.empty() || name.find(u"Unknown") != std::u16string::npos ? u"--" : name;
}

} // namespace

// Everything on the sheet is built here, once; later changes to the person do not reach the texts.
// The person and budget pointers are kept and used again when a button or the recruitment opens a
// child dialog, so both must outlive the sheet. A null person is accepted and recorded as id -1.
CDDDlgPersonnelInfo::CDDDlgPersonnelInfo(const char* pszBackgroundPath, const CPt2i& pos, CPerson* pPerson,
                                         CCampaignData* pCampaign, CDDModeWrld* pWorldMode, bool bRecruitAllowed,
                                         bool bNotCampaignPerson, bool bRecruitFlag, int* pBudget, int nCostKind,
                                         bool bChargeOnCancel, bool, bool, bool bShowStatusIcon)
    : CDDDialog(pos, DIALOG_ID_PERSONNEL_INFO, false), m_pPerson(pPerson), m_nPersonId(pPerson ? pPerson->m_nId : -1),
      m_pCampaign(pCampaign), m_bRecruitAllowed(bRecruitAllowed), m_pWorldMode(pWorldMode),
      m_bNotCampaignPerson(bNotCampaignPerson), m_bRecruitFlag(bRecruitFlag), m_bChargeOnCancel(bChargeOnCancel),
      m_pBudget(pBudget), m_nCostKind(nCostKind), m_bShowStatusIcon(bShowStatusIcon)
{
    BuildSheet(pszBackgroundPath);
}

const char* CDDDlgPersonnelInfo::DescriptionKey(const CPerson& person)
{
    // The result may point into the person's own record, so it is valid only as long as that
    // person is.
    return person.m_szDescription[0] ? person.m_szDescription : FICTIONAL_DESCRIPTION;
}

void CDDDlgPersonnelInfo::BuildSheet(const char* pszBackgroundPath)
{
    // The background comes before the person check, so a sheet without a person still has its
    // picture and can be closed by a click. Its button pointers stay null, which the message
    // handler allows for.
    NewBackground(pszBackgroundPath);
    if (!m_pPerson) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgPersonnelInfo: no person to show\n");
        return;
    }
    // The icon sets must be registered before BuildPortrait, which fetches them by id with
    // GetImageSet.
    for (const SPersonnelInfoIconSet& sheetSet : PERSONNEL_INFO_ICON_SETS) {
        const SPortraitIconSet& set = GAME_GetPortraitIconSet(sheetSet.nOffset);
        NewImageSet(set.pszPath, sheetSet.nID, set.nRows, set.nColumns, true);
    }
    // The order matters: BuildLeftColumn reads the portrait's height, and BuildDescription may
    // show the "more" button that BuildButtons creates hidden.
    BuildPortrait();
    BuildLeftColumn();
    BuildRightColumn();
    BuildButtons();
    BuildDescription();
}

void CDDDlgPersonnelInfo::BuildPortrait()
{
    const std::string path = m_pPerson->GetPortraitFileName(true);
    const std::u16string name = m_pPerson->GetDisplayName();
    CDDSprite* pPortrait = NewPortraitSprite3(path.c_str(), name.c_str(), PORTRAIT_ID, PORTRAIT_ID, NAME_FONT, 1, 1,
                                              PORTRAIT_POS.x, PORTRAIT_POS.y, -1, false, CPt2i(4, 63));
    // Stars and family icon are children of the portrait, so without it there is nothing to attach
    // them to.
    if (!pPortrait) return;
    const int nRank = m_pPerson->m_Reward.GetTitleRank();
    // A title rank below 1 gets no star sprite at all.
    if (nRank >= 1)
        if (CDDSprite* pStars = NewSprite2(pPortrait, GetImageSet(STARS_SET_ID), STARS_SET_ID, 5, 53, 1))
            GAME_ShowRewardStars(*pStars, nRank);
    if (m_bNotCampaignPerson || !m_bShowStatusIcon) return;
    // The helper decides which family icon fits the person; -1 stands for none.
    const int nIcon = GAME_GetPortraitPerson(*m_pPerson).nFamilyIcon;
    if (nIcon == -1) return;
    // Turns the helper's icon number into the sheet's set id: PORTRAIT_ICON_RULER itself gives 23,
    // and the number after it gives 24.
    const int nSet = STATUS_RULER_SET_ID + nIcon - PORTRAIT_ICON_RULER;
    NewSprite2(pPortrait, GetImageSet(nSet), nSet, 2, 2, 1);
}

void CDDDlgPersonnelInfo::AddRow(int nLabelID, const char* pszKey, int nValueID, const CPt2i& pos,
                                 const std::u16string& value)
{
    NewText(nLabelID, FRONTEND_GetTextBlock(pszKey), pos);
    NewText(nValueID, VALUE_FONT, value.c_str(), CPt2i(pos.x + VALUE_OFFSET, pos.y));
}

void CDDDlgPersonnelInfo::BuildLeftColumn()
{
    const CPerson& person = *m_pPerson;
    const CDDSprite* pPortrait = GetSprite(PORTRAIT_ID);
    // The first row starts one pixel under the portrait. If the portrait could not be made its
    // height counts as 0, and the rows start at y = 27.
    int y = PORTRAIT_POS.y + (pPortrait ? pPortrait->GetHeight() : 0) + 1;
    AddRow(1, "LOCALTEXT_VRS_PERSONNEL_INFO_FULL_NAME", NAME_TEXT_ID, CPt2i(LEFT_X, y),
           LocalName(person.m_szFullName, person));
    // y is advanced inside the argument, here and in the rows below, so each row sits 15 under the
    // one before it. Taking a row out moves all later ones up.
    AddRow(3, "LOCALTEXT_VRS_PERSONNEL_INFO_OTHER_NAME", OTHER_NAME_TEXT_ID, CPt2i(LEFT_X, y += ROW_HEIGHT),
           LocalName(person.m_szOtherName, person));
    // Without a campaign the person supplies the year against which the age is reckoned.
    const int nYear = m_pCampaign ? m_pCampaign->GetYear() : person.GetCampaignYear();
    const int nAge = person.GetAge(nYear);
    // Ages from 0 to 120 inclusive are printed; anything else, or a person from outside the
    // campaign, shows "?".
    AddRow(16, "LOCALTEXT_VRS_PERSONNEL_INFO_AGE", AGE_TEXT_ID, CPt2i(LEFT_X, y += ROW_HEIGHT),
           m_bNotCampaignPerson || nAge < 0 || nAge > MAX_AGE ? u"?" : Number(nAge));
    y += ROW_HEIGHT;
    NewText(18, FRONTEND_GetTextBlock("LOCALTEXT_VRS_PERSONNEL_INFO_JOB"), CPt2i(LEFT_X, y));
    NewText(JOB_TEXT_ID, DLG_GetTextBlock(GAME_GetJobTextIndex(person, m_pCampaign)),
            CPt2i(LEFT_X + VALUE_OFFSET, y));
    y += ROW_HEIGHT;
    NewText(109, FRONTEND_GetTextBlock("LOCALTEXT_VRS_PERSONNEL_INFO_IDENTITY"), CPt2i(LEFT_X, y));
    CLocalTextManager* pTexts = GAME_GetTextManager();
    NewText(TITLE_TEXT_ID, pTexts ? GAME_GetTitleText(person.m_nIdentity, *pTexts) : nullptr,
            CPt2i(LEFT_X + VALUE_OFFSET, y));
    // IsRuler is asked only of a person who has a nation. A ruler's loyalty is shown as "--" in
    // place of the stored number.
    const bool bRuler = person.GetNation() && person.IsRuler();
    AddRow(8, "LOCALTEXT_VRS_PERSONNEL_INFO_LOYALTY", LOYALTY_TEXT_ID, CPt2i(LEFT_X, y += ROW_HEIGHT),
           bRuler ? u"--" : Number(person.m_nLoyalty));
    AddRow(9, "LOCALTEXT_VRS_PERSONNEL_INFO_INFLUENCE", INFLUENCE_TEXT_ID, CPt2i(LEFT_X, y += ROW_HEIGHT),
           Number(person.GetPopularity()));
    // The home castle is looked up in the campaign's list, so without a campaign the base city row
    // is left out altogether.
    if (!m_pCampaign) return;
    y += ROW_HEIGHT;
    const CPt2i valuePos(LEFT_X + VALUE_OFFSET, y);
    const CCastle* pHome = m_pCampaign->m_CastleList.FindByID(person.m_nBaseCastleId);
    if (!pHome || !pTexts) {
        NewText(BASE_CITY_TEXT_ID, VALUE_FONT, u"?", valuePos);
        return;
    }
    NewText(BASE_CITY_LABEL_ID, FRONTEND_GetTextBlock("LOCALTEXT_VRS_PERSONNEL_INFO_BASE_CITY"), CPt2i(LEFT_X, y));
    NewText(BASE_CITY_TEXT_ID, DLG_GetTextBlock(GAME_GetCityNameTextIndex(pHome->GetName().GetBuffer(), *pTexts)),
            valuePos);
}

// Builds nCount columns, each an icon with its tooltip and a number under it. All five arrays must
// hold at least nCount entries, and the ids count up from the two first ids, so those ranges must
// be free: five units take icons 60 to 64, right up to the records' 65.
void CDDDlgPersonnelInfo::BuildIconRow(int nFirstIconID, int nFirstTextID, int nIconY, int nValueY, int nCount,
                                       const int* pIconX, const int* pValueX, const char* const* ppPictures,
                                       const char* const* ppTooltips, const int* pValues)
{
    for (int i = 0; i < nCount; ++i) {
        const int nID = nFirstIconID + i;
        // An icon that cannot be created loses only its tooltip; the number is still written.
        if (CDDSprite* pIcon = NewSprite3(ppPictures[i], nID, nID, 1, 1, pIconX[i], nIconY, -1, true))
            NewTooltip(pIcon, FRONTEND_GetTextBlock(ppTooltips[i]));
        NewText(nFirstTextID + i, VALUE_FONT, Number(pValues[i]).c_str(), CPt2i(pValueX[i], nValueY));
    }
}

// Unlike the left column, these rows stand at fixed heights (26, 41 and 56 for the three skills)
// and do not depend on the portrait.
void CDDDlgPersonnelInfo::BuildRightColumn()
{
    const CPerson& person = *m_pPerson;
    AddRow(112, "LOCALTEXT_VRS_PERSONNEL_INFO_POLITICAL_SKILL", POLITICAL_TEXT_ID, CPt2i(RIGHT_X, 26),
           Number(person.m_nPoliticalSkill));
    AddRow(114, "LOCALTEXT_VRS_PERSONNEL_INFO_LEADERSHIP", LEADERSHIP_TEXT_ID, CPt2i(RIGHT_X, 26 + ROW_HEIGHT),
           Number(person.m_nLeadership));
    AddRow(116, "LOCALTEXT_VRS_PERSONNEL_INFO_COMBAT_SKILL", COMBAT_TEXT_ID, CPt2i(RIGHT_X, 26 + 2 * ROW_HEIGHT),
           Number(person.GetCombatSkill()));
    NewText(120, FRONTEND_GetTextBlock("LOCALTEXT_VRS_PERSONNEL_INFO_UNIT_SKILL"), CPt2i(RIGHT_X, UNIT_LABEL_Y));
    NewText(121, FRONTEND_GetTextBlock("LOCALTEXT_VRS_PERSONNEL_INFO_SKILL"), CPt2i(RIGHT_X, SKILL_LABEL_Y));
    int anSkills[5] = {};
    // Reordered through UNIT_TYPES, so that anSkills[i] belongs to the picture and tooltip of
    // column i.
    for (int i = 0; i < 5; ++i) anSkills[i] = person.GetUnitTypeSkill(UNIT_TYPES[i]);
    BuildIconRow(FIRST_UNIT_ICON_ID, FIRST_UNIT_SKILL_TEXT_ID, UNIT_ICON_Y, SKILL_VALUE_Y, 5, UNIT_ICON_X, UNIT_VALUE_X,
                 UNIT_PICTURES, UNIT_TOOLTIPS, anSkills);
    NewText(127, FRONTEND_GetTextBlock("LOCALTEXT_VRS_PERSONNEL_INFO_BTTL_PERFORMANCE"), CPt2i(RIGHT_X, 225));
    const CReward& reward = person.m_Reward;
    // Bravery is the reward value in whole hundreds, with the rest dropped: 250 shows as 2, and 99
    // as 0.
    const int anRecord[4] = {reward.GetBattleCount(), reward.GetValue() / 100, reward.GetFlagCount(),
                             reward.GetHeadCount()};
    BuildIconRow(FIRST_RECORD_ICON_ID, FIRST_RECORD_TEXT_ID, 250, 295, 4, RECORD_ICON_X, RECORD_VALUE_X,
                 RECORD_PICTURES, RECORD_TOOLTIPS, anRecord);
}

void CDDDlgPersonnelInfo::BuildButtons()
{
    m_pHeadsCutButton = NewCmb3("images\\cmn\\dlgPersonalInfo_heads_cut_btn.bmp", HEADS_BUTTON_ID, HEADS_BUTTON_ID,
                                515, 243, -1, true);
    if (m_pHeadsCutButton) {
        NewTooltip(m_pHeadsCutButton,
                   FRONTEND_GetTextBlock("LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_SEE_HEADS_CUT_DETAILS"));
        // Only a campaign person with at least one head taken gets this button. Hiding it also
        // disables it, since the message handler ignores hidden buttons.
        m_pHeadsCutButton->SetVisible(!m_bNotCampaignPerson && m_pPerson->m_Reward.GetHeadCount() > 0);
    }
    m_pMoreButton = NewCmb3("images\\cmn\\cmn_btn_more.bmp", MORE_BUTTON_ID, MORE_BUTTON_ID, 260, 300, -1, true);
    if (m_pMoreButton) {
        NewTooltip(m_pMoreButton, FRONTEND_GetTextBlock("LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_SEE_ENTIRE_DESCRIPTION"));
        // Starts hidden; BuildDescription shows it when the text has to be cut.
        m_pMoreButton->SetVisible(false);
    }
}

void CDDDlgPersonnelInfo::BuildDescription()
{
    CTextBlock* pText = NewText(DESCRIPTION_TEXT_ID, FRONTEND_GetTextBlock(DescriptionKey(*m_pPerson)), CPt2i(13, 240));
    if (!pText) return;
    const CSize2i size = GAME_GetTextSize(*pText, DESCRIPTION_WIDTH);
    // A text that fills the area exactly still counts as fitting: a height of 60 is left whole,
    // while 61 is cut and brings up the "more" button.
    if (size.width <= DESCRIPTION_WIDTH && size.height <= DESCRIPTION_HEIGHT) return;
    GAME_FitTextWithEllipsis(*pText, DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT, 3);
    if (m_pMoreButton) m_pMoreButton->SetVisible(true);
}

void CDDDlgPersonnelInfo::SpecificAction()
{
    // The recruitment opens by itself, without a click, when recruiting is allowed and the person
    // is not of the campaign. m_bRecruitmentOpened makes this happen once: it is not reset here,
    // so closing the recruitment does not bring it up again.
    if (m_bRecruitAllowed && m_bNotCampaignPerson && !m_bRecruitmentOpened && m_pPerson) {
        SetChildDialog(std::make_unique<CDDDlgRecruitment>("images\\wrld\\dlgRecruit_bkgnd.bmp", CPt2i(213, 455),
                                                           CPt2i(550, 195), CPt2i(610, 195), m_pPerson,
                                                           m_bRecruitFlag != 0, m_pBudget, m_nCostKind,
                                                           m_bChargeOnCancel != 0));
        m_bRecruitmentOpened = 1;
    }
    CDDDialog::SpecificAction();
}

int CDDDlgPersonnelInfo::HandleDialogClosing(CDDDialog* pChild)
{
    // The dialog id is checked before the static_cast, because the heads and description boxes
    // arrive here as children too. Only a recruitment closed with m_bOk set marks the person as
    // recruited.
    if (pChild && pChild->GetDialogID() == DIALOG_ID_RECRUITMENT && static_cast<CDDDlgRecruitment*>(pChild)->m_bOk)
        m_bRecruited = 1;
    return CDDDialog::HandleDialogClosing(pChild);
}

void CDDDlgPersonnelInfo::OpenHeadsTaken()
{
    // m_pPerson is not checked here or in OpenWholeDescription; the button-release branch that
    // calls them has already done so.
    SetChildDialog(std::make_unique<CDlgHeadsCut>(m_pPerson->m_HistoryRecords));
}

void CDDDlgPersonnelInfo::OpenWholeDescription()
{
    // The same key as on the sheet is used, but the text is laid out at width 550 and not
    // shortened. The text must be added before the box is moved into SetChildDialog, which takes
    // over its ownership.
    auto pBox = std::make_unique<CDDDlgClickableImage>("images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp",
                                                       CPt2i(213, 171));
    if (CTextBlock* pText = pBox->NewText(CDDDlgClickableImage::TEXT_ID,
                                          FRONTEND_GetTextBlock(DescriptionKey(*m_pPerson)), CPt2i(25, 25)))
        GAME_GetTextSize(*pText, 550);
    SetChildDialog(std::move(pBox));
}

MSG_RESULT CDDDlgPersonnelInfo::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDlgPersonnelInfo::HandleMessage\n");
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDCmb* apButtons[] = {m_pHeadsCutButton, m_pMoreButton};
    // A button counts only if it exists and is visible, so a click on the place of a hidden one is
    // a click on the bare sheet.
    const auto onButton = [&pt](const CDDCmb* pButton) {
        return pButton && !pButton->IsHidden() && DLG_IsOnButton(pButton, pt);
    };
    if (nMessage == MSG_LBUTTONDOWN) {
        // A press anywhere except on a visible button closes the sheet, inside its area as well as
        // outside.
        if (!onButton(m_pHeadsCutButton) && !onButton(m_pMoreButton)) SetClosing(true);
        else
            for (CDDCmb* pButton : apButtons)
                if (onButton(pButton)) pButton->SetPressed(true);
    } else if (nMessage == MSG_LBUTTONUP && m_pPerson) {
        // A button acts on release, and only if the cursor is on it and it is highlighted;
        // pressing one button and releasing on the other opens nothing.
        if (onButton(m_pHeadsCutButton) && DLG_IsHighlightedButton(m_pHeadsCutButton)) OpenHeadsTaken();
        else if (onButton(m_pMoreButton) && DLG_IsHighlightedButton(m_pMoreButton)) OpenWholeDescription();
        // Both buttons are let go wherever the release happened, but only after the test above,
        // which needs their highlight.
        for (CDDCmb* pButton : apButtons)
            if (pButton) pButton->SetPressed(false);
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
