// Tests of the lobby's army: ids of the slot's range and the commander on holder 31, the thirteenth
// general refused, dismissal closing the gap, dragging and hovering portraits, disband's starting money, soldiers
// of a cheaper kind giving the difference back, the saved profile rebased to another slot, and the
// computer armies with their draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Engine/DDScene.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgRecruitment.h"
#include "MainCode/Shell/FileDefs.h"
#include "Math/RandStream.h"
#include "Platform/WindowMessages.h"
#include "LobbyPanelFixture.h"

namespace {

using CLobby = CDDModeMultiSetup;

// Main-stream draws of one hired general (his copy is read as a new person).
constexpr int HIRE_DRAWS = 320;
// Main-stream draws of twelve random computer generals.
constexpr int COMPUTER_ARMY_DRAWS = 3798;

// Keeps the army's own order, so comparing with a list checks the numbering and the order of the
// generals together.
std::vector<int> Ids(const CPersonList& army)
{
    std::vector<int> ids;
    for (const CPerson* p : army) ids.push_back(p->m_nId);
    return ids;
}

// Same order as Ids. The tests expect -1 for the commander, who has no lord, and the commander's
// id for each other general.
std::vector<int> Lords(const CPersonList& army)
{
    std::vector<int> lords;
    for (const CPerson* p : army) lords.push_back(p->m_nLordId);
    return lords;
}

// Runs the same hires on slot 0 and then slot 1. The campaign ids shift by ten in the second round
// so that they do not collide with the people of the first, who stay in the campaign.
TEST_F(LobbyPanelTest, HiredGeneralsTakeTheSlotsIdsAndTheFirstCommandsFromHolder31)
{
    for (int nSlot : {0, 1}) {
        AddCampaignPerson(7 + nSlot * 10, CLobby::CLAN_A, 10);
        AddCampaignPerson(8 + nSlot * 10, CLobby::CLAN_A, 20);
        AddCampaignPerson(9 + nSlot * 10, CLobby::CLAN_B, 1);
        Open(nSlot, nSlot == 0, true);
        // Slot 0 sees generals 7 and 8, which makes 2; slot 1 sees 7, 8, 17 and 18, which makes 4.
        // Persons 9 and 19 belong to the other clan and are left out.
        EXPECT_EQ(m_pLobby->m_Pool.size(), size_t(2 + 2 * nSlot)) << "the pool holds the local clan's generals";
        // Seeded before counting, so both rounds read the same stream; the count is a difference,
        // which keeps draws made while opening the lobby out of it.
        MATH_SeedRandom(0, 7);
        const int nDraws = MATH_GetRandomDrawCount();
        CPerson* pFirst = Hire(7 + nSlot * 10);
        EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, HIRE_DRAWS) << "the copy is read as a new person";
        CPerson* pSecond = Hire(8 + nSlot * 10);
        ASSERT_TRUE(pFirst && pSecond);
        // Ids depend on the slot and not on the campaign person copied: 0 and 1 on slot 0, 50000
        // and 50001 on slot 1.
        const int nBase = nSlot * CLobby::SLOT_ID_RANGE;
        EXPECT_EQ(Ids(m_pLobby->m_Army), (std::vector<int>{nBase, nBase + 1}));
        EXPECT_EQ(m_pLobby->m_nCommanderId, nBase);
        EXPECT_EQ(Lords(m_pLobby->m_Army), (std::vector<int>{-1, nBase}));
        EXPECT_EQ(Holder(pFirst), CLobby::FIRST_HOLDER);
        EXPECT_EQ(Holder(pSecond), CLobby::FIRST_HOLDER + 1);
        // The copy has a new id, so the link back to the campaign person is kept apart from it;
        // here it must give 8, or 18 in the second round.
        EXPECT_EQ(CDDDlgMultisetupAvailableGenerals::GetCopiedFrom(*pSecond), 8 + nSlot * 10);
        EXPECT_EQ(pSecond->m_nJob, JOB_GENERAL);
        EXPECT_EQ(pSecond->m_nNationId, CLobby::CLAN_A);
        // The general added with 10 costs 60 and the one added with 20 costs 110, so two hires
        // take 170.
        EXPECT_EQ(m_pLobby->GetMoney(), STARTING_MONEY - 60 - 110);
        const CDDSprite* pPortrait = m_pLobby->GetScene()->GetSprite(CLobby::FIRST_PORTRAIT + nBase + 1);
        ASSERT_NE(pPortrait, nullptr);
        EXPECT_EQ(pPortrait->GetX(), 57 + 65);
        // Every change of the army goes to the other player.
        EXPECT_NE(m_pLobby->m_AckState.GetLastSent(NETMSG_GENERALS, 1 - nSlot), CNetAckSender::NEVER_SENT);
        // The army as sent passes the receiver's check with both generals.
        const std::vector<uint8_t> message = CLobby::BuildGeneralsMessage(m_pLobby->m_Army);
        const SNetMsgCheck check =
            NETMSG_Check(message.data(), message.size(), ENetMode::Lobby, ENetRole::Joiner, nSlot, -1);
        EXPECT_EQ(check.m_eResult, ENetCheck::Accepted) << (check.m_pszReason ? check.m_pszReason : "");
        EXPECT_EQ(check.m_nCount, 2);
        // A person who is not in the pool adds nothing.
        m_pLobby->HireGeneral(9 + nSlot * 10);
        // Persons 9 and 19 are in the campaign but of the other clan, so the army stays at two.
        EXPECT_EQ(m_pLobby->m_Army.size(), 2u);
    }
}

