// CDDModeAfbt: the mouse on the after-battle screen: page tabs, hovered divisions, dragged reward stars,
// the person sheet on a right click and OK.
#include "Engine/DDPushCmb.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/BattleSetup/DDModeAfbt.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/WindowMessages.h"

namespace {

// Turns mouse messages on the after-battle screen into page switches, highlights, division
// details, the person sheet and the giving of reward stars. SpecificHandleMessage passes them to
// the handlers only while a scene exists and no dialog is open. m_nDraggedStarID and m_nPressedTab
// carry a press over to its release. A star dropped on a living local general below the highest
// rank opens a question, and the drag stays pending until HandleDialogClosing either promotes him
// and uses the star up or sends it back through ReturnStar.
constexpr int FILEID_REWARD_BACKGROUND = 3457;
constexpr int FILEID_YES = 215;
constexpr int FILEID_NO = 216;
constexpr int FILEID_EXCEED_REWARD = 140;
constexpr int TEXT_EXCEED_REWARD = 2704;
const CPt2i DIALOG_AT(213, 171);

// Does nothing for a null sprite or one that is no push button, as the cast gives null for both;
// callers can therefore pass the result of a sprite lookup unchecked.
void SetPressed(CDDSprite* pSprite, bool bPressed)
{
    if (auto* pButton = dynamic_cast<CDDPushCmb*>(pSprite)) pButton->SetPressed(bPressed);
}

// The portrait ids, 13 to 113, fall into the first range; OK (1) and the tabs (2 to 5) lie outside
// both and never light a group.
bool IsHighlightOwner(int nID)
{
    return (nID >= 7 && nID <= 515) || (nID >= CDDModeAfbt::FIRST_LOST_MARKER_ID && nID <= CDDModeAfbt::LAST_LOST_MARKER_ID);
}

// Only the children that keep their own visibility are a highlight; the portrait's icons stay.
void LightGroup(CDDSprite* pOwner, bool bLit)
{
    if (!pOwner) return;
    // A hidden owner's highlight is switched off even when light is asked for, so nothing glows
    // for a sprite that is not shown.
    for (CDDSprite* pChild : pOwner->GetChildren())
        if (pChild->GetKeepsOwnVisibility()) pChild->SetVisible(bLit && !pOwner->IsHidden());
}

// A general's portrait or the name written under it holds the point.
bool HoldsPortraitOrName(const CDDSprite& portrait, const CPt2i& pt)
{
    if (portrait.IsHidden()) return false;
    if (portrait.ContainsPoint(pt, true)) return true;
    const CTextBlock* pName = portrait.GetLabel();
    // A portrait without a label, a text or a loaded font has no name to hit.
    const CGameFont* pFont = pName && pName->GetText() ? g_FontManager.GetFont(pName->GetFont()) : nullptr;
    if (!pFont) return false;
    CSize2i size;
    pFont->MeasureText(size, pName->GetText(), 1);
    // The label's position is relative to the portrait. The right and lower edges are exclusive: a
    // name at x 100 with width 40 covers 100 to 139.
    const int x = portrait.GetX() + pName->GetX(), y = portrait.GetY() + pName->GetY();
    return pt.x >= x && pt.x < x + size.width && pt.y >= y && pt.y < y + size.height;
}

} // namespace

// Maps a page to its army: only ally 0 and enemies 0 and 1 have pages. The other GetPage methods
// use the same mapping, so a change here has to be made in all of them.
const CArmyBattleResults* CDDModeAfbt::GetPageResult(int nPage) const
{
    switch (nPage) {
    case PAGE_LOCAL: return &m_Result.m_LocalResult;
    case PAGE_ALLY: return &m_Result.m_AllyResults[0];
    case PAGE_ENEMY: return &m_Result.m_EnemyResults[0];
    case PAGE_SECOND_ENEMY: return &m_Result.m_EnemyResults[1];
    default: return nullptr;
    }
}

// The returned pointer leads to a row of DIVISION_COUNT ids inside the record, indexed by
// division; null for an unknown page.
const int* CDDModeAfbt::GetPageGeneralIDs(int nPage) const
{
    switch (nPage) {
    case PAGE_LOCAL: return m_Result.m_nLocalDivGeneralIDs;
    case PAGE_ALLY: return m_Result.m_nAllyDivGeneralIDs[0];
    case PAGE_ENEMY: return m_Result.m_nEnemyDivGeneralIDs[0];
    case PAGE_SECOND_ENEMY: return m_Result.m_nEnemyDivGeneralIDs[1];
    default: return nullptr;
    }
}

