// The governor assignment, the cities page's part: the clan's candidates for a governor's post, dragged by
// their portraits onto a city's row or marker; the move's cost is asked and the answer runs the change.
#include <algorithm>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceGovernor.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Palace/PalaceSidePage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace palace_governor_page {

// Runs the list of governor candidates beside the palace's cities: filling, sorting, dragging and
// the information panel. A press chooses a row, the release or drop finds the city under the
// pointer, and PALACE_CheckGovernorDrop either refuses or lets the cost question open. OnAnswer
// passes a yes on to the palace functions, which may open a warning that comes back to OnAnswer in
// turn. Sprites and texts are found by a base number plus the person or city id, and m_Candidates
// holds the order on screen. After a yes the candidates are collected again before the dialog is
// rebuilt.
constexpr int UPPER_BACKGROUND = 7660222;
constexpr int LOWER_BACKGROUND = 7660223;
// The person is read back from the sprite by subtracting the base: person 12 has the tiny portrait
// 859591. OnPress and OnClick rely on this, so the range up to MAX_PERSON_ID must stay free of
// other sprites.
constexpr int TINY_BASE = 859579;
constexpr int MINI_BASE = 458065;
// One block of row sprites for each of the tabs 1 to 3; on tab 2 the row of city 7 is sprite 2039
// + 7 = 2046.
constexpr int CITY_ROW_OFFSETS[3] = {1538, 2039, 2540};
constexpr CPalaceSidePage::SLayout LAYOUT = {UPPER_BACKGROUND, 7660224, 7660225, 445, 7660229, 8200000,
                                             CDDDlgPalace::MAX_PERSON_ID, 20, {-1, -1}};
// The candidates' headers: name, city governed, status.
struct SGovernorHeader {
    int nId;
    int nSet;
    const char* pszImage;
    const char* pszLabel;
    const char* pszTooltip;
};
// The ids must stay consecutive and in this order: OnPress takes the span from the first to the
// last as headers, and the index of an entry is the column given to Sort.
constexpr SGovernorHeader HEADERS[3] = {
    {7660226, 155203, "images\\cmn\\cmn_btn_362.bmp", "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_NAME",
     "LOCALTEXT_VRS_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CANDIDATE_NAME"},
    {7660227, 155204, "images\\cmn\\cmn_btn_258.bmp", "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_CITY",
     "LOCALTEXT_VRS_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CITY"},
    {7660228, 155205, "images\\cmn\\cmn_btn_104.bmp", "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_STATUS",
     "LOCALTEXT_VRS_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_STATUS"},
};
constexpr int STATUS_BASE = 7710230;     // a candidate's status icon in his row
constexpr int PANEL_PORTRAIT = 1160653;  // a candidate's portrait in the information panel
// Shares the text numbers with the panel: a person id of 100000 would give 8700000, the panel's
// first label.
constexpr int CITY_TEXT_BASE = 8600000;  // the city a candidate governs, in his row
constexpr int PANEL_LABELS = 8700000;    // the panel's four labels, then its four values
// Goes index by index with PANEL_ROWS and with anValues in ShowInfo; a new or moved entry has to
// change in all three, and the loops there count four.
constexpr const char* PANEL_KEYS[4] = {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_POPULARITY",
                                       "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_POL_SKILL",
                                       "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_LOYALTY",
                                       "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_AGE"};
constexpr int PANEL_ROWS[4] = {50, 85, 120, 155};

class CPalaceGovernorPage : public CPalaceSidePage {
public:
    explicit CPalaceGovernorPage(CDDDlgPalace& palace) : CPalaceSidePage(palace, LAYOUT) {}