// Twelve hires use up the twelve holders. The limit is then tried in three places: hiring
// directly, opening the list from the lobby, and pressing a row in a list built by hand.
TEST_F(LobbyPanelTest, TheThirteenthGeneralIsRefusedInTheLobbyAndTheList)
{
    for (int i = 0; i < 13; ++i) AddCampaignPerson(i, CLobby::CLAN_A, 1);
    Open(0, true);
    for (int i = 0; i < 12; ++i) ASSERT_NE(Hire(i), nullptr) << i;
    EXPECT_TRUE(m_pLobby->m_FreeHolders.empty());
    // Read after the twelfth hire, so that a charge for the refused thirteenth would show.
    const int nMoney = m_pLobby->GetMoney();
    EXPECT_EQ(Hire(12), nullptr);
    EXPECT_EQ(m_pLobby->m_Army.size(), 12u);
    EXPECT_EQ(m_pLobby->GetMoney(), nMoney);
    m_pLobby->OpenAvailableGenerals();
    EXPECT_EQ(m_pLobby->GetDialog(), nullptr);
    // The list itself lets nothing be chosen with twelve taken.
    CDDDlgMultisetupAvailableGenerals list(m_pLobby->m_Pool, m_pLobby->m_Army, nullptr, 100000);
    // Thirteen in the pool less the twelve whose copies are in the army leaves one to offer.
    ASSERT_EQ(list.GetAvailable().size(), 1u);
    list.PressRow(12);
    EXPECT_EQ(list.m_nSelectedGeneral, -1);
}