const CPersonList* CDDModeAfbt::GetPageGenerals(int nPage) const
{
    switch (nPage) {
    case PAGE_LOCAL: return &m_Result.m_LocalGenerals;
    case PAGE_ALLY: return &m_Result.m_AllyGenerals[0];
    case PAGE_ENEMY: return &m_Result.m_EnemyGenerals[0];
    case PAGE_SECOND_ENEMY: return &m_Result.m_EnemyGenerals[1];
    default: return nullptr;
    }
}

const CIntList* CDDModeAfbt::GetPageDivisions(int nPage) const
{
    switch (nPage) {
    case PAGE_LOCAL: return &m_Result.m_LocalDivs;
    case PAGE_ALLY: return &m_Result.m_AllyDivs[0];
    case PAGE_ENEMY: return &m_Result.m_EnemyDivs[0];
    case PAGE_SECOND_ENEMY: return &m_Result.m_EnemyDivs[1];
    default: return nullptr;
    }
}

// The local and the first hostile page exist for every battle; the other two depend on a commander
// in their slot.
bool CDDModeAfbt::HasPage(int nPage) const
{
    switch (nPage) {
    case PAGE_LOCAL:
    case PAGE_ENEMY: return true;
    case PAGE_ALLY: return m_Result.m_nAllyCommanderIDs[0] != -1;
    case PAGE_SECOND_ENEMY: return m_Result.m_nEnemyCommanderIDs[1] != -1;
    default: return false;
    }
}

MSG_RESULT CDDModeAfbt::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                              MSG_LPARAM lParam)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    // The handlers use GetScene() unchecked and rely on this test. The dialog test also keeps a
    // star that awaits its answer from being moved or dropped again.
    if (GetScene() && !IsDialogOpen()) {
        switch (nMessage) {
        case MSG_RBUTTONDOWN: OnRightDown(pt); break;
        case MSG_MOUSEMOVE: OnMouseMove(pt); break;
        case MSG_LBUTTONDOWN: OnLeftDown(pt); break;
        case MSG_LBUTTONUP: OnLeftUp(pt); break;
        default: break;
        }
    }
    // The base sees every message, including those handled above.
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

HRESULT CDDModeAfbt::SpecificAction()
{
    const HRESULT hr = CDDMode::SpecificAction();
    // The base releases every push button away from the pointer; the shown page's tab stays pressed, as the
    // screen was built and as a page switch leaves it.
    if (CDDScene* pScene = GetScene()) {
        // Page to tab sprite: page 4 has the tab 2 + 4 - 2 = 4.
        auto* pTab = dynamic_cast<CDDPushCmb*>(pScene->GetSprite(FIRST_TAB_ID + m_nCurrentPage - PAGE_LOCAL));
        if (pTab && pTab->GetCol() != BUTTON_COLUMN_PRESSED) pTab->SetPressed(true);
    }
    return hr;
}

void CDDModeAfbt::OnRightDown(const CPt2i& pt)
{
    CIntList markers;
    for (int nID = FIRST_LOST_MARKER_ID; nID <= LAST_LOST_MARKER_ID; ++nID) markers.push_back(nID);
    const CDDSprite* pSprite = GetScene()->GetSpriteAtPoint(pt, true, &markers);
    if (!pSprite || pSprite->GetID() < FIRST_PORTRAIT_ID || pSprite->GetID() > LAST_PORTRAIT_ID) return;
    // Undoes PortraitID: the quotient by DIVISION_COUNT is the page's offset, the remainder the
    // division.
    const int nIndex = pSprite->GetID() - FIRST_PORTRAIT_ID;
    const int nPage = PAGE_LOCAL + nIndex / DIVISION_COUNT;
    const int* pnGenerals = GetPageGeneralIDs(nPage);
    CCampaignData* pCampaign = m_Result.m_pCampaign;
    // An index beyond the last page gets no id table and ends here.
    if (!pnGenerals || !pCampaign) return;
    if (CPerson* pPerson = pCampaign->m_PersonList.FindById(pnGenerals[nIndex % DIVISION_COUNT])) ShowPersonInfo(pPerson);
}

void CDDModeAfbt::ShowPersonInfo(CPerson* pPerson)
{
    if (!pPerson || m_Result.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER) return;
    NewDialog(std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, DIALOG_AT, pPerson,
                                                    m_Result.m_pCampaign, nullptr, false, false, false, nullptr, 0,
                                                    false, false, false, true));
}

