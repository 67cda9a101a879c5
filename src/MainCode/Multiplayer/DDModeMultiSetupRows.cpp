// The lobby's player rows: slot status, clan, team, colour and ready, and the team check.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include <algorithm>

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/Log.h"

namespace {

using CLobby = CDDModeMultiSetup;

constexpr int ROWS_FIRST_Y = 78;
constexpr int ROWS_SPACING = 40;
constexpr int ROWS_LAYER = 2;
constexpr int ROWS_RIGHT_ARROW_SET = 3;
constexpr int ROWS_LEFT_ARROW_SET = 4;
constexpr int ROWS_FRAME_SET_A = 30;
constexpr int ROWS_FRAME_SET_B = 31;
// Sprite ids of row r: status, clan, team and colour arrows.
constexpr int ROWS_STATUS_RIGHT = 3;
// A sprite's id is its base plus the row, and the bases lie three apart: row 2 of the right status
// arrows is 5, and 6 already begins the left ones. More than three rows would need wider gaps.
constexpr int ROWS_STATUS_LEFT = 6;
constexpr int ROWS_CLAN_RIGHT = 9;
constexpr int ROWS_CLAN_LEFT = 12;
constexpr int ROWS_TEAM_RIGHT = 15;
constexpr int ROWS_TEAM_LEFT = 18;
constexpr int ROWS_COLOUR_RIGHT = 21;
constexpr int ROWS_COLOUR_LEFT = 24;
// Texts by index.
constexpr int ROWS_TEXT_COMPUTER = 3913;
constexpr int ROWS_TEXT_CLOSED = 3914;
constexpr int ROWS_TEXT_OPEN = 3915;
constexpr int ROWS_TEXT_TEAM_0 = 3911;
constexpr int ROWS_TEXT_TEAM_1 = 3912;
constexpr int ROWS_CLAN_QUESTION_BACKGROUND = 3457;

// The values serve as indices into RIGHT_OF and LEFT_OF in ChangeSlotStatus, so their order must
// match those tables.
enum class ESlotStatus { Open, Closed, Computer };

// One pair of arrows for one setting. The bases are the sprite ids of row 0, and the x positions
// are the same in every row.
struct SRowArrow {
    int nRightBase;
    int nLeftBase;
    int nRightX;
    int nLeftX;
};
// The position in this table is the arrow kind: 0 status, 1 clan, 2 team, 3 colour.
// HandleRowsButtonUp and ChangeRowSetting branch on these numbers, and RefreshPlayerRows treats 1
// to 3 as the settings, so the entries may not be reordered alone.
constexpr SRowArrow ROW_ARROWS[] = {{ROWS_STATUS_RIGHT, ROWS_STATUS_LEFT, 174, 49},
                                    {ROWS_CLAN_RIGHT, ROWS_CLAN_LEFT, 316, 194},
                                    {ROWS_TEAM_RIGHT, ROWS_TEAM_LEFT, 461, 339},
                                    {ROWS_COLOUR_RIGHT, ROWS_COLOUR_LEFT, 609, 487}};

// Rows are 40 apart from 78 down, so row 2 stands at 158.
int RowY(int r) { return ROWS_FIRST_Y + ROWS_SPACING * r; }

// The text numbers do not follow the clans' order: CLAN_B has 3918 and CLAN_C 3917. An unknown
// clan gives -1, which SetTextByIndex turns into a blank text.
int ClanTextIndex(int nClan)
{
    switch (nClan) {
    case CLobby::CLAN_A: return 3916;
    case CLobby::CLAN_B: return 3918;
    case CLobby::CLAN_C: return 3917;
    default: return -1;
    }
}

// Copies the wording of a stored text block. A negative index, a missing block or a block without
// text blanks the target, so no wording from an earlier state remains.
void SetTextByIndex(CTextBlock* pText, int nTextIndex)
{
    if (!pText) return;
    const CTextBlock* pTemplate = nTextIndex < 0 ? nullptr : DLG_GetTextBlock(nTextIndex);
    pText->SetText(pTemplate && pTemplate->GetText() ? pTemplate->GetText() : u"");
}

void ShowText(CTextBlock* pText, bool bShown)
{
    if (!pText) return;
    if (bShown) pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else pText->AddFlags(RENDER_FLAG_HIDDEN);
}

void ShowSprite(CDDScene* pScene, int nID, bool bShown)
{
    if (CDDSprite* pSprite = pScene->GetSprite(nID)) pSprite->SetVisible(bShown);
}

// A row's text, drawn over the row's frames (which lie under the whole row).
CTextBlock* RowText(CDDScene* pScene, int nID, int x, int y)
{
    CTextBlock* pText = pScene->NewText(nID, 0, u"", CPt2i(x, y + 6));
    if (pText) pText->SetLayer(ROWS_LAYER);
    return pText;
}

bool IsValidColour(int nColour) { return nColour >= 0 && nColour < CLobby::COLOUR_COUNT; }

// The row and the arrow kind (index into ROW_ARROWS) of an arrow sprite, and whether it points right.
bool ArrowOfSprite(int nID, int& nRow, int& nKind, bool& bRight)
{
    // Tries every base and row until one matches. Id 13 is the left clan base 12 plus 1, so it
    // gives row 1, kind 1, pointing left. An id of -1, used for no sprite, matches nothing, and
    // the outputs are then left as they were.
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < CLobby::SLOT_COUNT; ++r) {
            if (nID == ROW_ARROWS[k].nRightBase + r || nID == ROW_ARROWS[k].nLeftBase + r) {
                nRow = r;
                nKind = k;
                bRight = nID == ROW_ARROWS[k].nRightBase + r;
                return true;
            }
        }
    return false;
}

} // namespace

