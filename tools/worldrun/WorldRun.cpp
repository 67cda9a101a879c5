// The world map started on screen for the tools: the campaign read, the mode started, frames and seasons.
#include "WorldRun.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Engine/Renderer.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// Carries a world map run from the campaign file to the figures a tool prints. WORLDRUN_ReadStart
// enters the game folder and wraps the campaign, and WORLDRUN_Start hands that to the game and
// gives back the running mode. During automatic play a caller takes running counts, adds up their
// differences with WORLDRUN_AddTally and has them printed by WORLDRUN_SeasonLine. The hashes,
// 64-bit FNV-1a over bytes, let two runs be compared by campaign state or by picture.
constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;

} // namespace

// Gives the campaign with the given id, or the first in the file for -1. On failure the result is
// null and reason says why; an empty list with -1 ends there too.
std::unique_ptr<CCampaignData> WORLDRUN_ReadCampaign(const std::string& path, int nCampaignId, std::string& reason)
{
    CCampaignDataList list;
    if (!PLAT_FileExists(path.c_str())) {
        reason = "'" + path + "' was not found";
        return nullptr;
    }
    if (!list.ReadFile(path.c_str(), nullptr)) {
        reason = "'" + path + "' does not read (result.txt says why)";
        return nullptr;
    }
    CCampaignData* pCampaign =
        nCampaignId == -1 ? (list.empty() ? nullptr : *list.begin()) : list.FindByID(nCampaignId);
    if (!pCampaign) {
        reason = "'" + path + "' holds no campaign " + std::to_string(nCampaignId);
        return nullptr;
    }
    // The list is local and the campaign outlives it, so it is taken out before the unique_ptr
    // becomes its owner. Its own id is used because nCampaignId may be -1.
    list.Remove(pCampaign->m_nCampaignID, false);
    return std::unique_ptr<CCampaignData>(pCampaign);
}

// Changes the working folder of the whole process, and it stays changed even when the campaign
// then fails to read. A relative loadPath is therefore looked up from the game folder, so callers
// make it absolute beforehand.
std::unique_ptr<CWrldModeStartInfo> WORLDRUN_ReadStart(const SWorldStart& start, std::string& reason)
{
    std::error_code error;
    std::filesystem::current_path(start.folder, error);
    if (error) {
        reason = "game folder '" + start.folder + "' cannot be entered";
        return nullptr;
    }
    // Folders cached under the former working folder would name the wrong places, so this comes
    // before any game file is looked up.
    PLAT_ForgetFolders();
    const std::string path =
        start.bLoad ? start.loadPath : FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST));
    std::unique_ptr<CCampaignData> pCampaign =
        WORLDRUN_ReadCampaign(path, start.bLoad ? -1 : static_cast<int>(start.nCampaignId), reason);
    if (!pCampaign) return nullptr;
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = start.bLoad ? WRLD_START_FROM_FILE : WRLD_START_NEW;
    pStart->m_Campaigns.push_back(std::move(pCampaign));
    return pStart;
}

// Returns the mode now running, or null with reason set. The mode reached the game as a
// unique_ptr, so the caller only borrows the pointer.
CDDModeWrld* WORLDRUN_Start(std::unique_ptr<CWrldModeStartInfo> pStart, long long nSeed, const WorldModeMaker& make,
                            std::string& reason)
{
    GAME_LoadFontFileNames();
    // The maker is captured by copy, as the registered function may be called after this one has
    // returned. An empty maker gives the plain world map.
    GAME_RegisterMode(MODE_WORLD_MAP, [make](std::unique_ptr<CModeTransition> pTransition) -> std::unique_ptr<CDDMode> {
        if (make) return make(std::move(pTransition));
        return std::make_unique<CDDModeWrld>(std::move(pTransition));
    });
    // Seeded before GAME_Init, so that draws made while the map starts already follow the seed.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    if (FAILED(GAME_Init(std::make_unique<CModeTransition>(std::move(pStart)), MODE_WORLD_MAP))) {
        reason = std::string("the world map does not start: the background '") + CDDModeWrld::BACKGROUND_FILE +
                 "' does not load";
        return nullptr;
    }
    auto* pMode = dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    // A successful GAME_Init is not enough: the current mode must be a world map, and one that did
    // not finish while opening.
    if (!pMode || pMode->IsFinished()) {
        reason = "the world map does not open the campaign (result.txt says why)";
        return nullptr;
    }
    return pMode;
}

// Gives 0 for a file that cannot be opened, while an empty file gives FNV_OFFSET. The byte is kept
// in an int so that 0xFF is not taken for EOF.
uint64_t WORLDRUN_HashFile(const std::string& path)
{
    uint64_t uHash = FNV_OFFSET;
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile) return 0;
    for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile)) {
        uHash ^= static_cast<uint8_t>(c);
        uHash *= FNV_PRIME;
    }
    std::fclose(pFile);
    return uHash;
}

// Covers just what the campaign's Write puts out, written to memory; state that Write leaves out
// cannot change the hash.
uint64_t WORLDRUN_HashCampaign(CCampaignData& campaign)
{
    CFile file;
    file.OpenMemoryWrite();
    campaign.Write(file);
    uint64_t uHash = FNV_OFFSET;
    for (uint8_t byte : file.GetMemory()) {
        uHash ^= byte;
        uHash *= FNV_PRIME;
    }
    return uHash;
}

