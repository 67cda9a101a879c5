// datatool netbattle: one machine of a battle between two players, on the real clock: the session (hosted or
// joined), the lobby's hand-over from fixed rows (the host clan 12, the joiner clan 9, each the first army of its
// clan in the master list's first campaign, written as the battle's persons file), the deployment headless (the
// slots filled automatically, the exchange with the other machine), the battle in lockstep for FRAMES frames,
// then answering until the other machine's checksums of every frame are here (30 s at most). One line; with the
// word "lost" and status 1 when the other machine's link went without its departure. "leave K": this machine's
// player leaves by the menu before frame K (the departure runs on both machines, then this one ends).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArgParse.h"
#include "BattleRun.h"
#include "Commands.h"
#include "DemoSides.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DDModeMission.h"
#include "MainCode/Shell/EnumeratedHost.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameVersion.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/NetworkMode.h"
#include "MainCode/Units/OrderInformation.h"
#include "MainCode/Units/OrderInformationList.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "battlescenario/BattleScenario.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

const char* const NETBATTLE_USAGE =
    "usage: datatool netbattle GAMEFOLDER host PORT MAP SEED FRAMES [orders FILE] [record NAME] [trace FILE] "
    "[perturb K] [leave K] | GAMEFOLDER join ADDRESS:PORT FRAMES [...]";
// How long a machine waits for the other (to answer a search, to join, for its last checksums): a limit for
// a machine that has gone, long enough for a sanitizer build on a loaded machine; a live peer ends it early.
constexpr int NETBATTLE_WAIT_SECONDS = 120;
// Both arrays are indexed by side: 0 is the host and 1 the joiner, on both machines.
constexpr int NETBATTLE_CLANS[2] = {12, 9};
constexpr int NETBATTLE_COLOURS[2] = {0, 1};
constexpr int NETBATTLE_MAX_GENERALS = 12;
constexpr int NETBATTLE_KIND_WORD = 9;

// The defaults mean "not given": a null pointer for the named options and -1 for the frame
// options. NetBattleParse relies on them to notice an option given twice, and NetBattleRun to skip
// what was not asked for.
struct SNetBattleArgs {
    const char* pszFolder = nullptr;
    bool bHost = false;
    uint16_t nPort = 0;
    std::string address;
    bool bCastle = false;
    long nSeed = 0;
    long nFrames = 0;
    const char* pszOrders = nullptr;
    const char* pszRecord = nullptr;
    const char* pszTrace = nullptr;
    long nPerturb = -1;
    long nLeave = -1;
};

// The seconds clock is set as a plain function without arguments, so the seed reaches it through
// this variable. NetBattleRun fills it before it installs the function.
uint32_t s_nNetBattleSeed = 0;
uint32_t NetBattleSeed()
{
    return s_nNetBattleSeed;
}