// Generals keep their ids when the gap closes and only their holders change: ids 1 and 2 move from
// holders 32 and 33 to 31 and 32. Whoever reaches holder 31 commands, so id 1 becomes the lord of
// id 2.
TEST_F(LobbyPanelTest, DismissingTheCommanderClosesTheGapAndHolder31Commands)
{
    for (int i = 0; i < 3; ++i) AddCampaignPerson(i, CLobby::CLAN_A, 10 * (i + 1));
    Open(0, true);
    CPerson* apHired[3] = {Hire(0), Hire(1), Hire(2)};
    const int nMoney = m_pLobby->GetMoney();
    m_pLobby->RemoveGeneral(apHired[0]);
    // General 0 was added with 10 and cost 60 to hire; dismissal gives the same 60 back.
    EXPECT_EQ(m_pLobby->GetMoney(), nMoney + 60);
    EXPECT_EQ(Holder(apHired[1]), CLobby::FIRST_HOLDER);
    EXPECT_EQ(Holder(apHired[2]), CLobby::FIRST_HOLDER + 1);
    EXPECT_EQ(m_pLobby->m_nCommanderId, 1);
    EXPECT_EQ(Lords(m_pLobby->m_Army), (std::vector<int>{-1, 1}));
    // Holder 33, just emptied by the shift, must come first in the free list so that the next hire
    // leaves no gap. With two of twelve holders in use, ten are free.
    EXPECT_EQ(m_pLobby->m_FreeHolders.front(), CLobby::FIRST_HOLDER + 2);
    EXPECT_EQ(m_pLobby->m_FreeHolders.size(), 10u);
    EXPECT_EQ(m_pLobby->GetScene()->GetSprite(CLobby::FIRST_PORTRAIT + 0), nullptr);
    EXPECT_EQ(m_pLobby->GetScene()->GetSprite(CLobby::FIRST_PORTRAIT + 2)->GetX(), 57 + 65);
}

// Calls the lobby's three drag handlers in the order a mouse gives them: press on a holder, move,
// release. A drop onto the commander or by him exchanges the two holders; for example, id 2
// dropped on holder 31 leaves ids 0, 1, 2 on 33, 32, 31 and commands.
TEST_F(LobbyPanelTest, DraggingSwapsOnlyWithTheCommanderAndDismissesOnTheHireButton)
{
    struct SCase {
        const char* pszName;
        int nFrom;        // holder index of the dragged portrait
        CPt2i to;         // where it is let go
        std::vector<int> holders; // holders of ids 0, 1, 2 afterwards (-1: dismissed)
        int nCommander;
    };
    // A point 20 pixels inside the hire button, clear of its edges. Dropping id 1 there dismisses
    // him, and id 2 moves up from holder 33 to 32.
    const CPt2i newButton(519 + 20, 449 + 20);
    const std::vector<SCase> cases = {
        {"two that do not command", 1, HolderPoint(2), {31, 32, 33}, 0},
        {"onto the commander", 2, HolderPoint(0), {33, 32, 31}, 2},
        {"the commander onto another", 0, HolderPoint(1), {32, 31, 33}, 1},
        {"onto nothing", 1, CPt2i(900, 300), {31, 32, 33}, 0},
        {"onto the hire button", 1, newButton, {31, -1, 32}, 0},
    };
    for (const SCase& c : cases) {
        // Each case starts from an empty campaign and a new lobby, because the expected holders
        // assume that the hires get ids 0, 1 and 2 again.
        m_campaign->m_PersonList.Clear(true);
        for (int i = 0; i < 3; ++i) AddCampaignPerson(i, CLobby::CLAN_A, 5);
        Open(0, true);
        CPerson* apHired[3] = {Hire(0), Hire(1), Hire(2)};
        const CPt2i from = HolderPoint(c.nFrom);
        m_pLobby->HandleArmyButtonDown(from);
        m_pLobby->HandleArmyMouseMove(c.to);
        m_pLobby->HandleArmyButtonUp(c.to);
        for (int i = 0; i < 3; ++i) {
            // Membership is asked first and Holder only for a general still in the army; a
            // dismissed one counts as -1.
            const bool bIn = m_pLobby->m_Army.Contains(apHired[i]);
            EXPECT_EQ(bIn ? Holder(apHired[i]) : -1, c.holders[i]) << c.pszName << " general " << i;
            const CDDSprite* pPortrait = m_pLobby->GetScene()->GetSprite(CLobby::FIRST_PORTRAIT + i);
            if (bIn && pPortrait) {
                // A portrait follows the pointer during a drag, so after each release it must
                // stand exactly on its general's holder, including drops that change nothing.
                const CDDSprite* pHolder = m_pLobby->GetScene()->GetSprite(Holder(apHired[i]));
                EXPECT_EQ(pPortrait->GetX(), pHolder->GetX()) << c.pszName << " general " << i;
                EXPECT_EQ(pPortrait->GetY(), pHolder->GetY()) << c.pszName << " general " << i;
            }
        }
        EXPECT_EQ(m_pLobby->m_nCommanderId, c.nCommander) << c.pszName;
        EXPECT_EQ(m_pLobby->m_pDraggedPortrait, nullptr);
    }
}

