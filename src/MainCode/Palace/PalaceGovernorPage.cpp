// The governor assignment, the cities page's part: the clan's candidates for a governor's post, dragged by
// their portraits onto a city's row or marker; the move's cost is asked and the answer runs the change.
#include <algorithm>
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
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace palace_governor_page {

constexpr int UPPER_BACKGROUND = 7660222;
constexpr int LOWER_BACKGROUND = 7660223;
constexpr int ARROW_UP = 7660224;
constexpr int ARROW_DOWN = 7660225;
constexpr int ROW_BASE = 7660229;
constexpr int TINY_BASE = 859579;
constexpr int MINI_BASE = 458065;
constexpr int NAME_TEXT_BASE = 8200000;
constexpr int VISIBLE = 20;
constexpr int CITY_ROW_OFFSETS[3] = {1538, 2039, 2540};
constexpr int CITY_MARKER = 204053;
constexpr int DRAG_LAYER = 32766;

void ShowText(CTextBlock* pText, bool bShown)
{
    if (!pText) return;
    if (bShown)
        pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pText->AddFlags(RENDER_FLAG_HIDDEN);
}

class CPalaceGovernorPage : public CPalacePage {
public:
    explicit CPalaceGovernorPage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

    void Build() override
    {
        if (CDDSprite* pUpper = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_assign_governor_upper.BMP", 155201,
                                                    UPPER_BACKGROUND, 1, 1, 623, 4, 10, true)) {
            pUpper->SetVisible(false);
            if (CDDSprite* pLower = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_assign_governor_lower.BMP", 155202,
                                                        LOWER_BACKGROUND, 1, 1, 623,
                                                        pUpper->GetY() + pUpper->GetHeight() + 9, 10, true))
                pLower->SetVisible(false);
            for (const auto& [nId, nSet, dx] : {std::tuple{ARROW_UP, 151565, 100}, std::tuple{ARROW_DOWN, 151566, 130}})
                if (CDDSprite* pArrow = m_palace.NewSprite2(m_palace.GetImageSet(nSet), nId, pUpper->GetX() + dx,
                                                            pUpper->GetY() + 445, 11))
                    pArrow->SetVisible(false);
        }
    }

    bool Select() override
    {
        m_nScroll = 0;
        Collect();
        return false;
    }

    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        const bool bShown = bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_CITIES;
        for (int nId : {UPPER_BACKGROUND, LOWER_BACKGROUND, ARROW_UP, ARROW_DOWN})
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
        if (bShown && m_Candidates.empty()) Collect();
        Layout(bShown);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false);
        if (!pHit) return;
        const int nId = pHit->GetID();
        if (nId == ARROW_UP || nId == ARROW_DOWN) {
            pHit->SetCol(1);
            return;
        }
        int nPerson = -1;
        if (nId >= ROW_BASE && nId <= ROW_BASE + CDDDlgPalace::MAX_PERSON_ID) nPerson = nId - ROW_BASE;
        if (nId >= TINY_BASE && nId <= TINY_BASE + CDDDlgPalace::MAX_PERSON_ID) nPerson = nId - TINY_BASE;
        if (nPerson < 0 || std::find(m_Candidates.begin(), m_Candidates.end(), nPerson) == m_Candidates.end()) return;
        m_nChosen = nPerson;
        m_ptPress = pt;
        Layout(true);
    }

    void OnMove(const CPt2i& pt, MSG_WPARAM /*nKeys*/) override
    {
        if (!m_palace.m_pDraggedSprite && m_ptPress.x != -1000) {
            const int dx = pt.x - m_ptPress.x;
            const int dy = pt.y - m_ptPress.y;
            if (dx * dx + dy * dy < 16) return;
            m_ptPress = CPt2i(-1000, -1000);
            StartDrag();
        }
        if (CDDSprite* pDragged = m_nDragged >= 0 ? m_palace.m_pDraggedSprite : nullptr) {
            pDragged->SetPosition(pt.x - pDragged->GetWidth() / 2, pt.y - pDragged->GetHeight() / 2);
            pDragged->SetVisible(true);
        }
    }

    void OnClick(const CPt2i& pt) override
    {
        m_ptPress = CPt2i(-1000, -1000);
        for (const auto& [nId, nDelta] : {std::pair{ARROW_UP, -1}, std::pair{ARROW_DOWN, 1}}) {
            CDDSprite* pArrow = m_palace.GetSprite(nId);
            if (!pArrow || pArrow->GetCol() != 1) continue;
            pArrow->SetCol(0);
            m_nScroll += nDelta;
            Layout(true);
        }
        if (m_palace.m_pDraggedSprite && m_nDragged >= 0) Drop(pt);
    }

    bool OnDrop(const CPt2i& pt) override
    {
        if (!m_palace.m_pDraggedSprite || m_nDragged < 0) return false;
        Drop(pt);
        return true;
    }

    bool OnAnswer(CDDDialog& child) override
    {
        auto* pQuestion = dynamic_cast<CPalaceCostConfirm*>(&child);
        if (!pQuestion) return false;
        const bool bMove =
            pQuestion->Answers(EPalaceQuestion::MOVE_GOVERNOR) || pQuestion->Answers(EPalaceQuestion::MOVE_RULER);
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (bMove && pQuestion->m_bAnswerYes && pCampaign) {
            PALACE_AnswerGovernorMove(*pCampaign, m_Boxes, pQuestion->m_anWords[0], pQuestion->m_anWords[1],
                                      pQuestion->m_anWords[2]);
            Collect();
            m_palace.RebuildListsAndShow(true);
        }
        return true;
    }

    bool RebuildPersons() override { return false; }

