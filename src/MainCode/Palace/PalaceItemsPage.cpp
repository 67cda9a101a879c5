// The special items page: the clan's items beside the person list; an item's row dragged onto a person's row
// asks whether he is to have it, and the answer gives it (he thanks the ruler).
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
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
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/TextFit.h"
#include "Math/Size2i.h"

namespace palace_items_page {

// The names ending in BASE are starts of id blocks: an object's id is its base plus the item's or
// person's id, so the page finds a sprite or text again by arithmetic and keeps no pointer to it.
// The mini picture of item 12 is 7509204 + 12 = 7509216.
constexpr int LIST_BACKGROUND = 7507695;
constexpr int DETAILS_BACKGROUND = 7507696;
constexpr int HEADER_NAME = 7507699;
constexpr int HEADER_OWNER = 7507700;
constexpr int MINI_BASE = 7509204;
// Item ids run from 0 to 500, so a block takes 501 numbers, and the blocks are packed without
// gaps: KIND_ICON_BASE + 500 is 7508702 and HELD_BASE starts at 7508703; PICTURE_BASE + 500 is
// 7510205 and BONUS_ICON is 7510206. A higher limit makes neighbouring blocks overlap unless the
// bases move too.
constexpr int MAX_ITEM_ID = 500;
constexpr int KIND_ICON_BASE = 7508202;   // an item's kind icon in its row
constexpr int OWNER_TINY_BASE = 759076;   // its holder's tiny portrait in its row
constexpr int HELD_BASE = 7508703;        // the mini picture of an item the shown person holds
constexpr int PICTURE_BASE = 7509705;     // an item's picture in the details
constexpr int BONUS_ICON = 7510206;
constexpr int PORTRAIT_BASE = 1060651;    // the shown person's portrait
constexpr int DESCRIPTION_BASE = 1730427; // texts: an item's description and its bonus
// Starts right after the last description id, 1730427 + 500 = 1730927, so both text blocks depend
// on MAX_ITEM_ID as well.
constexpr int BONUS_TEXT_BASE = 1730928;
constexpr int PERSON_NAME_BASE = 8800000; // text: the shown person's name
constexpr int DESCRIPTION_BUTTON = 7507694;
// The description's place on the page: its corner, and its gap to the list panel's right edge; its lines end
// above the button that offers the whole of it.
constexpr int DESCRIPTION_X = 747;
constexpr int DESCRIPTION_Y = 384;
constexpr int DESCRIPTION_MARGIN = 10;
// Both the button's top edge and the lower limit of the short description: moving it changes how
// much text fits before the cut.
constexpr int DESCRIPTION_BUTTON_Y = 443;
// The whole description's lines in its own box.
constexpr int WHOLE_DESCRIPTION_WIDTH = 550;
constexpr const char* OTHER_PICTURE = "images\\cmn\\specialitems\\cmn_specialitems_Other001.bmp";
constexpr const char* OTHER_MINI = "images\\cmn\\specialitems\\cmn_specialitems_Other001Mini.bmp";
// The kinds' icons: kind, image set, picture; the last is every other kind's.
struct SKindIcon {
    int nKind;
    int nSet;
    const char* pszPath;
};
// The entry with kind -1 has to stay last, because KindIcon falls back on it by its position and
// not by its kind.
constexpr SKindIcon KIND_ICONS[] = {
    {4, 154185, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_helmet.bmp"},
    {11, 154184, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_eagle.bmp"},
    {14, 154183, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_book.bmp"},
    {15, 154186, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_horse.bmp"},
    {16, 154182, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_art.bmp"},
    {17, 154187, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_weapon.bmp"},
    {-1, 154188, "images\\cmn\\SpecialItems\\cmn_specialitems_icon_drawing.bmp"},
};

// Searches the table from the front and returns a reference into it. Kind 4 gives set 154185; kind
// 5 is not listed, so the loop ends without a match and the last entry, set 154188, is returned.
const SKindIcon& KindIcon(int nKind)
{
    for (const SKindIcon& icon : KIND_ICONS)
        if (icon.nKind == nKind) return icon;
    return KIND_ICONS[std::size(KIND_ICONS) - 1];
}
// Two headers stand here and m_abSortUp has two flags, which Sort indexes by the number of the
// released header. A further column needs a further flag.
constexpr CPalaceSidePage::SLayout LAYOUT = {LIST_BACKGROUND, 7507697, 7507698, 350, 7507701, 8300000,
                                             MAX_ITEM_ID,     15,      {HEADER_NAME, HEADER_OWNER}};

// The base class drives the side list and asks this class for row count, row state, name and
// decoration. The page holds item and person ids and looks the objects up anew at each use. Build
// makes the fixed sprites hidden, Select fills the item ids, and Show reveals or clears the page.
// A press chooses a row, a release shows details or drops a dragged item, and a drop puts a
// question whose answer comes back through OnAnswer.
class CPalaceItemsPage : public CPalaceSidePage {
public:
    explicit CPalaceItemsPage(CDDDlgPalace& palace) : CPalaceSidePage(palace, LAYOUT) {}

    // The list panel comes first because the other parts take their position or layer from it;
    // without it nothing further is built. The sprites made here start hidden and wait for Show or
    // ShowDetails.
    void Build() override
    {
        CDDSprite* pList = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_Specialitems.BMP", 154177, LIST_BACKGROUND,
                                               1, 1, 623, 4, 10, true);
        if (!pList) return;
        pList->SetVisible(false);
        // The details panel stands 9 pixels under the list panel, wherever the height of that
        // picture puts its lower edge.
        if (CDDSprite* pDetails = m_palace.NewSprite3("images\\wrld\\dlgPalace_bkgnd_Specialitems_portraits.BMP", 154178,
                                                      DETAILS_BACKGROUND, 1, 1, 623,
                                                      pList->GetY() + pList->GetHeight() + 9, 10, true))
            pDetails->SetVisible(false);
        BuildArrows(*pList);
        // The owner header starts at the right edge of the name header, so it is built inside this
        // branch and is left out when the name header could not be made.
        if (CDDSprite* pName = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header1.bmp", 154180, HEADER_NAME,
                                                   1, 2, pList->GetX() + 15, pList->GetY() + 17, 11, true)) {
            // A header's label takes the header's id plus 900000, here 7507699 + 900000 = 8407699,
            // which keeps the labels apart from the sprites' numbers.
            PALACE_AttachKeyLabel(*pName, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_SPECIALITEM_NAME", HEADER_NAME + 900000,
                                  PALACE_SMALL_FONT, PALACE_HEADER_LABEL_DY);
            pName->SetVisible(false);
            if (CDDSprite* pOwner = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_Column_header2.bmp", 154181,
                                                        HEADER_OWNER, 1, 2, pName->GetX() + pName->GetWidth(),
                                                        pName->GetY(), 11, true)) {
                PALACE_AttachKeyLabel(*pOwner, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_SPECIALITEM_OWNER",
                                      HEADER_OWNER + 900000, PALACE_SMALL_FONT,
                                      PALACE_HEADER_LABEL_DY);
                PALACE_AttachTooltip(m_palace, *pOwner, "LOCALTEXT_VRS_TOOLTIP_PALACE_SPECIAL_ITEM_MODE_OWNER");
                pOwner->SetVisible(false);
            }
            PALACE_AttachTooltip(m_palace, *pName, "LOCALTEXT_VRS_TOOLTIP_PALACE_SPECIAL_ITEM_MODE_NAME");
        }
        // The kind icons' sets are loaded ahead under fixed ids, since DecorateRow just fetches
        // them by id. A set the palace already has is not loaded a second time.
        for (const SKindIcon& icon : KIND_ICONS)
            if (!m_palace.GetImageSet(icon.nSet)) m_palace.NewImageSet(icon.pszPath, icon.nSet, 1, 1, true);
        if (CDDSprite* pBonus = m_palace.NewSprite3("images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp", 155195,
                                                    BONUS_ICON, 1, 1, pList->GetX() + 119, pList->GetY() + 455, 11, true))
            pBonus->SetVisible(false);
        if (CDDSprite* pMore = m_palace.NewSprite3("images\\cmn\\cmn_btn_more.bmp", 155217, DESCRIPTION_BUTTON, 1, 2, 927,
                                                   DESCRIPTION_BUTTON_Y, pList->GetLayer() + 1, true)) {
            PALACE_AttachTooltip(m_palace, *pMore, "LOCALTEXT_VRS_TOOLTIP_PALACE_SPECIAL_ITEM_SEE_ENTIRE_DESCRIPTION");
            pMore->SetVisible(false);
            // The dialog gets a pointer to the button too, while this page goes on finding it by
            // its id.
            m_palace.m_pDescriptionButton = pMore;
        }
    }

    // Rebuilds the list from the clan's present items. Ids outside 0 to 500 are left out, as their
    // sprites would fall into another block's numbers. Without a player nation the list stays
    // empty.
    bool Select() override
    {
        m_Items.clear();
        // The old scroll position belonged to the former list and could lie past the end of a
        // shorter one.
        m_nScroll = 0;
        if (const CNation* pClan = m_palace.m_pPlayerNation) {
            CSpecialItemList items;
            pClan->GetSpecialItems(items);
            for (const CSpecialItem* pItem : items)
                if (pItem && pItem->m_nId >= 0 && pItem->m_nId <= MAX_ITEM_ID) m_Items.push_back(pItem->m_nId);
        }
        return false;
    }

    // Leaving the page also forgets the shown item and person, so a later visit starts with empty
    // details.
    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        // A call to show while another page is the current one is handled as hiding.
        const bool bShown = bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_ITEMS;
        ShowSide(bShown, {DETAILS_BACKGROUND});
        if (!bShown) {
            // Hiding goes by id, so both calls must come before the two members are set to -1;
            // afterwards the sprites and texts could no longer be found.
            ShowDetails(m_nShownItem, false);
            ShowPerson(m_nShownPerson, false);
            m_nShownItem = -1;
            m_nShownPerson = -1;
        }
    }

    // The press marks things and the release acts on them: a row is chosen here, a held item is
    // highlighted and the description button goes down, while OnClick later sorts, drops or opens
    // the box.
    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        m_palace.OnPersonListPress(pt);
        CDDSprite* pHit = PressControls(pt);
        // No hit becomes -1, which lies outside the id ranges tested below, so pHit is used there
        // only when it points to a sprite.
        const int nId = pHit ? pHit->GetID() : -1;
        const int nItem = RowObject(nId);
        // The id must also be in the current list, so a number that merely falls into the row
        // range chooses nothing.
        if (nItem >= 0 && std::find(m_Items.begin(), m_Items.end(), nItem) != m_Items.end()) Choose(nItem, pt);
        // A treasure the shown person holds is chosen and shows its details.
        for (int nHeld : m_Held)
            if (CDDSprite* pHeld = m_palace.GetSprite(HELD_BASE + nHeld)) pHeld->SetCol(0);
        // Subtracting the base gives the item back: sprite 7508723 is held item 20. The loop above
        // has put the other held pictures back to column 0, so one at most stays marked.
        if (nId >= HELD_BASE && nId <= HELD_BASE + MAX_ITEM_ID) {
            pHit->SetCol(1);
            ShowItem(nId - HELD_BASE);
        }
        // Column 1 is the memory of the press: OnClick opens the description only if it finds the
        // button in this state.
        if (nId == DESCRIPTION_BUTTON) pHit->SetCol(1);
    }

    // The order counts: controls are released first, then the button's state is read and reset,
    // then a drag is finished or the object under the pointer is handled. The person list gets the
    // release last, after a drop as well.
    void OnClick(const CPt2i& pt) override
    {
        // A negative number means no header was released. An empty list is not sorted, and its
        // sort flag is not turned either.
        if (const int nHeader = ReleaseControls(); nHeader >= 0 && !m_Items.empty()) Sort(nHeader);
        CDDSprite* pMore = m_palace.GetSprite(DESCRIPTION_BUTTON);
        // Has to be read before the next line raises the button, or the press would be lost.
        const bool bMorePressed = pMore && pMore->GetCol() == 1;
        if (pMore) pMore->SetCol(0);
        // With an item in hand the release is a drop, and what lies under the pointer is not
        // treated as clicked.
        if (m_nDragged >= 0) {
            Drop(pt);
        } else if (const CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false)) {
            const int nItem = RowObject(pHit->GetID());
            bool bDisabled = false;
            if (nItem >= 0 && std::find(m_Items.begin(), m_Items.end(), nItem) != m_Items.end()) {
                // The treasure's details and its holder.
                const CSpecialItem* pItem = FindItem(nItem);
                // The former person is hidden while m_nShownPerson still names him, because
                // ShowPerson finds his portrait and name by that id. The same order is kept
                // wherever the shown person changes.
                ShowPerson(m_nShownPerson, false);
                // An item nobody holds, or one that can't be found, sets -1, which leaves the
                // person's place empty.
                m_nShownPerson = pItem && pItem->HasOwnerPerson() ? pItem->m_nPersonId : -1;
                ShowPerson(m_nShownPerson, true);
                ShowItem(nItem);
            } else if (CPerson* pPerson = PersonRowAt(pt, bDisabled); pPerson && !bDisabled) {
                // This branch is reached for a person row that is not disabled; releasing on a
                // disabled row leaves the shown person as he was.
                ShowPerson(m_nShownPerson, false);
                m_nShownPerson = pPerson->m_nId;
                ShowPerson(m_nShownPerson, true);
            } else if (pHit->GetID() == DESCRIPTION_BUTTON && bMorePressed) {
                // Needs the press and the release both on the button; sliding onto it with the
                // mouse held down does nothing.
                OpenDescription();
            }
        }
        m_palace.OnPersonListClick(pt);
    }

    // Returns false for a dialog that is not the item question, and true for its own question even
    // when the answer was no. A refusal changes neither the item nor the selection.
    bool OnAnswer(CDDDialog& child) override
    {
        const auto* pQuestion =
            AsQuestion<CPalaceConfirm>(child, EPalaceQuestion::ASSIGN_ITEM, EPalaceQuestion::ASSIGN_ITEM);
        if (!pQuestion) return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pQuestion->m_bAnswerYes && pCampaign) {
            // The words are those stored by Drop: the person's id in the first, the item's id in
            // the second.
            const int nPerson = pQuestion->m_anWords[0];
            // The shown person changes to the receiver only when the item was really given;
            // otherwise the former one stays in the details.
            if (PALACE_AnswerItem(*pCampaign, m_Boxes, nPerson, pQuestion->m_anWords[1])) {
                ShowPerson(m_nShownPerson, false);
                m_nShownPerson = nPerson;
            }
            // Given or not, the person asked about is the one chosen in the list.
            const auto& persons = m_palace.m_PersonList.GetFlat();
            // The selection holds positions in the flat person list and not ids, so the person
            // must be searched for: found third, he is stored as 2. If he is no longer listed, the
            // selection stays empty.
            const auto at = std::find_if(persons.begin(), persons.end(),
                                         [nPerson](const CPerson* pPerson) { return pPerson && pPerson->m_nId == nPerson; });
            m_palace.m_Selection.clear();
            if (at != persons.end()) m_palace.m_Selection.push_back(static_cast<int>(at - persons.begin()));
            m_palace.ShowPage(true, true);
            // Shown again even when the person is the same, because ShowPerson gathers his items
            // anew and so picks up the one just given.
            ShowPerson(m_nShownPerson, true);
            // The item's details are hidden but m_nShownItem keeps its id. Choosing the same item
            // again still works, since ShowItem shows the details without asking whether the id
            // has changed.
            ShowDetails(m_nShownItem, false);
        }
        return true;
    }

protected:
    int GetSideCount() const override { return static_cast<int>(m_Items.size()); }