// The test gives each portrait two children of its own, then moves the pointer through the lobby's
// message handler. Only the highlight may change with hovering; the portrait and the plain child
// must stay visible throughout.
TEST_F(LobbyPanelTest, HoveringAPortraitShowsOnlyItsHighlightChildren)
{
    for (int i = 0; i < 2; ++i) AddCampaignPerson(i, CLobby::CLAN_A, 5);
    Open(0, true);
    CPerson* apHired[2] = {Hire(0), Hire(1)};
    ASSERT_TRUE(apHired[0] && apHired[1]);
    CDDScene* pScene = m_pLobby->GetScene();
    // Each portrait carries a highlight child, over the whole portrait, and a plain child.
    CDDSprite* apHighlight[2] = {};
    CDDSprite* apPlain[2] = {};
    for (int i = 0; i < 2; ++i) {
        CDDSprite* pPortrait = pScene->GetSprite(CLobby::FIRST_PORTRAIT + i);
        ASSERT_NE(pPortrait, nullptr);
        const int nSet = pPortrait->GetImageSet()->GetID();
        apHighlight[i] = pScene->NewSprite1(pPortrait, nSet, 900 + i, 0, 0, 2);
        apPlain[i] = pScene->NewSprite1(pPortrait, nSet, 910 + i, 0, 70, 1);
        ASSERT_TRUE(apHighlight[i] && apPlain[i]);
        // Set before the portrait is shown at the end of this pass: showing a portrait would
        // otherwise be free to show its children too, and the check after the loop expects the
        // highlight still hidden.
        apHighlight[i]->SetKeepsOwnVisibility(true);
        apHighlight[i]->SetVisible(false);
        pPortrait->SetVisible(true);
    }
    ASSERT_TRUE(apHighlight[0]->IsHidden() && apHighlight[1]->IsHidden()) << "showing a portrait leaves them hidden";
    struct SMove {
        const char* pszWhere;
        CPt2i pt;
        bool bFirst, bSecond; // the highlight children shown afterwards
    };
    // The order matters, as each move starts from the state the last one left. Going from the
    // first portrait to the second, for instance, must both hide one highlight and show the other.
    const std::vector<SMove> moves = {
        {"over the first portrait", HolderPoint(0), true, false},
        {"over its highlight child", HolderPoint(0) + CPt2i(5, 5), true, false},
        {"over the second portrait", HolderPoint(1), false, true},
        {"off the portraits", CPt2i(900, 300), false, false},
        {"over the second's plain child", HolderPoint(1) + CPt2i(0, 35), false, true},
        {"over the hire button", CPt2i(519 + 20, 449 + 20), false, false},
        {"back over the first", HolderPoint(0), true, false},
    };
    // Taken after the hires, which do draw, so the comparison covers the seven moves alone.
    const int nDraws = MATH_GetRandomDrawCount();
    for (const SMove& move : moves) {
        m_pLobby->SpecificHandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(move.pt.x, move.pt.y));
        EXPECT_EQ(!apHighlight[0]->IsHidden(), move.bFirst) << move.pszWhere;
        EXPECT_EQ(!apHighlight[1]->IsHidden(), move.bSecond) << move.pszWhere;
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(apPlain[i]->IsHidden()) << move.pszWhere << ": a plain child stays shown";
            EXPECT_FALSE(pScene->GetSprite(CLobby::FIRST_PORTRAIT + i)->IsHidden()) << move.pszWhere;
        }
    }
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "hovering draws nothing";
    // The hovered general dismissed: the pointer leaving his holder touches no sprite of his.
    m_pLobby->RemoveGeneral(apHired[0]);
    // The last move of the table ended over general 0, so the lobby still had his portrait as the
    // hovered sprite when he was dismissed. Leaving must cope with that sprite being gone from the
    // scene and reset the id to -1.
    m_pLobby->SpecificHandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(900, 300));
    EXPECT_EQ(m_pLobby->m_nHoveredSprite, -1);
}