// Creates the sprites and texts of all rows once; afterwards RefreshPlayerRows only changes
// wording and visibility. Clan, team, swatches, frames and ready icons start hidden, so nothing
// shows for a player until the first refresh finds one.
void CDDModeMultiSetup::BuildPlayerRows()
{
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    // An image set already present under this number is used as it is and not loaded a second
    // time.
    if (!pScene->GetImageSet(ROWS_RIGHT_ARROW_SET))
        pScene->NewImageSet("images\\multiconnect\\multiconnect_btn_arrow_right.bmp", ROWS_RIGHT_ARROW_SET, 1, 2,
                            nullptr, true);
    if (!pScene->GetImageSet(ROWS_LEFT_ARROW_SET))
        pScene->NewImageSet("images\\multiconnect\\multiconnect_btn_arrow_left.bmp", ROWS_LEFT_ARROW_SET, 1, 2,
                            nullptr, true);
    CDDImageSet* pFrameA = pScene->GetImageSet(ROWS_FRAME_SET_A);
    if (!pFrameA) pFrameA = pScene->NewImageSet("images\\multisetup\\multisetup_box1.bmp", ROWS_FRAME_SET_A, 1, 1,
                                                nullptr, true);
    CDDImageSet* pFrameB = pScene->GetImageSet(ROWS_FRAME_SET_B);
    if (!pFrameB) pFrameB = pScene->NewImageSet("images\\multisetup\\multisetup_box2.bmp", ROWS_FRAME_SET_B, 1, 1,
                                                nullptr, true);
    for (int r = 0; r < SLOT_COUNT; ++r) {
        const int y = RowY(r);
        for (const SRowArrow& a : ROW_ARROWS) {
            pScene->NewCmb2(ROWS_RIGHT_ARROW_SET, a.nRightBase + r, a.nRightX, y, ROWS_LAYER);
            pScene->NewCmb2(ROWS_LEFT_ARROW_SET, a.nLeftBase + r, a.nLeftX, y, ROWS_LAYER);
        }
        SetTextByIndex(RowText(pScene, TEXT_ROW_STATUS + r, 77, y), ROWS_TEXT_OPEN);
        ShowText(RowText(pScene, TEXT_ROW_CLAN + r, 220, y), false);
        ShowText(RowText(pScene, TEXT_ROW_TEAM + r, 363, y), false);
        // Each row has a swatch for every colour, all at the same place, and a refresh shows at
        // most one. The id counts through the rows: with 18 colours, colour 2 of row 1 is
        // SWATCHES_FIRST + 20.
        for (int c = 0; c < COLOUR_COUNT; ++c)
            if (CDDSprite* pSwatch = pScene->NewSprite1(IMAGES_FIRST_COLOUR + c, SWATCHES_FIRST + COLOUR_COUNT * r + c,
                                                        538, y + 6, ROWS_LAYER))
                pSwatch->SetVisible(false);
        const struct {
            int nID;
            CDDImageSet* pSet;
            int x;
        } frames[] = {{FRAMES_FIRST + 2 * r, pFrameA, 49},
                      {FRAMES_FIRST + 1 + 2 * r, pFrameA, 194},
                      {FRAMES_FIRST + 5 + 2 * r, pFrameB, 339},
                      {FRAMES_FIRST + 6 + 2 * r, pFrameB, 487}};
        for (const auto& f : frames)
            if (CDDSprite* pFrame = pScene->NewSprite2(f.pSet, f.nID, f.x, y - 1, 1)) pFrame->SetVisible(false);
        // The ready and not-ready icons share one position, so a refresh must show exactly one of
        // them.
        if (CDDSprite* pReady = pScene->NewSprite1(IMAGES_READY, READY_ICONS_FIRST + r, 7, y - 1, ROWS_LAYER))
            pReady->SetVisible(false);
        if (CDDSprite* pNot = pScene->NewSprite1(IMAGES_NOT_READY, NOT_READY_ICONS_FIRST + r, 7, y - 1, ROWS_LAYER))
            pNot->SetVisible(false);
    }
}