    // A row whose item is no longer found is refused with false. An item with a holder is marked
    // disabled, which matches StartDrag's refusal to lift it.
    bool GetSideRow(int nIndex, SRow& row) const override
    {
        // The index is not checked here: it must lie between 0 and GetSideCount() - 1.
        const CSpecialItem* pItem = FindItem(m_Items[static_cast<size_t>(nIndex)]);
        if (!pItem) return false;
        row.nId = pItem->m_nId;
        row.bDisabled = pItem->HasOwnerPerson();
        return true;
    }

    // The item's name as the game's texts give it (its name looked up in the name file), else as stored.
    std::u16string GetSideName(int nId) const override
    {
        const CSpecialItem* pItem = FindItem(nId);
        const std::string name = pItem ? pItem->m_strName.GetText() : "";
        // The text manager is asked for only when the item exists. A missing block, a null text
        // and an empty text all lead on to the stored name.
        if (CLocalTextManager* pTexts = pItem ? GAME_GetTextManager() : nullptr)
            if (const CTextBlock* pText = GAME_GetSpecialItemTextBlock(name.c_str(), *pTexts);
                pText && pText->GetText() && pText->GetText()[0])
                return pText->GetText();
        // Each stored byte becomes one UTF-16 unit; for an item not found the result is an empty
        // string.
        return std::u16string(name.begin(), name.end());
    }