// Being ready locks changes to the army but not looking at it: the press is refused and starts no
// drag, while a right click on the same holder still opens the general's sheet.
TEST_F(LobbyPanelTest, ReadyPlayersDragNothingButStillSeeTheSheet)
{
    AddCampaignPerson(0, CLobby::CLAN_A, 5);
    Open(0, true);
    Hire(0);
    // Set after the hire, so that the army has a portrait to press on.
    m_pLobby->m_pLocalPlayer->m_bReady = 1;
    EXPECT_FALSE(m_pLobby->HandleArmyButtonDown(HolderPoint(0)));
    EXPECT_EQ(m_pLobby->m_pDraggedPortrait, nullptr);
    EXPECT_TRUE(m_pLobby->HandleArmyRightClick(HolderPoint(0)));
    ASSERT_NE(m_pLobby->GetDialog(), nullptr);
    EXPECT_EQ(m_pLobby->GetDialog()->GetDialogID(), DIALOG_ID_PERSONNEL_INFO);
}

// The money is set back to a fixed sum, not added to. Refunding the two prices of 60 would give
// 9120 here; the test expects STARTING_MONEY.
TEST_F(LobbyPanelTest, DisbandGivesBackTheStartingMoneyNotThePrices)
{
    for (int i = 0; i < 2; ++i) AddCampaignPerson(i, CLobby::CLAN_A, 10);
    Open(0, true);
    Hire(0);
    Hire(1);
    // Money from a saved profile and a bonus is not what disband gives back.
    m_pLobby->m_nMoney = 9000;
    m_pLobby->DisbandArmy();
    EXPECT_EQ(m_pLobby->GetMoney(), STARTING_MONEY);
    EXPECT_TRUE(m_pLobby->m_Army.empty());
    EXPECT_EQ(m_pLobby->m_FreeHolders.size(), size_t(CLobby::HOLDER_COUNT));
    EXPECT_EQ(m_pLobby->m_nCommanderId, -1);
    // Id 0 and not 2 shows that numbering restarts with the empty army, and that a general hired
    // before can be hired again.
    EXPECT_EQ(Hire(0)->m_nId, 0) << "the next general starts the range again";
}

