// The special items page: the clan's items beside the person list; an item's row dragged onto a person's row
// asks whether he is to have it, and the answer gives it (he thanks the ruler).
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceItems.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"

namespace palace_items_page {

constexpr int LIST_BACKGROUND = 7507695;
constexpr int DETAILS_BACKGROUND = 7507696;
constexpr int ARROW_UP = 7507697;
constexpr int ARROW_DOWN = 7507698;
constexpr int HEADER_NAME = 7507699;
constexpr int HEADER_OWNER = 7507700;
constexpr int ROW_BASE = 7507701;
constexpr int MINI_BASE = 7509204;
constexpr int NAME_TEXT_BASE = 8300000;
constexpr int MAX_ITEM_ID = 500;
constexpr int VISIBLE = 15;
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

class CPalaceItemsPage : public CPalacePage {
public:
    explicit CPalaceItemsPage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

    void Build() override
    {
        CDDSprite* pList = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_Specialitems.BMP", 154177, LIST_BACKGROUND,
                                               1, 1, 623, 4, 10, true);
        if (!pList) return;
        pList->SetVisible(false);
        if (CDDSprite* pDetails = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_Specialitems_portraits.BMP", 154178,
                                                      DETAILS_BACKGROUND, 1, 1, 623,
                                                      pList->GetY() + pList->GetHeight() + 9, 10, true))
            pDetails->SetVisible(false);
        for (const auto& [nId, nSet, dx] : {std::tuple{ARROW_UP, 151565, 100}, std::tuple{ARROW_DOWN, 151566, 130}})
            if (CDDSprite* pArrow = m_palace.NewSprite2(m_palace.GetImageSet(nSet), nId, pList->GetX() + dx,
                                                        pList->GetY() + 350, 11))
                pArrow->SetVisible(false);
        if (CDDSprite* pName = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header1.bmp", 154180, HEADER_NAME,
                                                   1, 2, pList->GetX() + 15, pList->GetY() + 17, 11, true)) {
            PALACE_AttachKeyLabel(*pName, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_SPECIALITEM_NAME", HEADER_NAME + 900000, 3);
            pName->SetVisible(false);
            if (CDDSprite* pOwner = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header2.bmp", 154181,
                                                        HEADER_OWNER, 1, 2, pName->GetX() + pName->GetWidth(),
                                                        pName->GetY(), 11, true)) {
                PALACE_AttachKeyLabel(*pOwner, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_SPECIALITEM_OWNER",
                                      HEADER_OWNER + 900000, 3);
                pOwner->SetVisible(false);
            }
        }
    }

    bool Select() override
    {
        m_Items.clear();
        m_nScroll = 0;
        if (const CNation* pClan = m_palace.m_pPlayerNation) {
            CSpecialItemList items;
            pClan->GetSpecialItems(items);
            for (const CSpecialItem* pItem : items)
                if (pItem && pItem->m_nId >= 0 && pItem->m_nId <= MAX_ITEM_ID) m_Items.push_back(pItem->m_nId);
        }
        return false;
    }

    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        const bool bShown = bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_ITEMS;
        for (int nId : {LIST_BACKGROUND, DETAILS_BACKGROUND, ARROW_UP, ARROW_DOWN, HEADER_NAME, HEADER_OWNER})
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
        Layout(bShown);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        m_palace.OnPersonListPress(pt);
        CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false);
        if (!pHit) return;
        const int nId = pHit->GetID();
        if (nId == ARROW_UP || nId == ARROW_DOWN || nId == HEADER_NAME || nId == HEADER_OWNER) pHit->SetCol(1);
        const int nItem = nId - ROW_BASE;
        if (nItem < 0 || nItem > MAX_ITEM_ID || std::find(m_Items.begin(), m_Items.end(), nItem) == m_Items.end()) return;
        m_nSelected = nItem;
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
        for (int nHeader : {HEADER_NAME, HEADER_OWNER}) {
            CDDSprite* pHeader = m_palace.GetSprite(nHeader);
            if (!pHeader || pHeader->GetCol() != 1) continue;
            pHeader->SetCol(0);
            if (!m_Items.empty()) Sort(nHeader == HEADER_NAME ? 0 : 1);
        }
        if (m_nDragged >= 0) Drop(pt);
        m_palace.OnPersonListClick(pt);
    }

    bool OnAnswer(CDDDialog& child) override
    {
        const auto* pQuestion = dynamic_cast<const CPalaceConfirm*>(&child);
        if (!pQuestion || !pQuestion->Answers(EPalaceQuestion::ASSIGN_ITEM)) return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pQuestion->m_bAnswerYes && pCampaign) {
            PALACE_AnswerItem(*pCampaign, m_Boxes, pQuestion->m_anWords[0], pQuestion->m_anWords[1]);
            m_palace.ShowPage(true, true);
        }
        return true;
    }

