// The marriage page: the ruling family of the player's clan beside the person list (the family of the clan in
// focus and the clan's notable generals); a member's portrait dragged onto a person asks the marriage, and
// the answer lets the other clan decide.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalaceMarriage.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/Palace/PalaceSidePage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"

namespace palace_marriage_page {

constexpr int FAMILY_BACKGROUND = 7510207;
constexpr int PANEL_BACKGROUND = 7510208;
constexpr int HEADER_NAME = 7510209;
constexpr int HEADER_SPOUSE = 7510210;
constexpr int MINI_BASE = 408064;
constexpr CPalaceSidePage::SLayout LAYOUT = {FAMILY_BACKGROUND, 7510211, 7510212, 445, 7510213, 8400000,
                                             CDDDlgPalace::MAX_PERSON_ID, 20, {HEADER_NAME, HEADER_SPOUSE}};

// The clan's ruling family, born and without its ordinary retainers.
void CollectRoyalFamily(const CNation& clan, CPersonList& out)
{
    out.Clear(false);
    CPersonList family;
    clan.GetRoyalFamily(true, 0, family, false, true, true);
    for (CPerson* pPerson : family)
        if (pPerson && pPerson->GetAge(PERSON_CURRENT_YEAR) >= 0 && !pPerson->IsOrdinaryRetainer()) out.Add(pPerson);
}

class CPalaceMarriagePage : public CPalaceSidePage {
public:
    explicit CPalaceMarriagePage(CDDDlgPalace& palace) : CPalaceSidePage(palace, LAYOUT) {}

    void Build() override
    {
        CDDSprite* pFamily = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_marriage1.BMP", 155196, FAMILY_BACKGROUND,
                                                 1, 1, 623, 4, 10, true);
        if (!pFamily) return;
        pFamily->SetVisible(false);
        if (CDDSprite* pPanel = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_marriage2.BMP", 155197,
                                                    PANEL_BACKGROUND, 1, 1, 623,
                                                    pFamily->GetY() + pFamily->GetHeight() + 9, 10, true))
            pPanel->SetVisible(false);
        BuildArrows(*pFamily);
        if (CDDSprite* pName = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header1.bmp", 155199, HEADER_NAME,
                                                   1, 2, pFamily->GetX() + 15, pFamily->GetY() + 17, 11, true)) {
            PALACE_AttachKeyLabel(*pName, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_ROYAL_FAMILY_MEMBER_NAME",
                                  HEADER_NAME + 900000, 3);
            pName->SetVisible(false);
            if (CDDSprite* pSpouse = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header2.bmp", 155200,
                                                         HEADER_SPOUSE, 1, 2, pName->GetX() + pName->GetWidth(),
                                                         pName->GetY(), 11, true)) {
                PALACE_AttachKeyLabel(*pSpouse, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_ROYAL_FAMILY_MEMBER_SPOUSE",
                                      HEADER_SPOUSE + 900000, 3);
                pSpouse->SetVisible(false);
            }
        }
    }

    bool Select() override
    {
        m_nScroll = 0;
        if (m_palace.m_pPlayerNation) CollectRoyalFamily(*m_palace.m_pPlayerNation, m_Family);
        return false;
    }

    // The candidates: the focus clan's head's close family, and for the player's clan its notable generals.
    bool RebuildPersons() override
    {
        CPersonList& list = m_palace.m_PersonList;
        list.Clear(false);
        const CNation* pClan = m_palace.FindClan(m_palace.m_nSelectedClan);
        if (!pClan) return true;
        const CPerson* pHead = pClan->GetPersonInCharge(true);
        CPersonList family;
        CollectRoyalFamily(*pClan, family);
        for (CPerson* pMember : family) {
            if (!pMember || pMember->IsOrdinaryRetainer() || pMember->GetAge(PERSON_CURRENT_YEAR) < 0) continue;
            if (pHead) {
                const bool bClose = pMember == pHead || pHead->m_nSpouseId == pMember->m_nId ||
                                    pMember->IsChildOf(pHead->m_nId) ||
                                    (pHead->m_nFatherId >= 1 && pMember->m_nFatherId == pHead->m_nFatherId);
                if (!bClose || pMember->m_nNationId != pHead->m_nNationId) continue;
            }
            list.AddFront(pMember);
        }
        if (pClan == m_palace.m_pPlayerNation) {
            CPersonList persons;
            pClan->CollectPersons(persons, false, false, -1, true);
            for (CPerson* pPerson : persons)
                if (pPerson && (pPerson->m_nJob & JOB_GENERAL) && pPerson->IsNotable() && !list.Contains(pPerson))
                    list.Add(pPerson);
        }
        return true;
    }

    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        ShowSide(bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_MARRIAGE, {PANEL_BACKGROUND});
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        m_palace.OnPersonListPress(pt);
        const CDDSprite* pHit = PressControls(pt);
        const int nPerson = pHit && !pHit->IsDisabled() ? RowObject(pHit->GetID()) : -1;
        if (nPerson >= 0) Choose(nPerson, pt);
    }

    void OnClick(const CPt2i& pt) override
    {
        if (const int nHeader = ReleaseControls(); nHeader >= 0 && !m_Family.empty()) Sort(nHeader == 0);
        if (m_nDragged >= 0) Drop(pt);
        m_palace.OnPersonListClick(pt);
    }

    bool OnAnswer(CDDDialog& child) override
    {
        const auto* pProposal = dynamic_cast<const CDlgMarriageProposal*>(&child);
        if (!pProposal || m_nAskedMember < 0 || !PALACE_IsQuestion(pProposal->m_nQuestionTag, EPalaceQuestion::MARRIAGE))
            return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pProposal->m_bAnswerYes && pCampaign) {
            PALACE_AnswerMarriage(*pCampaign, m_Boxes, m_nAskedPerson, m_nAskedMember);
            if (m_palace.m_pPlayerNation) CollectRoyalFamily(*m_palace.m_pPlayerNation, m_Family);
            m_palace.RebuildPersonList(m_palace.m_nPersonSortType);
            m_palace.ShowPage(true, true);
        }
        m_nAskedPerson = m_nAskedMember = -1;
        return true;
    }