// Brings the rows in line with the player lists, for the host and joiners alike. Until the local
// player has a slot nothing is drawn; ReceiveHumanPlayers raises m_bRefreshRows again when the
// host's list brings one.
void CDDModeMultiSetup::RefreshPlayerRows()
{
    // Lowered before the lists are read. A change arriving afterwards raises it again and gets its
    // own refresh, whereas lowering it at the end could wipe out that request.
    m_bRefreshRows = false;
    CDDScene* pScene = GetScene();
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    if (!pScene || !m_pLocalPlayer || m_pLocalPlayer->m_nSlot < 0) return;
    const bool bHost = IsHost();
    for (int r = 0; r < SLOT_COUNT; ++r) {
        // Computer players are looked up first, so the connected players are searched only for a
        // row without one.
        std::shared_ptr<CMultiPlayerInfo> pHolder = FindComputerPlayer(r);
        const bool bComputer = pHolder != nullptr;
        if (!pHolder)
            for (const auto& pPlayer : m_ConnectedPlayers)
                if (pPlayer && pPlayer->m_nSlot == r) pHolder = pPlayer;
        const bool bHuman = pHolder && !bComputer;
        const bool bClosed = !pHolder && m_ClosedSlots.Contains(r);
        // A row without a player counts as ready and shows the ready icon, whether the slot is
        // open or closed.
        const bool bReady = pHolder ? pHolder->m_bReady != 0 : true;
        CTextBlock* pStatus = pScene->GetText(TEXT_ROW_STATUS + r);
        if (bHuman && pStatus)
            pStatus->SetText(pHolder->m_pPlayerInfo ? pHolder->m_pPlayerInfo->m_strName.c_str() : u"");
        else
            SetTextByIndex(pStatus, bComputer ? ROWS_TEXT_COMPUTER : bClosed ? ROWS_TEXT_CLOSED : ROWS_TEXT_OPEN);
        ShowText(pStatus, true);
        // Only the host sees the status arrows, and never on a row held by a human, which matches
        // the refusal in ChangeSlotStatus.
        ShowSprite(pScene, ROWS_STATUS_RIGHT + r, bHost && !bHuman);
        ShowSprite(pScene, ROWS_STATUS_LEFT + r, bHost && !bHuman);
        ShowSprite(pScene, FRAMES_FIRST + 2 * r, true);
        // Clan, team and colour arrows appear on a player's own row and, for the host, on computer
        // rows as well. ChangeRowSetting applies the same rule to the click.
        const bool bSettings = !bClosed && ((bComputer && bHost) || (pHolder && pHolder == m_pLocalPlayer));
        for (int k = 1; k < 4; ++k) {
            ShowSprite(pScene, ROW_ARROWS[k].nRightBase + r, bSettings);
            ShowSprite(pScene, ROW_ARROWS[k].nLeftBase + r, bSettings);
        }
        CTextBlock* pClan = pScene->GetText(TEXT_ROW_CLAN + r);
        CTextBlock* pTeam = pScene->GetText(TEXT_ROW_TEAM + r);
        if (pHolder) {
            SetTextByIndex(pClan, ClanTextIndex(pHolder->m_nClan));
            SetTextByIndex(pTeam, pHolder->m_nTeam == 1 ? ROWS_TEXT_TEAM_1 : ROWS_TEXT_TEAM_0);
        }
        ShowText(pClan, pHolder != nullptr);
        ShowText(pTeam, pHolder != nullptr);
        for (int nFrame : {FRAMES_FIRST + 1 + 2 * r, FRAMES_FIRST + 5 + 2 * r, FRAMES_FIRST + 6 + 2 * r})
            ShowSprite(pScene, nFrame, pHolder != nullptr);
        // Only a colour of 0..17 names a swatch; any other shows none.
        const int nColour = pHolder ? pHolder->m_nColour : -1;
        for (int c = 0; c < COLOUR_COUNT; ++c)
            ShowSprite(pScene, SWATCHES_FIRST + COLOUR_COUNT * r + c, IsValidColour(nColour) && c == nColour);
        ShowSprite(pScene, READY_ICONS_FIRST + r, bReady);
        ShowSprite(pScene, NOT_READY_ICONS_FIRST + r, !bReady);
    }
}

