// The marriage page: the ruling family of the player's clan beside the person list (the family of the clan in
// focus and the clan's notable generals); a member's portrait dragged onto a person asks the marriage, and
// the answer lets the other clan decide.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DialogKit.h"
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
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"

namespace palace_marriage_page {

// Puts the player's family and the marriage candidates side by side and carries a proposal from
// drag to answer. m_Family feeds the side rows through GetSideCount and GetSideRow, while
// RebuildPersons fills the palace's own person list. A member dragged from a row ends in Drop,
// which asks PALACE_CheckMarriageDrop and shows either its refusal or the proposal box. The two
// ids wait in m_nAskedPerson and m_nAskedMember until OnAnswer hands them to PALACE_AnswerMarriage
// and refreshes both lists. Sprites and texts are found again by id, a base plus a person's id or
// a place, so the bases must stay apart.
constexpr int FAMILY_BACKGROUND = 7510207;
constexpr int PANEL_BACKGROUND = 7510208;
constexpr int HEADER_NAME = 7510209;
constexpr int HEADER_SPOUSE = 7510210;
constexpr int MINI_BASE = 408064;
// Member 12 gets sprite 759589 here and spouse 30 gets 809608 below; the bases lie 50001 apart, so
// ids 0 to 50000 cannot run into each other.
constexpr int MEMBER_TINY_BASE = 759577;  // a member's tiny portrait in his family row
constexpr int SPOUSE_TINY_BASE = 809578;  // his spouse's, by the spouse's id
constexpr int COUPLE_PORTRAIT = 1110652;  // a person's portrait in the couple panel
// The couple panel's texts: the two labels, the relation's label and value, the names (+ person id).
constexpr int COUPLE_LABELS = 8900000;
constexpr int COUPLE_NAME_BASE = 8950000;
// Two ids for the flags (7560214, 7560215) are followed directly by two for the crests, so a third
// place would collide with the first crest.
constexpr int COUPLE_FLAG_BASE = 7560214;  // a clan's flag in the couple panel (+ its place 0 or 1)
constexpr int COUPLE_CREST_BASE = 7560216; // the clan's crest under that flag (+ its place)
// Offsets from the panel's left edge for place 0 and place 1.
constexpr int COUPLE_X[2] = {20, 210};
constexpr int PANEL_LAYER = 11;
// The name header stands first because OnClick sorts by name for header 0 and by spouse for the
// other; the two orders must agree.
constexpr CPalaceSidePage::SLayout LAYOUT = {FAMILY_BACKGROUND, 7510211, 7510212, 445, 7510213, 8400000,
                                             CDDDlgPalace::MAX_PERSON_ID, 20, {HEADER_NAME, HEADER_SPOUSE}};

// The clan's ruling family, born and without its ordinary retainers.
void CollectRoyalFamily(const CNation& clan, CPersonList& out)
{
    // Emptied first, because the same list is refilled again and again: on selection, before each
    // sort and after a yes.
    out.Clear(false);
    CPersonList family;
    clan.GetRoyalFamily(true, 0, family, false, true, true);
    // A negative age means not yet born in the current year; a child of age 0 passes.
    for (CPerson* pPerson : family)
        if (pPerson && pPerson->GetAge(PERSON_CURRENT_YEAR) >= 0 && !pPerson->IsOrdinaryRetainer()) out.Add(pPerson);
}

// Between events the page keeps the shown, asked and dragged persons as ids and looks them up
// again with FindPerson, so a person who has gone is noticed as null. m_Family holds pointers
// instead, which is why it is collected again whenever the family may have changed.
class CPalaceMarriagePage : public CPalaceSidePage {
public:
    explicit CPalaceMarriagePage(CDDDlgPalace& palace) : CPalaceSidePage(palace, LAYOUT) {}

