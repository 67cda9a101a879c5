// The ninja page: the ninjas of the player's capital in the person list; a ninja's portrait dragged onto
// another clan's city or army marker asks which mission to carry out, and the answer sends him at once.
#include <algorithm>
#include <memory>
#include <vector>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceNinja.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Persons/Person.h"
#include "Math/IntList.h"

namespace palace_ninja_page {

// Turns a drag from the ninja list to a map marker into a mission question, and its answer into a
// mission. OnMove starts the drag once the mouse has gone far enough from the pressed point, and
// OnClick ends it in Drop, which finds the marker under the mouse and checks its clan. The
// question box carries the ninja's and the target's ids itself, so OnAnswer needs no state of the
// page. The drag is shared with the palace: the page keeps the ninja's id, the palace the pressed
// point, the sprite and its former layer.
constexpr int MINI_BASE = 358063;
constexpr int CITY_MARKER = 204053;
constexpr int ARMY_MARKER = 1261685;
constexpr int DRAG_LAYER = 32766;
// The bit of m_nNinjaSpeciality that a person needs both to be listed and to be dragged.
constexpr int NINJA_FLAG = 0x2000;

class CPalaceNinjaPage : public CPalacePage {
public:
    explicit CPalaceNinjaPage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

    bool RebuildPersons() override
    {
        m_palace.m_PersonList.Clear(false);
        // A player without a capital has an empty list.
        if (!m_palace.m_pPlayerCapital) return true;
        CPersonList ninjas;
        m_palace.m_pPlayerCapital->CollectNinjas(ninjas, -1);
        for (CPerson* pNinja : ninjas)
            if (pNinja && !pNinja->IsUnaffiliated() && (pNinja->m_nNinjaSpeciality & NINJA_FLAG))
                m_palace.m_PersonList.Add(pNinja);
        return true;
    }

    void Show(bool bVisible, bool /*bKeepSelection*/) override
    {
        m_palace.ShowPersonList(bVisible && m_palace.GetCurrentPage() == PALACE_PAGE_NINJA);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override { m_palace.OnPersonListPress(pt); }

    void OnMove(const CPt2i& pt, MSG_WPARAM /*nKeys*/) override
    {
        // An x of -1000 means that no press is waiting to become a drag.
        if (m_nDragged < 0 && m_palace.m_ptPress.x != -1000) {
            const int dx = pt.x - m_palace.m_ptPress.x;
            const int dy = pt.y - m_palace.m_ptPress.y;
            // Squared distance, so no root is needed: a move of (3, 2) gives 13 and is still a
            // click, one of (4, 0) gives 16 and starts the drag.
            if (dx * dx + dy * dy < 16) return;
            // Cleared before StartDrag, so that a person who may not be dragged is tried once per
            // press and not on every further move.
            m_palace.m_ptPress = CPt2i(-1000, -1000);
            StartDrag();
        }
        if (CDDSprite* pDragged = m_nDragged >= 0 ? m_palace.m_pDraggedSprite : nullptr) {
            // The portrait is centred on the mouse before it is made visible, so it does not
            // appear at its old place first.
            pDragged->SetPosition(pt.x - pDragged->GetWidth() / 2, pt.y - pDragged->GetHeight() / 2);
            pDragged->SetVisible(true);
        }
    }

    void OnClick(const CPt2i& pt) override
    {
        m_palace.ReleasePendingRow();
        if (m_nDragged >= 0) Drop(pt);
        m_palace.OnPersonListClick(pt);
    }

    bool OnAnswer(CDDDialog& child) override
    {
        auto* pQuestion = dynamic_cast<CPalaceOptions*>(&child);
        if (!pQuestion) return false;
        const bool bArmy = PALACE_IsNinjaArmyTag(pQuestion->m_nQuestionTag);
        // The tag tells a mission question from other option boxes and, through bArmy, which table
        // of missions applies.
        if (!bArmy && !PALACE_IsNinjaCityTag(pQuestion->m_nQuestionTag)) return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pQuestion->m_bOk && pCampaign) {
            // The words are ninja and target as Drop stored them. They are ids, so
            // PALACE_StartNinjaMission can find that either has gone while the box was open.
            PALACE_StartNinjaMission(*pCampaign, m_Boxes, pQuestion->m_anWords[0], bArmy, pQuestion->m_anWords[1],
                                     pQuestion->m_nChosenOption);
            m_palace.EndDrag(false);
            // The mission may have changed the ninja's state, so the list is built anew before the
            // page is shown.
            m_palace.RebuildPersonList(m_palace.m_nPersonSortType);
            m_palace.ShowPage(true, true);
        }
        return true;
    }

private:
    void StartDrag()
    {
        const std::vector<CPerson*> selected = m_palace.GetSelectedPersons();
        // A drag carries one ninja; with several persons selected none starts.
        if (selected.size() != 1 || !selected[0]) return;
        CPerson& ninja = *selected[0];
        const bool bEnabled = ninja.m_bAlive && ninja.IsAdult() && ninja.m_nInactiveState == 0;
        // The id must be in range because it is added to MINI_BASE to form the portrait's sprite
        // id.
        if (!bEnabled || ninja.GetNation() != m_palace.m_pPlayerNation || !(ninja.m_nNinjaSpeciality & NINJA_FLAG) ||
            ninja.m_nId < 0 || ninja.m_nId > CDDDlgPalace::MAX_PERSON_ID)
            return;
        CDDSprite* pMini = m_palace.GetSprite(MINI_BASE + ninja.m_nId);
        if (!pMini) pMini = m_palace.NewSprite2(m_palace.GetPortraitSet(ninja, 1), MINI_BASE + ninja.m_nId, 0, 0, 12);
        if (!pMini) return;
        // The old layer is noted before the portrait is raised above the map; the other way round
        // it would be lost.
        m_palace.m_nDraggedLayer = pMini->GetLayer();
        pMini->SetLayer(DRAG_LAYER);
        m_palace.m_pDraggedSprite = pMini;
        // Set last, so every early return above leaves no drag under way.
        m_nDragged = ninja.m_nId;
    }