// Returns true when the teams do not allow a start, and has then already opened a message box.
// Each side needs one or two players: 2 against 1 passes, 3 against 1 is too many, and 2 against 0
// is refused for want of an opponent. A player whose team is neither 0 nor 1 is not counted.
bool CDDModeMultiSetup::CheckTeams()
{
    int anCount[2] = {0, 0};
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        for (const CMultiPlayerInfoPtrList* pList : {&m_ComputerPlayers, &m_ConnectedPlayers})
            for (const auto& pPlayer : *pList)
                if (pPlayer && (pPlayer->m_nTeam == 0 || pPlayer->m_nTeam == 1)) ++anCount[pPlayer->m_nTeam];
    }
    // The counting is done under the lock and the boxes are opened after it is released.
    if (anCount[0] > 2 || anCount[1] > 2) {
        OpenMessageBox("LOCALTEXT_MULTISETUP_TOO_MANY_ON_A_TEAM");
        return true;
    }
    if (anCount[0] >= 1 && anCount[1] >= 1) return false;
    OpenMessageBox("LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER");
    return true;
}

// Gives the asked colour if it is free, otherwise the next free one upwards, wrapping at the end:
// with 18 colours and 16 and 17 used, asking for 16 gives 0. An invalid colour such as -1 starts
// at 0. The result is not marked as used; the caller does that. The step count ends the search
// even when every colour is used.
int CDDModeMultiSetup::NextFreeColour(int nColour)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    int c = IsValidColour(nColour) ? nColour : 0;
    for (int nStep = 0; nStep < COLOUR_COUNT && m_UsedColours.Contains(c); ++nStep) c = (c + 1) % COLOUR_COUNT;
    return c;
}

int CDDModeMultiSetup::PreviousFreeColour(int nColour)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    int c = IsValidColour(nColour) ? nColour : 0;
    // COLOUR_COUNT - 1 is added instead of subtracting one, so the step down from 0 goes to the
    // last colour and the remainder never turns negative.
    for (int nStep = 0; nStep < COLOUR_COUNT && m_UsedColours.Contains(c); ++nStep)
        c = (c + COLOUR_COUNT - 1) % COLOUR_COUNT;
    return c;
}

// Goes round from A to B to C and back to A. A value that is none of the three also gives A, so a
// player without a valid clan gets one at the first click.
int CDDModeMultiSetup::NextClan(int nClan)
{
    if (nClan == CLAN_A) return CLAN_B;
    if (nClan == CLAN_B) return CLAN_C;
    return CLAN_A;
}