    // Lifts the selected item's mini picture, provided nobody holds the item, and shows its
    // details at the same time so that the player sees what he is carrying.
    void StartDrag() override
    {
        CSpecialItem* pItem = FindItem(m_nSelected);
        if (!pItem || pItem->HasOwnerPerson()) return;
        // The mini picture is made at the first drag of this item and found by its id on later
        // ones.
        CDDSprite* pMini = m_palace.GetSprite(MINI_BASE + pItem->m_nId);
        if (!pMini) {
            const std::string path = PALACE_PictureOr(PALACE_GetItemMiniPicture(pItem->GetImageFileName()),
                                                      "images\\cmn\\specialitems\\cmn_specialitems_Other001Mini.bmp");
            pMini = m_palace.NewSprite3(path.c_str(), MINI_BASE + pItem->m_nId, MINI_BASE + pItem->m_nId, 1, 2, 0, 0,
                                        12, true);
        }
        if (pMini) {
            Lift(*pMini, pItem->m_nId);
            ShowItem(pItem->m_nId);
        }
    }

    // The kind icon, and the holder's tiny portrait for a treasure someone holds.
    void DecorateRow(int nId, CDDSprite& row, bool bShown) override
    {
        // A hidden row ends up with a null item too, so one test covers both a row not shown and
        // an item not found.
        const CSpecialItem* pItem = bShown ? FindItem(nId) : nullptr;
        if (!pItem) return;
        if (CDDSprite* pIcon = RowChild(row, m_palace.GetImageSet(KindIcon(pItem->m_nKind).nSet), KIND_ICON_BASE + nId, 2, 3))
            pIcon->SetVisible(true);
        CPerson* pOwner = pItem->HasOwnerPerson() ? m_palace.FindPerson(pItem->m_nPersonId) : nullptr;
        // Fetched even when nobody holds the item now, since a portrait left from an earlier
        // holder must then be hidden below.
        CDDSprite* pTiny = m_palace.GetSprite(OWNER_TINY_BASE + nId);
        if (pOwner) {
            CDDImageSet* pSet = m_palace.GetPortraitSet(*pOwner, 0);
            if (!pSet) pSet = m_palace.NewImageSet("images\\wrld\\dlgPalace_icon_noGovernorPortraitMini.bmp", 153101, 1, 1, true);
            pTiny = RowChild(row, pSet, OWNER_TINY_BASE + nId, 342, 2);
            // Item ids, not person ids, number these portraits, so the sprite may still carry an
            // earlier holder's picture and is given the present one's set.
            if (pTiny) pTiny->SetImageSet(pSet);
        }
        if (pTiny) {
            // Without a present holder an older portrait is hidden here; one that was never made
            // is not created for this.
            pTiny->SetVisible(pOwner != nullptr);
            pTiny->SetDisabled(true);
            pTiny->SetAlphaFactor(0.5f);
        }
    }

private:
    // The treasure's details take the place of those shown before.
    void ShowItem(int nItemId)
    {
        // The former item's parts go first, as they have ids of their own and would otherwise stay
        // on top of the new ones. The same item is refreshed without being hidden.
        if (m_nShownItem != nItemId) ShowDetails(m_nShownItem, false);
        m_nShownItem = nItemId;
        ShowDetails(nItemId, true);
    }

