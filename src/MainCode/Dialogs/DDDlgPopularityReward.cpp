// CDDDlgPopularityReward: the player hands out the clan's civil rewards by dragging medals onto portraits.
#include "MainCode/Dialogs/DDDlgPopularityReward.h"

#include <algorithm>
#include <memory>

#include "Engine/DDCmb.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/EventBoxKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/Portraits.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Jobs shown by a single holder each, in the order in which ChooseShown lists them. The numbers
// are compared for equality, not tested as bits.
constexpr int REWARD_ORDER_JOBS[6] = {16, 64, 0x4000, 256, 512, 1024};
constexpr int REWARD_GRID_JOB = 32;
constexpr int REWARD_TOP_LAYER = 32667;
constexpr int REWARD_CITY_FONT = 0;
constexpr int REWARD_ROW_TOP = 50;
// Rows start at y = 50 and y = 160. A city name, 90 below its portrait's top, stands at 140 and so
// has 20 left before the next row.
constexpr int REWARD_ROW_STEP = 110;
constexpr int REWARD_CITY_DROP = 90;
// A city's name keeps to one line in its portrait's column (the grid's columns stand 85 pixels apart): a longer
// name ends in dots, so that the names of neighbours never run into one another nor into the row below.
constexpr int REWARD_CITY_WIDTH = 80;
// The lines joining the head, his second and the grid run through the portraits' middles; the grid's upright
// line starts under the line that reaches the grid.
constexpr int REWARD_LINE_Y = REWARD_ROW_TOP + 35;
// Added to REWARD_LINE_Y (85), it puts the top of the upright line at 89.
constexpr int REWARD_LINE_THICKNESS = 4;
// The page arrows under the grid's second row and its city names.
constexpr int REWARD_ARROW_Y = REWARD_ROW_TOP + REWARD_ROW_STEP + REWARD_CITY_DROP + 30;

// Gives the city line under a portrait, cut to REWARD_CITY_WIDTH. A person without a castle gets
// an empty line.
std::u16string RewardCityName(const CPerson& person)
{
    const CCastle* pCastle = person.GetCastle();
    if (!pCastle) return u"";
    const std::string text = pCastle->GetName().GetText();
    std::u16string name(text.begin(), text.end());
    const CGameFont* pFont = g_FontManager.GetFont(REWARD_CITY_FONT);
    // Without the font nothing can be measured, so the name is returned uncut.
    if (!pFont) return name;
    const auto width = [pFont](const std::u16string& line) {
        int nWidth = 0;
        for (char16_t ch : line) nWidth += pFont->GetGlyph(ch).nWidth;
        return nWidth;
    };
    // A name of exactly 80 still fits. Otherwise letters are dropped from the end until the rest
    // and the dots fit together: with letters 8 wide and dots 4 wide, eleven letters (88) shrink
    // to eight, as 64 + 12 = 76 while nine would need 84.
    if (width(name) <= REWARD_CITY_WIDTH) return name;
    while (!name.empty() && width(name + u"...") > REWARD_CITY_WIDTH) name.pop_back();
    return name + u"...";
}

} // namespace

// A negative number of rewards counts as none. The list itself is used only while building, but
// pointers to its persons are kept in m_Persons.
CDDDlgPopularityReward::CDDDlgPopularityReward(int nRewards, const CPersonList& persons, CCampaignData* pCampaign)
    : CDDDialog(BACKGROUND, CPt2i(213, 171), -1, DIALOG_ID_POPULARITY_REWARD, false),
      m_nRewards(std::max(nRewards, 0)), m_pCampaign(pCampaign)
{
    Build(persons);
}