// The reverse round of NextClan. CLAN_C and any unknown value both fall through to B.
int CDDModeMultiSetup::PreviousClan(int nClan)
{
    if (nClan == CLAN_A) return CLAN_C;
    if (nClan == CLAN_B) return CLAN_A;
    return CLAN_B;
}

// Gives the lowest slot that is neither closed nor held by a computer or connected player, or -1
// when none is left. The slot is not reserved; it counts as taken only once a record with it is in
// a list.
int CDDModeMultiSetup::FindFreeSlot()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (int s = 0; s < SLOT_COUNT; ++s) {
        bool bTaken = m_ClosedSlots.Contains(s);
        for (const CMultiPlayerInfoPtrList* pList : {&m_ComputerPlayers, &m_ConnectedPlayers})
            for (const auto& pPlayer : *pList) bTaken = bTaken || (pPlayer && pPlayer->m_nSlot == s);
        if (!bTaken) return s;
    }
    return -1;
}

// The shared pointer returned keeps the record alive after the lock is released, but its fields
// still need m_csPlayers, which the changing callers hold.
std::shared_ptr<CMultiPlayerInfo> CDDModeMultiSetup::FindComputerPlayer(int nSlot)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (const auto& pPlayer : m_ComputerPlayers)
        if (pPlayer && pPlayer->m_nSlot == nSlot) return pPlayer;
    return nullptr;
}

bool CDDModeMultiSetup::HasHumanInSlot(int nSlot)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (const auto& pPlayer : m_ConnectedPlayers)
        if (pPlayer && pPlayer->m_nSlot == nSlot) return true;
    return false;
}

// Switches the local player between ready and not ready, with the button's column as the state (1
// is ready). Going back is always possible, while getting ready needs at least one general. The
// record is set from the button, then the rows are redrawn and the others told; StartGame tests
// this value on the host.
void CDDModeMultiSetup::ToggleReady()
{
    CDDScene* pScene = GetScene();
    auto* pButton = pScene ? static_cast<CDDCmb*>(pScene->GetSprite(READY_BUTTON)) : nullptr;
    if (!pButton || !m_pLocalPlayer) return;
    if (pButton->GetCol() == 1) {
        ShowSprite(pScene, READY_ICON, false);
        ShowSprite(pScene, NOT_READY_ICON, true);
        pButton->SetCol(0);
    } else {
        bool bEmpty = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_csArmies);
            // Only the test runs under the lock, so m_csArmies is not held when the message box
            // opens.
            bEmpty = m_Army.empty();
        }
        if (bEmpty) {
            OpenMessageBox("LOCALTEXT_MULTISETUP_EMPTY_ARMY");
            return;
        }
        ShowSprite(pScene, READY_ICON, true);
        ShowSprite(pScene, NOT_READY_ICON, false);
        pButton->SetCol(1);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_pLocalPlayer->m_bReady = static_cast<uint8_t>(pButton->GetCol());
    }
    RefreshPlayerRows();
    SendHumanPlayers(-1);
}

// Handles a press on the ready controls at once, but for an arrow only notes it; the change comes
// in HandleRowsButtonUp. False leaves the press to other handlers.
bool CDDModeMultiSetup::HandleRowsButtonDown(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    CDDSprite* pHit = pScene ? pScene->GetSpriteAtPoint(pt, false, nullptr) : nullptr;
    const int nID = pHit ? pHit->GetID() : -1;
    if (nID == READY_BUTTON || nID == READY_ICON || nID == NOT_READY_ICON) {
        ToggleReady();
        return true;
    }
    int nRow = 0, nKind = 0;
    bool bRight = false;
    // A ready player cannot change settings, so the arrows are dead until readiness is taken back.
    // Passing this test also means pHit is not null, since the id -1 is no arrow's, so the cast
    // below has a sprite to work on.
    if (!ArrowOfSprite(nID, nRow, nKind, bRight) || !m_pLocalPlayer || m_pLocalPlayer->m_bReady) return false;
    static_cast<CDDCmb*>(pHit)->SetHover(true);
    m_nPanelPressedSprite = nID;
    return true;
}

