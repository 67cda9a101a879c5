// Tests of the lobby: two lobbies (or a lobby and a bare peer) over real ENet on loopback in one
// process: joining, what a joiner may change, the start and its armies, a player leaving, host
// migration, re-entry after a battle, failures; the hand-over's directions; the chat.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "DataStructures/ColorConversionDB.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Multiplayer/DDModeMultiRegister.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "MainCode/Multiplayer/HostGameRequest.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/ShellFixture.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"
#include "GreyJpeg.h"
#include "System/File.h"

namespace {

using Lobby = CDDModeMultiSetup;

// The lobby that is not the shell's current mode receives through its own session manager.
Lobby* s_pSecondLobby = nullptr;
// Routes the second session manager's messages to the joiner's lobby. While no second lobby is
// set, the message gets the answer for a dropped one instead of being passed to a null pointer.
HRESULT SecondLobbyHandler(void*, uint32_t dwMessageId, void* pMessage)
{
    return s_pSecondLobby ? s_pSecondLobby->HandleNetworkCallback(nullptr, dwMessageId, pMessage)
                          : GAME_DroppedMessageAnswer(dwMessageId);
}

// A bare peer records what it receives.
std::mutex s_PeerMutex;
// Filled by PeerHandler and read by the tests, on both sides under s_PeerMutex. It is static and
// outlives a test, so SetUp empties it.
std::vector<std::vector<uint8_t>> s_PeerReceived;
// Copies the bytes of each received message, so the record does not depend on the receive buffer
// afterwards. Other notifications are accepted with S_OK and not recorded.
HRESULT PeerHandler(void*, uint32_t dwMessageId, void* pMessage)
{
    if (dwMessageId == NET_MSGID_RECEIVE && pMessage) {
        const auto* pReceive = static_cast<const NetMsgReceive*>(pMessage);
        std::lock_guard<std::mutex> lock(s_PeerMutex);
        s_PeerReceived.emplace_back(pReceive->m_pReceiveData, pReceive->m_pReceiveData + pReceive->m_dwReceiveDataSize);
    }
    return S_OK;
}

// The first port depends on the process id, so test processes running side by side tend to start
// apart: id 1000 gives 30000 + 7000, and the first call returns 37001. Each call moves on by one,
// so a new host does not reuse the port of the previous test.
uint16_t NextPort()
{
    static uint16_t s_nPort = uint16_t(30000 + (getpid() * 7) % 20000);
    return ++s_nPort;
}

// Decimal digits have the same codes in both string types, so copying character by character is
// enough.
std::u16string PortText(uint16_t nPort)
{
    const std::string text = std::to_string(nPort);
    return std::u16string(text.begin(), text.end());
}

// A general whose id equals nCommander becomes the commander, with lord id -1; others get the
// commander as their lord. The caller takes ownership of the new person.
CPerson* NewGeneral(int nId, int nCommander)
{
    auto* pPerson = new CPerson(false);
    pPerson->m_nId = nId;
    pPerson->m_nLordId = nId == nCommander ? -1 : nCommander;
    return pPerson;
}

// A file that cannot be opened yields an empty vector and no error, so a caller comparing two
// files must also check that there is content.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Builds a player list message: one type byte followed by the serialized list. The records are
// copied because the list holds shared pointers, while the tests pass records that live on the
// stack.
std::vector<uint8_t> PlayersMessage(uint8_t nType, const std::vector<CMultiPlayerInfo*>& records)
{
    CMultiPlayerInfoPtrList list;
    for (CMultiPlayerInfo* pRecord : records) {
        auto pCopy = std::make_shared<CMultiPlayerInfo>();
        pCopy->SetEqualTo(*pRecord);
        list.InsertSorted(pCopy);
    }
    // The whole vector is filled with nType, but only the first byte keeps it; the list is written
    // over the rest.
    std::vector<uint8_t> message(1 + size_t(list.GetWriteSize()), nType);
    list.WriteToBuffer(message.data() + 1, int(message.size() - 1));
    return message;
}

// Builds an army message whose first id is the commander and the lord of the others. The type goes
// in front of the serialized army, and the persons made here are released once they are written.
std::vector<uint8_t> GeneralsMessage(const std::vector<int>& ids)
{
    CPersonList army;
    for (int nId : ids) army.Add(NewGeneral(nId, ids.front()));
    CFile file;
    file.OpenMemoryWrite();
    file.WriteValue(NETMSG_GENERALS);
    army.Write(file, false);
    army.Clear(true);
    return file.GetMemory();
}

// Holds up to three parties in one process. The host is the shell's current mode and uses
// g_pDPlayManager; the joiner is a lobby of its own with m_SecondManager; m_Peer is a bare
// connection that can send hand-made messages. StartHost must run before either of the others
// joins, since it chooses the port.
class LobbyTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        // An earlier test's release leaves the flag that drops every network message.
        GAME_Globals().bReleasing = false;
        MULTI_RegisterModes();
        ASSERT_TRUE(WriteGreyJpeg("images/multisetup/multisetup_bkgnd.jpg", 32, 24));
        ASSERT_TRUE(WritePicture("images/multiconnect/multiconnect_btn_HostJoin.bmp", 2 * 90, 30, 0x00604020));
        ASSERT_TRUE(WritePicture("images/wrld/wrld_btn_cancel_small.bmp", 2 * 60, 30, 0x00206040));
        ASSERT_TRUE(WritePicture("images/wrld/dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp", 300, 200, 0x00202020));
        // The swatch picture is plain 0x00800080, the very colour that the recolouring test's
        // conversions replace.
        ASSERT_TRUE(WritePicture("images/multisetup/multisetup_icon_CivColorGeneric.bmp", 8, 8, 0x00800080));
        ASSERT_TRUE(WritePicture("images/multisetup/multisetup_btn_ChatMessEntry_box.bmp", 2 * 330, 24, 0x00101010));
        ASSERT_TRUE(PLAT_CreateFolders("data/cmn"));
        std::lock_guard<std::mutex> lock(s_PeerMutex);
        s_PeerReceived.clear();
    }
    void TearDown() override
    {
        if (m_pSecond) {
            // The manager is shut down first, while its handler still has a lobby to call. Then
            // the pointer is cleared and the lobby destroyed, so no callback can reach a deleted
            // object.
            m_SecondManager.Shutdown();
            s_pSecondLobby = nullptr;
            m_pSecond.reset();
        }
        m_Peer.Shutdown();
        GAME_DeleteCurrentMode();
        GAME_FreeDirectPlay();
        g_FontManager.ClearFonts();
        CShellTest::TearDown();
    }

    // Opens a hosting lobby as the shell's current mode, on a fresh port with 3000 starting money.
    // The result is null if the current mode is not a lobby. The shell owns it, and TearDown
    // deletes it.
    Lobby* StartHost(const char16_t* pszName = u"Ann")
    {
        if (!g_pDPlayManager) {
            EXPECT_EQ(GAME_InitDirectPlay(), S_OK);
        }
        m_nPort = NextPort();
        auto pBlock = std::make_unique<CMultiPlayerInfoList>();
        pBlock->m_bIsHost = true;
        pBlock->m_strPlayerName = pszName;
        pBlock->m_strSessionName = u"lobby";
        pBlock->m_strPort = PortText(m_nPort);
        pBlock->m_GameInfo.m_nStartingMoney = 3000;
        pBlock->m_GameInfo.m_strBattlefieldName = "field";
        EXPECT_EQ(GAME_InitMode(MODE_MULTI_SETUP, std::make_unique<CModeTransition>(std::move(pBlock))), S_OK);
        return dynamic_cast<Lobby*>(GAME_GetCurrentMode());
    }
    // Aims at the port that StartHost chose. It sets no starting money, so a joiner's amount has
    // to come from the host.
    std::unique_ptr<CMultiPlayerInfoList> JoinBlock(const char16_t* pszName) const
    {
        auto pBlock = std::make_unique<CMultiPlayerInfoList>();
        pBlock->m_strPlayerName = pszName;
        pBlock->m_HostAddress = CNetAddress::Loopback(m_nPort);
        return pBlock;
    }
    // Opens the joiner beside the shell's current mode. The fixture keeps ownership of the
    // returned lobby.
    Lobby* StartJoiner(const char16_t* pszName = u"Bob")
    {
        m_pSecond = std::make_unique<Lobby>(std::make_unique<CModeTransition>(JoinBlock(pszName)));
        // Set before the session manager starts, so that its first callback already finds the
        // lobby.
        s_pSecondLobby = m_pSecond.get();
        EXPECT_EQ(m_SecondManager.InitDirectPlay(SecondLobbyHandler), S_OK);
        // Must come before Init, which joins the session; the joiner would otherwise not be using
        // its own manager while the host holds the global one.
        m_pSecond->UseSessionManager(&m_SecondManager, SecondLobbyHandler);
        EXPECT_EQ(m_pSecond->Init(), S_OK);
        return m_pSecond.get();
    }
    // A peer that is no lobby joins the host's session.
    uint32_t JoinBarePeer()
    {
        EXPECT_EQ(m_Peer.InitDirectPlay(PeerHandler), S_OK);
        EXPECT_TRUE(SUCCEEDED(m_Peer.JoinSession(GAME_APPLICATION_GUID, CNetAddress::Loopback(m_nPort), u"Eve", 3000, {})));
        // This is the id under which the host lists the peer, so a test can write it into a
        // hand-made player record.
        return m_Peer.GetSession()->GetLocalPlayerId();
    }
    // Frames of both lobbies until the condition holds (false after about ten seconds).
    bool Pump(const std::function<bool()>& done, Lobby* pSecond = nullptr)
    {
        // The condition is tested before each frame and once more after the last. Each turn moves
        // the game clock by 10 ms and also really sleeps 10 ms, which gives the network time to
        // deliver. The joiner's frames run only if it is passed as pSecond.
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            s_nNow += 10;
            if (auto* pHost = dynamic_cast<Lobby*>(GAME_GetCurrentMode())) pHost->SpecificAction();
            if (pSecond) pSecond->SpecificAction();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Searches under the players lock and returns a shared pointer, so the record stays alive
    // after the lock is released even if the player leaves the list. Its values can still change.
    static std::shared_ptr<CMultiPlayerInfo> PlayerOfSlot(Lobby* pLobby, int nSlot)
    {
        std::lock_guard<std::recursive_mutex> lock(pLobby->GetPlayersLock());
        for (const auto& pPlayer : pLobby->m_ConnectedPlayers) {
            if (pPlayer->m_nSlot == nSlot) return pPlayer;
        }
        return nullptr;
    }
    // Knowing its own slot is not enough: the joiner must also have received the host's record in
    // slot 0.
    static bool Joined(Lobby* pLobby) { return pLobby->GetLocalSlot() == 1 && PlayerOfSlot(pLobby, 0) != nullptr; }
    // Puts a commander and one subordinate straight into the army, without pool or payment. Ids
    // start at the slot times SLOT_ID_RANGE: 0 and 1 for the host, 50000 and 50001 for slot 1.
    static void HireCommander(Lobby* pLobby, int nSlot)
    {
        std::lock_guard<std::recursive_mutex> lock(pLobby->GetArmiesLock());
        pLobby->m_Army.Add(NewGeneral(nSlot * Lobby::SLOT_ID_RANGE, nSlot * Lobby::SLOT_ID_RANGE));
        pLobby->m_Army.Add(NewGeneral(nSlot * Lobby::SLOT_ID_RANGE + 1, nSlot * Lobby::SLOT_ID_RANGE));
        pLobby->m_nCommanderId = nSlot * Lobby::SLOT_ID_RANGE;
    }
    // Sets the ready state without the button and its check for an army, then sends the change to
    // the other side. The inner block releases the players lock before anything is sent.
    static void SetReady(Lobby* pLobby, int nTeam)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(pLobby->GetPlayersLock());
            pLobby->GetLocalPlayer()->m_bReady = 1;
            pLobby->GetLocalPlayer()->m_nTeam = nTeam;
        }
        pLobby->SendHumanPlayers(-1);
    }
    void SendFromPeer(const std::vector<uint8_t>& message)
    {
        ASSERT_EQ(m_Peer.SendDirectPlayMessageToAllPlayers(message.data(), uint32_t(message.size())), S_OK);
    }
    static size_t PeerCount(uint8_t nType)
    {
        std::lock_guard<std::mutex> lock(s_PeerMutex);
        size_t n = 0;
        for (const auto& received : s_PeerReceived) n += !received.empty() && received[0] == nType;
        return n;
    }
    // Compares whole messages, so an acknowledgement matches only if it names exactly the expected
    // type; PeerCount looks at the first byte alone.
    bool PeerGot(const std::vector<uint8_t>& message)
    {
        std::lock_guard<std::mutex> lock(s_PeerMutex);
        for (const auto& received : s_PeerReceived)
            if (received == message) return true;
        return false;
    }

    uint16_t m_nPort = 0;
    CDPlayManager m_SecondManager;
    std::unique_ptr<Lobby> m_pSecond;
    CDPlayManager m_Peer;
};

} // namespace

