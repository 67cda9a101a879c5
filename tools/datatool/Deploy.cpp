// datatool deploy: a starting campaign's opening battle through the deployment mode, headless; or where an
// army stands on a field.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"
#include "MainCode/Shell/DDModeMission.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattleState.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "Platform/WindowMessages.h"
#include "battlescenario/HeadlessBattle.h"
#include "DeployAfterBattle.h"
#include "MainCode/BattleSetup/BattleResultInfo.h"

namespace {

// Carries a campaign's opening battle from the briefing through the deployment screen to a
// finished battle description, and prints one line about it. BuildEngagement produces the
// engagement, CDDModeTctcVRS takes it over and yields a CDeployedBattleInfo, and CHeadlessBattle
// fights that on request. Each stage hands its result on as the payload of a mode transition, with
// ownership moving along. DATATOOL_Deploy chooses between this path, the anchor calculation and
// the replay form.
const char* const DEPLOY_USAGE = "usage: datatool deploy GAMEFOLDER CAMPAIGN SEED [auto] [all] [record NAME] [battle FRAMES] "
                          "| anchor W H DIR FACING NOTSIDE1 TERRAIN";

struct SDeployArgs {
    const char* pszFolder = nullptr;
    long nCampaign = 0;
    long nSeed = 0;
    bool bAuto = false;
    bool bAll = false;
    // Null means no recording. The text belongs to argv.
    const char* pszRecord = nullptr;
    // A negative count means that no battle was asked for; the parser also uses it to notice a
    // repeated option.
    long nBattleFrames = -1;
};

// SeedSeconds takes no arguments, so the seed reaches it through this variable.
int s_nSeconds = 0;
int SeedSeconds()
{
    return s_nSeconds;
}

bool DeployParseArgs(int argc, char** argv, SDeployArgs& args)
{
    if (argc < 3) return DATATOOL_Fail("%d arguments given: 3 or more expected; %s", argc, DEPLOY_USAGE) == 0;
    args.pszFolder = argv[0];
    // The seed ends at the largest signed 32-bit value because it is also passed as an int number
    // of seconds.
    if (!DATATOOL_ArgLong("CAMPAIGN", argv[1], 1, 3, args.nCampaign) ||
        !DATATOOL_ArgLong("SEED", argv[2], 1, 2147483647L, args.nSeed))
        return false;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        // Options may come in any order but once each. A second "auto" fails this test, matches no
        // other branch and ends in the error below, as does "record" without a following name.
        if (option == "auto" && !args.bAuto) {
            args.bAuto = true;
        } else if (option == "all" && !args.bAll) {
            args.bAll = true;
        } else if (option == "record" && !args.pszRecord && i + 1 < argc) {
            args.pszRecord = argv[++i];
        } else if (option == "battle" && args.nBattleFrames < 0 && i + 1 < argc) {
            // At least one frame is required, so an accepted value can't be confused with the -1
            // of an absent option.
            if (!DATATOOL_ArgLong("FRAMES", argv[++i], 1, 1000000, args.nBattleFrames)) return false;
        } else {
            return DATATOOL_Fail("option '%s' is unknown, given twice or lacks its value; %s", option.c_str(), DEPLOY_USAGE) == 0;
        }
    }
    return true;
}

std::unique_ptr<CCampaignData> LoadStartingCampaign(int nCampaign)
{
    const std::string path = std::string(GAME_GetDataPrefix()) + CDDModeMission::MASTER_LIST_PATH;
    // The list is asked for campaign 0 alone. The number from the command line is not an id in the
    // file but becomes the start choice set below.
    const std::set<int> wanted = {0};
    CCampaignDataList list;
    if (!list.ReadFile(path.c_str(), &wanted) || !list.FindByID(0)) return nullptr;
    // For a moment both the list and the unique_ptr hold the campaign. It has to leave the list
    // before the list is destroyed at the end of this function, or the caller would receive a dead
    // object.
    std::unique_ptr<CCampaignData> pCampaign(list.FindByID(0));
    list.Remove(0, false);
    pCampaign->m_nStartChoice = nCampaign;
    return pCampaign;
}