    // Creates the parts hidden and leaves it to Show to bring them up. Everything is placed from
    // the upper background, so without that sprite nothing else is made; without the lower one the
    // list still works but ShowInfo draws no panel.
    void Build() override
    {
        if (CDDSprite* pUpper = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_assign_governor_upper.BMP", 155201,
                                                    UPPER_BACKGROUND, 1, 1, 623, 4, 10, true)) {
            pUpper->SetVisible(false);
            if (CDDSprite* pLower = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_assign_governor_lower.BMP", 155202,
                                                        LOWER_BACKGROUND, 1, 1, 623,
                                                        pUpper->GetY() + pUpper->GetHeight() + 9, 10, true))
                pLower->SetVisible(false);
            BuildArrows(*pUpper);
            int x = pUpper->GetX() + 15;
            for (const SGovernorHeader& header : HEADERS) {
                CDDSprite* pHeader = m_palace.NewSprite3(header.pszImage, header.nSet, header.nId, 1, 2, x,
                                                         pUpper->GetY() + 17, 11, true);
                if (!pHeader) continue;
                // Each header starts where the one before ended, by the real width of its image.
                // One that could not be made is skipped without a gap.
                x = pHeader->GetX() + pHeader->GetWidth();
                PALACE_AttachKeyLabel(*pHeader, header.pszLabel, header.nId + 900000, PALACE_SMALL_FONT,
                                      PALACE_HEADER_LABEL_DY);
                PALACE_AttachTooltip(m_palace, *pHeader, header.pszTooltip);
                pHeader->SetVisible(false);
            }
        }
    }

    // Starts the page afresh: the list returns to its top and to the clan's order, so an earlier
    // sort is lost, while the sort directions in m_abSortUp remain.
    bool Select() override
    {
        m_nScroll = 0;
        Collect();
        return false;
    }

    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        const bool bShown = bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_CITIES;
        // Collecting just for an empty list keeps the player's sort when the page is hidden and
        // shown again.
        if (bShown && m_Candidates.empty()) Collect();
        ShowSide(bShown, {LOWER_BACKGROUND, HEADERS[0].nId, HEADERS[1].nId, HEADERS[2].nId});
        ShowInfo(m_nShownPerson, bShown);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        // Every press takes the choice of a candidate away, unless it chooses one.
        CDDSprite* pHit = PressControls(pt);
        const int nId = pHit ? pHit->GetID() : -1;
        // Column 1 is the pressed look and also the mark by which OnClick knows that the press
        // began on this header.
        if (pHit && nId >= HEADERS[0].nId && nId <= HEADERS[2].nId) pHit->SetCol(1);
        int nPerson = RowObject(nId);
        if (nId >= TINY_BASE && nId <= TINY_BASE + CDDDlgPalace::MAX_PERSON_ID) nPerson = nId - TINY_BASE;
        // A sprite id alone is not enough: the person must still be among the candidates, or the
        // press counts as one beside the list.
        if (nPerson >= 0 && std::find(m_Candidates.begin(), m_Candidates.end(), nPerson) != m_Candidates.end())
            Choose(nPerson, pt);
        else
            Unselect();
    }

    void OnClick(const CPt2i& pt) override
    {
        ReleaseControls();
        // A header sorts when it was pressed and the button comes up over it.
        int nHeader = -1;
        // Each pressed header is put back to column 0 even if the pointer has left it; it sorts
        // only when the release is over it.
        for (int i = 0; i < 3; ++i)
            if (CDDSprite* pHeader = m_palace.GetSprite(HEADERS[i].nId); pHeader && pHeader->GetCol() == 1) {
                pHeader->SetCol(0);
                if (pHeader->ContainsPoint(pt, true)) nHeader = i;
            }
        // A release that ends a drag goes no further, so it neither sorts nor opens a panel.
        if (m_palace.m_pDraggedSprite && m_nDragged >= 0) {
            Drop(pt);
            return;
        }
        if (nHeader >= 0 && !m_Candidates.empty()) Sort(nHeader);
        // A candidate's row (or his portrait on it) shows his panel.
        const CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false);
        const int nId = pHit ? pHit->GetID() : -1;
        const int nPerson = nId >= TINY_BASE && nId <= TINY_BASE + CDDDlgPalace::MAX_PERSON_ID ? nId - TINY_BASE
                                                                                                : RowObject(nId);
        if (nPerson >= 0 && std::find(m_Candidates.begin(), m_Candidates.end(), nPerson) != m_Candidates.end()) {
            // Each person has a portrait sprite of his own and ShowInfo hides just that of the
            // person it is given, so the former one must be hidden before the id is replaced.
            if (m_nShownPerson != nPerson) ShowInfo(m_nShownPerson, false);
            m_nShownPerson = nPerson;
            ShowInfo(nPerson, true);
        }
    }

    // Does the same as the release in OnClick. Drop sets m_nDragged to -1, so whichever comes
    // second finds no drag and cannot ask the question twice.
    bool OnDrop(const CPt2i& pt) override
    {
        if (!m_palace.m_pDraggedSprite || m_nDragged < 0) return false;
        Drop(pt);
        return true;
    }

    // The cost question and the warnings before a governor change: a yes runs the change, then the
    // candidates are collected again (a former governor out of his post, or a rebel, is one no more).
    bool OnAnswer(CDDDialog& child) override
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (const auto* pWarning = dynamic_cast<const CPalaceWarningBox*>(&child)) {
            // The general's warning uses the same box class; false leaves it unhandled here.
            if (pWarning->m_Warning.nTag != PALACE_TAG_GOVERNOR_WARNING) return false;
            if (pWarning->m_bAnswerYes && pCampaign) {
                PALACE_AnswerWarning(*pCampaign, m_Boxes, pWarning->m_Warning);
                AfterChange();
            }
            return true;
        }
        if (!dynamic_cast<CPalaceCostConfirm*>(&child)) return false;
        const auto* pQuestion =
            AsQuestion<CPalaceCostConfirm>(child, EPalaceQuestion::MOVE_GOVERNOR, EPalaceQuestion::MOVE_RULER);
        if (pQuestion && pQuestion->m_bAnswerYes && pCampaign) {
            // The words are the person, the city and the cost in the order Drop stored them, so
            // the price charged is the one the player saw.
            PALACE_AnswerGovernorMove(*pCampaign, m_Boxes, pQuestion->m_anWords[0], pQuestion->m_anWords[1],
                                      pQuestion->m_anWords[2]);
            // Runs whatever the step returned, as a rebellion changes the candidates too, not just
            // a completed move.
            AfterChange();
        }
        return true;
    }

    bool RebuildPersons() override { return false; }