TEST_F(LobbyTest, AJoinerGetsItsSlotAndColourFromTheHostAndAThirdMachineIsRefused)
{
    Lobby* pHost = StartHost();
    ASSERT_NE(pHost, nullptr);
    ASSERT_FALSE(pHost->HasHostFailed());
    // Even the host has no slot right after Init; it gets one during the following frames, so each
    // test waits for slot 0 before going on.
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    EXPECT_TRUE(pHost->IsEnumerationAllowed());
    EXPECT_TRUE(pHost->CanAcceptPlayer());
    Lobby* pJoiner = StartJoiner();
    ASSERT_FALSE(pJoiner->HasJoinFailed());
    // The two sides learn of each other at different times, so the wait covers both views.
    ASSERT_TRUE(Pump([&] { return Joined(pJoiner) && PlayerOfSlot(pHost, 1) != nullptr; }, pJoiner));
    for (Lobby* pLobby : {pHost, pJoiner}) {
        EXPECT_EQ(PlayerOfSlot(pLobby, 0)->m_nColour, 0);
        EXPECT_EQ(PlayerOfSlot(pLobby, 1)->m_nColour, 1);
        EXPECT_EQ(PlayerOfSlot(pLobby, 1)->m_pPlayerInfo->m_strName, u"Bob");
    }
    // The joiner's own block named no amount, so the 3000 shows that the host's game settings have
    // arrived.
    EXPECT_EQ(pJoiner->GetMoney(), 3000);
    // With both slots taken, the host no longer answers searches for a session.
    EXPECT_FALSE(pHost->IsEnumerationAllowed());
    EXPECT_NE(pHost->GetChatWindowText().find(u"Bob "), std::u16string::npos);
    // The line about the new player is written on the host's side only.
    EXPECT_EQ(pJoiner->GetChatWindowText(), u"");

    CDPlayManager third;
    ASSERT_EQ(third.InitDirectPlay(PeerHandler), S_OK);
    // A negative result is a refusal. The host's count staying at 2 shows that the third machine
    // left no record behind.
    EXPECT_LT(third.JoinSession(GAME_APPLICATION_GUID, CNetAddress::Loopback(m_nPort), u"Cy", 3000, {}), 0);
    third.Shutdown();
    EXPECT_EQ(pHost->m_ConnectedPlayers.GetCount(), 2);
}

