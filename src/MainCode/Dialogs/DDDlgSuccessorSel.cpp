// CDDDlgSuccessorSel: the choice of a new ruler among the late ruler's children.
#include "MainCode/Dialogs/DDDlgSuccessorSel.h"

#include <algorithm>
#include <memory>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Adds a panel of facts about each child to a message whose options are the children. The
// constructor lets the base class build the options, loads the shared icon sets, then has
// PanelPlace find the spot and AddPanel fill it. Each panel's sprites and texts get the person id
// plus a fixed offset, which lets SpecificHandleMessage turn a right press on a portrait back into
// a person and open his sheet. Other messages go to the base class.
constexpr int SUCCESSOR_ROWS_PER_COLUMN = 3;
constexpr int SUCCESSOR_ROW_GAP = 75;
// A panel hangs under its option's button: its first line (5 pixels above the portrait's top) on the button's
// lower edge, clear of the name written beside the button; its three lines fit above the next option's button.
constexpr int SUCCESSOR_FIRST_LINE_RISE = 5;
// Under a button from y 80 to 100 the three lines start at 100, 118 and 136, before the next row's
// 155.
constexpr int SUCCESSOR_LINE_GAP = 18;
constexpr int SUCCESSOR_VALUE_SHIFT = 120;
constexpr int SUCCESSOR_PORTRAIT_LAYER = 32660;
// The message's two lines end above the first row of options (at y 80 in the box); the answer buttons stand
// under the third row's panel, whose last line would otherwise run under them in the second column.
constexpr CPt2i SUCCESSOR_MESSAGE_POS{50, 40};
constexpr CPt2i SUCCESSOR_OK_POS{453, 328};
constexpr CPt2i SUCCESSOR_CANCEL_POS{533, 328};

} // namespace

CDDDlgSuccessorSel::CDDDlgSuccessorSel(const CPersonList& children, CCampaignData* pCampaign,
                                       const std::vector<const CTextBlock*>& optionTexts, const char* pszMessageKey,
                                       const char* pszBackgroundPath, const CUIntMap& childCounts,
                                       const CUIntMap& marriedMarks)
    : CDDDlgMessageWithOptions(CPt2i(213, 171), pszMessageKey, optionTexts, pszBackgroundPath, CPt2i(275, 251), 55,
                               nullptr, 3, SUCCESSOR_OK_POS, SUCCESSOR_CANCEL_POS, true, 270, SUCCESSOR_MESSAGE_POS),
      m_pCampaign(pCampaign), m_children(children)
{
    NewImageSet("images\\cmn\\cmn_icon_MiniJobType.bmp", JOB_SET_ID, 1, 15, true);
    const SPortraitIconSet& stars = GAME_GetMiniRewardStarsSet();
    NewImageSet(stars.pszPath, STAR_SET_ID, stars.nRows, stars.nColumns, stars.bTransparent);
    NewImageSet("images\\cmn\\cmn_icon_miniChild.bmp", CHILD_SET_ID, 1, 1, true);
    NewImageSet("images\\cmn\\cmn_icon_miniPortraitStatus.bmp", STATUS_SET_ID, 1, 1, true);
    int a = 0;
    // The icon sets above must exist by now, since AddPanel looks them up by id. The index a skips
    // null entries but counts a child whose panel is left out, so later panels stay under their
    // own options.
    for (CPerson* pChild : m_children) {
        if (!pChild) continue;
        AddPanel(*pChild, PanelPlace(a), childCounts, marriedMarks);
        ++a;
    }
}

CPt2i CDDDlgSuccessorSel::PanelPlace(int nOption) const
{
    const bool bFirstColumn = nOption < SUCCESSOR_ROWS_PER_COLUMN;
    const int x = bFirstColumn ? 101 : 369;
    if (const CDDSprite* pButton = GetSprite(OptionSpriteID(nOption + 1)))
        return CPt2i(x, pButton->GetY() - GetRect().top + pButton->GetHeight() + SUCCESSOR_FIRST_LINE_RISE);
    // No button: the places under buttons 20 pixels high from y 80.
    const int nRow = bFirstColumn ? nOption : nOption - SUCCESSOR_ROWS_PER_COLUMN;
    // Option 4 falls in the second column, row 1: x 369 and y 100 + 5 + 75 = 180.
    return CPt2i(x, 100 + SUCCESSOR_FIRST_LINE_RISE + SUCCESSOR_ROW_GAP * nRow);
}

int CDDDlgSuccessorSel::PanelID(int nPersonId, int nOffset)
{
    // The limit keeps the id ranges apart: portraits run from 25 to 50025, stars from 50026 to
    // 100026, and child icons start at 100027. A new offset must leave the same room for 50001
    // ids.
    return nPersonId >= 0 && nPersonId <= MAX_PERSON_ID ? nPersonId + nOffset : -1;
}

// Sprite 1025 is the portrait of person 1000. The first star sprite, 50026, gives 50001 and so -1,
// and ids below 25 come out negative.
int CDDDlgSuccessorSel::PersonOfPortrait(int nSpriteID)
{
    const int nPersonId = nSpriteID - PORTRAIT_OFFSET;
    return nPersonId >= 0 && nPersonId <= MAX_PERSON_ID ? nPersonId : -1;
}