    // The treasure's picture, its bonus with the bonus icon and its description (cut to its place, the button
    // offering the whole of it).
    void ShowDetails(int nItemId, bool bShown)
    {
        // An id of -1, meaning nothing shown, gives a null item: the bonus icon and the button are
        // hidden and the rest is skipped.
        CSpecialItem* pItem = nItemId >= 0 && nItemId <= MAX_ITEM_ID ? FindItem(nItemId) : nullptr;
        const CDDSprite* pList = m_palace.GetSprite(LIST_BACKGROUND);
        if (CDDSprite* pBonus = m_palace.GetSprite(BONUS_ICON)) pBonus->SetVisible(bShown && pItem);
        // Hidden until it is known whether this item's description was cut; the later line then
        // decides.
        if (CDDSprite* pMore = m_palace.GetSprite(DESCRIPTION_BUTTON)) pMore->SetVisible(false);
        if (!pItem || !pList) return;
        CDDSprite* pPicture = m_palace.GetSprite(PICTURE_BASE + nItemId);
        // Pictures and texts are made the first time an item is shown and are hidden afterwards,
        // not removed. A call to hide creates nothing.
        if (!pPicture && bShown) {
            const std::string path = PALACE_PictureOr(pItem->GetImageFileName(), OTHER_PICTURE);
            pPicture = m_palace.NewSprite3(path.c_str(), PICTURE_BASE + nItemId, PICTURE_BASE + nItemId, 1, 1,
                                           pList->GetX() + 12, pList->GetY() + 372, pList->GetLayer() + 1, true);
        }
        if (pPicture) pPicture->SetVisible(bShown);
        bool bCut = false;
        CTextBlock* pDescription = m_palace.GetText(DESCRIPTION_BASE + nItemId);
        if (!pDescription && bShown && !pItem->m_strTextKey.GetText().empty())
            if (const CTextBlock* pBlock = FRONTEND_GetTextBlock(pItem->m_strTextKey.GetText().c_str())) {
                pDescription = m_palace.NewText(DESCRIPTION_BASE + nItemId, pBlock, CPt2i(DESCRIPTION_X, DESCRIPTION_Y));
                if (pDescription) {
                    pDescription->SetLayer(pList->GetLayer() + 1);
                    // Its lines break inside the list's panel, drawn as measured, as many as stand above the
                    // button; a longer one is cut with dots and the button offers the whole.
                    const int nWidth = std::max(pList->GetX() + pList->GetWidth() - DESCRIPTION_MARGIN - DESCRIPTION_X, 0);
                    // 443 - 384 leaves 59 pixels of height for the lines.
                    const int nHeight = DESCRIPTION_BUTTON_Y - DESCRIPTION_Y;
                    pDescription->SetWidth(nWidth);
                    const CSize2i size = GAME_GetTextSize(*pDescription, nWidth);
                    // Either measure can call for the cut: a line wider than the panel allows, or
                    // more lines than fit in the 59 pixels.
                    if (size.width > nWidth || size.height > nHeight) {
                        GAME_FitTextWithEllipsis(*pDescription, nWidth, nHeight, 3);
                        // The text keeps its cut form and is not measured again on later showings,
                        // so the fact is recorded here. As this runs only when the text is
                        // created, an id is not added twice that way.
                        m_CutDescriptions.push_back(nItemId);
                    }
                }
            }
        // Asked for older texts as well as new ones, so the button comes back when a cut
        // description is shown again.
        bCut = std::find(m_CutDescriptions.begin(), m_CutDescriptions.end(), nItemId) != m_CutDescriptions.end();
        PALACE_ShowText(pDescription, bShown);
        if (CDDSprite* pMore = m_palace.GetSprite(DESCRIPTION_BUTTON)) pMore->SetVisible(bShown && bCut);
        CTextBlock* pBonusText = m_palace.GetText(BONUS_TEXT_BASE + nItemId);
        // The text depends on the item's effect flags. Flags without a key give no bonus text, and
        // the final call accepts the null pointer.
        if (!pBonusText && bShown)
            if (const char* pszKey = PALACE_GetItemBonusKey(pItem->m_nEffectFlags))
                if ((pBonusText = m_palace.NewText(BONUS_TEXT_BASE + nItemId, FRONTEND_GetTextBlock(pszKey),
                                                   CPt2i(763, 459))))
                    pBonusText->SetLayer(pList->GetLayer() + 1);
        PALACE_ShowText(pBonusText, bShown);
    }