private:
    void Collect()
    {
        m_Candidates.clear();
        if (!m_palace.m_pPlayerNation) return;
        CPersonList candidates;
        PALACE_CollectGovernorCandidates(*m_palace.m_pPlayerNation, candidates);
        for (const CPerson* pPerson : candidates)
            if (pPerson && pPerson->m_nId >= 0 && pPerson->m_nId <= CDDDlgPalace::MAX_PERSON_ID)
                m_Candidates.push_back(pPerson->m_nId);
            else if (pPerson)
                LOG_Write(LOG_LEVEL_WARNING, "Palace: candidate id %d out of range, no row\n", pPerson->m_nId);
    }

    void Layout(bool bShown)
    {
        for (int nId : m_Shown) ShowRow(nId, false);
        m_Shown.clear();
        const int nCount = static_cast<int>(m_Candidates.size());
        m_nScroll = std::clamp(m_nScroll, 0, std::max(0, nCount - VISIBLE));
        const CDDSprite* pUpper = m_palace.GetSprite(UPPER_BACKGROUND);
        if (!bShown || !pUpper) return;
        for (int i = m_nScroll; i < nCount && i < m_nScroll + VISIBLE; ++i) {
            CPerson* pPerson = m_palace.FindPerson(m_Candidates[static_cast<size_t>(i)]);
            if (!pPerson) continue;
            CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + pPerson->m_nId);
            if (!pRow)
                pRow = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Specialitems.BMP", 154179,
                                           ROW_BASE + pPerson->m_nId, 1, 2, 0, 0, 11, true);
            if (!pRow) continue;
            pRow->SetPosition(pUpper->GetX() + 15, pUpper->GetY() + 37 + (i - m_nScroll) * pRow->GetHeight());
            const bool bDisabled = !pPerson->IsAliveAdult() || pPerson->m_nInactiveState > 0;
            pRow->SetDisabled(bDisabled);
            pRow->SetAlphaFactor(bDisabled ? 0.5f : 1.0f);
            pRow->SetCol(pPerson->m_nId == m_nChosen && !bDisabled ? 1 : 0);
            CTextBlock* pName = m_palace.GetText(NAME_TEXT_BASE + pPerson->m_nId);
            if (!pName) pName = m_palace.NewText(NAME_TEXT_BASE + pPerson->m_nId, 28, pPerson->GetDisplayName().c_str(),
                                                 CPt2i(0, 0));
            if (pName) {
                pName->SetPosition(pRow->GetX() + 20, pRow->GetY() + 4);
                pName->SetLayer(12);
            }
            m_Shown.push_back(pPerson->m_nId);
            ShowRow(pPerson->m_nId, true);
        }
    }

    void ShowRow(int nPersonId, bool bShown)
    {
        if (CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + nPersonId)) pRow->SetVisible(bShown);
        ShowText(m_palace.GetText(NAME_TEXT_BASE + nPersonId), bShown);
    }

    void StartDrag()
    {
        CPerson* pPerson = m_palace.FindPerson(m_nChosen);
        const CDDSprite* pRow = pPerson ? m_palace.GetSprite(ROW_BASE + pPerson->m_nId) : nullptr;
        if (!pPerson || !pRow || pRow->IsDisabled()) return;
        CDDSprite* pMini = m_palace.GetSprite(MINI_BASE + pPerson->m_nId);
        if (!pMini) pMini = m_palace.NewSprite2(m_palace.GetPortraitSet(*pPerson, 1), MINI_BASE + pPerson->m_nId,
                                                pRow->GetX(), pRow->GetY(), 12);
        if (!pMini) return;
        m_palace.m_nDraggedLayer = pMini->GetLayer();
        pMini->SetLayer(DRAG_LAYER);
        m_palace.m_pDraggedSprite = pMini;
        m_nDragged = pPerson->m_nId;
    }

    // The city under the pointer: a row of the city list's tab or a marker on the map.
    CCastle* CityAt(const CPt2i& pt) const
    {
        const int nTab = m_palace.m_nCityListTab;
        for (CCastle* pCity : m_palace.m_CityList) {
            if (!pCity || pCity->m_nId < 0 || pCity->m_nId > CDDDlgPalace::MAX_CITY_ID) continue;
            const CDDSprite* pRow =
                nTab >= 1 && nTab <= 3 ? m_palace.GetSprite(CITY_ROW_OFFSETS[nTab - 1] + pCity->m_nId) : nullptr;
            if (pRow && !pRow->IsHidden() && pRow->ContainsPoint(pt, true)) return pCity;
        }
        if (CCampaignData* pCampaign = m_palace.GetCampaign())
            for (CCastle* pCity : pCampaign->m_CastleList) {
                if (!pCity || pCity->m_nId < 0 || pCity->m_nId > CDDDlgPalace::MAX_CITY_ID) continue;
                const CDDSprite* pMarker = m_palace.GetSprite(CITY_MARKER + pCity->m_nId);
                if (pMarker && !pMarker->IsHidden() && pMarker->ContainsPoint(pt, true)) return pCity;
            }
        return nullptr;
    }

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
                pQuestion->Ask(eQuestion);
                pQuestion->m_anWords = {pPerson->m_nId, pCity->m_nId, nCost, -1};
                m_Boxes.Show(std::move(pQuestion), EPalacePlace::NOW);
            }
        }
        m_palace.EndDrag(false);
    }

    CPalaceBoxes m_Boxes;
    std::vector<int> m_Candidates;
    std::vector<int> m_Shown;
    int m_nScroll = 0;
    int m_nChosen = -1;
    int m_nDragged = -1;
    CPt2i m_ptPress{-1000, -1000};
};

} // namespace palace_governor_page

std::unique_ptr<CPalacePage> PALACE_MakeGovernorPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_governor_page::CPalaceGovernorPage>(palace);
}
