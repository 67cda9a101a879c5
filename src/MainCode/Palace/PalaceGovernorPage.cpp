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
#include "MainCode/Palace/PalaceSidePage.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace palace_governor_page {

constexpr int UPPER_BACKGROUND = 7660222;
constexpr int LOWER_BACKGROUND = 7660223;
constexpr int TINY_BASE = 859579;
constexpr int MINI_BASE = 458065;
constexpr int CITY_ROW_OFFSETS[3] = {1538, 2039, 2540};
constexpr CPalaceSidePage::SLayout LAYOUT = {UPPER_BACKGROUND, 7660224, 7660225, 445, 7660229, 8200000,
                                             CDDDlgPalace::MAX_PERSON_ID, 20, {-1, -1}};

class CPalaceGovernorPage : public CPalaceSidePage {
public:
    explicit CPalaceGovernorPage(CDDDlgPalace& palace) : CPalaceSidePage(palace, LAYOUT) {}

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
        if (bShown && m_Candidates.empty()) Collect();
        ShowSide(bShown, {LOWER_BACKGROUND});
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        const CDDSprite* pHit = PressControls(pt);
        if (!pHit) return;
        const int nId = pHit->GetID();
        int nPerson = RowObject(nId);
        if (nId >= TINY_BASE && nId <= TINY_BASE + CDDDlgPalace::MAX_PERSON_ID) nPerson = nId - TINY_BASE;
        if (nPerson >= 0 && std::find(m_Candidates.begin(), m_Candidates.end(), nPerson) != m_Candidates.end())
            Choose(nPerson, pt);
    }

    void OnClick(const CPt2i& pt) override
    {
        ReleaseControls();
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
        if (!dynamic_cast<CPalaceCostConfirm*>(&child)) return false;
        const auto* pQuestion =
            AsQuestion<CPalaceCostConfirm>(child, EPalaceQuestion::MOVE_GOVERNOR, EPalaceQuestion::MOVE_RULER);
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pQuestion && pQuestion->m_bAnswerYes && pCampaign) {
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

protected:
    int GetSideCount() const override { return static_cast<int>(m_Candidates.size()); }

    bool GetSideRow(int nIndex, SRow& row) const override
    {
        const CPerson* pPerson = m_palace.FindPerson(m_Candidates[static_cast<size_t>(nIndex)]);
        if (!pPerson) return false;
        row.nId = pPerson->m_nId;
        row.bDisabled = !pPerson->IsAliveAdult() || pPerson->m_nInactiveState > 0;
        return true;
    }

    std::u16string GetSideName(int nId) const override { return PersonName(nId); }

    void StartDrag() override { LiftPortrait(MINI_BASE, true); }

private:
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
        return m_palace.CityMarkerAt(pt);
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

    std::vector<int> m_Candidates;
};

} // namespace palace_governor_page

std::unique_ptr<CPalacePage> PALACE_MakeGovernorPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_governor_page::CPalaceGovernorPage>(palace);
}