    // The person's portrait and name, and the mini pictures of the treasures he holds.
    void ShowPerson(int nPersonId, bool bShown)
    {
        // The pictures to hide come from m_Held, whatever person is passed in, so a call that
        // hides also clears the held items' row.
        for (int nHeld : m_Held)
            if (CDDSprite* pHeld = m_palace.GetSprite(HELD_BASE + nHeld)) pHeld->SetVisible(false);
        m_Held.clear();
        CPerson* pPerson = m_palace.FindPerson(nPersonId);
        const CDDSprite* pDetails = m_palace.GetSprite(DETAILS_BACKGROUND);
        CDDSprite* pPortrait = pPerson ? m_palace.GetSprite(PORTRAIT_BASE + nPersonId) : nullptr;
        CTextBlock* pName = pPerson ? m_palace.GetText(PERSON_NAME_BASE + nPersonId) : nullptr;
        // With no person, no panel or a call to hide, the work ends after hiding; m_Held is
        // already empty by then.
        if (!bShown || !pPerson || !pDetails) {
            if (pPortrait) pPortrait->SetVisible(false);
            PALACE_ShowText(pName, false);
            return;
        }
        // The portrait is created once for a person, and its badges are set at that moment; later
        // showings just make it visible.
        if (!pPortrait)
            if ((pPortrait = m_palace.NewSprite2(m_palace.GetPortraitSet(*pPerson, 2), PORTRAIT_BASE + nPersonId,
                                                 pDetails->GetX() + 13, pDetails->GetY() + 16, pDetails->GetLayer() + 1)))
                m_palace.SetFullBadges(*pPortrait, *pPerson);
        if (pPortrait) pPortrait->SetVisible(true);
        // The name begins 8 pixels right of the portrait. With the panel at x 623 and a portrait
        // 100 wide that is 623 + 13 + 108 = 744; without a portrait it moves left to 636.
        const int nNameX = pDetails->GetX() + 13 + (pPortrait ? pPortrait->GetWidth() + 8 : 0);
        if (!pName) pName = m_palace.NewText(PERSON_NAME_BASE + nPersonId, 30, pPerson->GetDisplayName().c_str(),
                                             CPt2i(nNameX, pDetails->GetY() + 16));
        if (pName) pName->SetLayer(pDetails->GetLayer() + 1);
        PALACE_ShowText(pName, true);
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (!pCampaign) return;
        int x = pDetails->GetX() + 11;
        // Goes through all the campaign's items and picks the person's own by his id, so a gift
        // made a moment ago is found without any list kept for him.
        for (CSpecialItem* pItem : pCampaign->m_SpecialItemList) {
            if (!pItem || pItem->m_nPersonId != nPersonId || pItem->m_nId < 0 || pItem->m_nId > MAX_ITEM_ID) continue;
            CDDSprite* pHeld = m_palace.GetSprite(HELD_BASE + pItem->m_nId);
            if (!pHeld) {
                const std::string path = PALACE_PictureOr(PALACE_GetItemMiniPicture(pItem->GetImageFileName()), OTHER_MINI);
                pHeld = m_palace.NewSprite3(path.c_str(), HELD_BASE + pItem->m_nId, HELD_BASE + pItem->m_nId, 1, 2, 0, 0,
                                            pDetails->GetLayer() + 1, true);
            }
            if (!pHeld) continue;
            // Set anew at each showing, as an item's place in the row depends on which others the
            // person holds before it.
            pHeld->SetPosition(x, pDetails->GetY() + 145);
            pHeld->SetVisible(true);
            // Places run from left to right with 3 pixels between: after a picture 40 wide at x
            // 634 the next stands at 677. A picture that could not be made takes no place.
            x += pHeld->GetWidth() + 3;
            // Recorded so that the next ShowPerson can hide it and OnPress can take its highlight
            // away.
            m_Held.push_back(pItem->m_nId);
        }
    }