// Each char becomes one UTF-16 unit without any decoding, which is right for ASCII text such as an
// address and a port number.
std::u16string NetBattleWide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Fills args from the command line and returns false once a message has been printed.
// DATATOOL_Fail returns an exit status, and the "== 0" turns its failing value into that false.
bool NetBattleParse(int argc, char** argv, SNetBattleArgs& args)
{
    // The shortest valid call is the joiner's: folder, "join", address with port, and frames,
    // which makes four.
    if (argc < 4) return DATATOOL_Fail("%d arguments given: 4 or more expected; %s", argc, NETBATTLE_USAGE) == 0;
    args.pszFolder = argv[0];
    int i = 2;
    if (std::strcmp(argv[1], "host") == 0) {
        if (argc < 6) return DATATOOL_Fail("host takes PORT MAP SEED FRAMES; %s", NETBATTLE_USAGE) == 0;
        args.bHost = true;
        long nPort = 0;
        if (!DATATOOL_ArgLong("PORT", argv[2], 1, 65535, nPort) || !DATATOOL_ArgMap(argv[3], args.bCastle) ||
            !DATATOOL_ArgLong("SEED", argv[4], 1, 2147483647L, args.nSeed) ||
            !DATATOOL_ArgLong("FRAMES", argv[5], 1, 1000000, args.nFrames))
            return false;
        args.nPort = static_cast<uint16_t>(nPort);
        // Options begin after the fixed arguments: at index 6 for a host and at index 4 for a
        // joiner.
        i = 6;
    } else if (std::strcmp(argv[1], "join") == 0) {
        args.address = argv[2];
        // A joiner names neither map nor seed, so nSeed stays 0 and the battlefield's name is
        // taken from the host's description later.
        if (!DATATOOL_ArgLong("FRAMES", argv[3], 1, 1000000, args.nFrames)) return false;
        i = 4;
    } else {
        return DATATOOL_Fail("'%s' is neither host nor join; %s", argv[1], NETBATTLE_USAGE) == 0;
    }
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        // The option's name picks the field its value is stored in; for an unknown name both this
        // pointer and the next one stay null and the loop refuses the option.
        const char** ppszValue = option == "orders" ? &args.pszOrders
                                 : option == "record" ? &args.pszRecord
                                 : option == "trace"  ? &args.pszTrace
                                                      : nullptr;
        long* pnFrame = option == "perturb" ? &args.nPerturb : option == "leave" ? &args.nLeave : nullptr;
        // A frame option is taken only while its field is still negative. With "leave 5 leave 6"
        // the second one finds 5 there, falls through to the test below, has no text field either,
        // and is refused.
        if (pnFrame && *pnFrame < 0 && i + 1 < argc) {
            if (!DATATOOL_ArgLong("K", argv[++i], 1, 1000000, *pnFrame)) return false;
            continue;
        }
        // The three causes share one message: no field for the name, a field already filled, or no
        // argument left for the value.
        if (!ppszValue || *ppszValue || i + 1 >= argc)
            return DATATOOL_Fail("option '%s' is unknown, given twice or lacks its value; %s", option.c_str(),
                                 NETBATTLE_USAGE) == 0;
        *ppszValue = argv[++i];
    }
    return true;
}

// Until the other player is in the session: hosts searched for answer as the lobby does, one player joins.
class CNetBattleWaiter : public CNetworkMode {
public:
    int GetModeID() const override { return GAME_MODE_MULTI_SETUP; }
    // The session is closed to further players as soon as one opponent is known, since the battle
    // has just two sides.
    bool CanAcceptPlayer() override { return m_nOtherId == 0; }
    HRESULT HandleNetMessage(void*, uint32_t dwMessageId, void* pMessage) override
    {
        if (dwMessageId == NET_MSGID_CREATE_PLAYER && pMessage && g_pDPlayManager) {
            const uint32_t nId = static_cast<const NetMsgCreatePlayer*>(pMessage)->m_nPlayerId;
            NetPlayerInfo info;
            // A player's creation may be announced for this machine's own player too, so the local
            // flag is tested and only a remote player's id is kept.
            if (g_pDPlayManager->GetPeerInfo(nId, info) >= 0 && (info.m_dwPlayerFlags & NET_PLAYER_LOCAL) == 0)
                m_nOtherId = nId;
        }
        return S_OK;
    }
    // Zero means that nobody has come yet. The handler writes it while NetBattleConnect polls it,
    // and being atomic it can be read without a lock even if messages arrive on another thread.
    std::atomic<uint32_t> m_nOtherId{0};
};