// Lists the ids to show: first one holder for each job of REWARD_ORDER_JOBS, then everyone with
// the grid job in list order. Build lays the portraits out in this order.
std::vector<int> CDDDlgPopularityReward::ChooseShown(const CPersonList& persons)
{
    std::vector<int> shown;
    auto add = [&shown](const CPerson* p) {
        // Null entries and ids already chosen are passed over, so a person appears once at most.
        if (p && std::find(shown.begin(), shown.end(), p->m_nId) == shown.end()) shown.push_back(p->m_nId);
    };
    for (int nJob : REWARD_ORDER_JOBS) {
        // The last holder in the list wins: if persons 4 and 9 share a job in that order, only 9
        // is shown. With no holder this stays null, and add ignores it.
        const CPerson* pLast = nullptr;
        for (const CPerson* p : persons)
            if (p && p->m_nJob == nJob) pLast = p;
        add(pLast);
    }
    for (const CPerson* p : persons)
        if (p && p->m_nJob == REWARD_GRID_JOB) add(p);
    return shown;
}

int CDDDlgPopularityReward::PersonOfPortrait(int nSpriteID)
{
    // Reverses the nId + 1 of AddPerson: sprite 1 is person 0, while sprite 0 and ids above
    // MAX_PERSON_ID + 1 are no portraits and give -1.
    const int nPersonId = nSpriteID - 1;
    return nPersonId >= 0 && nPersonId <= MAX_PERSON_ID ? nPersonId : -1;
}

// Pages wrap round at both ends: with three pages, next from 2 gives 0 and previous from 0 gives
// 2.
int CDDDlgPopularityReward::TurnPage(int nPage, int nPages, bool bNext)
{
    if (nPages <= 1) return 0;
    if (bNext) return nPage + 1 >= nPages ? 0 : nPage + 1;
    return nPage <= 0 ? nPages - 1 : nPage - 1;
}

