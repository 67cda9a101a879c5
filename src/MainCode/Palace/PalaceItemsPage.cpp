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
#include "MainCode/Palace/PalaceSidePage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"

namespace palace_items_page {

constexpr int LIST_BACKGROUND = 7507695;
constexpr int DETAILS_BACKGROUND = 7507696;
constexpr int HEADER_NAME = 7507699;
constexpr int HEADER_OWNER = 7507700;
constexpr int MINI_BASE = 7509204;
constexpr int MAX_ITEM_ID = 500;
constexpr CPalaceSidePage::SLayout LAYOUT = {LIST_BACKGROUND, 7507697, 7507698, 350, 7507701, 8300000,
                                             MAX_ITEM_ID,     15,      {HEADER_NAME, HEADER_OWNER}};

class CPalaceItemsPage : public CPalaceSidePage {
public:
    explicit CPalaceItemsPage(CDDDlgPalace& palace) : CPalaceSidePage(palace, LAYOUT) {}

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
        BuildArrows(*pList);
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
        ShowSide(bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_ITEMS, {DETAILS_BACKGROUND});
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        m_palace.OnPersonListPress(pt);
        const CDDSprite* pHit = PressControls(pt);
        const int nItem = pHit ? RowObject(pHit->GetID()) : -1;
        if (nItem >= 0 && std::find(m_Items.begin(), m_Items.end(), nItem) != m_Items.end()) Choose(nItem, pt);
    }

    void OnClick(const CPt2i& pt) override
    {
        if (const int nHeader = ReleaseControls(); nHeader >= 0 && !m_Items.empty()) Sort(nHeader);
        if (m_nDragged >= 0) Drop(pt);
        m_palace.OnPersonListClick(pt);
    }

    bool OnAnswer(CDDDialog& child) override
    {
        const auto* pQuestion =
            AsQuestion<CPalaceConfirm>(child, EPalaceQuestion::ASSIGN_ITEM, EPalaceQuestion::ASSIGN_ITEM);
        if (!pQuestion) return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pQuestion->m_bAnswerYes && pCampaign) {
            PALACE_AnswerItem(*pCampaign, m_Boxes, pQuestion->m_anWords[0], pQuestion->m_anWords[1]);
            m_palace.ShowPage(true, true);
        }
        return true;
    }

protected:
    int GetSideCount() const override { return static_cast<int>(m_Items.size()); }

    bool GetSideRow(int nIndex, SRow& row) const override
    {
        const CSpecialItem* pItem = FindItem(m_Items[static_cast<size_t>(nIndex)]);
        if (!pItem) return false;
        row.nId = pItem->m_nId;
        row.bDisabled = pItem->HasOwnerPerson();
        return true;
    }

    std::u16string GetSideName(int nId) const override
    {
        const CSpecialItem* pItem = FindItem(nId);
        const std::string name = pItem ? pItem->m_strName.GetText() : "";
        return std::u16string(name.begin(), name.end());
    }

    void StartDrag() override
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
        if (pMini) Lift(*pMini, pItem->m_nId);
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
        LayoutRows(true);
    }

    void Drop(const CPt2i& pt)
    {
        const int nItem = m_nDragged;
        m_nDragged = -1;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        bool bDisabled = false;
        CPerson* pTarget = PersonRowAt(pt, bDisabled);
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

    std::vector<int> m_Items;
    bool m_abSortUp[2] = {};
};

} // namespace palace_items_page

std::unique_ptr<CPalacePage> PALACE_MakeItemsPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_items_page::CPalaceItemsPage>(palace);
}
