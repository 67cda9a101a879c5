// Tests of the lobby's player rows: the free-colour search and the clan cycle, which arrows each side
// sees, the host's slot status cycle, colours outside 0..17 showing no swatch, the team check, ready
// with an empty army, and the clan change that asks first and disbands the army.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/DDScene.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "LobbyPanelFixture.h"

namespace {

using CLobby = CDDModeMultiSetup;

// A sprite that was never created counts as not shown, so a false result does not tell a hidden
// sprite from an absent one.
bool Shown(const CLobby& lobby, int nID)
{
    const CDDSprite* pSprite = lobby.GetScene()->GetSprite(nID);
    return pSprite && !pSprite->IsHidden();
}

// Arrow sprites: status 3/6, clan 9/12, team 15/18, colour 21/24 (right/left) + row.
CPt2i ArrowPoint(int nKind, bool bRight, int nRow)
{
    // Both tables are indexed by kind: 0 status, 1 clan, 2 team, 3 colour. The added 10 reaches
    // the middle of a 20 x 20 arrow and rows lie 40 pixels apart, so the right team arrow of row 1
    // is pressed at (471, 128).
    static constexpr int RIGHT_X[] = {174, 316, 461, 609};
    static constexpr int LEFT_X[] = {49, 194, 339, 487};
    return CPt2i((bRight ? RIGHT_X : LEFT_X)[nKind] + 10, 78 + 40 * nRow + 10);
}

// Sends press and release at one point, as a click on an arrow does. The ready button is tested
// with the press alone.
void Press(CLobby& lobby, const CPt2i& pt)
{
    lobby.HandleRowsButtonDown(pt);
    lobby.HandleRowsButtonUp(pt);
}

TEST_F(LobbyPanelTest, FreeColoursAndTheClanCycle)
{
    Open(0, true);
    struct SCase {
        std::vector<int> used;
        int nFrom;
        int nNext;
        int nPrevious;
    };
    // The search starts at nFrom itself: with nothing used, 5 gives 5 both ways. With 5 and 6 used
    // it goes on to 7 or back to 4, and 17 wraps to 0. Starts outside the range still end on a
    // free colour, and with all 18 used the start comes back unchanged.
    const std::vector<SCase> cases = {
        {{}, 5, 5, 5},
        {{5, 6}, 5, 7, 4},
        {{17}, 17, 0, 16},
        {{0}, -1, 1, 17},
        {{0}, 18, 1, 17},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}, 3, 14, 14},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 3, 3, 3},
    };
    for (const SCase& c : cases) {
        // Open has already marked the local player's colour 0 as used, so the list is emptied
        // before each case sets its own.
        m_pLobby->m_UsedColours.clear();
        for (int n : c.used) m_pLobby->m_UsedColours.push_back(n);
        EXPECT_EQ(m_pLobby->NextFreeColour(c.nFrom), c.nNext) << c.nFrom << " with " << c.used.size() << " used";
        EXPECT_EQ(m_pLobby->PreviousFreeColour(c.nFrom), c.nPrevious) << c.nFrom << " with " << c.used.size() << " used";
    }
    struct SClan {
        int nClan, nNext, nPrevious;
    };
    // Forward the cycle runs 12, 9, 22 and back to 12. A clan outside it, here -3, goes to 12
    // forward and to 9 backward.
    for (const SClan& c : {SClan{12, 9, 22}, SClan{9, 22, 12}, SClan{22, 12, 9}, SClan{-3, 12, 9}}) {
        EXPECT_EQ(CLobby::NextClan(c.nClan), c.nNext) << c.nClan;
        EXPECT_EQ(CLobby::PreviousClan(c.nClan), c.nPrevious) << c.nClan;
    }
}

TEST_F(LobbyPanelTest, EachSideSeesItsOwnSettingsAndTheHostTheStatusOfRowsWithoutAHuman)
{
    struct SCase {
        const char* pszName;
        bool bHost;
        bool bOtherHuman;
        bool abStatus[2];
        bool abSettings[2];
    };
    const std::vector<SCase> cases = {
        {"joiner in slot 1", false, true, {false, false}, {false, true}},
        {"host alone", true, false, {false, true}, {true, false}},
        {"host with a joiner", true, true, {false, false}, {true, false}},
    };
    for (const SCase& c : cases) {
        // Each call builds a new lobby in place of the last one, so no arrow state carries over
        // between cases. The host takes slot 0 and the joiner slot 1.
        Open(c.bHost ? 0 : 1, c.bHost, c.bOtherHuman);
        for (int r = 0; r < 2; ++r) {
            // Status arrows belong to the host and only to a row without a human, which is why
            // they vanish from row 1 once a joiner sits there.
            EXPECT_EQ(Shown(*m_pLobby, 3 + r), c.abStatus[r]) << c.pszName << " row " << r;
            EXPECT_EQ(Shown(*m_pLobby, 6 + r), c.abStatus[r]) << c.pszName << " row " << r;
            for (int nArrow : {9, 12, 15, 18, 21, 24})
                EXPECT_EQ(Shown(*m_pLobby, nArrow + r), c.abSettings[r]) << c.pszName << " row " << r << " " << nArrow;
        }
    }
}