protected:
    int GetSideCount() const override { return static_cast<int>(m_Family.size()); }

    bool GetSideRow(int nIndex, SRow& row) const override
    {
        const CPerson* pMember = m_Family.GetFlat()[static_cast<size_t>(nIndex)];
        if (!pMember) return false;
        row.nId = pMember->m_nId;
        row.bDisabled = pMember->m_nSpouseId >= 0 || !pMember->IsAliveAdult() || pMember->m_nInactiveState > 0;
        return true;
    }

    std::u16string GetSideName(int nId) const override { return PersonName(nId); }

    void StartDrag() override { LiftPortrait(MINI_BASE, false); }

private:
    void Sort(bool bByName)
    {
        bool& bUp = bByName ? m_bSortName : m_bSortSpouse;
        bUp = !bUp;
        if (m_palace.m_pPlayerNation) CollectRoyalFamily(*m_palace.m_pPlayerNation, m_Family);
        if (bByName)
            bUp ? m_Family.SortByNameAscending() : m_Family.SortByNameDescending();
        else
            bUp ? m_Family.SortBySpouseNameAscending() : m_Family.SortBySpouseNameDescending();
        LayoutRows(true);
    }

    void Drop(const CPt2i& pt)
    {
        CPerson* pMember = m_palace.FindPerson(m_nDragged);
        m_nDragged = -1;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        bool bDisabled = false;
        CPerson* pTarget = PersonRowAt(pt, bDisabled);
        if (pCampaign && pMember && pTarget) {
            SPalaceMessage refusal;
            if (PALACE_CheckMarriageDrop(*pCampaign, *pMember, *pTarget, bDisabled, refusal)) {
                m_Boxes.ShowMessage(refusal);
            } else {
                CPerson& man = pMember->m_bMale ? *pMember : *pTarget;
                CPerson& woman = pMember->m_bMale ? *pTarget : *pMember;
                const CNation* pTheirs = pTarget->GetNation();
                const int nRelation = pTheirs ? pTheirs->GetRelation(pMember->GetNation()) : 0;
                if (auto pProposal = CDlgMarriageProposal::New(man, woman, nRelation,
                                                               PALACE_GetQuestionKey(EPalaceQuestion::MARRIAGE),
                                                               *pCampaign)) {
                    pProposal->m_nQuestionTag = PALACE_GetQuestionTag(EPalaceQuestion::MARRIAGE);
                    m_nAskedPerson = pTarget->m_nId;
                    m_nAskedMember = pMember->m_nId;
                    m_Boxes.Show(std::move(pProposal), EPalacePlace::NOW);
                }
            }
        }
        m_palace.EndDrag(false);
    }

    CPersonList m_Family;
    bool m_bSortName = false;
    bool m_bSortSpouse = false;
    int m_nAskedPerson = -1;
    int m_nAskedMember = -1;
};

} // namespace palace_marriage_page

std::unique_ptr<CPalacePage> PALACE_MakeMarriagePage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_marriage_page::CPalaceMarriagePage>(palace);
}