// While a star is dragged it follows the pointer and nothing else reacts. Otherwise the division
// detail and the highlight group are brought in line with what lies under the pointer.
void CDDModeAfbt::OnMouseMove(const CPt2i& pt)
{
    if (m_nDraggedStarID != -1) {
        if (CDDSprite* pStar = m_Stars.FindByID(m_nDraggedStarID)) pStar->SetPosition(pt.x, pt.y, true);
        return;
    }
    const int nPage = m_nCurrentPage;
    // The old detail is hidden before the new search, so moving off all portraits and names leaves
    // none open.
    if (GetHoverDivision(nPage) != -1) ShowDivisionDetail(nPage, GetHoverDivision(nPage), false);
    CDDSprite* pUnder = GetScene()->GetSpriteAtPoint(pt, true, nullptr);
    // A name is written with its portrait, not as a sprite of its own: nothing may be under it.
    if (!pUnder || pUnder->GetID() > FIRST_TAB_ID + PAGE_COUNT - 1) {
        // The search ends at the first hit, so overlapping names open one detail at most.
        for (int n = 0; n < DIVISION_COUNT; ++n) {
            CDDSprite* pPortrait = GetScene()->GetSprite(PortraitID(nPage, n));
            if (pPortrait && HoldsPortraitOrName(*pPortrait, pt)) {
                ShowDivisionDetail(nPage, n, true);
                break;
            }
        }
    }
    const int nUnder = pUnder && IsHighlightOwner(pUnder->GetID()) ? pUnder->GetID() : -1;
    // The pointer is still on the same sprite, or still on none: the lighting is right already.
    if (nUnder == m_nHighlightID) return;
    // Several sprites can share one highlight: the map leads from a member's id to the owner's,
    // and an id without an entry is its own owner.
    auto group = [this](int nID) -> CDDSprite* {
        int32_t nMapped = 0;
        const int nOwner = m_HighlightGroups.Lookup(static_cast<uint32_t>(nID), nMapped) ? nMapped : nID;
        return GetScene()->GetSprite(nOwner);
    };
    // The old group goes dark before the new one is lit. Two ids may lead to the same owner, and
    // the other order would switch off what was just lit.
    if (m_nHighlightID != -1) LightGroup(group(m_nHighlightID), false);
    if (nUnder != -1) LightGroup(group(nUnder), true);
    m_nHighlightID = nUnder;
}

void CDDModeAfbt::OnLeftDown(const CPt2i& pt)
{
    CDDSprite* pUnder = GetScene()->GetSpriteAtPoint(pt, true, nullptr);
    const int nUnder = pUnder ? pUnder->GetID() : -1;
    // A star already given is no longer in m_Stars, so it cannot be picked up again.
    if (nUnder >= FIRST_STAR_ID && nUnder < FIRST_STAR_ID + MAX_STARS && m_Stars.FindByID(nUnder)) {
        m_nDraggedStarID = nUnder;
        // Remembered for ReturnStar, since the drag overwrites the star's position.
        m_ptStarOrigin = CPt2i(pUnder->GetX(), pUnder->GetY());
        SetPressed(pUnder, true);
        return;
    }
    // Every tab except the shown page's is let up first, so a new press leaves no other tab down.
    for (int nTab = FIRST_TAB_ID; nTab < FIRST_TAB_ID + PAGE_COUNT; ++nTab)
        if (nTab - FIRST_TAB_ID + PAGE_LOCAL != m_nCurrentPage) SetPressed(GetScene()->GetSprite(nTab), false);
    // The press is only noted here; the page changes in OnLeftUp, and only if the button is let go
    // over the same tab.
    m_nPressedTab = nUnder >= FIRST_TAB_ID && nUnder < FIRST_TAB_ID + PAGE_COUNT ? nUnder : -1;
    if (m_nPressedTab != -1) SetPressed(pUnder, true);
    if (nUnder == OK_BUTTON_ID) SetPressed(pUnder, true);
}

void CDDModeAfbt::OnLeftUp(const CPt2i& pt)
{
    // A pending drag takes the release for itself, whatever lies under the pointer.
    if (m_nDraggedStarID != -1) {
        DropStar(pt);
        return;
    }
    CDDSprite* pUnder = GetScene()->GetSpriteAtPoint(pt, true, nullptr);
    const int nUnder = pUnder ? pUnder->GetID() : -1;
    CDDSprite* pOk = GetScene()->GetSprite(OK_BUTTON_ID);
    if (nUnder == OK_BUTTON_ID) {
        SetPressed(pOk, false);
        Continue();
        return;
    }
    // Let go elsewhere, OK springs back and the mode stays.
    SetPressed(pOk, false);
    if (m_nPressedTab != -1) {
        const int nPage = m_nPressedTab - FIRST_TAB_ID + PAGE_LOCAL;
        // Letting go off the tab, or on the tab of an army that did not take part, only releases
        // the tab. The shown page's own tab is left pressed.
        if (nUnder == m_nPressedTab && nPage != m_nCurrentPage && HasPage(nPage)) SwitchPage(nPage);
        else if (nPage != m_nCurrentPage) SetPressed(GetScene()->GetSprite(m_nPressedTab), false);
    }
    m_nPressedTab = -1;
}