private:
    // The clan's candidates in the clan's order; bKeepOrder keeps those listed before in their places (the
    // player's sort) and puts new ones after them.
    void Collect(bool bKeepOrder = false)
    {
        std::vector<int> collected;
        if (m_palace.m_pPlayerNation) {
            CPersonList candidates;
            PALACE_CollectGovernorCandidates(*m_palace.m_pPlayerNation, candidates);
            // An id outside the range would give sprite numbers that OnPress and OnClick do not
            // recognise, so such a person gets a log line instead of a row.
            for (const CPerson* pPerson : candidates)
                if (pPerson && pPerson->m_nId >= 0 && pPerson->m_nId <= CDDDlgPalace::MAX_PERSON_ID)
                    collected.push_back(pPerson->m_nId);
                else if (pPerson)
                    LOG_Write(LOG_LEVEL_WARNING, "Palace: candidate id %d out of range, no row\n", pPerson->m_nId);
        }
        // Two passes keep the order: first the old entries that are still candidates, then the
        // newcomers. With 5, 3, 8 listed and 3, 5, 9 collected, the result is 5, 3, 9.
        if (bKeepOrder) {
            const auto isCollected = [&](int nId) {
                return std::find(collected.begin(), collected.end(), nId) != collected.end();
            };
            const auto wasListed = [&](int nId) {
                return std::find(m_Candidates.begin(), m_Candidates.end(), nId) != m_Candidates.end();
            };
            std::vector<int> kept;
            std::copy_if(m_Candidates.begin(), m_Candidates.end(), std::back_inserter(kept), isCollected);
            std::copy_if(collected.begin(), collected.end(), std::back_inserter(kept),
                         [&](int nId) { return !wasListed(nId); });
            collected = std::move(kept);
        }
        m_Candidates = std::move(collected);
        // A shown or chosen person who is a candidate no more leaves the panel and the choice.
        const auto isCandidate = [this](int nId) {
            return std::find(m_Candidates.begin(), m_Candidates.end(), nId) != m_Candidates.end();
        };
        // The panel is hidden while the id is still known, because ShowInfo needs it to find the
        // portrait.
        if (m_nShownPerson >= 0 && !isCandidate(m_nShownPerson)) {
            ShowInfo(m_nShownPerson, false);
            m_nShownPerson = -1;
        }
        if (!isCandidate(m_nSelected)) m_nSelected = -1;
    }

    // After a governor change: the candidates again, in the order shown, and the lists and page anew.
    void AfterChange()
    {
        Collect(true);
        m_palace.RebuildListsAndShow(true);
    }