// The engagement the briefing builds for the campaign's opening battle, the main stream seeded first.
std::unique_ptr<CEngagementData> BuildEngagement(const SDeployArgs& args, std::string& reason)
{
    auto pStart = std::make_unique<CBriefingStartInfo>();
    pStart->m_pCampaign = LoadStartingCampaign(static_cast<int>(args.nCampaign));
    if (!pStart->m_pCampaign) {
        reason = "the starting campaigns do not read";
        return nullptr;
    }
    // The seconds and the stream are set before the briefing is constructed, because its
    // constructor already does the building: nothing else is called on it before the transition is
    // read.
    s_nSeconds = static_cast<int>(args.nSeed);
    CDDModeDebriefMenuVRS::SetSecondsFunction(SeedSeconds);
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(args.nSeed));
    CDDModeDebriefMenuVRS briefing(std::make_unique<CModeTransition>(std::move(pStart)));
    // Removed straight after construction, so the replacement clock serves this briefing alone.
    CDDModeDebriefMenuVRS::SetSecondsFunction(nullptr);
    std::unique_ptr<CEngagementData> pEngagement =
        briefing.GetTransition() ? briefing.GetTransition()->TakePayload<CEngagementData>() : nullptr;
    if (!pEngagement) reason = "the briefing built no engagement";
    return pEngagement;
}

void CountSide(const CArmyInfo& side, int& nGenerals, int& nDetachments)
{
    nGenerals = nDetachments = 0;
    for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i) {
        // An id of -1 marks an empty slot.
        if (side.m_nGeneralIDs[i] == -1) continue;
        ++nGenerals;
        // A detachment counts in both totals: one general below the detachment slots and one
        // within them give 2 generals and 1 detachment.
        if (i >= CDDModeTctc::FIRST_DETACHMENT_SLOT && i < CDDModeTctc::SLOT_COUNT) ++nDetachments;
    }
}

uint32_t DescriptionCrc(CBattleInfo& info)
{
    // Clamped because a negative size would turn into a huge unsigned one. An empty or failed
    // write gives 0 in place of a checksum.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, info.GetSerializedSize())));
    if (bytes.empty() || !info.WriteToBuffer(bytes.data(), static_cast<int>(bytes.size()))) return 0;
    return BATTLE_Crc32(0, bytes.data(), bytes.size());
}

int RunDeploy(const SDeployArgs& args)
{
    if (const int nFailed = DATATOOL_EnterGameFolder(args.pszFolder)) return nFailed;
    // Checked before the campaign is read, so a refused name costs no set-up.
    if (args.pszRecord && !CReplayBttlData::IsNameAccepted(args.pszRecord))
        return DATATOOL_Fail("replay name '%s' is refused", args.pszRecord);
    std::string reason;
    std::unique_ptr<CEngagementData> pEngagement = BuildEngagement(args, reason);
    if (!pEngagement) return DATATOOL_Fail("%s", reason.c_str());
    // Copied now, since the engagement is moved into the deployment mode on the next line.
    const std::string mapName = pEngagement->m_strBattlefieldName.GetText();
    CDDModeTctcVRS mode(std::make_unique<CModeTransition>(std::move(pEngagement)));
    if (mode.Init() < 0) return DATATOOL_Fail("the deployment screen did not start");
    // Filling comes before the typed 'd', so that key acts on slots that are already filled.
    if (args.bAuto) mode.AutoFillSlots();
    if (args.bAll) mode.HandleMessage(nullptr, MSG_CHAR, 'd', 0);
    if (args.pszRecord) {
        // With the error_code form a folder that can't be created does not throw.
        std::error_code error;
        std::filesystem::create_directories(PLAT_ResolvePath(GAME_GetReplayFolder()), error);
        if (!mode.SetReplayName(args.pszRecord)) return DATATOOL_Fail("replay name '%s' is refused", args.pszRecord);
    }
    const int nLocal = mode.GetLocalSide();
    // Asking for the battle mode makes the screen prepare its hand-over; without a transition
    // there is no description to take.
    if (!mode.SetNextMode(MODE_BATTLE3D) || !mode.GetTransition())
        return DATATOOL_Fail("the deployment did not hand the battle over");
    std::unique_ptr<CDeployedBattleInfo> pInfo = mode.GetTransition()->TakePayload<CDeployedBattleInfo>();
    if (!pInfo) return DATATOOL_Fail("the deployment handed over no battle");
    int anGenerals[2];
    int anDetachments[2];
    CountSide(pInfo->m_Sides[0], anGenerals[0], anDetachments[0]);
    CountSide(pInfo->m_Sides[1], anGenerals[1], anDetachments[1]);
    // Formations, counts, draws and checksum are collected before the battle: starting it moves
    // pInfo away, and draws made while fighting would otherwise enter the count.
    const int anFormations[2] = {pInfo->m_Sides[0].m_nArmyFormationID, pInfo->m_Sides[1].m_nArmyFormationID};
    const int nDraws = MATH_GetRandomDrawCount();
    const uint32_t uCrc = DescriptionCrc(*pInfo);
    std::string suffix;
    if (args.nBattleFrames > 0) {
        CHeadlessBattle battle;
        reason = battle.Start(std::move(pInfo), static_cast<uint32_t>(args.nSeed), false);
        if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
        // The loop ends at the frame limit or as soon as Step returns false, whichever is first.
        for (long i = 0; i < args.nBattleFrames && battle.Step(); ++i) {
        }
        std::unique_ptr<CBattleResultInfo> pResult;
        if (!battle.Finish(&pResult)) return DATATOOL_Fail("replay '%s' could not be written", args.pszRecord);
        // Read before the battle is closed; the after-battle step needs the number.
        const long nFrames = battle.GetOutcome().nFrames;
        battle.Close();
        reason = DATATOOL_RunAfterBattle(std::move(pResult), nFrames, std::string(), suffix);
        if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    }
    // The suffix is empty unless a battle was fought.
    std::printf("deploy campaign %ld map %s local %d formation %d/%d generals %d/%d detachments %d/%d draws %d crc "
                "%08x%s\n",
                args.nCampaign, mapName.c_str(), nLocal, anFormations[0], anFormations[1], anGenerals[0], anGenerals[1], anDetachments[0],
                anDetachments[1], nDraws, static_cast<unsigned>(uCrc), suffix.c_str());
    return 0;
}