    // Makes the page's sprites hidden and leaves it to Show to reveal them. The family background
    // comes first because the panel, the arrows and the headers take their places from it; without
    // it nothing else is made.
    void Build() override
    {
        CDDSprite* pFamily = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_marriage1.BMP", 155196, FAMILY_BACKGROUND,
                                                 1, 1, 623, 4, 10, true);
        if (!pFamily) return;
        pFamily->SetVisible(false);
        // The couple panel starts 9 pixels under the family background: with that at y 4 and 400
        // high, the panel lies at y 413.
        if (CDDSprite* pPanel = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_marriage2.BMP", 155197,
                                                    PANEL_BACKGROUND, 1, 1, 623,
                                                    pFamily->GetY() + pFamily->GetHeight() + 9, 10, true))
            pPanel->SetVisible(false);
        BuildArrows(*pFamily);
        // The spouse header begins at the right edge of the name header, so it is made only when
        // the name header exists. Their labels take the header's id plus 900000, as in 8410209 for
        // the name.
        if (CDDSprite* pName = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header1.bmp", 155199, HEADER_NAME,
                                                   1, 2, pFamily->GetX() + 15, pFamily->GetY() + 17, 11, true)) {
            PALACE_AttachKeyLabel(*pName, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_ROYAL_FAMILY_MEMBER_NAME",
                                  HEADER_NAME + 900000, PALACE_SMALL_FONT,
                                  PALACE_HEADER_LABEL_DY);
            PALACE_AttachTooltip(m_palace, *pName, "LOCALTEXT_VRS_TOOLTIP_PALACE_MARRIAGE_MODE_NAME");
            pName->SetVisible(false);
            if (CDDSprite* pSpouse = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header2.bmp", 155200,
                                                         HEADER_SPOUSE, 1, 2, pName->GetX() + pName->GetWidth(),
                                                         pName->GetY(), 11, true)) {
                PALACE_AttachKeyLabel(*pSpouse, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_ROYAL_FAMILY_MEMBER_SPOUSE",
                                      HEADER_SPOUSE + 900000, PALACE_SMALL_FONT,
                                      PALACE_HEADER_LABEL_DY);
                PALACE_AttachTooltip(m_palace, *pSpouse, "LOCALTEXT_VRS_TOOLTIP_PALACE_MARRIAGE_MODE_SPOUSE");
                pSpouse->SetVisible(false);
            }
        }
    }

    // Goes back to the first row, since the newly collected family may be shorter than the one
    // scrolled before.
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
        // Without a clan in focus the list stays empty, and that counts as a finished rebuild.
        const CNation* pClan = m_palace.FindClan(m_palace.m_nSelectedClan);
        if (!pClan) return true;
        const CPerson* pHead = pClan->GetPersonInCharge(true);
        CPersonList family;
        CollectRoyalFamily(*pClan, family);
        for (CPerson* pMember : family) {
            if (!pMember || pMember->IsOrdinaryRetainer() || pMember->GetAge(PERSON_CURRENT_YEAR) < 0) continue;
            if (pHead) {
                // Close to the head are the head himself, his spouse, his children and those who
                // share his father. The father's id must be at least 1: otherwise a head with
                // father id 0 would have every member with father id 0 as a sibling.
                const bool bClose = pMember == pHead || pHead->m_nSpouseId == pMember->m_nId ||
                                    pMember->IsChildOf(pHead->m_nId) ||
                                    (pHead->m_nFatherId >= 1 && pMember->m_nFatherId == pHead->m_nFatherId);
                // A close relative who now belongs to another clan than the head is left out too.
                // A clan without a head skips both tests and lists its whole family.
                if (!bClose || pMember->m_nNationId != pHead->m_nNationId) continue;
            }
            // Adding at the front turns the order round: A, B, C is listed as C, B, A. The
            // generals below are added after them.
            list.AddFront(pMember);
        }
        if (pClan == m_palace.m_pPlayerNation) {
            CPersonList persons;
            pClan->CollectPersons(persons, false, false, -1, true);
            // A general may also be of the family listed above; the Contains test keeps him from
            // appearing twice.
            for (CPerson* pPerson : persons)
                if (pPerson && (pPerson->m_nJob & JOB_GENERAL) && pPerson->IsNotable() && !list.Contains(pPerson))
                    list.Add(pPerson);
        }
        return true;
    }

    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        // A request to show while another page is current works as a request to hide.
        const bool bShown = bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_MARRIAGE;
        ShowSide(bShown, {PANEL_BACKGROUND});
        // m_nShownPerson is kept while the page is hidden, so the same couple returns with the
        // page.
        ShowCouple(m_nShownPerson, bShown);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        m_palace.OnPersonListPress(pt);
        const CDDSprite* pHit = PressControls(pt);
        // A disabled sprite chooses nobody, so no drag can begin from it here.
        const int nPerson = pHit && !pHit->IsDisabled() ? RowObject(pHit->GetID()) : -1;
        if (nPerson >= 0) Choose(nPerson, pt);
    }

    void OnClick(const CPt2i& pt) override
    {
        // ReleaseControls runs on every release, also at the end of a drag, so that a pressed
        // control does not stay pressed.
        if (const int nHeader = ReleaseControls(); nHeader >= 0 && !m_Family.empty()) Sort(nHeader == 0);
        // A release that ends a drag is a drop and not a click, so it leaves the choice of couple
        // alone.
        if (m_nDragged >= 0) {
            Drop(pt);
        } else if (const CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false)) {
            // A family row or an enabled person row shows that person's couple.
            bool bDisabled = false;
            // Unlike OnPress, this does not ask whether the family row is disabled: a married
            // member's row is, and his couple is the one worth seeing.
            int nPerson = RowObject(pHit->GetID());
            // When the sprite hit is not a row of the family, the person list is tried; its
            // disabled rows are passed over.
            if (nPerson < 0 || !m_Family.Contains(m_palace.FindPerson(nPerson)))
                if (const CPerson* pPerson = PersonRowAt(pt, bDisabled); pPerson && !bDisabled) nPerson = pPerson->m_nId;
            if (nPerson >= 0 && m_palace.FindPerson(nPerson)) ChangeCouple(nPerson);
        }
        m_palace.OnPersonListClick(pt);
    }

    bool OnAnswer(CDDDialog& child) override
    {
        const auto* pProposal = dynamic_cast<const CDlgMarriageProposal*>(&child);
        // The box must be a proposal, a proposal must be pending and the tag must be that of the
        // marriage question; anything else is left unhandled.
        if (!pProposal || m_nAskedMember < 0 || !PALACE_IsQuestion(pProposal->m_nQuestionTag, EPalaceQuestion::MARRIAGE))
            return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pProposal->m_bAnswerYes && pCampaign) {
            // The decision comes first, since the lists and the couple below are drawn from what
            // it changed. Its result is not needed: the sink gets the message, and the same
            // refresh follows a marriage, a refusal or a missing person.
            PALACE_AnswerMarriage(*pCampaign, m_Boxes, m_nAskedPerson, m_nAskedMember);
            if (m_palace.m_pPlayerNation) CollectRoyalFamily(*m_palace.m_pPlayerNation, m_Family);
            m_palace.RebuildPersonList(m_palace.m_nPersonSortType);
            // Shows the member, now beside the new spouse if the marriage came about; this must
            // come before the ids are reset.
            ChangeCouple(m_nAskedMember);
            m_palace.ShowPage(true, true);
        }
        // Also done after a no, so that no later box is matched with this proposal.
        m_nAskedPerson = m_nAskedMember = -1;
        return true;
    }