// Hashes the campaign with the persons' names and two of each castle's army lists emptied, so
// campaigns that differ only in those hash alike.
uint64_t WORLDRUN_HashCampaignAsPlayed(CCampaignData& campaign)
{
    // Put aside for the hash and given back after it, so that the campaign is left as it was.
    std::vector<std::pair<CPerson*, CMyWideString>> names;
    for (CPerson* pPerson : campaign.m_PersonList) {
        if (!pPerson || pPerson->m_wstrName.GetLength() == 0) continue;
        names.emplace_back(pPerson, pPerson->m_wstrName);
        pPerson->m_wstrName = u"";
    }
    std::vector<std::pair<CWorldArmyList, CWorldArmyList>> nearby;
    for (CCastle* pCastle : campaign.m_CastleList) {
        // A null castle gets an entry too, which keeps the index in step when the lists are given
        // back: with castles A, null, B, the lists of B are entry 2 in both loops.
        nearby.emplace_back(pCastle ? pCastle->m_ArmiesB : CWorldArmyList(),
                            pCastle ? pCastle->m_ArmiesC : CWorldArmyList());
        if (!pCastle) continue;
        pCastle->m_ArmiesB.Clear(false);
        pCastle->m_ArmiesC.Clear(false);
    }
    const uint64_t uHash = WORLDRUN_HashCampaign(campaign);
    for (auto& [pPerson, name] : names) pPerson->m_wstrName = name;
    size_t i = 0;
    for (CCastle* pCastle : campaign.m_CastleList) {
        auto& [hostile, coming] = nearby[i++];
        if (!pCastle) continue;
        pCastle->m_ArmiesB = hostile;
        pCastle->m_ArmiesC = coming;
    }
    return uHash;
}

bool WORLDRUN_SaveFrame(const std::string& path)
{
    CRenderer* pRenderer = GAME_GetRenderer();
    return pRenderer && SUCCEEDED(pRenderer->SaveImageBuffer(path.c_str()));
}

// Goes through a temporary picture file and removes it afterwards. The process id in its name
// keeps tools running side by side apart. When the frame cannot be saved, uHash is left as it was.
bool WORLDRUN_HashFrame(uint64_t& uHash)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("worldframe-" + std::to_string(static_cast<long long>(getpid())) + ".bmp"))
                                 .string();
    if (!WORLDRUN_SaveFrame(path)) return false;
    uHash = WORLDRUN_HashFile(path);
    std::error_code error;
    std::filesystem::remove(path, error);
    return true;
}

// Both switches are set before the turn is ended, so they hold from the first computer turn on. A
// turn already under way is not ended a second time.
void WORLDRUN_BeginAutomaticPlay(CDDModeWrld& mode)
{
    mode.SetQuietMode(true);
    mode.SetHoldAtPlayerTurn(true);
    if (!mode.IsComputerTurnStarted()) mode.ProceddEndTurn();
}

// A snapshot of the mode's counts so far, not of one season; nFrames is not filled in here.
SSeasonTally WORLDRUN_RunningTally(const CDDModeWrld& mode)
{
    SSeasonTally tally;
    tally.nBattles = mode.GetEngagementCount();
    tally.nRaised = mode.GetCampaignData() ? mode.GetCampaignData()->m_nArmiesMade : 0;
    tally.nTaken = mode.GetCaptureCount();
    tally.nRisings = mode.GetRebellionCount();
    return tally;
}

// Adds what happened between two snapshots to the tally, leaving nFrames to the caller. Taking it
// every frame matters when a count starts again: 5, 8, 2, 3 adds 3, 2 and 1, six in all, where
// comparing just the first and last would give 3.
void WORLDRUN_AddTally(SSeasonTally& tally, const SSeasonTally& before, const SSeasonTally& after)
{
    // A count below the one before was started again (a campaign read anew keeps no count of armies
    // made): all of it is new.
    const auto add = [](int& nSum, int nBefore, int nAfter) { nSum += nAfter >= nBefore ? nAfter - nBefore : nAfter; };
    add(tally.nBattles, before.nBattles, after.nBattles);
    add(tally.nRaised, before.nRaised, after.nRaised);
    add(tally.nTaken, before.nTaken, after.nTaken);
    add(tally.nRisings, before.nRisings, after.nRisings);
}

// The mode must have a campaign, as it is used without a test. The hash is the plain one, so names
// and castle army lists count in it as far as Write puts them out.
std::string WORLDRUN_SeasonLine(CDDModeWrld& mode, long long nSeason, const SSeasonTally& tally)
{
    CCampaignData& campaign = *mode.GetCampaignData();
    char szLine[512];
    std::snprintf(szLine, sizeof(szLine),
                  "season=%lld date=%d/%d clans=%zu castles=%zu armies=%zu alive=%d battles=%d raised=%d taken=%d "
                  "risings=%d frames=%d draws=%d hash=%016" PRIx64,
                  nSeason, campaign.m_CampaignMonth.GetYear(), campaign.m_CampaignMonth.GetMonth(),
                  campaign.m_NationList.size(), campaign.m_CastleList.size(), campaign.m_ArmyList.size(),
                  campaign.m_PersonList.CountAlive(true, false), tally.nBattles, tally.nRaised, tally.nTaken,
                  tally.nRisings, tally.nFrames, MATH_GetRandomDrawCount(), WORLDRUN_HashCampaign(campaign));
    return szLine;
}
