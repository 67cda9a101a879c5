// The persons page's transfer: the selected persons' portraits dragged onto a city's marker on the map; the
// question names the city, and its answer posts the generals there.
#include <algorithm>
#include <memory>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/Palace/PalaceTransfer.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"

namespace palace_transfer_page {

// Runs a transfer from the press to the answer. OnMove starts the drag and places the portraits;
// OnDrop or OnClick ends it through Drop, which checks the city and shows either a refusal or the
// question. Drop fills m_Carried, which must last until OnAnswer, because the question itself
// holds only the city's id. The press point and the dragged sprites belong to the palace dialog,
// while m_bDragging is the page's own flag.
constexpr int DRAG_LAYER = 32766;
constexpr int CARRIED_LAYER = 12;
constexpr int CITY_NAME_TEXT = 6;

class CPalacePersonsPage : public CPalacePage {
public:
    explicit CPalacePersonsPage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

    void OnMove(const CPt2i& pt, MSG_WPARAM /*nKeys*/) override
    {
        if (!m_bDragging && m_palace.m_ptPress.x != -1000) {
            const int dx = pt.x - m_palace.m_ptPress.x;
            const int dy = pt.y - m_palace.m_ptPress.y;
            // With a click row pending, any move starts the drag; without one, a move of (3, 2)
            // gives 13 and waits, and (4, 0) gives 16 and starts.
            if (dx * dx + dy * dy < 16 && m_palace.m_nPendingClickRow < 0) return;
            // Both marks of the press are cleared before StartDrag, so a selection with nobody to
            // carry is not tried again on each move.
            m_palace.m_nPendingClickRow = -1;
            m_palace.m_ptPress = CPt2i(-1000, -1000);
            StartDrag();
        }
        // StartDrag may have found nobody to carry.
        if (!m_bDragging) return;
        int x = pt.x;
        int y = pt.y;
        if (CDDSprite* pDragged = m_palace.m_pDraggedSprite) {
            pDragged->SetPosition(x - pDragged->GetWidth() / 2, y - pDragged->GetHeight() / 2);
            pDragged->SetVisible(true);
        }
        for (int nId : m_palace.m_CarriedSpriteIds)
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) {
                pSprite->SetPosition(x - pSprite->GetWidth() / 2, y - pSprite->GetHeight() / 2);
                pSprite->SetLayer(DRAG_LAYER);
                pSprite->SetVisible(true);
                // The portraits fan out up and to the right: with the pointer at (200, 100) their
                // centres are (200, 100), (205, 95), (210, 90).
                x += 5;
                y -= 5;
            }
    }

    bool OnDrop(const CPt2i& pt) override
    {
        if (!m_bDragging) return false;
        Drop(pt);
        return true;
    }

    void OnClick(const CPt2i& pt) override
    {
        // A click can end the drag as well; Drop clears the flag first, so one drag is not dropped
        // twice.
        if (m_bDragging) Drop(pt);
    }

    bool OnAnswer(CDDDialog& child) override
    {
        const auto* pQuestion = dynamic_cast<const CPalaceConfirm*>(&child);
        if (!pQuestion || !pQuestion->Answers(EPalaceQuestion::TRANSFER)) return false;
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (pQuestion->m_bAnswerYes && pCampaign) {
            PALACE_AnswerTransfer(*pCampaign, m_Boxes, pQuestion->m_anWords[0], m_Carried);
            m_palace.EndDrag(true);
            // Lives to the end of this block, so it spans the rebuilding of the list and the page.
            const CWaitCursor wait;
            m_palace.RebuildPersonList(m_palace.m_nPersonSortType);
            m_palace.m_Selection.clear();
            m_palace.ShowPage(true, true);
        }
        // Emptied after a no as well, and only once the posting above has read it.
        m_Carried.clear();
        return true;
    }

private:
    void StartDrag()
    {
        m_palace.m_CarriedSpriteIds.clear();
        const int nTab = std::clamp(m_palace.m_nPersonListTab, 1, 3);
        const std::vector<CPerson*> selected = m_palace.GetSelectedPersons();
        for (CPerson* pPerson : selected) {
            if (!pPerson || pPerson->m_nId < 0 || pPerson->m_nId > CDDDlgPalace::MAX_PERSON_ID) continue;
            if (PALACE_IsPersonRowDisabled(*pPerson, m_palace.m_pPlayerNation, PALACE_PAGE_PERSONS)) continue;
            // A ruler selected alone is not dragged; within a larger selection he is carried along
            // with the others.
            if (selected.size() == 1 && (pPerson->m_nJob & JOB_RULER)) continue;
            const int nId = CDDDlgPalace::PERSON_MINI_BASES[nTab - 1] + pPerson->m_nId;
            CDDSprite* pImage = m_palace.GetSprite(nId);
            // Portraits are kept under their id and reused, so badges are set only at the first
            // drag on this tab.
            if (!pImage) {
                pImage = m_palace.NewSprite2(m_palace.GetPortraitSet(*pPerson, 1), nId, 0, 0, CARRIED_LAYER);
                if (pImage)
                    m_palace.SetMiniBadges(*pImage, *pPerson,
                                           CDDDlgPalace::MiniBadgeId(CDDDlgPalace::MINI_BADGES_TRANSFER_TAB1 + nTab - 1,
                                                                     pPerson->m_nId));
            }
            if (!pImage) continue;
            // Decided by the size of the selection, not by who passed the checks: with two
            // selected and one disabled, the remaining portrait still goes into the carried ids.
            // OnMove handles both forms.
            if (selected.size() == 1) {
                m_palace.m_nDraggedLayer = pImage->GetLayer();
                pImage->SetLayer(DRAG_LAYER);
                m_palace.m_pDraggedSprite = pImage;
            } else {
                m_palace.m_CarriedSpriteIds.push_back(nId);
            }
            // Set only once a portrait exists, so with nobody to carry the map's markers stay as
            // they are.
            m_bDragging = true;
        }
        if (m_bDragging && m_palace.m_pPlayerNation) m_palace.ShowOnlyClanMarkers(m_palace.m_pPlayerNation->m_nId);
    }