// Waits up to the tool's limit for the condition, a few milliseconds at a time.
template <typename F>
bool NetBattleWaitFor(F&& fnDone, int nSeconds = NETBATTLE_WAIT_SECONDS)
{
    // A steady clock keeps the limit right when the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // sleep. It may also do work: the deployment and the final checksum exchange are driven from
    // inside their conditions, once per pass.
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Hosts or joins; the battlefield's name comes from the host's game description. Empty, or why not.
std::string NetBattleConnect(const SNetBattleArgs& args, CNetBattleWaiter& waiter, std::string& battlefield)
{
    if (FAILED(GAME_InitDirectPlay())) return "the network session cannot start";
    // The waiter is registered before the session is hosted or joined, so that the message
    // announcing the other player finds its handler.
    GAME_SetNetworkMode(&waiter);
    if (args.bHost) {
        CMultiplayerGameInfo game;
        game.m_strVersionText = GAME_VERSION_TEXT;
        game.m_strBattlefieldName = battlefield.c_str();
        // The description's size is asked first and the buffer made to fit; the joiner reads the
        // battlefield's name out of this description.
        std::vector<uint8_t> description(static_cast<size_t>(game.GetWriteSize()));
        game.WriteToBuffer(description.data(), static_cast<int>(description.size()));
        if (FAILED(g_pDPlayManager->HostSession(GAME_APPLICATION_GUID, u"netbattle", u"host", CDPlayManager::MAX_PLAYERS,
                                                {}, description, args.nPort, true)))
            return "port " + std::to_string(args.nPort) + " is in use";
        g_pDPlayManager->SetHost(true);
        // A script starts the joiner, or a second host, once the port is taken.
        std::printf("netbattle hosting port %u\n", unsigned(args.nPort));
        // Output to a pipe is buffered, so without the flush a waiting script would not see the
        // line until much later.
        std::fflush(stdout);
    } else {
        // The split is at the last colon, so an address that itself contains colons keeps them and
        // only the final part is read as the port.
        const size_t nColon = args.address.rfind(':');
        uint16_t nPort = 0;
        CNetAddress address;
        if (nColon == std::string::npos || !CDPlayManager::PortFromText(NetBattleWide(args.address.substr(nColon + 1)), nPort) ||
            !CDPlayManager::AddressFromText(NetBattleWide(args.address.substr(0, nColon)), nPort, address))
            return "'" + args.address + "' is not ADDRESS:PORT";
        const std::u16string host = NetBattleWide(args.address.substr(0, nColon));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(NETBATTLE_WAIT_SECONDS);
        bool bJoined = false;
        // The joiner may be started before the host, so search and join are repeated until the
        // time limit. One round waits at most 2 seconds for an answer, reads the battlefield's
        // name from it and then tries to join; a failed join simply leads to the next round.
        while (!bJoined && std::chrono::steady_clock::now() < end) {
            waiter.EnumHosts(GAME_APPLICATION_GUID, host.c_str(), nPort);
            NetBattleWaitFor(
                [&] {
                    // The host list is read under its lock, here and below, because answers to the
                    // search may be added to it meanwhile.
                    auto lock = waiter.LockHostList();
                    return !waiter.GetHostList().empty();
                },
                2);
            g_pDPlayManager->CancelEnumHosts();
            {
                auto lock = waiter.LockHostList();
                for (const auto& pHost : waiter.GetHostList())
                    if (pHost->m_pGameInfo) battlefield = pHost->m_pGameInfo->m_strBattlefieldName.GetBuffer();
            }
            // Without a name there is no battlefield to load, so joining is not tried until a host
            // has answered with its description.
            if (battlefield.empty()) continue;
            bJoined = SUCCEEDED(g_pDPlayManager->JoinSession(GAME_APPLICATION_GUID, address, u"join",
                                                             CDPlayManager::JOIN_TIMEOUT_MS, {}));
        }
        if (!bJoined) return "no opponent in " + std::to_string(NETBATTLE_WAIT_SECONDS) + " s";
    }
    // Being in the session is not enough: both machines go on only when the waiter has the other
    // player's id, which the hand-over records need.
    if (!NetBattleWaitFor([&] { return waiter.m_nOtherId != 0; }))
        return "no opponent in " + std::to_string(NETBATTLE_WAIT_SECONDS) + " s";
    return {};
}

// The battle's persons file as the lobby writes it: each clan's first army of the master list's first campaign,
// its leader the commander and at most eleven of its persons his followers. The commanders' ids go to anLords.
std::string NetBattleWritePersons(int anLords[2])
{
    const std::string path = std::string(GAME_GetDataPrefix()) + CDDModeMission::MASTER_LIST_PATH;
    // Only campaign 0 is asked for, so the rest of the master list need not be kept.
    const std::set<int> wanted = {0};
    CCampaignDataList list;
    if (!list.ReadFile(path.c_str(), &wanted) || !list.FindByID(0)) return "the master list's first campaign does not read";
    std::unique_ptr<CCampaignData> pCampaign(list.FindByID(0));
    // pCampaign owns the campaign from here on. It is taken out of the list without being deleted,
    // as otherwise two owners would free it.
    list.Remove(0, false);
    CCampaignData& campaign = *pCampaign;
    CPersonList all;
    for (int s = 0; s < 2; ++s) {
        const CWorldArmy* pFound = nullptr;
        // An army counts only if it belongs to the clan, has a leader and has persons; the first
        // such army in list order is used, so both machines pick the same one from the same master
        // list.
        for (const CWorldArmy* pArmy : campaign.m_ArmyList)
            if (pArmy && pArmy->GetNationID() == NETBATTLE_CLANS[s] && pArmy->m_nLeaderId != -1 && !pArmy->m_Persons.empty()) {
                pFound = pArmy;
                break;
            }
        if (!pFound) return "clan " + std::to_string(NETBATTLE_CLANS[s]) + " has no army in the first campaign";
        anLords[s] = pFound->m_nLeaderId;
        int nTaken = 0;
        // A person already taken is passed over and does not use up one of the twelve places.
        for (CPerson* pPerson : pFound->m_Persons)
            if (pPerson && nTaken < NETBATTLE_MAX_GENERALS && !all.Contains(pPerson)) {
                all.Add(pPerson);
                ++nTaken;
            }
    }
    // Copies through the record, every general but the commanders under his commander.
    CFile out;
    // The persons are written to memory and read back, which gives separate objects. The lord ids
    // set below then change the copies and leave the campaign's own persons as they were.
    out.OpenMemoryWrite();
    CPersonList copies;
    if (!all.Write(out, false)) return "the persons do not write";
    CFile in;
    in.OpenMemory(out.GetMemory().data(), out.GetMemory().size());
    if (!copies.Read(in, false)) return "the persons do not read back";
    // These persons still belong to the campaign, so the list is emptied without deleting them;
    // the copies, owned here, are deleted after the writing.
    all.Clear(false);
    for (CPerson* pPerson : copies) {
        const bool bFirst = pPerson->m_nId == anLords[0] || pPerson->m_nId == anLords[1];
        if (bFirst) {
            // The two commanders serve nobody, which -1 expresses.
            pPerson->m_nLordId = -1;
            continue;
        }
        // A follower's side is found by looking for his id in each commander's army. With
        // commanders 40 and 70, a person found in the army led by 70 gets side 1 and lord 70; one
        // found in neither stays with side 0.
        int nSide = 0;
        for (int s = 0; s < 2; ++s) {
            const CWorldArmy* pArmy = campaign.m_ArmyList.FindByLeader(anLords[s]);
            if (pArmy && pArmy->m_Persons.FindById(pPerson->m_nId)) nSide = s;
        }
        pPerson->m_nLordId = anLords[nSide];
    }
    const std::string file = FILE_MapFileName(CDDModeMultiSetup::BATTLE_PERSONS_FILE);
    PLAT_CreateFoldersFor(file.c_str());
    // The file is written atomically, so a failed write does not leave a partial persons file in
    // its place.
    const bool bWritten = FILE_WriteAtomically(file.c_str(), [&copies](CFile& f) { return copies.Write(f, false); });
    copies.Clear(true);
    return bWritten ? std::string() : "the battle's persons file cannot be written";
}

// The lobby's hand-over: side 0 the host's, side 1 the joiner's.
std::unique_ptr<CEngagementData> NetBattleEngagement(bool bHost, uint32_t nHostId, uint32_t nJoinerId,
                                                    const std::string& battlefield, const int anLords[2],
                                                    std::string& reason)
{
    auto pField = std::make_unique<CBattlefield>();
    // The name is checked before Init uses it to load anything; for a joiner it came over the
    // network.
    if (!CBattlefield::IsValidName(battlefield.c_str()) || !pField->Init(battlefield.c_str())) {
        reason = "battlefield '" + battlefield + "' does not load";
        return nullptr;
    }
    auto pEngagement = std::make_unique<CEngagementData>();
    CEngagementData& e = *pEngagement;
    e.m_nNumArmies = 2;
    e.m_nPersonListFileID = CDDModeMultiSetup::BATTLE_PERSONS_FILE_ID;
    e.m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
    e.m_strBattlefieldName = battlefield.c_str();
    e.m_nTerrainID = pField->GetTerrainId();
    e.m_nWeather = pField->GetWeather();
    e.m_Players.m_bIsHost = bHost;
    e.m_Players.m_strPlayerName = bHost ? u"host" : u"join";
    // Directions and facings follow from the battlefield and its name alone, so the two machines
    // arrive at the same sides without exchanging them.
    const SLobbySideSetup sides = CDDModeMultiSetup::GetSideSetup(CDDModeMultiSetup::GetAttackDirection(*pField, battlefield));
    for (int s = 0; s < 2; ++s) {
        e.m_nDeployDirs[s] = sides.m_nDirection[s];
        e.m_Facings[s].SetAngle(float(sides.m_nFacing[s]));
        e.m_nNationIDs[s] = NETBATTLE_CLANS[s];
        e.m_nNationColors[s] = NETBATTLE_COLOURS[s];
        e.m_eCivilizations[s] = NETBATTLE_KIND_WORD;
        e.m_nLordIDs[s] = anLords[s];
        CPlayer& player = *e.m_SidePlayers.GetAt(s);
        player.m_nSideIndex = s;
        player.m_nPlayerId = s;
        player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
        // Each side is its own ally and the enemy of the other; 1 - s gives 1 for side 0 and 0 for
        // side 1.
        player.SetRelation(s, CPlayer::RELATION_ALLY);
        player.SetRelation(1 - s, CPlayer::RELATION_ENEMY);
        auto pRecord = std::make_shared<CMultiPlayerInfo>();
        // The record ties a session's player id to a side. Side 0 always gets the host's id,
        // whichever machine runs this, so the records agree on both.
        pRecord->m_nPlayerId = static_cast<int32_t>(s == 0 ? nHostId : nJoinerId);
        pRecord->m_nSlot = s;
        pRecord->m_nTeam = s;
        pRecord->m_nBattleSide = s;
        pRecord->m_nClan = NETBATTLE_CLANS[s];
        pRecord->m_pPlayerInfo = std::make_unique<NetPlayerInfo>();
        pRecord->m_pPlayerInfo->m_strName = s == 0 ? u"host" : u"join";
        if (s == 0) pRecord->m_pPlayerInfo->m_dwPlayerFlags = NET_PLAYER_HOST;
        e.m_Players.m_ConnectedPlayers.InsertSorted(pRecord);
    }
    // The engagement takes over the battlefield, so pField is empty afterwards; everything read
    // from it has to be read above this line.
    pEngagement->TakeOwnership(nullptr, std::move(pField));
    return pEngagement;
}

// The deployment headless: slots filled, start pressed, the exchange run to its end.
std::unique_ptr<CDeployedBattleInfo> NetBattleDeploy(std::unique_ptr<CEngagementData> pEngagement, std::string& reason)
{
    // The engagement travels into the mode as the payload of a transition, and the battle's data
    // comes back out the same way at the end.
    CDDModeTctcVRS mode(std::make_unique<CModeTransition>(std::move(pEngagement)));
    if (FAILED(mode.Init())) {
        reason = "the deployment did not start";
        return nullptr;
    }
    // Messages must reach the deployment before the start is pressed, because that begins the
    // exchange with the other machine.
    GAME_SetNetworkMode(&mode);
    mode.AutoFillSlots();
    mode.StartNetworkBattle();
    const bool bDone = NetBattleWaitFor([&] {
        // The condition itself moves the mode on by one step; without this call the wait would
        // watch a deployment that stands still.
        mode.SpecificAction();
        return mode.IsFinished() || mode.IsNetAborted();
    });
    // The mode is a local object, so it is unregistered before any return; messages would
    // otherwise go to an object that no longer exists.
    GAME_SetNetworkMode(nullptr);
    if (!bDone || mode.IsNetAborted() || !mode.GetTransition()) {
        reason = mode.IsNetAborted() ? "the opponent left during the deployment" : "the opponent's army did not come in 30 s";
        return nullptr;
    }
    std::unique_ptr<CDeployedBattleInfo> pInfo = mode.GetTransition()->TakePayload<CDeployedBattleInfo>();
    if (!pInfo) reason = "the deployment handed over no battle";
    return pInfo;
}

// Reads the orders file and returns an empty text, or why it is refused. An order for the other
// side's army refuses the whole file, since each machine gives orders to its own army only.
std::string NetBattleReadOrders(const std::string& path, const char* pszName, int nArmy, COrderInformationList& orders)
{
    CFile file;
    if (!file.Open(path.c_str(), "rb")) return std::string("orders '") + pszName + "' cannot be opened";
    // The recorded failure is cleared first so that the reason in the message below belongs to
    // this file.
    RECORD_ResetFirstFailure();
    if (!orders.Read(file)) return std::string("orders '") + pszName + "' are refused: " + RECORD_GetFirstFailure();
    for (const auto& pInfo : orders)
        if (pInfo->m_nArmySlot != nArmy)
            return "orders '" + std::string(pszName) + "' give army " + std::to_string(pInfo->m_nArmySlot) +
                   " orders: this machine leads army " + std::to_string(nArmy);
    return {};
}

// Runs the whole battle in a fixed order: files and persons, session, hand-over, deployment,
// lockstep, last checksums, result line. What can fail without an opponent is checked before the
// session is opened.
int NetBattleRun(const SNetBattleArgs& args)
{
    std::error_code error;
    // Paths are made absolute before the game folder is entered, so a relative one keeps the
    // meaning it had where the tool was started.
    const std::string ordersPath = args.pszOrders ? std::filesystem::absolute(args.pszOrders, error).string() : "";
    const std::string tracePath = args.pszTrace ? std::filesystem::absolute(args.pszTrace, error).string() : "";
    if (error) return DATATOOL_Fail("a file argument is no path");
    if (const int nFailed = DATATOOL_EnterGameFolder(args.pszFolder)) return nFailed;
    if (args.pszRecord && !CReplayBttlData::IsNameAccepted(args.pszRecord))
        return DATATOOL_Fail("replay name '%s' is refused", args.pszRecord);
    const int nLocal = args.bHost ? 0 : 1;
    COrderInformationList orders;
    std::string reason;
    if (args.pszOrders) reason = NetBattleReadOrders(ordersPath, args.pszOrders, nLocal, orders);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    int anLords[2] = {-1, -1};
    reason = NetBattleWritePersons(anLords);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());

    CNetBattleWaiter waiter;
    std::string battlefield = args.bCastle ? CBattleScenario::CASTLE_NAME : CBattleScenario::FIELD_NAME;
    if (!args.bHost) battlefield.clear();
    // Ends the session on every way out of the method. It is declared after the waiter and before
    // the battle, and locals are destroyed in reverse order: the battle goes first, then the
    // session, and the waiter last, after it can no longer be called.
    struct SSessionEnd {
        ~SSessionEnd()
        {
            GAME_SetNetworkMode(nullptr);
            GAME_FreeDirectPlay();
        }
    } sessionEnd;
    reason = NetBattleConnect(args, waiter, battlefield);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    const uint32_t nLocalId = g_pDPlayManager->GetLocalPlayerID();
    const uint32_t nOtherId = waiter.m_nOtherId;
    // The waiter's work is done; the deployment registers itself as the next receiver.
    GAME_SetNetworkMode(nullptr);
    // From here on the local player is known by side, 0 or 1, and not by the session's id.
    PLAYER_SetLocalPlayerId(nLocal);
    s_nNetBattleSeed = static_cast<uint32_t>(args.nSeed);
    // The fixed seed stands in for the seconds clock during the deployment only; it is put back
    // right after, before any result is looked at.
    CDDModeTctc::SetSecondsClock(NetBattleSeed);
    std::unique_ptr<CEngagementData> pEngagement = NetBattleEngagement(
        args.bHost, args.bHost ? nLocalId : nOtherId, args.bHost ? nOtherId : nLocalId, battlefield, anLords, reason);
    if (!pEngagement) return DATATOOL_Fail("%s", reason.c_str());
    if (args.pszRecord) std::filesystem::create_directories(PLAT_ResolvePath(GAME_GetReplayFolder()), error);
    std::unique_ptr<CDeployedBattleInfo> pInfo = NetBattleDeploy(std::move(pEngagement), reason);
    CDDModeTctc::SetSecondsClock(nullptr);
    if (!pInfo) return DATATOOL_Fail("%s", reason.c_str());
    if (args.pszRecord) {
        std::strncpy(pInfo->m_szReplayName, args.pszRecord, CBattleInfo::REPLAY_NAME_SIZE - 1);
        pInfo->m_bRecordReplay = true;
    }

    std::FILE* pTrace = nullptr;
    if (args.pszTrace && !(pTrace = std::fopen(tracePath.c_str(), "w")))
        return DATATOOL_Fail("trace '%s' cannot be written", args.pszTrace);
    CHeadlessBattle battle;
    // Start takes the battle's data through its base type, so ownership is released from one
    // pointer and handed straight to the next.
    reason = battle.Start(std::unique_ptr<CBattleInfo>(pInfo.release()), static_cast<uint32_t>(args.nSeed), false, nullptr,
                          [](CDDModeBattle3D& mode) {
                              // The real clock paces the lockstep; the session's messages reach the battle.
                              CDDModeBattle3D::SetMillisecondClock(nullptr);
                              GAME_SetNetworkMode(&mode);
                          });
    if (!reason.empty()) {
        if (pTrace) std::fclose(pTrace);
        return DATATOOL_Fail("%s", reason.c_str());
    }
    CDDModeBattle3D& mode = battle.GetMode();
    // The other machine never loaded its battle: the game was aborted before the first frame, and no replay is
    // written.
    if (mode.IsFinished()) {
        if (pTrace) std::fclose(pTrace);
        return DATATOOL_Fail("the opponent did not load the battle: the game is aborted");
    }
    bool bPerturbed = false;
    // The loop may end before the requested frames, when the battle is decided or the mode
    // finishes. A pass is not always a frame: while the lockstep waits for the other machine, the
    // counter stays where it is and the same frame is tried again.
    while (B3D_GetFrameCounter() < args.nFrames && !mode.m_bBattleOver && !mode.IsFinished()) {
        const int nFrame = B3D_GetFrameCounter();
        // Each order goes to the exchange as the battle reaches its start frame.
        COrderInformationList due;
        while (orders.GetFirst() && orders.GetFirst()->m_nStartFrame <= nFrame) due.InsertSorted(orders.PopFront().release());
        mode.RoutePlayerOrders(due);
        // The frame to come is the counter plus one: with K = 100 the draw happens while the
        // counter reads 99. The flag keeps it to one draw even if that frame needs several passes.
        if (args.nPerturb > 0 && !bPerturbed && nFrame + 1 == args.nPerturb) {
            // The number is thrown away; the draw alone matters, as it moves this machine's random
            // stream one step away from the other's.
            MATH_RandInt(0, 1, RAND_STREAM_MAIN);
            bPerturbed = true;
        }
        // The menu's way out: the departure goes to the other machine, and the battle ends here once it ran.
        if (args.nLeave > 0 && nFrame + 1 == args.nLeave && !mode.IsLeaving()) mode.SetNextMode(MODE_MAIN_MENU);
        mode.SpecificAction();
        // No frame ran in this pass. The short sleep gives the processor away while the other
        // machine's turn is awaited, and no trace line is written, so a frame does not appear
        // twice.
        if (B3D_GetFrameCounter() == nFrame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        // Each line as its frame ends: a script may watch the battle go on.
        if (pTrace) {
            std::fprintf(pTrace, "%d %08x %d\n", B3D_GetFrameCounter(), static_cast<unsigned>(mode.GetStateChecksum()),
                         MATH_GetRandomDrawCount());
            std::fflush(pTrace);
        }
    }
    // Buffered text may fail to reach the disk only at the close, so its result is checked too.
    if (pTrace && std::fclose(pTrace) != 0) return DATATOOL_Fail("the trace could not be written");
    // The frames really run, which may be fewer than asked for; the comparison below waits for
    // this number.
    const int nFrames = B3D_GetFrameCounter();
    // The other machine's checksums of every frame, unless it has gone.
    // A machine that left waits for nothing more.
    bool bGoneEarly = false;
    if (!mode.IsLeaving())
        NetBattleWaitFor([&] {
            // The departure read before the messages: those that came before it are handled first.
            const bool bGone = !mode.m_Lockstep.IsActive() || mode.m_abDeparted[0] || mode.m_abDeparted[1];
            mode.MP_ProcessReceivedMessages();
            // Sending goes on inside the wait because the other machine may still need this one's
            // checksums to finish its own comparison.
            mode.m_Lockstep.SendChecksums();
            const bool bDone = mode.m_Lockstep.GetLastComparedFrame() >= nFrames;
            // The value is set anew in each pass, so the last pass decides. It is true only when
            // the other machine is gone with checksums outstanding, the battle was not over and no
            // departure of that player was received.
            bGoneEarly = bGone && !bDone && !mode.m_bBattleOver && !mode.HasDepartureOf(1 - nLocal);
            return bGone || bDone;
        });
    GAME_SetNetworkMode(nullptr);
    const bool bLost = mode.IsPeerLost() || bGoneEarly;
    // The figures are gathered before Finish and printed after it, so a replay that cannot be
    // written gives the failure message in place of the result line.
    const CHeadlessBattle::SOutcome outcome = battle.GetOutcome();
    char szLine[256];
    std::snprintf(szLine, sizeof szLine,
                  "netbattle %s frames %d turns %d orders %d requests %d checked %d desync %d draws %d crc %08x%s",
                  args.bHost ? "host" : "join", nFrames, mode.m_Lockstep.GetMergedApplied(), outcome.nOrders,
                  mode.m_Lockstep.GetRequestsSent(), mode.m_Lockstep.GetFramesCompared(), mode.m_Lockstep.GetFirstDesync(),
                  outcome.nDraws, static_cast<unsigned>(outcome.uCrc), bLost ? " lost" : "");
    if (!battle.Finish()) return DATATOOL_Fail("replay '%s' could not be written", args.pszRecord);
    std::printf("%s\n", szLine);
    // A desync alone does not change the status; it is read from the printed line, where only a
    // lost link leads to 1.
    return bLost ? 1 : 0;
}

} // namespace

// The parser has already printed its reason when it returns false, so only the status is left to
// give.
int DATATOOL_NetBattle(int argc, char** argv)
{
    SNetBattleArgs args;
    if (!NetBattleParse(argc, argv, args)) return 1;
    return NetBattleRun(args);
}