protected:
    int GetSideCount() const override { return static_cast<int>(m_Candidates.size()); }

    // nIndex must lie from 0 to GetSideCount() - 1, as it is not tested here. A person who is
    // dead, under age or inactive keeps his row but has it disabled.
    bool GetSideRow(int nIndex, SRow& row) const override
    {
        const CPerson* pPerson = m_palace.FindPerson(m_Candidates[static_cast<size_t>(nIndex)]);
        if (!pPerson) return false;
        row.nId = pPerson->m_nId;
        row.bDisabled = !pPerson->IsAliveAdult() || pPerson->m_nInactiveState > 0;
        return true;
    }

    std::u16string GetSideName(int nId) const override { return PersonName(nId); }

    void StartDrag() override { LiftPortrait(MINI_BASE, true, CDDDlgPalace::MINI_BADGES_GOVERNOR); }

    // The tiny portrait, the city he governs (rulers and governors) and his status icon; a candidate on his
    // way is disabled.
    void DecorateRow(int nId, CDDSprite& row, bool bShown) override
    {
        CPerson* pPerson = m_palace.FindPerson(nId);
        // The city name is a text of the dialog and not made as a child of the row, so it has to
        // be hidden, moved and layered here along with the row.
        CTextBlock* pCity = m_palace.GetText(CITY_TEXT_BASE + nId);
        if (!bShown || !pPerson) {
            PALACE_ShowText(pCity, false);
            return;
        }
        if (CDDSprite* pTiny = RowChild(row, m_palace.GetPortraitSet(*pPerson, 0), TINY_BASE + nId, 2, 3))
            pTiny->SetVisible(true);
        const int nStatus = PALACE_PersonStatus(*pPerson, m_palace.GetCampaign());
        if (CDDSprite* pIcon = RowChild(row, m_palace.GetImageSet(PALACE_STATUS_SETS[nStatus]), STATUS_BASE + nId, 311, 3)) {
            // Set once more although RowChild received the same set, so that the icon follows the
            // present status.
            pIcon->SetImageSet(m_palace.GetImageSet(PALACE_STATUS_SETS[nStatus]));
            pIcon->SetVisible(true);
        }
        if (nStatus == 0) {
            row.SetDisabled(true);
            row.SetAlphaFactor(0.5f);
        }
        std::u16string city;
        const CCastle* pHome = pPerson->GetCastle();
        // For anyone but a ruler or governor the string stays empty and is still written below,
        // which clears a name left from an earlier post.
        if (pHome && (pPerson->IsRuler() || (pPerson->m_nJob & JOB_GOVERNOR))) city = WrldPanelTexts::CityName(*pHome);
        const CDDSprite* pHeader = m_palace.GetSprite(HEADERS[1].nId);
        // Lines up with the city header, or with a fixed offset in the row when that header could
        // not be made.
        const int x = pHeader ? pHeader->GetX() : row.GetX() + 181;
        if (!pCity) pCity = m_palace.NewText(CITY_TEXT_BASE + nId, 28, u"", CPt2i(x, row.GetY()));
        if (!pCity) return;
        pCity->SetText(city.c_str());
        pCity->SetPosition(x, row.GetY() + 4);
        pCity->SetLayer(row.GetLayer() + 1);
        // Limits the name to the width of its column, so a long one does not run into the status
        // icon.
        if (pHeader) PALACE_FitToLine(*pCity, pHeader->GetWidth());
        PALACE_ShowText(pCity, true);
    }