TEST_F(LobbyPanelTest, TheHostCyclesAnEmptySlotAndAComputerPlayerTakesTheFirstFreeColour)
{
    Open(0, true);
    // Colour 1 is marked as used though no player has it. With the local player on 0, the first
    // free colour for the computer player is then 2.
    m_pLobby->m_UsedColours.push_back(1);
    // Swatches are numbered row after row, COLOUR_COUNT to a row, so row 1 begins one full row
    // after the first swatch.
    const int nSwatch1 = CLobby::SWATCHES_FIRST + CLobby::COLOUR_COUNT;
    struct SStep {
        bool bRight;
        const char* pszStatus; // o open, c closed, p computer
    };
    // The right arrow goes from open to closed to computer and back to open; the left arrow runs
    // the same ring the other way. Six steps walk it once in each direction and end on open.
    for (const SStep& s : {SStep{true, "c"}, SStep{true, "p"}, SStep{true, "o"}, SStep{false, "p"}, SStep{false, "c"},
                           SStep{false, "o"}}) {
        Press(*m_pLobby, ArrowPoint(0, s.bRight, 1));
        const auto pComputer = m_pLobby->FindComputerPlayer(1);
        const char chStatus = pComputer ? 'p' : m_pLobby->m_ClosedSlots.Contains(1) ? 'c' : 'o';
        EXPECT_EQ(chStatus, s.pszStatus[0]);
        if (pComputer) {
            EXPECT_EQ(pComputer->m_bReady, 1);
            EXPECT_EQ(pComputer->m_nColour, 2);
            EXPECT_TRUE(m_pLobby->m_UsedColours.Contains(2));
            EXPECT_TRUE(Shown(*m_pLobby, nSwatch1 + 2));
            EXPECT_TRUE(Shown(*m_pLobby, CLobby::READY_ICONS_FIRST + 1));
        } else {
            EXPECT_FALSE(m_pLobby->m_UsedColours.Contains(2)) << "the colour is freed";
            EXPECT_FALSE(Shown(*m_pLobby, nSwatch1 + 2));
        }
        // Only an open slot counts as free; a closed one and one held by a computer player both
        // give -1.
        EXPECT_EQ(m_pLobby->FindFreeSlot(), chStatus == 'o' ? 1 : -1);
    }
    // The host sets the computer player's team and colour, not a slot's status it has no arrow for.
    Press(*m_pLobby, ArrowPoint(0, false, 1));
    // The slot was open after the six steps, so one press to the left brings the computer player
    // back, again with colour 2.
    ASSERT_NE(m_pLobby->FindComputerPlayer(1), nullptr);
    Press(*m_pLobby, ArrowPoint(2, true, 1));
    Press(*m_pLobby, ArrowPoint(3, false, 1));
    EXPECT_EQ(m_pLobby->FindComputerPlayer(1)->m_nTeam, 1);
    // Going down from 2, colours 1 and 0 are both used, so the search wraps round to 17.
    EXPECT_EQ(m_pLobby->FindComputerPlayer(1)->m_nColour, 17);
    EXPECT_TRUE(Shown(*m_pLobby, nSwatch1 + 17));
    EXPECT_FALSE(Shown(*m_pLobby, nSwatch1 + 2));
}

TEST_F(LobbyPanelTest, AColourOutsideTheSwatchesShowsNone)
{
    Open(0, true, true);
    // Added to row 0's first swatch, 18 to 35 would reach the swatches of row 1: 35 is its last
    // one. The colour therefore has to be checked against its own row's range, not just against
    // the number of sprites.
    for (int nColour : {18, 19, 35, -1, -7, 1000}) {
        m_pLobby->m_pLocalPlayer->m_nColour = nColour;
        m_pLobby->RefreshPlayerRows();
        for (int n = 0; n < 2 * CLobby::COLOUR_COUNT; ++n) {
            // Row 1's own colour (1) is its one swatch; row 0 shows none.
            const bool bExpected = n == CLobby::COLOUR_COUNT + 1;
            EXPECT_EQ(Shown(*m_pLobby, CLobby::SWATCHES_FIRST + n), bExpected) << nColour << " swatch " << n;
        }
    }
}