// The old page and tab are dealt with while m_nCurrentPage still names them. SpecificAction keeps
// pressing the tab of m_nCurrentPage, so the field has to change together with the tabs.
void CDDModeAfbt::SwitchPage(int nPage)
{
    ShowPage(m_nCurrentPage, false);
    SetPressed(GetScene()->GetSprite(FIRST_TAB_ID + m_nCurrentPage - PAGE_LOCAL), false);
    m_nCurrentPage = nPage;
    ShowPage(nPage, true);
    SetPressed(GetScene()->GetSprite(FIRST_TAB_ID + nPage - PAGE_LOCAL), true);
}

// Ends the drag even when the star is not found; otherwise OnMouseMove would stay in its dragging
// branch.
void CDDModeAfbt::ReturnStar()
{
    if (CDDSprite* pStar = m_Stars.FindByID(m_nDraggedStarID)) {
        pStar->SetPosition(m_ptStarOrigin.x, m_ptStarOrigin.y);
        SetPressed(pStar, false);
    }
    m_nDraggedStarID = -1;
}

// Looks for a local portrait under the pointer. The star goes back to its origin unless a question
// was opened, in which case it stays where it was dropped.
void CDDModeAfbt::DropStar(const CPt2i& pt)
{
    for (CDDSprite* pPortrait : m_LocalPortraits) {
        if (!pPortrait || !pPortrait->ContainsPoint(pt, true)) continue;
        // The distance from the page's first portrait id is the division number.
        CPerson* pPerson = GetLocalGeneral(pPortrait->GetID() - PortraitID(PAGE_LOCAL, 0));
        // A division without a living general takes no star; the search goes on with the next
        // portrait.
        if (!pPerson) continue;
        if (pPerson->m_Reward.GetTitleRank() < MAX_TITLE_RANK) {
            auto pDialog = std::make_unique<CDDDlgConfirm>(
                DIALOG_AT, FILE_GetFileName(FILEID_REWARD_BACKGROUND).c_str(), FILE_GetFileName(FILEID_YES).c_str(),
                FILE_GetFileName(FILEID_NO).c_str(), CPt2i(50, 50), CPt2i(430, 273), CPt2i(505, 273),
                REWARD_DIALOG_KEY, false, 0, false);
            CLocalTextManager* pTexts = GAME_GetTextManager();
            pDialog->m_nQuestionTag = pTexts ? pTexts->GetTextIndex(REWARD_DIALOG_KEY) : -1;
            // HandleDialogClosing finds the general and the portrait through these two fields, so
            // they are set before the dialog opens.
            m_pRewardPerson = pPerson;
            m_pRewardPortrait = pPortrait;
            NewDialog(std::move(pDialog));
            // Leaves without ReturnStar: m_nDraggedStarID has to stay set, as HandleDialogClosing
            // acts only on a pending drag.
            return;
        }
        // The general is at the highest rank already: a notice appears beside his portrait, and
        // after the break the star goes back.
        CIntList text;
        text.push_back(TEXT_EXCEED_REWARD);
        NewDialog(std::make_unique<CDDDlgClickableImage>(FILE_GetFileName(FILEID_EXCEED_REWARD).c_str(),
                                                         CPt2i(pPortrait->GetX() + 25, pPortrait->GetY()), text,
                                                         CPt2i(-1, -1)));
        break;
    }
    ReturnStar();
}

// Acts only on the reward question; the notice and the person sheet fail the cast and change
// nothing.
int CDDModeAfbt::HandleDialogClosing(CDDDialog* pDialog)
{
    auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pDialog);
    if (!pConfirm || !m_pRewardPerson || m_nDraggedStarID == -1) return 0;
    // Promote runs only after a yes. A no, or a general already at the top, sends the star back.
    if (pConfirm->m_bAnswerYes && Promote(*m_pRewardPerson)) {
        if (m_pRewardPortrait) UpdatePortraitIcons(m_pRewardPortrait, *m_pRewardPerson);
        if (CDDSprite* pStar = m_Stars.FindByID(m_nDraggedStarID)) {
            pStar->AddFlags(RENDER_FLAG_HIDDEN);
            // Once out of the list, the hidden star can no longer be dragged.
            m_Stars.Remove(pStar);
        }
        m_nDraggedStarID = -1;
    } else {
        ReturnStar();
    }
    // Forgotten after either answer, so that a later confirmation is not taken for this question.
    m_pRewardPerson = nullptr;
    m_pRewardPortrait = nullptr;
    return 0;
}