TEST_F(LobbyTest, AJoinerChangesOnlyItsOwnRecordAndSendsNothingOnlyTheHostMay)
{
    Lobby* pHost = StartHost();
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    const uint32_t nPeer = JoinBarePeer();
    ASSERT_TRUE(Pump([&] { return PlayerOfSlot(pHost, 1) != nullptr; }));
    CMultiPlayerInfo own, host;
    // The peer's own record carries its true player id but claims the host's slot and colour.
    // Ready, team and clan are its own to set and are taken over; slot and colour are not.
    own.m_nPlayerId = int32_t(nPeer);
    own.m_nSlot = 0;
    own.m_nColour = 0;
    own.m_nTeam = 1;
    own.m_bReady = 1;
    own.m_nClan = 9;
    // The second record in the same message tries to change the host's team and colour, and the
    // host must keep both at 0.
    host.SetEqualTo(*PlayerOfSlot(pHost, 0));
    host.m_nTeam = 1;
    host.m_nColour = 5;
    // Joining may already have brought acknowledgements, so the test looks for an increase over
    // this count.
    const size_t nTaken = PeerCount(NETMSG_ACK);
    SendFromPeer(PlayersMessage(NETMSG_HUMAN_PLAYERS, {&own, &host}));
    ASSERT_TRUE(Pump([&] { return PlayerOfSlot(pHost, 1)->m_bReady == 1; }));
    const auto pPeerRecord = PlayerOfSlot(pHost, 1);
    EXPECT_EQ(pPeerRecord->m_nPlayerId, int32_t(nPeer));
    EXPECT_EQ(pPeerRecord->m_nColour, 1) << "the host's colour is taken";
    EXPECT_EQ(pPeerRecord->m_nTeam, 1);
    EXPECT_EQ(pPeerRecord->m_nClan, 9);
    EXPECT_EQ(PlayerOfSlot(pHost, 0)->m_nTeam, 0);
    EXPECT_EQ(PlayerOfSlot(pHost, 0)->m_nColour, 0);
    EXPECT_TRUE(Pump([&] { return PeerCount(NETMSG_ACK) > nTaken; })) << "its players are acknowledged";

    // The same field is accepted once the colour is free: 7 is used by nobody, while 0 belonged to
    // the host.
    own.m_nColour = 7;
    own.m_nSlot = 1;
    SendFromPeer(PlayersMessage(NETMSG_HUMAN_PLAYERS, {&own}));
    ASSERT_TRUE(Pump([&] { return PlayerOfSlot(pHost, 1)->m_nColour == 7; }));

    CMultiPlayerInfo computer;
    computer.m_nSlot = 1;
    computer.m_bReady = 1;
    // Messages a joiner may not send or that break a rule. General 5 lies outside slot 1's ids,
    // which start at 50000; thirteen generals are too many even with proper ids; the chat text
    // fills its whole size and leaves no room for the closing zero.
    const struct {
        const char* pszCase;
        std::vector<uint8_t> message;
    } refused[] = {
        {"computer players", PlayersMessage(NETMSG_COMPUTER_PLAYERS, {&computer})},
        {"closed slots", {NETMSG_CLOSED_SLOTS, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"start", {NETMSG_START}},
        {"generals of the host's range", GeneralsMessage({5})},
        {"thirteen generals", GeneralsMessage({50000, 50001, 50002, 50003, 50004, 50005, 50006, 50007, 50008, 50009,
                                               50010, 50011, 50012})},
        {"chat without its zero", std::vector<uint8_t>(NETMSG_CHAT_BYTES_LOBBY, 'a')},
        {"unknown type", {14, 0}},
    };
    for (const auto& c : refused) SendFromPeer(c.message);
    // A valid army goes last. Waiting for its acknowledgement stands for the handling of the
    // refused messages before it, which relies on messages being handled in the order they were
    // sent.
    SendFromPeer(GeneralsMessage({50000, 50001}));
    ASSERT_TRUE(Pump([&] { return PeerGot({NETMSG_ACK, NETMSG_GENERALS}); })) << "the generals of its own range";
    EXPECT_EQ(pHost->m_ComputerPlayers.GetCount(), 0);
    EXPECT_TRUE(pHost->m_ClosedSlots.empty());
    EXPECT_FALSE(pHost->IsStartAccepted());
    // Just the two generals of the valid message are stored. The refused general 5 has not been
    // filed under slot 0 either, although that id is in the host's range.
    EXPECT_EQ(pHost->m_ReceivedArmies[1].size(), 2u);
    EXPECT_TRUE(pHost->m_ReceivedArmies[0].empty());
    EXPECT_EQ(pHost->GetChatWindowText().find(u"aaa"), std::u16string::npos);
    EXPECT_FALSE(PeerGot({NETMSG_ACK, NETMSG_START}));
}

TEST_F(LobbyTest, TheStartExchangesArmiesAndBothSidesDescribeTheSameBattle)
{
    Lobby* pHost = StartHost();
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    Lobby* pJoiner = StartJoiner();
    ASSERT_TRUE(Pump([&] { return Joined(pJoiner) && PlayerOfSlot(pHost, 1) != nullptr; }, pJoiner));
    HireCommander(pHost, 0);
    HireCommander(pJoiner, 1);

    // Not everyone ready: nothing is sent.
    pHost->StartGame();
    EXPECT_FALSE(pHost->IsStartAccepted());
    ASSERT_NE(pHost->GetDialog(), nullptr);
    // The wait further down looks for a dialog on each side, so this one has to be gone first or
    // it would be taken for the later one.
    pHost->CloseDialog();

    SetReady(pJoiner, 1);
    SetReady(pHost, 0);
    // Each side must have seen the other as ready. Without this wait StartGame could be refused
    // just as it was above.
    ASSERT_TRUE(Pump([&] { return PlayerOfSlot(pHost, 1)->m_bReady == 1 && PlayerOfSlot(pJoiner, 0)->m_bReady; },
                     pJoiner));
    pHost->StartGame();
    EXPECT_TRUE(pHost->IsStartAccepted());
    EXPECT_FALSE(pHost->IsEnumerationAllowed());
    // The battlefield "field" does not load: the complete start keeps both sides in the lobby.
    ASSERT_TRUE(Pump([&] { return pHost->GetDialog() && pJoiner->GetDialog(); }, pJoiner));
    for (Lobby* pLobby : {pHost, pJoiner}) {
        EXPECT_FALSE(pLobby->IsFinished());
        // The failed load takes back the accepted state, while IsStartComplete stays true: the
        // exchange itself did finish.
        EXPECT_FALSE(pLobby->IsStartAccepted());
        EXPECT_TRUE(pLobby->IsStartComplete());
    }
    // Each side holds the other's two generals under the sender's slot.
    EXPECT_EQ(pHost->m_ReceivedArmies[1].size(), 2u);
    EXPECT_EQ(pJoiner->m_ReceivedArmies[0].size(), 2u);

    // Neither writing the person file nor filling the setup may draw a random number, since a draw
    // made on one machine only would set their random streams apart. The count is compared after
    // both steps.
    const int nDraws = MATH_GetRandomDrawCount();
    ASSERT_TRUE(pHost->WriteBattlePersonFile("data\\cmn\\host.per"));
    ASSERT_TRUE(pJoiner->WriteBattlePersonFile("data\\cmn\\joiner.per"));
    const std::vector<uint8_t> hostFile = FileBytes("data/cmn/host.per");
    // Two files that could not be read would compare as equal, so the content is checked first.
    EXPECT_GT(hostFile.size(), 8u);
    EXPECT_EQ(hostFile, FileBytes("data/cmn/joiner.per"));

    CBattlefield field;
    field.SetTerrainId(1);
    // With terrain 1 the battlefield's own direction 3 is the attack direction. Side 1 then
    // deploys on 3 and faces 315 degrees, and side 0 on the opposite 7 and faces 135, as the end
    // of each side's text shows.
    field.GetBattlefieldInfo().m_nDefaultDeployDirection = 3;
    CEngagementData hostSetup, joinerSetup;
    pHost->FillBattleSetup(hostSetup, field, "field");
    pJoiner->FillBattleSetup(joinerSetup, field, "field");
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
    EXPECT_EQ(Lobby::DescribeHandOver(hostSetup),
              "lobby hand-over players=2 battlefield=field side0=12/0/0/0/7/135 side1=12/1/1/50000/3/315");
    // Each side combines its own army with the one it received, and both have to arrive at the
    // same description.
    EXPECT_EQ(Lobby::DescribeHandOver(joinerSetup), Lobby::DescribeHandOver(hostSetup));
    EXPECT_EQ(hostSetup.m_nPersonListFileID, 3732);
    EXPECT_EQ(hostSetup.m_nEngagementKind, CEngagementData::KIND_MULTIPLAYER);
    EXPECT_EQ(hostSetup.m_nNationFlagIDs[0], 0);
    EXPECT_EQ(hostSetup.m_nNationFlagIDs[1], 1);
    EXPECT_EQ(hostSetup.m_SidePlayers.GetAt(1)->m_nControllerKind, CPlayer::CONTROLLER_HUMAN);
    EXPECT_EQ(hostSetup.m_SidePlayers.GetAt(0)->GetRelation(1), CPlayer::RELATION_ENEMY);
    EXPECT_EQ(hostSetup.m_Players.m_ConnectedPlayers.GetCount(), 2);
}

TEST_F(LobbyTest, APlayerLeavingDuringTheStartEndsTheLobby)
{
    Lobby* pHost = StartHost();
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    Lobby* pJoiner = StartJoiner();
    ASSERT_TRUE(Pump([&] { return Joined(pJoiner) && PlayerOfSlot(pHost, 1) != nullptr; }, pJoiner));
    // Only the host has an army here. StartGame is still accepted, because what counts at that
    // point is that both players are ready.
    HireCommander(pHost, 0);
    SetReady(pJoiner, 1);
    SetReady(pHost, 0);
    ASSERT_TRUE(Pump([&] { return PlayerOfSlot(pHost, 1)->m_bReady == 1; }, pJoiner));
    pHost->StartGame();
    ASSERT_TRUE(pHost->IsStartAccepted());
    m_SecondManager.Close();
    // The joiner's lobby is not passed, so it takes no further part and the host has to notice the
    // closed session by itself.
    ASSERT_TRUE(Pump([&] { return pHost->IsFinished(); }));
    EXPECT_EQ(pHost->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
    // The line from Bob's joining is the only one; leaving during the start adds none.
    EXPECT_EQ(pHost->GetChatWindowText(), u"Bob \n");
}

TEST_F(LobbyTest, WhenTheHostLeavesTheJoinerBecomesHostAndSeesTheStartButton)
{
    Lobby* pHost = StartHost();
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    Lobby* pJoiner = StartJoiner();
    ASSERT_TRUE(Pump([&] { return Joined(pJoiner); }, pJoiner));
    // The same sprite is looked at before and after the change of host: the button already exists
    // on the joiner's side and is only hidden.
    const CDDSprite* pStart = pJoiner->GetScene()->GetSprite(Lobby::START_BUTTON);
    ASSERT_NE(pStart, nullptr);
    EXPECT_TRUE(pStart->IsHidden());
    EXPECT_FALSE(pHost->GetScene()->GetSprite(Lobby::START_BUTTON)->IsHidden());
    // Closes the host's session but leaves its lobby object in place, so the joiner sees the host
    // vanish from the network.
    g_pDPlayManager->Close();
    ASSERT_TRUE(Pump([&] { return pJoiner->IsHost(); }, pJoiner));
    EXPECT_FALSE(pStart->IsHidden());
    EXPECT_EQ(PlayerOfSlot(pJoiner, 0), nullptr);
}

TEST_F(LobbyTest, EnteredAgainAfterABattleTheLobbyTakesTheBlocksPlayersAllNotReady)
{
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    // This id is how the lobby finds itself among the block's players: 7 is the record in slot 1.
    g_pDPlayManager->SetLocalPlayerID(7);
    auto pBlock = JoinBlock(u"Bob");
    // Tells the lobby that a session already stands, so it must not join again. No host is running
    // in this test, and the join is still not reported as failed.
    pBlock->m_bSessionEstablished = true;
    for (int nSlot : {0, 1}) {
        auto pPlayer = std::make_shared<CMultiPlayerInfo>();
        pPlayer->m_nPlayerId = nSlot == 1 ? 7 : 3;
        pPlayer->m_nSlot = nSlot;
        pPlayer->m_nColour = 4 + nSlot;
        pPlayer->m_nTeam = nSlot;
        pPlayer->m_bReady = 1;
        pBlock->m_ConnectedPlayers.InsertSorted(pPlayer);
    }
    pBlock->m_ClosedSlots.push_back(1);
    ASSERT_EQ(GAME_InitMode(MODE_MULTI_SETUP, std::make_unique<CModeTransition>(std::move(pBlock))), S_OK);
    auto* pLobby = dynamic_cast<Lobby*>(GAME_GetCurrentMode());
    ASSERT_NE(pLobby, nullptr);
    EXPECT_FALSE(pLobby->HasJoinFailed());
    EXPECT_EQ(pLobby->GetLocalSlot(), 1);
    EXPECT_EQ(pLobby->m_ConnectedPlayers.GetCount(), 2);
    for (const auto& pPlayer : pLobby->m_ConnectedPlayers) EXPECT_EQ(pPlayer->m_bReady, 0);
    // The used colours are rebuilt from the two records, here 4 and 5; the block does not supply
    // them.
    EXPECT_EQ(pLobby->m_UsedColours.size(), 2u);
    EXPECT_EQ(pLobby->m_ClosedSlots.size(), 1u);
    // The players have been taken out of the block, so the lobby's own list is the one place that
    // holds them.
    EXPECT_TRUE(pLobby->GetSessionInfo().m_ConnectedPlayers.empty());
    EXPECT_FALSE(g_pDPlayManager->GetSession()->IsHost());
}

TEST_F(LobbyTest, AFailedHostShowsItsErrorAtTheFirstMessageAndGoesToTheMainMenu)
{
    auto pBlock = std::make_unique<CMultiPlayerInfoList>();
    pBlock->m_bIsHost = true;
    // Too large for a 16-bit port number, which ends at 65535, so hosting fails during Init.
    pBlock->m_strPort = u"99999";
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    ASSERT_EQ(GAME_InitMode(MODE_MULTI_SETUP, std::make_unique<CModeTransition>(std::move(pBlock))), S_OK);
    auto* pLobby = dynamic_cast<Lobby*>(GAME_GetCurrentMode());
    ASSERT_TRUE(pLobby->HasHostFailed());
    EXPECT_EQ(pLobby->SpecificAction(), S_OK);
    EXPECT_EQ(pLobby->GetDialog(), nullptr);
    // An ordinary frame does not show the error; it takes a window message, here a mouse move, to
    // open the dialog. Closing the dialog then ends the lobby.
    GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(5, 5));
    ASSERT_NE(pLobby->GetDialog(), nullptr);
    pLobby->CloseDialog();
    ASSERT_TRUE(pLobby->IsFinished());
    EXPECT_EQ(pLobby->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
}

TEST_F(LobbyTest, TheBackButtonLeadsTheHostToCreateGameWithItsNameAndTheJoinerToConnect)
{
    Lobby* pHost = StartHost(u"Ann");
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    Lobby* pJoiner = StartJoiner();
    ASSERT_TRUE(Pump([&] { return Joined(pJoiner); }, pJoiner));
    // The joiner leaves first. If the host went before it, the joiner could become host itself and
    // its way back would no longer be a joiner's.
    pJoiner->LeaveLobby();
    ASSERT_TRUE(pJoiner->IsFinished());
    EXPECT_EQ(pJoiner->GetTransition()->GetNextMode(), MODE_MULTI_CONNECT);
    pHost->LeaveLobby();
    ASSERT_TRUE(pHost->IsFinished());
    EXPECT_EQ(pHost->GetTransition()->GetNextMode(), MODE_MULTI_CREATE_GAME);
    // The player name travels in the transition's payload, so the next screen can offer it again.
    const auto* pRequest = dynamic_cast<CHostGameRequest*>(pHost->GetTransition()->GetPayload());
    ASSERT_NE(pRequest, nullptr);
    EXPECT_EQ(pRequest->m_strPlayerName, u"Ann");
}

TEST(LobbyHandOver, SidesDeployOnTheAttackDirectionAndItsOppositeFacingEachOther)
{
    // Side 1 deploys on the attack direction and side 0 four steps further round the eight. Side 0
    // faces 45 x d degrees and side 1 the opposite: d = 3 gives directions 7 and 3, facings 135
    // and 315. Values outside 0 to 7 are treated as 4.
    const struct {
        int d;
        int dir0, dir1, facing0, facing1;
    } cases[] = {
        {0, 4, 0, 0, 180}, {2, 6, 2, 90, 270}, {4, 0, 4, 180, 0}, {6, 2, 6, 270, 90},
        {1, 5, 1, 45, 225}, {3, 7, 3, 135, 315}, {5, 1, 5, 225, 45}, {7, 3, 7, 315, 135},
        {-1, 0, 4, 180, 0}, {8, 0, 4, 180, 0},
    };
    for (const auto& c : cases) {
        const SLobbySideSetup setup = Lobby::GetSideSetup(c.d);
        EXPECT_EQ(setup.m_nDirection[0], c.dir0) << c.d;
        EXPECT_EQ(setup.m_nDirection[1], c.dir1) << c.d;
        EXPECT_EQ(setup.m_nFacing[0], c.facing0) << c.d;
        EXPECT_EQ(setup.m_nFacing[1], c.facing1) << c.d;
    }
}

TEST(LobbyHandOver, AttackDirectionIsTheCastlesOwnElseSouth)
{
    // Terrain 1 uses the battlefield's own direction, or 4 if that is -1. Other terrain gives 4
    // even with a direction set and whatever the name suggests. The nagashino battlefield comes
    // before both rules and gives 0, even where terrain 1 has a direction of 6.
    const struct {
        int nTerrainId;
        int nCastleDirection;
        const char* pszName;
        int d;
    } cases[] = {
        {1, 3, "hill", 3},
        {1, -1, "hill", 4},
        {5, 2, "bttl_castle_gate", 4},
        {5, 2, "meadow", 4},
        {1, 6, "bttl_data_TerrainData_VRS_nagashino", 0},
        {5, -1, "bttl_data_TerrainData_VRS_nagashino", 0},
    };
    for (const auto& c : cases) {
        CBattlefield field;
        field.SetTerrainId(c.nTerrainId);
        field.GetBattlefieldInfo().m_nDefaultDeployDirection = c.nCastleDirection;
        EXPECT_EQ(Lobby::GetAttackDirection(field, c.pszName), c.d) << c.pszName << " " << c.nTerrainId;
    }
}

namespace {

// The test font with the quote and the colon of the chat's lines.
std::vector<STestGlyph> ChatGlyphs()
{
    std::vector<STestGlyph> glyphs = TestGlyphs();
    glyphs.push_back({u'"', 3, 12});
    glyphs.push_back({u':', 2, 12});
    return glyphs;
}

// Adds a real font to the lobby fixture, because the chat measures its text. The paths are set in
// SetUp, before a test opens its lobby.
class LobbyChatTest : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        ASSERT_TRUE(WriteTestFont(m_folder, ChatGlyphs()));
        g_FontManager.GetPicturePaths().Set(0, (m_folder / "font.bmp").c_str());
        g_FontManager.GetLookupPaths().Set(0, (m_folder / "font.luf").c_str());
    }
    // Characters go through the window procedure to the shell's current mode, so it is always the
    // host that types; a carriage return sends the line.
    static void Type(const std::u16string& text)
    {
        for (char16_t ch : text) GAME_WindowProc(nullptr, MSG_CHAR, ch, 0);
    }
    static std::vector<uint8_t> ChatOf(const std::u16string& line) { return Lobby::MakeChatMessage(line); }
};

} // namespace