void CDDDlgPopularityReward::Build(const CPersonList& persons)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgPopularityReward::Init\n");
    m_pOkButton = NewCmb3("images\\cmn\\cmn_btn_OkSmall.bmp", 0, OK_BUTTON_ID, 300, 510, REWARD_TOP_LAYER, true);
    BOX_AddKeyText(*this, m_Keys, TITLE_TEXT_ID, "LOCALTEXT_POP_REWARD_TITLE", CPt2i(50, 15));
    for (int nId : ChooseShown(persons)) {
        // An id past the limit could not be turned back from its sprite by PersonOfPortrait, so
        // such a person is left out of the dialog.
        if (nId > MAX_PERSON_ID) {
            LOG_Write(10, "CDDDlgPopularityReward: person %d lies beyond the dialog's ids; left out\n", nId);
            continue;
        }
        m_ShownIds.push_back(nId);
        // The ids were taken from this same list, which is why the loop below uses the pointers
        // without a null check.
        m_Persons[nId] = persons.FindById(nId);
    }
    int nGrid = 0;
    bool bHead = false, bSecond = false;
    for (int nId : m_ShownIds) {
        CPerson* p = m_Persons[nId];
        // The first head and the first second get the fixed places on the left; everybody else
        // goes into the grid. The page 0 given to the fixed two has no effect, since SetPage shows
        // them on every page.
        if (p->m_nJob == JOB_HEAD && !bHead) {
            bHead = true;
            m_FixedIds.push_back(nId);
            AddPerson(*p, CPt2i(50, REWARD_ROW_TOP), 0);
        } else if (p->m_nJob == JOB_SECOND && !bSecond) {
            bSecond = true;
            m_FixedIds.push_back(nId);
            AddPerson(*p, CPt2i(165, REWARD_ROW_TOP), 0);
            NewSprite3("images\\wrld\\dlgPopularityReward_icon_Hline.bmp", HLINE_ID, HLINE_ID, 1, 1, 135,
                       REWARD_LINE_Y, SHOWN_LAYER, true);
        } else {
            // Slots fill three to a row: slot 4 is column 1 of row 1, at x = 280 + 85 = 365 and y
            // = 50 + 110 = 160.
            const int nPage = nGrid / PER_PAGE, nSlot = nGrid % PER_PAGE;
            AddPerson(*p, CPt2i(280 + 85 * (nSlot % 3), REWARD_ROW_TOP + REWARD_ROW_STEP * (nSlot / 3)), nPage);
            ++nGrid;
        }
    }
    // Rounds up to whole pages. At least one is kept even with an empty grid, because SetPage
    // clamps to m_nPages - 1, which must not fall below 0.
    m_nPages = std::max(1, (nGrid + PER_PAGE - 1) / PER_PAGE);
    NewSprite3("images\\wrld\\dlgPopularityReward_icon_LongHline.bmp", LONG_HLINE_ID, LONG_HLINE_ID, 1, 1, 250,
               REWARD_LINE_Y, SHOWN_LAYER, true);
    NewSprite3("images\\wrld\\dlgPopularityReward_icon_Vline.bmp", VLINE_ID, VLINE_ID, 1, 1, 265,
               REWARD_LINE_Y + REWARD_LINE_THICKNESS, SHOWN_LAYER, true);
    NewSprite3("images\\wrld\\dlgPalace_btn_nextarrow.bmp", NEXT_ARROW_ID, NEXT_ARROW_ID, 1, 2, 520,
               REWARD_ARROW_Y, SHOWN_LAYER, true);
    NewSprite3("images\\wrld\\dlgPalace_btn_prevarrow.bmp", PREV_ARROW_ID, PREV_ARROW_ID, 1, 2, 480,
               REWARD_ARROW_Y, SHOWN_LAYER, true);
    CDDImageSet* pMedal = NewImageSet("images\\wrld\\wrld_icon_civilReward.bmp", FIRST_MEDAL_ID, 1, 1, true);
    // Rewards beyond MAX_MEDALS get no medal, as m_Medals has no place for them.
    const int nMedals = std::min(m_nRewards, MAX_MEDALS);
    int x = 45;
    for (int i = 0; i < nMedals && pMedal; ++i) {
        // The sixth medal returns to the left edge, and i / 5 moves it down by one cell height
        // plus 10.
        if (i == 5) x = 45;
        m_Medals[i] = NewSprite2(pMedal, FIRST_MEDAL_ID + i, x, 250 + (i / 5) * (pMedal->GetCellHeight() + 10),
                                 REWARD_TOP_LAYER);
        x += pMedal->GetCellWidth() + 10;
    }
    // Comes last, since it needs the page count, all portraits and the upright line to set what is
    // visible.
    SetPage(0);
}

// Portrait and city text share the id nId + 1, by which SetPage finds both. The icons take ids
// from a block of ten per person: person 7 starts at ICON_SPRITE_BASE + 70. DropReward computes
// the same block to refresh them.
void CDDDlgPopularityReward::AddPerson(CPerson& person, const CPt2i& pt, int nPage)
{
    const int nId = person.m_nId;
    m_mapPersonPage[nId] = nPage;
    GAME_NewPersonPortraitSprite(*this, person, pt, nId + 1, nId + 1, ICON_SET_BASE, ICON_SPRITE_BASE + 10 * nId);
    // Stars and the family mark only, as on the person sheet.
    DLG_HideDivisionIcon(*this, ICON_SPRITE_BASE + 10 * nId);
    NewText(nId + 1, REWARD_CITY_FONT, RewardCityName(person).c_str(), CPt2i(pt.x, pt.y + REWARD_CITY_DROP));
}