private:
    CSpecialItem* FindItem(int nId) const
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        return pCampaign ? pCampaign->m_SpecialItemList.FindById(nId) : nullptr;
    }

    void Sort(int nColumn)
    {
        bool& bUp = m_abSortUp[nColumn];
        bUp = !bUp;
        std::vector<std::pair<std::string, int>> keyed;
        for (int nId : m_Items) {
            const CSpecialItem* pItem = FindItem(nId);
            std::string key = pItem ? (nColumn == 0 ? std::string(pItem->m_strName.GetText())
                                                    : std::to_string(100000 + pItem->m_nPersonId))
                                    : std::string();
            keyed.emplace_back(std::move(key), nId);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [up = bUp](const auto& a, const auto& b) { return up ? a.first < b.first : b.first < a.first; });
        for (size_t i = 0; i < keyed.size(); ++i) m_Items[i] = keyed[i].second;
        Layout(true);
    }

    void Layout(bool bShown)
    {
        for (int nId : m_Shown) ShowRow(nId, false);
        m_Shown.clear();
        const int nCount = static_cast<int>(m_Items.size());
        m_nScroll = std::clamp(m_nScroll, 0, std::max(0, nCount - VISIBLE));
        const CDDSprite* pList = m_palace.GetSprite(LIST_BACKGROUND);
        if (!bShown || !pList) return;
        for (int i = m_nScroll; i < nCount && i < m_nScroll + VISIBLE; ++i) {
            CSpecialItem* pItem = FindItem(m_Items[static_cast<size_t>(i)]);
            if (!pItem) continue;
            CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + pItem->m_nId);
            if (!pRow)
                pRow = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Specialitems.BMP", 154179, ROW_BASE + pItem->m_nId,
                                           1, 2, 0, 0, 11, true);
            if (!pRow) continue;
            pRow->SetPosition(pList->GetX() + 15, pList->GetY() + 37 + (i - m_nScroll) * pRow->GetHeight());
            const bool bDisabled = pItem->HasOwnerPerson();
            pRow->SetDisabled(bDisabled);
            pRow->SetAlphaFactor(bDisabled ? 0.5f : 1.0f);
            pRow->SetCol(pItem->m_nId == m_nSelected && !bDisabled ? 1 : 0);
            CTextBlock* pName = m_palace.GetText(NAME_TEXT_BASE + pItem->m_nId);
            if (!pName) {
                const std::string name = pItem->m_strName.GetText();
                pName = m_palace.NewText(NAME_TEXT_BASE + pItem->m_nId, 28,
                                         std::u16string(name.begin(), name.end()).c_str(), CPt2i(0, 0));
            }
            if (pName) {
                pName->SetPosition(pRow->GetX() + 20, pRow->GetY() + 4);
                pName->SetLayer(12);
            }
            m_Shown.push_back(pItem->m_nId);
            ShowRow(pItem->m_nId, true);
        }
    }

    void ShowRow(int nItemId, bool bShown)
    {
        if (CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + nItemId)) pRow->SetVisible(bShown);
        ShowText(m_palace.GetText(NAME_TEXT_BASE + nItemId), bShown);
    }

    void StartDrag()
    {
        CSpecialItem* pItem = FindItem(m_nSelected);
        if (!pItem || pItem->HasOwnerPerson()) return;
        CDDSprite* pMini = m_palace.GetSprite(MINI_BASE + pItem->m_nId);
        if (!pMini) {
            const std::string path = PALACE_PictureOr(PALACE_GetItemMiniPicture(pItem->GetImageFileName()),
                                                      "images\\cmn\\specialitems\\cmn_specialitems_Other001Mini.bmp");
            pMini = m_palace.NewSprite3(path.c_str(), MINI_BASE + pItem->m_nId, MINI_BASE + pItem->m_nId, 1, 2, 0, 0,
                                        12, true);
        }
        if (!pMini) return;
        m_palace.m_nDraggedLayer = pMini->GetLayer();
        pMini->SetLayer(DRAG_LAYER);
        m_palace.m_pDraggedSprite = pMini;
        m_nDragged = pItem->m_nId;
    }

    void Drop(const CPt2i& pt)
    {
        const int nItem = m_nDragged;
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
        if (pCampaign && pTarget) {
            if (const int nRefusal = PALACE_CheckItemDrop(*pCampaign, *pTarget, bDisabled)) {
                m_Boxes.ShowMessage(PALACE_Message(nRefusal));
            } else {
                auto pQuestion =
                    CPalaceBoxes::NewKeyQuestion(EPalaceQuestion::ASSIGN_ITEM, CPt2i(430, 273), CPt2i(505, 273));
                pQuestion->m_anWords = {pTarget->m_nId, nItem, -1, -1};
                m_Boxes.Show(std::move(pQuestion), EPalacePlace::NOW);
            }
        }
        m_palace.EndDrag(false);
    }

    CPalaceBoxes m_Boxes;
    std::vector<int> m_Items;
    std::vector<int> m_Shown;
    bool m_abSortUp[2] = {};
    int m_nScroll = 0;
    int m_nSelected = -1;
    int m_nDragged = -1;
    CPt2i m_ptPress{-1000, -1000};
};

} // namespace palace_items_page

std::unique_ptr<CPalacePage> PALACE_MakeItemsPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_items_page::CPalaceItemsPage>(palace);
}