protected:
    int GetSideCount() const override { return static_cast<int>(m_Family.size()); }

    // The index must lie from 0 to GetSideCount() - 1; it is not checked here. The order of
    // m_Family is the order of the rows.
    bool GetSideRow(int nIndex, SRow& row) const override
    {
        const CPerson* pMember = m_Family.GetFlat()[static_cast<size_t>(nIndex)];
        if (!pMember) return false;
        row.nId = pMember->m_nId;
        // Not free to marry: a spouse id of 0 already counts as married, and only a negative one
        // as single.
        row.bDisabled = pMember->m_nSpouseId >= 0 || !pMember->IsAliveAdult() || pMember->m_nInactiveState > 0;
        return true;
    }

    std::u16string GetSideName(int nId) const override { return PersonName(nId); }

    void StartDrag() override { LiftPortrait(MINI_BASE, false, CDDDlgPalace::MINI_BADGES_MARRIAGE); }

    // The member's tiny portrait, and his spouse's for a married member.
    void DecorateRow(int nId, CDDSprite& row, bool bShown) override
    {
        CPerson* pMember = bShown ? m_palace.FindPerson(nId) : nullptr;
        if (!pMember) return;
        if (CDDSprite* pTiny = RowChild(row, m_palace.GetPortraitSet(*pMember, 0), MEMBER_TINY_BASE + nId, 2, 3))
            pTiny->SetVisible(true);
        // A spouse id whose person cannot be found leaves the member's portrait alone in the row.
        if (CPerson* pSpouse = pMember->m_nSpouseId >= 0 ? m_palace.FindPerson(pMember->m_nSpouseId) : nullptr) {
            if (CDDSprite* pTiny = m_palace.GetSprite(SPOUSE_TINY_BASE + pSpouse->m_nId); pTiny && pTiny->GetParent() != &row)
                pTiny->SetVisible(false);
            else if ((pTiny = RowChild(row, m_palace.GetPortraitSet(*pSpouse, 0), SPOUSE_TINY_BASE + pSpouse->m_nId, 342, 3)))
                pTiny->SetVisible(true);
        }
    }