void CDDDlgPopularityReward::SetPage(int nPage)
{
    m_nPage = std::clamp(nPage, 0, m_nPages - 1);
    int nOnPage = 0;
    for (const auto& [nId, nPersonPage] : m_mapPersonPage) {
        const bool bFixed = std::find(m_FixedIds.begin(), m_FixedIds.end(), nId) != m_FixedIds.end();
        const bool bShown = bFixed || nPersonPage == m_nPage;
        // Counts grid portraits only; the fixed ones must not influence the upright line.
        if (!bFixed && bShown) ++nOnPage;
        if (CDDSprite* pPortrait = GetSprite(nId + 1)) {
            // The layer matters beyond drawing: dropping a medal and right-clicking accept a
            // portrait only on SHOWN_LAYER, so one from another page cannot be hit.
            pPortrait->SetLayer(bShown ? SHOWN_LAYER : HIDDEN_LAYER);
            pPortrait->SetVisible(bShown);
        }
        if (CTextBlock* pCity = GetText(nId + 1)) {
            if (bShown)
                pCity->RemoveFlags(RENDER_FLAG_HIDDEN);
            else
                pCity->AddFlags(RENDER_FLAG_HIDDEN);
        }
    }
    // More than three in the grid means that the second row is in use, and only then is there
    // something for the line to join.
    if (CDDSprite* pLine = GetSprite(VLINE_ID)) pLine->SetVisible(nOnPage > 3);
}

int CDDDlgPopularityReward::GetMedalCount() const
{
    // DropReward sets the entry of a spent medal to null, so what is counted here are the medals
    // still to be given.
    return static_cast<int>(std::count_if(m_Medals.begin(), m_Medals.end(), [](const CDDSprite* p) { return p; }));
}

CPerson* CDDDlgPopularityReward::FindShown(int nPersonId) const
{
    // Only ids the dialog shows are accepted, even if the campaign knows others.
    const auto it = m_Persons.find(nPersonId);
    if (it == m_Persons.end()) return nullptr;
    // The campaign's own person when there is a campaign: one gone meanwhile is not rewarded.
    return m_pCampaign ? m_pCampaign->m_PersonList.FindById(nPersonId) : it->second;
}

void CDDDlgPopularityReward::Tell(const char* pszKey)
{
    SetChildDialog(std::make_unique<CDDDlgClickableImage>(
        CPt2i(212, 170), FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(), pszKey, CPt2i(50, 50), false));
}

CDDSprite* CDDDlgPopularityReward::PortraitAt(const CPt2i& pt) const
{
    // A portrait's star or badge stands for the portrait.
    CDDSprite* pHit = GetSpriteAtPoint(pt, true);
    while (pHit && pHit->GetParent()) pHit = pHit->GetParent();
    // This can be any top-level sprite or null, not just a portrait, so callers still check the
    // layer and the id.
    return pHit;
}

void CDDDlgPopularityReward::DropReward(const CPt2i& pt)
{
    CDDSprite* pMedal = m_pDraggedReward;
    // Cleared first, so the drag is over whatever the outcome.
    m_pDraggedReward = nullptr;
    // The medal lies under the cursor and would be hit itself, so it is hidden for the search and
    // shown again afterwards.
    pMedal->SetVisible(false);
    CDDSprite* pHit = PortraitAt(pt);
    pMedal->SetVisible(true);
    const int nPersonId = pHit && pHit->GetLayer() == SHOWN_LAYER ? PersonOfPortrait(pHit->GetID()) : -1;
    CPerson* pPerson = nPersonId >= 0 ? FindShown(nPersonId) : nullptr;
    bool bUsed = false;
    if (pPerson) {
        // A refusal, here or for the head, only opens a message; bUsed stays false and the medal
        // goes back to its place.
        if (m_bOnePerPerson && m_lstRewarded.Contains(nPersonId)) {
            Tell("LOCALTEXT_CIVILREWARD_TO_ONLY_ONE");
        } else if (pPerson->m_nJob == JOB_HEAD) {
            Tell("LOCALTEXT_CIVILREWARD_TO_SELF");
        } else {
            pPerson->GainPopularity(POINTS_EACH);
            // The gift fund pays for the reward but stops at 0: a fund smaller than POINTS_EACH is
            // emptied and the reward is given all the same.
            if (CNation* pClan = pPerson->GetNation()) pClan->m_nGiftFund = std::max(0, pClan->m_nGiftFund - POINTS_EACH);
            m_lstRewarded.push_back(nPersonId);
            GAME_RefreshPortraitIcons(*this, *pHit, GAME_GetPortraitPerson(*pPerson), ICON_SET_BASE,
                                      ICON_SPRITE_BASE + 10 * nPersonId);
            bUsed = true;
        }
    }
    if (bUsed) {
        // A spent medal is hidden and its entry cleared; the sprite is not destroyed here.
        pMedal->SetVisible(false);
        for (CDDSprite*& p : m_Medals)
            if (p == pMedal) p = nullptr;
    } else {
        pMedal->SetPosition(m_ptDragStart.x, m_ptDragStart.y);
    }
}