// Completes a click on an arrow. It acts only when the button is released over the arrow that was
// pressed, so dragging off cancels. The result is true even then, because the press belonged to
// the rows.
bool CDDModeMultiSetup::HandleRowsButtonUp(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    const int nPressed = m_nPanelPressedSprite;
    int nRow = 0, nKind = 0;
    bool bRight = false;
    // When the remembered sprite is not one of the rows' arrows, m_nPanelPressedSprite is left as
    // it is.
    if (!pScene || !ArrowOfSprite(nPressed, nRow, nKind, bRight)) return false;
    m_nPanelPressedSprite = -1;
    auto* pArrow = static_cast<CDDCmb*>(pScene->GetSprite(nPressed));
    if (pArrow) pArrow->SetHover(false);
    CDDSprite* pHit = pScene->GetSpriteAtPoint(pt, false, nullptr);
    // The conditions are tested again because the rows can be refreshed between press and release,
    // for instance hiding the status arrows when a human takes the slot.
    if (!pArrow || pHit != pArrow || pArrow->IsHidden() || !m_pLocalPlayer || m_pLocalPlayer->m_bReady) return true;
    if (nKind == 0) ChangeSlotStatus(nRow, bRight);
    else ChangeRowSetting(nRow, nKind, bRight);
    return true;
}

// Moves a slot one step through open, closed and computer. Only the host may do so, and not where
// a human sits. The test and the change share one lock, so a player cannot join the slot in
// between.
void CDDModeMultiSetup::ChangeSlotStatus(int nSlot, bool bRight)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        if (!IsHost() || HasHumanInSlot(nSlot)) return;
        const std::shared_ptr<CMultiPlayerInfo> pComputer = FindComputerPlayer(nSlot);
        const ESlotStatus eNow = pComputer                      ? ESlotStatus::Computer
                                 : m_ClosedSlots.Contains(nSlot) ? ESlotStatus::Closed
                                                                 : ESlotStatus::Open;
        // Right: open, closed, computer; left the other way round.
        static constexpr ESlotStatus RIGHT_OF[] = {ESlotStatus::Closed, ESlotStatus::Computer, ESlotStatus::Open};
        static constexpr ESlotStatus LEFT_OF[] = {ESlotStatus::Computer, ESlotStatus::Open, ESlotStatus::Closed};
        // The present status picks the entry: Closed is index 1, so right gives Computer and left
        // gives Open.
        const ESlotStatus eNext = (bRight ? RIGHT_OF : LEFT_OF)[static_cast<int>(eNow)];
        // A computer player always goes, as no step leads from Computer to Computer. Its colour is
        // freed along with it.
        if (pComputer) {
            m_UsedColours.remove(pComputer->m_nColour);
            CMultiPlayerInfoPtrList kept;
            for (const auto& pPlayer : m_ComputerPlayers)
                if (pPlayer != pComputer) kept.InsertSorted(pPlayer);
            m_ComputerPlayers = kept;
        }
        // The slot is taken off the closed list first and put back only for Closed, so it never
        // stands there twice.
        m_ClosedSlots.remove(nSlot);
        if (eNext == ESlotStatus::Closed) m_ClosedSlots.push_back(nSlot);
        if (eNext == ESlotStatus::Computer) {
            auto pNew = std::make_shared<CMultiPlayerInfo>();
            pNew->m_nSlot = nSlot;
            // Nobody presses the ready button for a computer player, so it is ready from the start
            // and its row shows the ready icon.
            pNew->m_bReady = 1;
            pNew->m_nColour = NextFreeColour(-1);
            m_UsedColours.push_back(pNew->m_nColour);
            m_ComputerPlayers.InsertSorted(pNew);
        }
    }
    // Both lists go out, since one click can change both: from closed to computer the slot leaves
    // one list and enters the other.
    SendComputerPlayers(-1);
    SendClosedSlots(-1);
    RefreshPlayerRows();
}