// Goes the whole way through the dialogs: hiring opens the general's sheet, the sheet opens
// recruitment as its child, and OK there carries the new kind and the money back to the lobby.
TEST_F(LobbyPanelTest, ACheaperTroopKindGivesTheDifferenceBackToTheMoney)
{
    ASSERT_TRUE(WriteButtonPicture("images/cmn/cmn_btn_OkSmall.bmp", 50, 20, 0x00305030));
    CPerson* pSource = AddCampaignPerson(0, CLobby::CLAN_A, 10);
    // Kind and number are set on the campaign person before the lobby opens, since hiring copies
    // him.
    pSource->m_nUnitType = 1;
    pSource->SetSoldierCount(40);
    Open(0, true);
    // Called directly because the sheet it opens must stay open for the next steps.
    m_pLobby->HireGeneral(0);
    auto* pSheet = static_cast<CDDDlgPersonnelInfo*>(m_pLobby->GetDialog());
    ASSERT_NE(pSheet, nullptr);
    pSheet->SpecificAction();
    auto* pRecruitment = static_cast<CDDDlgRecruitment*>(pSheet->GetChild());
    ASSERT_NE(pRecruitment, nullptr);
    // Read after the hire, so the later comparison sees only the effect of changing the kind.
    const int nMoney = m_pLobby->GetMoney();
    // 40 samurai at 2 become 40 archers at 1, and OK writes the money back to the lobby.
    ASSERT_TRUE(pRecruitment->ChangeType(4));
    // The point (768, 660), five pixels in from the corner of the OK button, whose picture was
    // written above as 50 by 20.
    const MSG_LPARAM ok = PLAT_MakePointParam(213 + 550 + 5, 455 + 195 + 5);
    for (uint32_t nMessage : {uint32_t(MSG_LBUTTONDOWN), uint32_t(MSG_LBUTTONUP)}) {
        bool bPassOn = true;
        // The click is given to the sheet, which has to hand it on to its child; pressing and
        // releasing are both needed for OK.
        pSheet->HandleMessage(nullptr, nMessage, nMessage == MSG_LBUTTONDOWN ? MK_LBUTTON : 0, ok, bPassOn);
    }
    ASSERT_TRUE(pRecruitment->m_bOk);
    EXPECT_EQ(m_pLobby->GetMoney(), nMoney + 40);
    ASSERT_EQ(m_pLobby->m_Army.size(), size_t(1));
    const CPerson* pGeneral = *m_pLobby->m_Army.begin();
    EXPECT_EQ(pGeneral->m_nUnitType, 4);
    EXPECT_EQ(pGeneral->GetSoldierCount(), 40);
}

// Saves an army from slot 0, marks a bonus as pending in the file, and loads it on slot 1. Ids and
// lord ids move by 50000 together, so 0, 1, 2 become 50000, 50001, 50002 and the two followers
// still point at their commander; his -1 stays as it is.
TEST_F(LobbyPanelTest, ASavedArmyLoadsOnTheOtherSlotRebasedWithItsBonusOnce)
{
    for (int i = 0; i < 3; ++i) AddCampaignPerson(i, CLobby::CLAN_A, 10);
    Open(0, true);
    Hire(0);
    Hire(1);
    Hire(2);
    m_pLobby->m_pLocalPlayer->m_nTeam = 1;
    m_pLobby->m_pPlayerProfile->m_nBonusGold = 250;
    m_pLobby->m_pPlayerProfile->m_bBonusPending = 1;
    std::filesystem::create_directories("data/cmn");
    ASSERT_TRUE(m_pLobby->SavePlayerProfile());
    // The profile holds the generals only while it is written. Left in both lists, they would have
    // two owners.
    EXPECT_EQ(m_pLobby->m_pPlayerProfile->m_Army.size(), 0u) << "the generals stay the lobby's";
    // The 250 bonus is not yet part of this sum, so it can be checked as a separate addition after
    // loading.
    const int nSavedMoney = m_pLobby->GetMoney();
    // The pending flag is cleared before the save: a bonus pending afterwards comes from the battle.
    CMultiSetupPlayerProfile profile;
    ASSERT_TRUE(profile.Load(FILE_GetFileName(CLobby::PROFILE_FILE_ID).c_str()));
    EXPECT_EQ(profile.m_bBonusPending, 0);
    // Plays the part of a battle that earned a bonus. The 250 gold went through the save above;
    // only the flag has to be raised again for the load to pay it.
    profile.m_bBonusPending = 1;
    profile.m_nColour = 0;
    ASSERT_TRUE(profile.Save(FILE_GetFileName(CLobby::PROFILE_FILE_ID).c_str()));

    Open(1, false, true);
    m_pLobby->LoadPlayerProfile();
    EXPECT_EQ(Ids(m_pLobby->m_Army), (std::vector<int>{50000, 50001, 50002}));
    EXPECT_EQ(m_pLobby->m_nCommanderId, 50000);
    EXPECT_EQ(Lords(m_pLobby->m_Army), (std::vector<int>{-1, 50000, 50000}));
    EXPECT_EQ(Holder(*m_pLobby->m_Army.begin()), CLobby::FIRST_HOLDER);
    EXPECT_EQ(m_pLobby->GetMoney(), nSavedMoney + 250);
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nTeam, 1);
    // Colours 0 (the local player's own) and 1 (the other's) are taken: the next free one is.
    EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nColour, 2);
    ASSERT_NE(m_pLobby->GetDialog(), nullptr) << "the bonus is shown";
    // Flag and gold are both cleared once paid, so saving and loading again does not pay a second
    // time.
    EXPECT_EQ(m_pLobby->m_pPlayerProfile->m_bBonusPending, 0);
    EXPECT_EQ(m_pLobby->m_pPlayerProfile->m_nBonusGold, 0);
}