std::string CDDDlgSuccessorSel::MiniPortraitPath(const std::string& path)
{
    // Cuts the last four characters, whatever they are: "a.bmp" becomes "aMini.bmp", while ".bmp"
    // alone gives an empty path.
    return path.size() > 4 ? path.substr(0, path.size() - 4) + "Mini.bmp" : std::string();
}

void CDDDlgSuccessorSel::AddPanel(CPerson& child, const CPt2i& pt, const CUIntMap& childCounts,
                                  const CUIntMap& marriedMarks)
{
    const int nId = child.m_nId;
    // An offset of 0 makes this a plain test of the id's range.
    if (PanelID(nId, 0) < 0) {
        LOG_Write(10, "CDDDlgSuccessorSel: person %d lies beyond the panels' ids; his panel is left out\n", nId);
        return;
    }
    const std::string portrait = MiniPortraitPath(child.GetPortraitFileName(true));
    CDDSprite* pPortrait = NewSprite3(portrait.c_str(), nId + PORTRAIT_SET_OFFSET, nId + PORTRAIT_OFFSET, 1, 2, pt.x,
                                      pt.y, SUCCESSOR_PORTRAIT_LAYER, true);
    // Stars and child icon hang on the portrait and are placed relative to it, so without a
    // portrait they are left out; the texts below still appear.
    if (pPortrait) {
        const int nRank = child.m_Reward.GetTitleRank();
        // A rank below 1 has no stars to show, so no sprite is made for it.
        if (CDDImageSet* pStars = nRank >= 1 ? GetImageSet(STAR_SET_ID) : nullptr)
            if (CDDSprite* pSprite = NewSprite2(pPortrait, pStars, nId + STARS_OFFSET, 1, 26, 1))
                GAME_ShowRewardStars(*pSprite, nRank);
        if (CDDImageSet* pChildIcon = GetImageSet(CHILD_SET_ID))
            NewSprite2(pPortrait, pChildIcon, nId + CHILD_ICON_OFFSET, 2, 2, 1);
    }
    // The texts start 10 pixels right of the portrait, or 10 from the panel's left edge if there
    // is none.
    const int x = pt.x + (pPortrait ? pPortrait->GetWidth() : 0) + 10;
    int y = pt.y - SUCCESSOR_FIRST_LINE_RISE;
    const int nYear = m_pCampaign ? m_pCampaign->GetYear() : PERSON_DEFAULT_YEAR;
    BOX_AddKeyText(*this, m_Keys, nId + AGE_LABEL_OFFSET, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_AGE", CPt2i(x, y));
    BOX_AddIntText(*this, nId + AGE_VALUE_OFFSET, 0, " %d", child.GetAge(nYear), CPt2i(x + SUCCESSOR_VALUE_SHIFT, y));
    y += SUCCESSOR_LINE_GAP;
    // Starts at 0, which reads as single below.
    int32_t nMarried = 0;
    marriedMarks.Lookup(static_cast<uint32_t>(nId), nMarried);
    BOX_AddKeyText(*this, m_Keys, nId + MARRIED_LABEL_OFFSET, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRIED_STATUS",
                   CPt2i(x, y));
    BOX_AddKeyText(*this, m_Keys, nId + MARRIED_VALUE_OFFSET,
                   nMarried ? "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRY" : "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_SINGLE",
                   CPt2i(x + SUCCESSOR_VALUE_SHIFT, y));
    y += SUCCESSOR_LINE_GAP;
    int32_t nChildren = 0;
    childCounts.Lookup(static_cast<uint32_t>(nId), nChildren);
    BOX_AddKeyText(*this, m_Keys, nId + CHILDREN_LABEL_OFFSET, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_NUM_CHILDREN",
                   CPt2i(x, y));
    BOX_AddIntText(*this, nId + CHILDREN_VALUE_OFFSET, 0, " %u", nChildren, CPt2i(x + SUCCESSOR_VALUE_SHIFT, y));
}

MSG_RESULT CDDDlgSuccessorSel::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                     MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDlgSuccessorSel ::HandleMessage\n");
    if (nMessage == MSG_RBUTTONDOWN) {
        const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nPersonId = pHit ? PersonOfPortrait(pHit->GetID()) : -1;
        // The campaign's own list is asked first; the dialog's copy of the list serves when there
        // is no campaign or the person is not found in it.
        CPerson* pChild = nPersonId >= 0 && m_pCampaign ? m_pCampaign->m_PersonList.FindById(nPersonId) : nullptr;
        if (!pChild && nPersonId >= 0) pChild = m_children.FindById(nPersonId);
        if (pChild) {
            SetChildDialog(std::make_unique<CDDDlgPersonnelInfo>(SHEET_BACKGROUND, CPt2i(213, 171), pChild,
                                                                 m_pCampaign, nullptr, false, false, false, nullptr,
                                                                 pChild->m_nUnitType, false, false, false, true));
            // The press is used up here and does not reach the base class; a right press that
            // finds no child goes on to it.
            bPassOn = false;
            return 0;
        }
    }
    return CDDDlgMessageWithOptions::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