// Changes clan, team or colour of the player in the row: the local player, or a computer player if
// this is the host. For any other row nothing happens.
void CDDModeMultiSetup::ChangeRowSetting(int nRow, int nKind, bool bRight)
{
    std::shared_ptr<CMultiPlayerInfo> pPlayer;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        if (m_pLocalPlayer && m_pLocalPlayer->m_nSlot == nRow) pPlayer = m_pLocalPlayer;
        else if (IsHost()) pPlayer = FindComputerPlayer(nRow);
        if (!pPlayer) return;
        const bool bLocal = pPlayer == m_pLocalPlayer;
        if (nKind == 1) {
            bool bArmy = false;
            {
                std::lock_guard<std::recursive_mutex> armies(m_csArmies);
                bArmy = !m_Army.empty();
            }
            // The local player's clan is not changed yet when there is an army, because the change
            // would disband it. The direction is stored and the question opened;
            // HandleRowsDialogClosing does the rest.
            if (bLocal && bArmy) {
                m_bClanForwardPending = bRight;
                m_bClanBackPending = !bRight;
                OpenClanQuestion(bRight);
                return;
            }
            pPlayer->m_nClan = bRight ? NextClan(pPlayer->m_nClan) : PreviousClan(pPlayer->m_nClan);
            if (bLocal) FillPool();
        } else if (nKind == 2) {
            pPlayer->m_nTeam = pPlayer->m_nTeam == 0 ? 1 : 0;
        } else {
            const int nOld = pPlayer->m_nColour;
            const int nStart = IsValidColour(nOld) ? nOld : 0;
            // The search starts one step beyond the old colour in the arrow's direction. With 3 as
            // the old colour and 3 and 4 used, right starts at 4 and gives 5, while left starts at
            // 2 and gives 2.
            const int nNew = bRight ? NextFreeColour((nStart + 1) % COLOUR_COUNT)
                                    : PreviousFreeColour((nStart + COLOUR_COUNT - 1) % COLOUR_COUNT);
            if (nNew != nOld) {
                m_UsedColours.remove(nOld);
                pPlayer->m_nColour = nNew;
                m_UsedColours.push_back(nNew);
            }
        }
    }
    RefreshPlayerRows();
    // The local player travels in the list of humans and the computer players in their own, so
    // only the list that changed is sent.
    if (pPlayer == m_pLocalPlayer) SendHumanPlayers(-1);
    else SendComputerPlayers(-1);
}

void CDDModeMultiSetup::OpenClanQuestion(bool bRight)
{
    const CPt2i pos = bRight ? CPt2i(213, 171) : CPt2i(212, 170);
    auto pQuestion = std::make_unique<CDDDlgConfirm>(
        pos, FILE_GetFileName(ROWS_CLAN_QUESTION_BACKGROUND).c_str(),
        FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(),
        CPt2i(50, 50), CPt2i(453, 308), CPt2i(533, 308), TAG_CLAN_CHANGE, -1, -1, -1, -1,
        CDDDlgConfirm::BUTTON_FLAG_OK | CDDDlgConfirm::BUTTON_FLAG_CANCEL, false);
    // HandleRowsDialogClosing recognises the question by this tag, so without it the answer would
    // go unnoticed.
    pQuestion->m_nQuestionTag = TAG_CLAN_CHANGE;
    NewDialog(std::move(pQuestion));
}

// Carries out the clan change once the question is answered with yes. False means the dialog is
// not the clan question and is left to others; for the question itself the result is true whatever
// the answer.
bool CDDModeMultiSetup::HandleRowsDialogClosing(CDDDialog* pDialog)
{
    auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(pDialog);
    if (!pQuestion || pQuestion->m_nQuestionTag != TAG_CLAN_CHANGE) return false;
    if (pQuestion->m_bAnswerYes && m_pLocalPlayer && (m_bClanForwardPending || m_bClanBackPending)) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
            const int nClan = m_pLocalPlayer->m_nClan;
            // The step is counted from the clan held now, using the direction stored when the
            // question was opened.
            m_pLocalPlayer->m_nClan = m_bClanForwardPending ? NextClan(nClan) : PreviousClan(nClan);
        }
        RefreshPlayerRows();
        // The army is disbanded before the pool is filled, so FillPool already works with the new
        // clan and without the old generals.
        DisbandArmy();
        SendHumanPlayers(-1);
        FillPool();
        ShowBattlefieldPreview();
    }
    // Both directions are cleared after a no as well, so that an old click cannot affect a later
    // question.
    m_bClanForwardPending = false;
    m_bClanBackPending = false;
    return true;
}