    // The whole description of the treasure shown, in a box of its own.
    void OpenDescription()
    {
        // Works from the item's text key again, because the text on the page holds just the
        // shortened lines.
        const CSpecialItem* pItem = FindItem(m_nShownItem);
        if (!pItem || pItem->m_strTextKey.GetText().empty()) return;
        auto pBox = std::make_unique<CDDDlgClickableImage>(CPt2i(213, 171), "images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp",
                                                           pItem->m_strTextKey.GetText().c_str(), CPt2i(25, 25), false);
        // The whole description in lines of the box's width.
        if (CTextBlock* pText = pBox->GetText(CDDDlgClickableImage::TEXT_ID)) {
            pText->SetWidth(WHOLE_DESCRIPTION_WIDTH);
            GAME_GetTextSize(*pText, WHOLE_DESCRIPTION_WIDTH);
        }
        // The box passes into the care of m_Boxes, so pBox is empty from here on.
        m_Boxes.Show(std::move(pBox), EPalacePlace::NOW);
    }

    // Gives null without a campaign, and callers test for that. Looking the item up each time
    // keeps the page from holding a pointer after the campaign's list has changed.
    CSpecialItem* FindItem(int nId) const
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        return pCampaign ? pCampaign->m_SpecialItemList.FindById(nId) : nullptr;
    }

    // Turns the column's flag before sorting. The flags start as false, so the first release on a
    // header sorts with bUp true and the second with false; each column remembers its own
    // direction.
    void Sort(int nColumn)
    {
        const CWaitCursor wait;
        // A reference, so the turned value stays in the member for the next sort. The column must
        // be 0 or 1.
        bool& bUp = m_abSortUp[nColumn];
        bUp = !bUp;
        if (const CCampaignData* pCampaign = m_palace.GetCampaign())
            PALACE_SortItems(*pCampaign, m_Items, nColumn, bUp);
        LayoutRows(true);
    }

    void Drop(const CPt2i& pt)
    {
        // Kept in a local because the member is cleared at once, before any box is opened; from
        // then on the page no longer counts as dragging.
        const int nItem = m_nDragged;
        m_nDragged = -1;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        bool bDisabled = false;
        // The shown person's id and the portrait base are handed over along with the point, as
        // well as a flag that reports a disabled target.
        CPerson* pTarget = PersonAt(pt, PORTRAIT_BASE, m_nShownPerson, bDisabled);
        if (pCampaign && pTarget) {
            // Zero means the item may be offered; any other value is the number of the message
            // that tells why not.
            if (const int nRefusal = PALACE_CheckItemDrop(*pCampaign, *pTarget, bDisabled)) {
                m_Boxes.ShowMessage(PALACE_Message(nRefusal));
            } else {
                auto pQuestion =
                    CPalaceBoxes::NewKeyQuestion(EPalaceQuestion::ASSIGN_ITEM, CPt2i(430, 273), CPt2i(505, 273));
                // The item is not given here. The question carries both ids, and OnAnswer reads
                // them back in this order; the last two words are unused and stay -1.
                pQuestion->m_anWords = {pTarget->m_nId, nItem, -1, -1};
                m_Boxes.Show(std::move(pQuestion), EPalacePlace::NOW);
            }
        }
        // Reached on each way through, so the drag also ends when no person was hit or the drop
        // was refused.
        m_palace.EndDrag(false);
    }

    // Item ids in the order of the rows: Select fills it from the clan and Sort rearranges it.
    std::vector<int> m_Items;
    bool m_abSortUp[2] = {};
    // The item whose details were last shown, -1 for none; it also names the item whose whole
    // description the button opens.
    int m_nShownItem = -1;
    int m_nShownPerson = -1;
    // Ids of the items whose mini pictures now stand in the details panel, rebuilt by each
    // ShowPerson.
    std::vector<int> m_Held;
    // Items whose description text was shortened when it was made. The list is kept when the page
    // is hidden, because those texts stay shortened.
    std::vector<int> m_CutDescriptions;
};

} // namespace palace_items_page

// The caller owns the page, which works on the palace passed in, so the palace must outlive it.
std::unique_ptr<CPalacePage> PALACE_MakeItemsPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_items_page::CPalaceItemsPage>(palace);
}
