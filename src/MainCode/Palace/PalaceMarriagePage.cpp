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
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"

namespace palace_marriage_page {

constexpr int FAMILY_BACKGROUND = 7510207;
constexpr int PANEL_BACKGROUND = 7510208;
constexpr int HEADER_NAME = 7510209;
constexpr int HEADER_SPOUSE = 7510210;
constexpr int ARROW_UP = 7510211;
constexpr int ARROW_DOWN = 7510212;
constexpr int ROW_BASE = 7510213;
constexpr int MINI_BASE = 408064;
constexpr int NAME_TEXT_BASE = 8400000;
constexpr int VISIBLE = 20;
constexpr int PERSON_ROW_OFFSETS[3] = {3043, 53044, 103045};
constexpr int DRAG_LAYER = 32766;

void ShowText(CTextBlock* pText, bool bShown)
{
    if (!pText) return;
    if (bShown)
        pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pText->AddFlags(RENDER_FLAG_HIDDEN);
}

// The clan's ruling family, born and without its ordinary retainers.
void CollectRoyalFamily(const CNation& clan, CPersonList& out)
{
    out.Clear(false);
    CPersonList family;
    clan.GetRoyalFamily(true, 0, family, false, true, true);
    for (CPerson* pPerson : family)
        if (pPerson && pPerson->GetAge(PERSON_CURRENT_YEAR) >= 0 && !pPerson->IsOrdinaryRetainer()) out.Add(pPerson);
}

class CPalaceMarriagePage : public CPalacePage {
public:
    explicit CPalaceMarriagePage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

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
        for (const auto& [nId, nSet, dx] : {std::tuple{ARROW_UP, 151565, 100}, std::tuple{ARROW_DOWN, 151566, 130}})
            if (CDDSprite* pArrow = m_palace.NewSprite2(m_palace.GetImageSet(nSet), nId, pFamily->GetX() + dx,
                                                        pFamily->GetY() + 445, 11))
                pArrow->SetVisible(false);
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
        const bool bShown = bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_MARRIAGE;
        for (int nId : {FAMILY_BACKGROUND, PANEL_BACKGROUND, ARROW_UP, ARROW_DOWN, HEADER_NAME, HEADER_SPOUSE})
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
        Layout(bShown);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        m_palace.OnPersonListPress(pt);
        CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false);
        if (!pHit) return;
        const int nId = pHit->GetID();
        if (nId == ARROW_UP || nId == ARROW_DOWN || nId == HEADER_NAME || nId == HEADER_SPOUSE) pHit->SetCol(1);
        const int nPerson = nId - ROW_BASE;
        if (nPerson < 0 || nPerson > CDDDlgPalace::MAX_PERSON_ID || pHit->IsDisabled()) return;
        m_nSelected = nPerson;
        m_ptPress = pt;
        Layout(true);
    }

    void OnMove(const CPt2i& pt, MSG_WPARAM /*nKeys*/) override
    {
        if (m_nDragged < 0 && m_ptPress.x != -1000) {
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
        for (int nHeader : {HEADER_NAME, HEADER_SPOUSE}) {
            CDDSprite* pHeader = m_palace.GetSprite(nHeader);
            if (!pHeader || pHeader->GetCol() != 1) continue;
            pHeader->SetCol(0);
            if (!m_Family.empty()) Sort(nHeader == HEADER_NAME);
        }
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
        Layout(true);
    }

    void Layout(bool bShown)
    {
        for (int nId : m_Shown) ShowRow(nId, false);
        m_Shown.clear();
        const std::vector<CPerson*>& family = m_Family.GetFlat();
        const int nCount = static_cast<int>(family.size());
        m_nScroll = std::clamp(m_nScroll, 0, std::max(0, nCount - VISIBLE));
        const CDDSprite* pBackground = m_palace.GetSprite(FAMILY_BACKGROUND);
        if (!bShown || !pBackground) return;
        for (int i = m_nScroll; i < nCount && i < m_nScroll + VISIBLE; ++i) {
            CPerson* pMember = family[static_cast<size_t>(i)];
            if (!pMember || pMember->m_nId < 0 || pMember->m_nId > CDDDlgPalace::MAX_PERSON_ID) continue;
            CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + pMember->m_nId);
            if (!pRow)
                pRow = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Specialitems.BMP", 154179,
                                           ROW_BASE + pMember->m_nId, 1, 2, 0, 0, 11, true);
            if (!pRow) continue;
            pRow->SetPosition(pBackground->GetX() + 15, pBackground->GetY() + 37 + (i - m_nScroll) * pRow->GetHeight());
            const bool bDisabled = pMember->m_nSpouseId >= 0 || !pMember->IsAliveAdult() || pMember->m_nInactiveState > 0;
            pRow->SetDisabled(bDisabled);
            pRow->SetAlphaFactor(bDisabled ? 0.5f : 1.0f);
            pRow->SetCol(pMember->m_nId == m_nSelected && !bDisabled ? 1 : 0);
            CTextBlock* pName = m_palace.GetText(NAME_TEXT_BASE + pMember->m_nId);
            if (!pName)
                pName = m_palace.NewText(NAME_TEXT_BASE + pMember->m_nId, 28, pMember->GetDisplayName().c_str(), CPt2i(0, 0));
            if (pName) {
                pName->SetPosition(pRow->GetX() + 20, pRow->GetY() + 4);
                pName->SetLayer(12);
            }
            m_Shown.push_back(pMember->m_nId);
            ShowRow(pMember->m_nId, true);
        }
    }

    void ShowRow(int nPersonId, bool bShown)
    {
        if (CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + nPersonId)) pRow->SetVisible(bShown);
        ShowText(m_palace.GetText(NAME_TEXT_BASE + nPersonId), bShown);
    }

    void StartDrag()
    {
        CPerson* pMember = m_palace.FindPerson(m_nSelected);
        const CDDSprite* pRow = pMember ? m_palace.GetSprite(ROW_BASE + pMember->m_nId) : nullptr;
        if (!pMember || !pRow || pRow->IsDisabled()) return;
        CDDSprite* pMini = m_palace.GetSprite(MINI_BASE + pMember->m_nId);
        if (!pMini) pMini = m_palace.NewSprite2(m_palace.GetPortraitSet(*pMember, 1), MINI_BASE + pMember->m_nId, 0, 0, 12);
        if (!pMini) return;
        m_palace.m_nDraggedLayer = pMini->GetLayer();
        pMini->SetLayer(DRAG_LAYER);
        m_palace.m_pDraggedSprite = pMini;
        m_nDragged = pMember->m_nId;
    }

    void Drop(const CPt2i& pt)
    {
        CPerson* pMember = m_palace.FindPerson(m_nDragged);
        m_nDragged = -1;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        const int nTab = std::clamp(m_palace.m_nPersonListTab, 1, 3);
        CPerson* pTarget = nullptr;
        bool bDisabled = false;
        for (CPerson* pPerson : m_palace.m_PersonList.GetFlat()) {
            if (!pPerson || pPerson->m_nId < 0 || pPerson->m_nId > CDDDlgPalace::MAX_PERSON_ID) continue;
            const CDDSprite* pRow = m_palace.GetSprite(PERSON_ROW_OFFSETS[nTab - 1] + pPerson->m_nId);
            if (!pRow || pRow->IsHidden() || !pRow->ContainsPoint(pt, true)) continue;
            pTarget = pPerson;
            bDisabled = pRow->IsDisabled();
            break;
        }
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

    CPalaceBoxes m_Boxes;
    CPersonList m_Family;
    std::vector<int> m_Shown;
    bool m_bSortName = false;
    bool m_bSortSpouse = false;
    int m_nScroll = 0;
    int m_nSelected = -1;
    int m_nDragged = -1;
    int m_nAskedPerson = -1;
    int m_nAskedMember = -1;
    CPt2i m_ptPress{-1000, -1000};
};

} // namespace palace_marriage_page

std::unique_ptr<CPalacePage> PALACE_MakeMarriagePage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_marriage_page::CPalaceMarriagePage>(palace);
}