TEST_F(LobbyPanelTest, TheTeamCheck)
{
    struct SCase {
        std::vector<int> humanTeams;
        std::vector<int> computerTeams;
        bool bFailed;
    };
    // The check passes with exactly one player on team 0 and one on team 1, whether human or
    // computer. A lone player, a shared team, extra players and a team outside the two all fail.
    // CheckTeams returns true for a failure.
    const std::vector<SCase> cases = {
        {{0, 1}, {}, false}, {{0}, {1}, false}, {{0, 0}, {}, true}, {{1}, {}, true},
        {{0, 0}, {0}, true}, {{0, 1}, {1, 1}, true}, {{0, 7}, {}, true},
    };
    for (const SCase& c : cases) {
        Open(0, true);
        // Open has put the local player in this list, and its team would be counted along with the
        // case's own.
        m_pLobby->m_ConnectedPlayers.Clear();
        // One index runs over both lists: the humans come first, and the rest is looked up in
        // computerTeams after subtracting the number of humans.
        for (size_t i = 0; i < c.humanTeams.size() + c.computerTeams.size(); ++i) {
            auto pPlayer = std::make_shared<CMultiPlayerInfo>();
            const bool bHuman = i < c.humanTeams.size();
            pPlayer->m_nTeam = bHuman ? c.humanTeams[i] : c.computerTeams[i - c.humanTeams.size()];
            (bHuman ? m_pLobby->m_ConnectedPlayers : m_pLobby->m_ComputerPlayers).InsertSorted(pPlayer);
        }
        EXPECT_EQ(m_pLobby->CheckTeams(), c.bFailed) << c.humanTeams.size() << "+" << c.computerTeams.size();
        EXPECT_EQ(m_pLobby->GetDialog() != nullptr, c.bFailed);
    }
}

TEST_F(LobbyPanelTest, ReadyNeedsAnArmyAndLocksTheArrows)
{
    // The person must be in the campaign before Open, because Open fills the pool that Hire draws
    // from.
    AddCampaignPerson(0, CLobby::CLAN_A, 5);
    Open(0, true);
    const CPt2i ready(730 + 20, 732 + 10);
    m_pLobby->HandleRowsButtonDown(ready);
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_bReady, 0);
    ASSERT_NE(m_pLobby->GetDialog(), nullptr) << "the empty army's message";
    m_pLobby->CloseDialog();
    Hire(0);
    m_pLobby->HandleRowsButtonDown(ready);
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_bReady, 1);
    EXPECT_TRUE(Shown(*m_pLobby, CLobby::READY_ICONS_FIRST));
    Press(*m_pLobby, ArrowPoint(2, true, 0));
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nTeam, 0) << "a ready player's arrows do nothing";
    // A second press takes the ready state back, and the same team arrow that was ignored above
    // then moves the team from 0 to 1.
    m_pLobby->HandleRowsButtonDown(ready);
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_bReady, 0);
    Press(*m_pLobby, ArrowPoint(2, true, 0));
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nTeam, 1);
}

TEST_F(LobbyPanelTest, AClanChangeAsksFirstWithAnArmyAndDisbandsIt)
{
    AddCampaignPerson(0, CLobby::CLAN_A, 5);
    AddCampaignPerson(1, CLobby::CLAN_C, 5);
    Open(0, true);
    // Without an army the clan changes at once, and the pool with it.
    Press(*m_pLobby, ArrowPoint(1, false, 0));
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nClan, CLobby::CLAN_C);
    EXPECT_EQ(m_pLobby->GetDialog(), nullptr);
    // The pool now holds only person 1, the one of CLAN_C; person 0 belongs to the clan just left.
    ASSERT_EQ(m_pLobby->m_Pool.size(), 1u);
    Hire(1);
    struct SCase {
        bool bRight;
        bool bYes;
        int nClan;
    };
    // Answering no keeps clan and army, so the second case starts from the same state. Answering
    // yes steps forward from CLAN_C, which wraps to CLAN_A, and empties the army.
    for (const SCase& c : {SCase{true, false, CLobby::CLAN_C}, SCase{true, true, CLobby::CLAN_A}}) {
        Press(*m_pLobby, ArrowPoint(1, c.bRight, 0));
        auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(m_pLobby->GetDialog());
        ASSERT_NE(pQuestion, nullptr);
        EXPECT_EQ(pQuestion->m_nQuestionTag, CLobby::TAG_CLAN_CHANGE);
        // The answer is set on the dialog directly, and the lobby acts on it when CloseDialog
        // runs.
        pQuestion->m_bAnswerYes = c.bYes;
        m_pLobby->CloseDialog();
        EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nClan, c.nClan);
        EXPECT_EQ(m_pLobby->m_Army.empty(), c.bYes);
        EXPECT_FALSE(m_pLobby->m_bClanForwardPending);
    }
    // The hired general was priced at 5 x 5 + 10 = 35. Disbanding pays that back, so the full
    // starting money is there again.
    EXPECT_EQ(m_pLobby->GetMoney(), STARTING_MONEY);
}

} // namespace