    void Drop(const CPt2i& pt)
    {
        m_bDragging = false;
        m_Carried.clear();
        CCampaignData* pCampaign = m_palace.GetCampaign();
        CCastle* pCity = m_palace.CityMarkerAt(pt);
        // A drop away from a city marker asks nothing and goes straight on to the clearing up
        // below.
        if (pCampaign && pCity) {
            CPersonList selected;
            for (CPerson* pPerson : m_palace.GetSelectedPersons()) selected.Add(pPerson);
            const int nRefusal = PALACE_CheckTransferDrop(*pCampaign, *pCity, selected, m_Carried);
            // A refusal is itself the index of the text to show, 2778 or 3009.
            if (nRefusal) {
                m_Boxes.ShowMessage(PALACE_Message(nRefusal));
            } else {
                m_palace.m_nSelectedCity = pCity->m_nId;
                Ask(*pCity);
            }
        }
        for (int nId : m_palace.m_CarriedSpriteIds)
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) {
                pSprite->SetVisible(false);
                // The sprites are reused by the next drag, so the layer raised in OnMove is put
                // back here.
                pSprite->SetLayer(CARRIED_LAYER);
            }
        m_palace.m_CarriedSpriteIds.clear();
        m_palace.EndDrag(false);
        // The other clans' markers, hidden while the portraits were carried, come back.
        m_palace.ShowMap(true);
    }

    void Ask(const CCastle& city)
    {
        auto pQuestion = CPalaceBoxes::NewKeyQuestion(EPalaceQuestion::TRANSFER, CPt2i(453, 308), CPt2i(533, 308),
                                                      "images\\wrld\\dlgEngageArmy_bkgnd.bmp");
        // The id is kept instead of a pointer, and OnAnswer passes it on to be looked up again.
        pQuestion->m_anWords[0] = city.m_nId;
        const CTextBlock* pText = pQuestion->GetText(CDDDlgConfirm::QUESTION_TEXT_ID);
        // The name goes 10 below the question's text: a text at y 40 and 30 high puts it at 80.
        // Without a text it stands at (50, 60).
        const CPt2i ptName(pText ? pText->GetX() : 50, (pText ? pText->GetY() + pText->GetHeight() : 50) + 10);
        if (CTextBlock* pName = pQuestion->NewText(CITY_NAME_TEXT, 5, WrldPanelTexts::CityName(city).c_str(), ptName))
            pName->SetLayer(CDDDlgConfirm::QUESTION_LAYER);
        // The question is handed over here, so its word and the city's name must be set before.
        m_Boxes.Show(std::move(pQuestion), EPalacePlace::NOW);
    }

    CPalaceBoxes m_Boxes;
    // Ids accepted at the last drop, waiting for the question's answer.
    std::vector<int> m_Carried;
    bool m_bDragging = false;
};

} // namespace palace_transfer_page

std::unique_ptr<CPalacePage> PALACE_MakePersonsPage(CDDDlgPalace& palace)
{
    // The caller owns the page, which keeps using the palace dialog, so the dialog must outlive
    // it.
    return std::make_unique<palace_transfer_page::CPalacePersonsPage>(palace);
}