TEST(LobbyChatRules, ACharacterIsTypedOnlyWhileTheLastLineOfTheCheckFitsTheWindow)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteTestFont(folder, ChatGlyphs()));
    CGameFont font;
    ASSERT_EQ(font.Load(0, (folder / "font.bmp").c_str(), (folder / "font.luf").c_str()), S_OK);
    // The check's last line is '"' (3) + the entry + the character + '"' (3).
    const struct {
        std::u16string entry;
        char16_t ch;
        bool bFits;
    } cases[] = {
        {std::u16string(29, u'W'), u'W', true},
        {std::u16string(30, u'W'), u'W', false},
        {std::u16string(30, u'W'), u' ', true},
        // A space where the line is one space short of the edge: the line breaks there, and the next word
        // starts the next line.
        {std::u16string(29, u'W') + u"BC", u' ', true},
        {std::u16string(29, u'W') + u"BC ", u'a', true},
        {u"ab " + std::u16string(28, u'W'), u'W', true},
        {std::u16string(120, u'a') , u'a', false},
        {std::u16string(40, u'W') , u'a', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lobby::ChatCharFits(font, u"A", c.entry, c.ch), c.bFits) << c.entry.size() << " " << int(c.ch);
}

TEST_F(LobbyChatTest, TypedLinesGoToBothWindowsAndReceivedLinesAreNeverFormats)
{
    Lobby* pHost = StartHost();
    ASSERT_TRUE(Pump([&] { return pHost->GetLocalSlot() == 0; }));
    JoinBarePeer();
    // The chat line about Eve may appear after her record does, so the wait covers both.
    ASSERT_TRUE(Pump([&] { return PlayerOfSlot(pHost, 1) != nullptr && !pHost->GetChatWindowText().empty(); }));
    const std::u16string joined = pHost->GetChatWindowText();
    EXPECT_EQ(joined, u"Eve \n");
    Type(u"ab r");
    // The letter r must land in the entry as text and not switch the screenshots on.
    EXPECT_FALSE(pHost->AreScreenshotsOn());
    EXPECT_EQ(pHost->GetChatEntry(), u"ab r");
    Type(u"\r");
    EXPECT_EQ(pHost->GetChatEntry(), u"");
    EXPECT_EQ(pHost->GetChatWindowText(), joined + u"Ann:\n\"ab r\"\n");
    ASSERT_TRUE(Pump([&] { return PeerGot(ChatOf(u"ab r")); }));
    // The entry is already empty here. The count of chat messages at the peer below stays at one
    // because this Enter sends nothing.
    Type(u"\r");
    // The text looks like format directives. It has to come out unchanged between the quotes,
    // which shows that a received line is treated as plain data.
    SendFromPeer(ChatOf(u"%ls%n"));
    ASSERT_TRUE(Pump([&] { return PeerGot({NETMSG_ACK, NETMSG_CHAT}); }));
    EXPECT_EQ(pHost->GetChatWindowText(), joined + u"Ann:\n\"ab r\"\nEve:\n\"%ls%n\"\n");
    EXPECT_EQ(PeerCount(NETMSG_CHAT), 1u) << "Enter on an empty line sends nothing";

    for (int i = 0; i < 3; ++i) {
        // Three turns add "abab ", five characters, so 120 turns fill the entry to exactly 200.
        // The spaces give the lines places to break, and the limit of 400 turns ends the loop if
        // characters are refused.
        for (int n = 0; n < 400 && pHost->GetChatEntry().size() < 200; ++n) Type(n % 3 == 2 ? u" " : u"ab");
        ASSERT_EQ(pHost->GetChatEntry().size(), 200u);
        Type(u"a");
        EXPECT_EQ(pHost->GetChatEntry().size(), 200u) << "the 201st character";
        Type(u"\r");
    }
    // The window starts directly with Ann's newest line; the earlier lines, Eve's among them, have
    // been dropped.
    EXPECT_EQ(pHost->GetChatWindowText().find(u"Ann:"), 0u);
    EXPECT_EQ(pHost->GetChatWindowText().find(u"Eve"), std::u16string::npos)
        << "a window that would be higher than 196 pixels shows the newest line alone";
}