private:
    // The information panel of a candidate: his portrait, popularity, political skill, satisfaction ("--" for the
    // ruler) and age; made at the first choice and kept.
    void ShowInfo(int nPersonId, bool bShown)
    {
        CPerson* pPerson = m_palace.FindPerson(nPersonId);
        const CDDSprite* pLower = m_palace.GetSprite(LOWER_BACKGROUND);
        if (CDDSprite* pPortrait = pPerson ? m_palace.GetSprite(PANEL_PORTRAIT + nPersonId) : nullptr)
            pPortrait->SetVisible(false);
        // Everything is hidden first and brought back below, so a call with bShown false, or for a
        // missing person, simply ends with the panel empty.
        for (int i = 0; i < 8; ++i) PALACE_ShowText(m_palace.GetText(PANEL_LABELS + i), false);
        if (!bShown || !pPerson || !pLower) return;
        CDDSprite* pPortrait = m_palace.GetSprite(PANEL_PORTRAIT + nPersonId);
        // Made at most once for each person while the sprite exists; later calls find it by its id
        // and just show it.
        if (!pPortrait)
            if ((pPortrait = m_palace.NewSprite2(m_palace.GetPortraitSet(*pPerson, 2), PANEL_PORTRAIT + nPersonId,
                                                 pLower->GetX() + 57, pLower->GetY() + 64, pLower->GetLayer() + 1)))
                m_palace.SetFullBadges(*pPortrait, *pPerson);
        if (pPortrait) pPortrait->SetVisible(true);
        // Same order as PANEL_KEYS; index 2, the satisfaction, is the one the ruler has replaced
        // by dashes.
        const int anValues[4] = {pPerson->GetPopularity(), pPerson->m_nPoliticalSkill, pPerson->m_nSatisfaction,
                                 pPerson->GetAge(PERSON_CURRENT_YEAR)};
        for (int i = 0; i < 4; ++i) {
            CTextBlock* pLabel = m_palace.GetText(PANEL_LABELS + i);
            if (!pLabel) pLabel = m_palace.NewText(PANEL_LABELS + i, FRONTEND_GetTextBlock(PANEL_KEYS[i]),
                                                   CPt2i(pLower->GetX() + 167, pLower->GetY() + PANEL_ROWS[i]));
            CTextBlock* pValue = m_palace.GetText(PANEL_LABELS + 4 + i);
            if (!pValue) pValue = m_palace.NewText(PANEL_LABELS + 4 + i, 28, u"",
                                                   CPt2i(pLower->GetX() + 265, pLower->GetY() + PANEL_ROWS[i]));
            for (CTextBlock* pText : {pLabel, pValue})
                if (pText) pText->SetLayer(pLower->GetLayer() + 1);
            if (pValue)
                pValue->SetText(i == 2 && pPerson->IsRuler() ? u"--" : WrldPanelTexts::NumberText("%d", anValues[i]).c_str());
            PALACE_ShowText(pLabel, true);
            PALACE_ShowText(pValue, true);
        }
    }

    // Column 0 by name, 1 by the city governed (rulers and governors first), 2 by status; each header's
    // direction turns at each click.
    void Sort(int nColumn)
    {
        const CWaitCursor wait;
        bool& bUp = m_abSortUp[nColumn];
        // Turned before use, and the flags start false, so the first click on a header sorts
        // upwards and the second downwards. Each column remembers its own direction.
        bUp = !bUp;
        CPersonList list;
        for (int nId : m_Candidates)
            if (CPerson* pPerson = m_palace.FindPerson(nId)) list.Add(pPerson);
        if (nColumn == 0)
            bUp ? list.SortByNameAscending() : list.SortByNameDescending();
        else if (nColumn == 1)
            bUp ? list.SortByLocationAscending(true) : list.SortByLocationDescending(true);
        else
            bUp ? list.SortByStatusAscending() : list.SortByStatusDescending();
        m_Candidates.clear();
        // The ids are written back in the sorted order, which Collect(true) later preserves. An id
        // whose person could not be found has dropped out.
        for (const CPerson* pPerson : list) m_Candidates.push_back(pPerson->m_nId);
        list.Clear(false);
        LayoutRows(true);
    }

    // The city under the pointer: a row of the city list's tab or a marker on the map.
    CCastle* CityAt(const CPt2i& pt) const
    {
        const int nTab = m_palace.m_nCityListTab;
        // Rows are tried before markers, so a visible row wins where both lie under the pointer.
        // Any tab outside 1 to 3 has no rows here and leaves the markers alone to decide.
        for (CCastle* pCity : m_palace.m_CityList) {
            if (!pCity || pCity->m_nId < 0 || pCity->m_nId > CDDDlgPalace::MAX_CITY_ID) continue;
            const CDDSprite* pRow =
                nTab >= 1 && nTab <= 3 ? m_palace.GetSprite(CITY_ROW_OFFSETS[nTab - 1] + pCity->m_nId) : nullptr;
            if (pRow && !pRow->IsHidden() && pRow->ContainsPoint(pt, true)) return pCity;
        }
        return m_palace.CityMarkerAt(pt);
    }

    // Ends the drag on every path, also when no city was hit. The dragged id is cleared at once,
    // but only after the person has been looked up by it.
    void Drop(const CPt2i& pt)
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        CPerson* pPerson = m_palace.FindPerson(m_nDragged);
        CCastle* pCity = CityAt(pt);
        m_nDragged = -1;
        if (pCampaign && pPerson && pCity) {
            EPalaceQuestion eQuestion = EPalaceQuestion::MOVE_GOVERNOR;
            if (const int nRefusal = PALACE_CheckGovernorDrop(*pCampaign, *pPerson, *pCity, &eQuestion)) {
                m_Boxes.ShowMessage(PALACE_Message(nRefusal));
            } else {
                const int nCost = PALACE_GetGovernorMoveCost(*pPerson, pPerson->GetCastle(), *pCity);
                auto pQuestion = std::make_unique<CPalaceCostConfirm>(
                    pPerson, CPt2i(213, 171), CPt2i(50, 50), "Images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithTopBubble.BMP",
                    CPt2i(150, 50), CPt2i(453, 308), CPt2i(533, 308), PALACE_GetQuestionKey(eQuestion), 6, nCost, false);
                // Tags the box with the question, which AsQuestion in OnAnswer is given to match
                // against.
                pQuestion->Ask(eQuestion);
                // Stores ids and not pointers, since the person or city may be gone by the time of
                // the answer; PALACE_AnswerGovernorMove looks both up again.
                pQuestion->m_anWords = {pPerson->m_nId, pCity->m_nId, nCost, -1};
                m_Boxes.Show(std::move(pQuestion), EPalacePlace::NOW);
            }
        }
        m_palace.EndDrag(false);
    }

    // Person ids in the order shown, whether the clan's or the player's sort; a row index is an
    // index into this list.
    std::vector<int> m_Candidates;
    // The person in the information panel, -1 for none. Separate from the chosen one: a press
    // elsewhere drops the choice but leaves the panel.
    int m_nShownPerson = -1;
    bool m_abSortUp[3] = {};
};

} // namespace palace_governor_page

// The caller owns the page, which works on the given dialog throughout, so the dialog must outlive
// it.
std::unique_ptr<CPalacePage> PALACE_MakeGovernorPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_governor_page::CPalaceGovernorPage>(palace);
}