MSG_RESULT CDDDlgPopularityReward::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                         MSG_LPARAM lParam, bool& bPassOn)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDSprite* pNext = GetSprite(NEXT_ARROW_ID);
    CDDSprite* pPrev = GetSprite(PREV_ARROW_ID);
    if (nMessage == MSG_LBUTTONDOWN) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : -1;
        if (pHit && pHit == m_pOkButton) {
            m_pOkButton->SetPressed(true);
        } else if (pHit && (pHit == pNext || pHit == pPrev)) {
            pHit->SetCol(1);
        } else if (pHit && nID >= FIRST_MEDAL_ID && nID < FIRST_MEDAL_ID + MAX_MEDALS) {
            m_pDraggedReward = pHit;
            // Both the medal's position and the cursor's are kept: the first to put the medal
            // back, the two together to move it without a jump.
            m_ptDragStart = CPt2i(pHit->GetX(), pHit->GetY());
            m_ptPress = pt;
        }
    } else if (nMessage == MSG_MOUSEMOVE && m_pDraggedReward) {
        // Moves the medal by the cursor's way since the press: from (45, 250), pressed at (50,
        // 260) with the cursor now at (150, 200), it stands at (145, 190).
        m_pDraggedReward->SetPosition(m_ptDragStart.x + pt.x - m_ptPress.x, m_ptDragStart.y + pt.y - m_ptPress.y);
    } else if (nMessage == MSG_LBUTTONUP) {
        // Column 1 both shows the arrow pressed and remembers that the press began on it, so a
        // page turns only when press and release hit the same arrow. The columns are reset after
        // this test.
        if (pNext && pNext->GetCol() == 1 && pNext->ContainsPoint(pt, true))
            SetPage(TurnPage(m_nPage, m_nPages, true));
        else if (pPrev && pPrev->GetCol() == 1 && pPrev->ContainsPoint(pt, true))
            SetPage(TurnPage(m_nPage, m_nPages, false));
        if (pNext) pNext->SetCol(0);
        if (pPrev) pPrev->SetCol(0);
        if (DLG_IsHighlightedButton(m_pOkButton) && DLG_IsOnButton(m_pOkButton, pt)) SetClosing(true);
        if (m_pOkButton) m_pOkButton->SetPressed(false);
        // A release anywhere ends a running drag; DropReward decides between giving the medal and
        // putting it back.
        if (m_pDraggedReward) DropReward(pt);
    } else if (nMessage == MSG_RBUTTONDOWN) {
        const CDDSprite* pHit = PortraitAt(pt);
        const int nPersonId = pHit && pHit->GetLayer() == SHOWN_LAYER ? PersonOfPortrait(pHit->GetID()) : -1;
        // The sheet opens with recruiting disallowed, so it only informs, and with the family icon
        // switched on. A person no longer in the campaign opens nothing.
        if (CPerson* pPerson = nPersonId >= 0 ? FindShown(nPersonId) : nullptr)
            SetChildDialog(std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171),
                                                                 pPerson, m_pCampaign, nullptr, false, false, false,
                                                                 nullptr, pPerson->m_nUnitType, false, false, false,
                                                                 true));
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