TEST_F(LobbyTest, EachColourSwatchIsThePurplePictureRecolouredByItsNamedConversion)
{
    // The two conversions write the colour names in different letter case, and both are expected
    // to be found.
    CColorConversion toBlue;
    toBlue.Set("Purple", "blue", {0x00800080}, {0x000000FF});
    CColorConversion toPaleBlue;
    toPaleBlue.Set("purple", "PALE_BLUE", {0x00800080}, {0x00A0C0FF});
    CColorConversionDB conversions;
    conversions.Add(toBlue);
    conversions.Add(toPaleBlue);
    CFile file;
    // The file must exist before StartHost, since the swatches are recoloured while the lobby is
    // set up.
    ASSERT_TRUE(file.Open("data/cmn/cmn_data_PurpleToAll18.cdb", "wb"));
    ASSERT_TRUE(conversions.Write(file));
    ASSERT_TRUE(file.Close());
    Lobby* pLobby = StartHost();
    ASSERT_NE(pLobby, nullptr);
    const auto swatch = [&](int c) {
        const CDDImageSet* pSet = pLobby->GetScene()->GetImageSet(Lobby::IMAGES_FIRST_COLOUR + c);
        // The fallback for a swatch without a picture equals none of the expected colours, so it
        // cannot pass for a result.
        return pSet && pSet->GetImage() ? pSet->GetImage()->GetPixelColour(3, 3) : 0xFFFFFFFFu;
    };
    EXPECT_EQ(swatch(4), 0x000000FFu);
    EXPECT_EQ(swatch(17), 0x00A0C0FFu);
    EXPECT_EQ(swatch(0), 0x00800080u) << "without its conversion a swatch stays purple";
    // False means that nothing was recoloured: colour 0 has no conversion in the file. An index
    // outside 0 to 17 gives the same answer.
    EXPECT_FALSE(pLobby->RecolourImageSet(0));
    EXPECT_TRUE(pLobby->RecolourImageSet(4));
    for (int c : {-1, 18, 1000}) EXPECT_FALSE(pLobby->RecolourImageSet(c)) << c;
}