    template <class TList, class TOwner>
    int TargetAt(const CPt2i& pt, const TList& list, int nBase, int nMax, TOwner ownerOf, const CNation** ppClan) const
    {
        // Goes through the list in order and takes the first visible marker under the point, so of
        // two overlapping markers the earlier in the list wins. City 7 is looked up as sprite
        // 204060. *ppClan is written only on a hit; -1 means none.
        for (const auto* pTarget : list) {
            if (!pTarget || pTarget->m_nId < 0 || pTarget->m_nId > nMax) continue;
            const CDDSprite* pMarker = m_palace.GetSprite(nBase + pTarget->m_nId);
            if (!pMarker || pMarker->IsHidden() || !pMarker->ContainsPoint(pt, true)) continue;
            *ppClan = ownerOf(*pTarget);
            return pTarget->m_nId;
        }
        return -1;
    }

    void Drop(const CPt2i& pt)
    {
        // Copied before the reset, because the question below still needs the id.
        const int nNinja = m_nDragged;
        m_nDragged = -1;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        const int nMode = m_palace.m_nMapMode;
        // The governor map offers no targets for missions; of the remaining modes, armies look for
        // army markers and any other for cities.
        if (!pCampaign || nMode == CDDDlgPalace::MAP_MODE_GOVERNOR) {
            m_palace.EndDrag(false);
            return;
        }
        const bool bArmy = nMode == CDDDlgPalace::MAP_MODE_ARMIES;
        const CNation* pClan = nullptr;
        const int nTarget =
            bArmy ? TargetAt(pt, pCampaign->m_ArmyList, ARMY_MARKER, CDDDlgPalace::MAX_ARMY_ID,
                             [](const CWorldArmy& army) { return static_cast<const CNation*>(army.GetNation()); }, &pClan)
                  : TargetAt(pt, pCampaign->m_CastleList, CITY_MARKER, CDDDlgPalace::MAX_CITY_ID,
                             [](const CCastle& city) { return static_cast<const CNation*>(city.GetNation()); }, &pClan);
        if (nTarget < 0) {
            m_palace.EndDrag(false);
            return;
        }
        int nIntro = 0;
        // Not 0 means a target of the player's own or without a clan; nIntro is valid only past
        // this point.
        if (const int nOwn = PALACE_CheckNinjaTarget(*pCampaign, pClan, bArmy, &nIntro)) {
            m_Boxes.ShowMessage(PALACE_Message(nOwn));
            m_palace.EndDrag(false);
            return;
        }
        if (bArmy) {
            // The target becomes the palace's selection, and an army also brings its base castle
            // into m_nListCity.
            m_palace.m_SelectedArmies.clear();
            m_palace.m_SelectedArmies.push_back(nTarget);
            if (const CWorldArmy* pArmy = pCampaign->m_ArmyList.FindByID(nTarget); pArmy && pArmy->m_pBaseCastle)
                m_palace.m_nListCity = pArmy->m_pBaseCastle->m_nId;
        } else {
            m_palace.m_nSelectedCity = nTarget;
        }
        CIntList choices;
        // The order counts: PALACE_GetNinjaMissionKind turns the chosen option, 1 to 4, into a
        // mission by its place in a table.
        for (int nText : bArmy ? std::vector<int>{3520, 3521, 3523, 3639} : std::vector<int>{3513, 3514, 3516, 3640})
            choices.push_back(nText);
        auto pQuestion = std::make_unique<CPalaceOptions>(
            CPt2i(213, 171),
            bArmy ? "LOCALTEXT_VRS_PALACE_NINJAMODE_ARMY_ACTION_MAIN_MSG" : "LOCALTEXT_VRS_PALACE_NINJAMODE_CASTLE_ACTION_MAIN_MSG",
            choices, "images\\wrld\\wrld_dlg_bkgnd_treatyOffer.BMP", CPt2i(-1, -1), 0, nullptr, 0, CPt2i(-1, -1),
            CPt2i(-1, -1), true, 0, CPt2i(-1, -1));
        // The introduction doubles as the tag by which OnAnswer knows the question. Tag and words
        // must be set before the box is moved away.
        pQuestion->m_nQuestionTag = nIntro;
        pQuestion->m_anWords = {nNinja, nTarget, -1, -1};
        m_Boxes.Show(std::move(pQuestion), EPalacePlace::NOW);
    }

    CPalaceBoxes m_Boxes;
    // The id of the ninja being dragged, -1 for none.
    int m_nDragged = -1;
};

} // namespace palace_ninja_page

// The page holds on to the palace, which has to live longer than the returned page.
std::unique_ptr<CPalacePage> PALACE_MakeNinjaPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_ninja_page::CPalaceNinjaPage>(palace);
}