private:
    // The couple of the person takes the panel from the one shown before.
    void ChangeCouple(int nPersonId)
    {
        // Portraits and names are kept per person, so those of the former couple would stay on the
        // panel if they were not hidden first.
        if (m_nShownPerson != nPersonId) ShowCouple(m_nShownPerson, false);
        m_nShownPerson = nPersonId;
        ShowCouple(nPersonId, true);
    }

    // The couple panel: the two spouses (the ruler first when one of them rules, else the man) with their
    // portraits, names and clans' flags under their labels, and the relation between their clans; a person
    // without a spouse alone.
    void ShowCouple(int nPersonId, bool bShown)
    {
        CPerson* pPerson = m_palace.FindPerson(nPersonId);
        CPerson* pSpouse = pPerson && pPerson->m_nSpouseId >= 0 ? m_palace.FindPerson(pPerson->m_nSpouseId) : nullptr;
        CPerson* apCouple[2] = {pPerson, pSpouse};
        // The clicked person starts in place 0. A woman who does not rule gives that place to her
        // husband; if she rules and he does not, she keeps it. pSpouse is set only when pPerson
        // is.
        if (pSpouse && (pSpouse->IsRuler() || (!pPerson->IsRuler() && !pPerson->m_bMale && pSpouse->m_bMale)))
            std::swap(apCouple[0], apCouple[1]);
        const CDDSprite* pPanel = m_palace.GetSprite(PANEL_BACKGROUND);
        // Hides everything first, for showing as well as hiding: a single person shown after a
        // couple would otherwise keep the second label, flag and relation.
        for (int i = 0; i < 4; ++i) PALACE_ShowText(m_palace.GetText(COUPLE_LABELS + i), false);
        for (int i = 0; i < 2; ++i)
            for (int nId : {COUPLE_FLAG_BASE + i, COUPLE_CREST_BASE + i})
                if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(false);
        // Only these two persons' portraits and names are hidden here; those of an earlier couple
        // are up to ChangeCouple.
        for (CPerson* pShown : apCouple) {
            if (!pShown) continue;
            if (CDDSprite* pPortrait = m_palace.GetSprite(COUPLE_PORTRAIT + pShown->m_nId)) pPortrait->SetVisible(false);
            PALACE_ShowText(m_palace.GetText(COUPLE_NAME_BASE + pShown->m_nId), false);
        }
        // A call that only hides ends here, as does one for a person who is gone or without the
        // panel.
        if (!bShown || !pPerson || !pPanel) return;
        const int nLayer = pPanel->GetLayer() + 1;
        for (int i = 0; i < 2; ++i) {
            CPerson* pShown = apCouple[i];
            // The id is added to sprite and text bases, so one out of range would reach into the
            // ids of other objects.
            if (!pShown || pShown->m_nId < 0 || pShown->m_nId > CDDDlgPalace::MAX_PERSON_ID) continue;
            const int x = pPanel->GetX() + COUPLE_X[i];
            // The labels tell the two spouses apart, so a person shown alone gets none.
            if (pSpouse) ShowLabel(COUPLE_LABELS + i, i == 0 ? 3718 : 3719, CPt2i(x, pPanel->GetY() + 8));
            CDDSprite* pPortrait = m_palace.GetSprite(COUPLE_PORTRAIT + pShown->m_nId);
            if (!pPortrait)
                if ((pPortrait = m_palace.NewSprite2(m_palace.GetPortraitSet(*pShown, 2), COUPLE_PORTRAIT + pShown->m_nId,
                                                     x, pPanel->GetY() + 30, nLayer)))
                    m_palace.SetFullBadges(*pPortrait, *pShown);
            if (!pPortrait) continue;
            pPortrait->SetVisible(true);
            CTextBlock* pName = m_palace.GetText(COUPLE_NAME_BASE + pShown->m_nId);
            if (!pName)
                pName = m_palace.NewText(COUPLE_NAME_BASE + pShown->m_nId, 30, pShown->GetDisplayName().c_str(),
                                         CPt2i(x, pPortrait->GetY() + pPortrait->GetHeight() + 4));
            if (pName) pName->SetLayer(nLayer);
            PALACE_ShowText(pName, true);
            // The clan's flag over its crest beside the portrait.
            m_palace.ShowClanFlag(COUPLE_CREST_BASE + i, COUPLE_FLAG_BASE + i, pShown->GetNation(),
                                  CPt2i(pPortrait->GetX() + pPortrait->GetWidth() + 6, pPortrait->GetY()), nLayer);
        }
        const CNation* pFirstClan = apCouple[0] ? apCouple[0]->GetNation() : nullptr;
        const CNation* pSecondClan = apCouple[1] ? apCouple[1]->GetNation() : nullptr;
        // The relation needs two clans: a single person, or a spouse without a clan, ends here
        // with the value still hidden.
        if (!pSecondClan || !pFirstClan) return;
        const CPt2i at(pPanel->GetX() + 140, pPanel->GetY() + 165);
        CTextBlock* pLabel = ShowLabel(COUPLE_LABELS + 2, 3720, at);
        // The value follows the label's measured width, which changes with the language: a label
        // at x 763 and 60 wide puts it at 831. Without a label it takes the label's place.
        const int nValueX = at.x + (pLabel && pLabel->GetText() ? DLG_TextWidth(pLabel->GetFont(), pLabel->GetText()) + 8 : 0);
        CTextBlock* pValue = m_palace.GetText(COUPLE_LABELS + 3);
        if (!pValue) pValue = m_palace.NewText(COUPLE_LABELS + 3, 28, u"", CPt2i(nValueX, at.y));
        if (!pValue) return;
        // Text and place are set on every call because the one text object serves all couples, and
        // a marriage may change the relation.
        pValue->SetText(WrldPanelTexts::NumberText("%d", pFirstClan->GetRelation(pSecondClan)).c_str());
        pValue->SetPosition(nValueX, at.y);
        pValue->SetLayer(nLayer);
        PALACE_ShowText(pValue, true);
    }

    // A label of a text index, made at first use, shown.
    CTextBlock* ShowLabel(int nTextId, int nTextIndex, const CPt2i& at)
    {
        // nTextIndex counts only when the text is first made, so one nTextId must always come with
        // the same index. The result may be null, which the caller has to test.
        CTextBlock* pLabel = m_palace.GetText(nTextId);
        if (!pLabel) pLabel = PALACE_NewIndexText(m_palace, nTextId, nTextIndex, 28, at);
        if (pLabel) pLabel->SetLayer(PANEL_LAYER);
        PALACE_ShowText(pLabel, true);
        return pLabel;
    }

    void Sort(bool bByName)
    {
        const CWaitCursor wait;
        // Each header keeps its own direction, flipped before use: the first click sorts
        // ascending, the second descending, whatever the other header did in between.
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
        // Cleared before any check, so the drag is over however the drop ends.
        m_nDragged = -1;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        bool bDisabled = false;
        CPerson* pTarget = PersonAt(pt, COUPLE_PORTRAIT, m_nShownPerson, bDisabled);
        if (pCampaign && pMember && pTarget) {
            SPalaceMessage refusal;
            // Any value but 0 is a refusal, whose message is already in refusal.
            if (PALACE_CheckMarriageDrop(*pCampaign, *pMember, *pTarget, bDisabled, refusal)) {
                m_Boxes.ShowMessage(refusal);
            } else {
                // The box wants man and woman, whichever of them was dragged: daughter 8 dropped
                // on general 31 gives man 31 and woman 8, while the asked member stays 8 and the
                // asked person 31.
                CPerson& man = pMember->m_bMale ? *pMember : *pTarget;
                CPerson& woman = pMember->m_bMale ? *pTarget : *pMember;
                const CNation* pTheirs = pTarget->GetNation();
                // The relation is read from the other clan's side; a target without a clan counts
                // as 0.
                const int nRelation = pTheirs ? pTheirs->GetRelation(pMember->GetNation()) : 0;
                if (auto pProposal = CDlgMarriageProposal::New(man, woman, nRelation,
                                                               PALACE_GetQuestionKey(EPalaceQuestion::MARRIAGE),
                                                               *pCampaign)) {
                    // Tag and ids are set before the box is shown: the move below empties
                    // pProposal, and OnAnswer needs all three to recognise the answer.
                    pProposal->m_nQuestionTag = PALACE_GetQuestionTag(EPalaceQuestion::MARRIAGE);
                    m_nAskedPerson = pTarget->m_nId;
                    m_nAskedMember = pMember->m_nId;
                    m_Boxes.Show(std::move(pProposal), EPalacePlace::NOW);
                }
            }
        }
        // Reached on every path, also when the drop hit nobody or was refused.
        m_palace.EndDrag(false);
    }

    CPersonList m_Family;
    bool m_bSortName = false;
    bool m_bSortSpouse = false;
    // The pending proposal's person and member, -1 for none; set together in Drop and cleared
    // together in OnAnswer.
    int m_nAskedPerson = -1;
    int m_nAskedMember = -1;
    int m_nShownPerson = -1;
};

} // namespace palace_marriage_page

// The page works on the palace by reference, so the palace must outlive it.
std::unique_ptr<CPalacePage> PALACE_MakeMarriagePage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_marriage_page::CPalaceMarriagePage>(palace);
}