// Tries a load without writing a profile and then with a four-byte one. Both must leave a new
// lobby's army, money, clan and colour as they were.
TEST_F(LobbyPanelTest, AMissingOrDamagedProfileChangesNothing)
{
    Open(0, true);
    for (const char* pszBytes : {"", "\x07\x00\x00\x00"}) {
        if (*pszBytes) {
            std::filesystem::create_directories("data/cmn");
            FILE* pFile = std::fopen("data/cmn/cmn_saved_multisetup_player_profile.spp", "wb");
            ASSERT_NE(pFile, nullptr);
            // The length is given as four because the later bytes are zero, and a string length
            // would stop after the first.
            std::fwrite(pszBytes, 1, 4, pFile);
            std::fclose(pFile);
        }
        // Opened again in each round, so the values checked come from this load alone.
        Open(0, true);
        m_pLobby->LoadPlayerProfile();
        EXPECT_TRUE(m_pLobby->m_Army.empty());
        EXPECT_EQ(m_pLobby->GetMoney(), STARTING_MONEY);
        EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nClan, CMultiPlayerInfo::DEFAULT_CLAN);
        EXPECT_EQ(m_pLobby->m_pLocalPlayer->m_nColour, 0);
    }
}

// Fills slot 1 three times: with a human there, with the slot free, and with no starting money.
// Only the second gives an army, of twelve generals in the slot's own id range.
TEST_F(LobbyPanelTest, ComputerArmiesOnlyWhereNoHumanIsAndTheirDrawsArePinned)
{
    Open(0, true, true);
    CPersonList army;
    m_pLobby->FillComputerArmy(1, army);
    EXPECT_TRUE(army.empty()) << "slot 1 holds a human";
    Open(0, true);
    // The seed is fixed because the pinned number of draws belongs to this one stream. A change in
    // what is drawn for a general shows up as a different count, even if the army looks the same.
    MATH_SeedRandom(0, 7);
    const int nDraws = MATH_GetRandomDrawCount();
    m_pLobby->FillComputerArmy(1, army);
    const int nUsed = MATH_GetRandomDrawCount() - nDraws;
    ASSERT_EQ(army.size(), 12u);
    std::vector<int> expectedIds, expectedLords;
    for (int i = 0; i < 12; ++i) {
        // Slot 1 numbers from 50000, and the first general commands: ids run from 50000 to 50011,
        // with 50000 as the lord of the other eleven.
        expectedIds.push_back(50000 + i);
        expectedLords.push_back(i == 0 ? -1 : 50000);
    }
    EXPECT_EQ(Ids(army), expectedIds);
    EXPECT_EQ(Lords(army), expectedLords);
    for (const CPerson* p : army) {
        EXPECT_EQ(p->m_nUnitType, 3);
        EXPECT_EQ(p->GetSoldierCount(), CLobby::COMPUTER_SOLDIERS);
        EXPECT_EQ(p->m_nJob, JOB_GENERAL);
    }
    EXPECT_EQ(nUsed, COMPUTER_ARMY_DRAWS);
    // Emptied before the last call, or the final check would still find the twelve from the call
    // before.
    army.Clear(true);
    m_pLobby->m_SessionInfo.m_GameInfo.m_nStartingMoney = 0;
    m_pLobby->FillComputerArmy(1, army);
    EXPECT_TRUE(army.empty()) << "no money, no army";
}

} // namespace