int RunAnchor(int argc, char** argv)
{
    // The count includes the word "anchor" itself, so the six values start at argv[1].
    if (argc != 7) return DATATOOL_Fail("anchor takes W H DIR FACING NOTSIDE1 TERRAIN");
    long nWidth = 0, nHeight = 0, nDir = 0, nNotSide1 = 0, nTerrain = 0;
    double dFacing = 0;
    if (!DATATOOL_ArgLong("W", argv[1], 1, 1 << 20, nWidth) || !DATATOOL_ArgLong("H", argv[2], 1, 1 << 20, nHeight) ||
        !DATATOOL_ArgLong("DIR", argv[3], 0, 7, nDir) ||
        !DATATOOL_ArgNumber("FACING", argv[4], 0.0, 360.0, true, dFacing) ||
        !DATATOOL_ArgLong("NOTSIDE1", argv[5], 0, 1, nNotSide1) || !DATATOOL_ArgLong("TERRAIN", argv[6], -1, 1000, nTerrain))
        return 1;
    COrientation facing;
    facing.SetAngle(static_cast<float>(dFacing));
    // Whether the field is a castle follows from the terrain id and is not a separate argument.
    const bool bCastle = CArmyFormationList::IsCastleTerrain(static_cast<int>(nTerrain));
    const CPt2i anchor = CDDModeTctc::ComputeArmyAnchor(static_cast<int>(nWidth), static_cast<int>(nHeight),
                                                        static_cast<int>(nTerrain), bCastle, static_cast<int>(nDir),
                                                        facing, nNotSide1 != 0);
    // This point is the sign that the army has no place; other results are printed as coordinates.
    if (anchor == CPt2i(-1000, -1000))
        std::printf("anchor none\n");
    else
        std::printf("anchor %d,%d\n", anchor.x, anchor.y);
    return 0;
}

} // namespace

int DATATOOL_Deploy(int argc, char** argv)
{
    // Tested ahead of the normal parsing, which would reject "replay" as a campaign number. The
    // word stands second because the game folder comes first.
    if (argc >= 2 && std::strcmp(argv[1], "replay") == 0) return DATATOOL_DeployAfterBattle(argc, argv);
    // Here the form's name takes the folder's place, so a game folder called "anchor" has to be
    // written another way, such as "./anchor".
    if (argc >= 1 && std::strcmp(argv[0], "anchor") == 0) return RunAnchor(argc, argv);
    SDeployArgs args;
    if (!DeployParseArgs(argc, argv, args)) return 1;
    return RunDeploy(args);
}
